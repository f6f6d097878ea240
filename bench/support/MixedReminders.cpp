// A reproducible mix of reminders for the benchmarks: every recurrence kind, solar and lunar, with and
// without a time of day, an advance warning and each end rule.
#include "support/MixedReminders.h"

namespace almanest::bench {

// Both ends can be drawn, and low must not exceed high. Each call advances the shared generator,
// so the order of calls decides what later calls return.
int Pick(std::mt19937& random, int low, int high)
{
    return std::uniform_int_distribution(low, high)(random);
}

namespace {

// Only the weekly and monthly kinds draw a number here. A monthly pattern is twelve digits
// followed by two more, such as "10010010010015" when RecurringItemKind is 1.
std::string PatternOf(std::mt19937& random, const TScheduleInfo& info)
{
    switch (info.RecurringKind) {
    case srkWeekly:
        return Pick(random, 0, 1) == 0 ? "1010100" : "0000011";
    case srkMonthly:
        return std::string(Pick(random, 0, 1) == 0 ? "111111111111" : "100100100100") +
               (info.RecurringItemKind == 1 ? "15" : "52");
    case srkYearly:
        return info.RecurringItemKind == 1 ? "0815" : "0521";
    default:
        return kDefaultRecurringConfig;
    }
}

} // namespace

TScheduleInfo MixedReminder(std::mt19937& random, int index, TDateTime around)
{
    TScheduleInfo info;
    info.Enabled = true;
    info.ShowInCalendar = true;
    // The index alone fixes kind, calendar and advance warning, and their combinations repeat
    // every 28. Index 9 gives kind 2, lunar, no warning; index 16 gives kind 2, solar, with a
    // warning.
    info.RecurringKind = static_cast<TScheduleRecurringKind>(index % 7);
    info.RecurringCount = Pick(random, 1, 3);
    info.isUseTime = Pick(random, 0, 1) == 1;
    info.isLunar = (index / 7) % 2 == 1;
    // Dates count in days, so a drawn minute is divided by 1440: minute 810 adds 0.5625.
    info.StartTime = around - Pick(random, 0, 730) + (info.isUseTime ? Pick(random, 0, 1439) / 1440.0 : 0);
    info.EndKind = static_cast<TScheduleEndKind>(Pick(random, 0, 2));
    info.EndTime = around + Pick(random, -30, 730);
    info.EndCount = 100;
    if ((index / 14) % 2 == 1) {
        info.isAdvance = true;
        info.AdvanceKind = static_cast<TScheduleRecurringKind>(Pick(random, 1, 4));
        info.AdvanceCount = Pick(random, 1, 5);
        info.DurationKind = static_cast<TScheduleRecurringKind>(Pick(random, 0, 3));
        info.DurationCount = Pick(random, 0, 3);
    }
    info.RecurringItemKind = Pick(random, 1, 2);
    // Comes last because PatternOf reads RecurringKind and RecurringItemKind, which must be set by
    // then.
    info.RecurringConfig = PatternOf(random, info);
    return info;
}

} // namespace almanest::bench
