// Speed of the recurrence engine: UpdateNextTrigger over 10,000 mixed reminders (every recurrence kind, solar
// and lunar, with and without an advance warning), and a minute reminder a year behind.
#include "foundation/lkSchedule.h"

#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace almanest {
namespace {

const TDateTime kNow = EncodeDateTime(2024, 5, 10, 8, 30, 0, 0);

TScheduleInfo MixedReminder(std::mt19937& random, int index)
{
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    TScheduleInfo info;
    info.RecurringKind = static_cast<TScheduleRecurringKind>(index % 7);
    info.RecurringCount = pick(1, 3);
    info.isUseTime = pick(0, 1) == 1;
    info.isLunar = (index / 7) % 2 == 1;
    info.StartTime = kNow - pick(0, 730) + (info.isUseTime ? pick(0, 1439) / 1440.0 : 0);
    if (pick(0, 2) == 0) {
        info.LastTriggeredBase = kNow - pick(1, 60);
        info.LastTriggered = info.LastTriggeredBase;
        info.TriggerCount = 5;
    }
    info.EndKind = static_cast<TScheduleEndKind>(pick(0, 2));
    info.EndTime = kNow + pick(-30, 365);
    info.EndCount = 100;
    if ((index / 14) % 2 == 1) {
        info.isAdvance = true;
        info.AdvanceKind = static_cast<TScheduleRecurringKind>(pick(1, 4));
        info.AdvanceCount = pick(1, 5);
        info.DurationKind = static_cast<TScheduleRecurringKind>(pick(0, 3));
        info.DurationCount = pick(0, 3);
    }
    info.RecurringItemKind = pick(1, 2);
    switch (info.RecurringKind) {
    case srkWeekly:
        info.RecurringConfig = pick(0, 1) == 0 ? "1010100" : "0000011";
        break;
    case srkMonthly:
        info.RecurringConfig = std::string(pick(0, 1) == 0 ? "111111111111" : "100100100100") +
                               (info.RecurringItemKind == 1 ? "15" : "52");
        break;
    case srkYearly:
        info.RecurringConfig = info.RecurringItemKind == 1 ? "0815" : "0521";
        break;
    default:
        info.RecurringConfig = "111111111111111";
        break;
    }
    return info;
}

void MixedReminders(benchmark::State& state)
{
    std::mt19937 random(20240510);
    std::vector<TScheduleInfo> reminders;
    for (int index = 0; index < 10000; ++index) {
        reminders.push_back(MixedReminder(random, index));
    }
    g_ProgramStartTime = kNow - 0.1;
    for (auto _ : state) {
        for (TScheduleInfo& info : reminders) {
            benchmark::DoNotOptimize(UpdateNextTrigger(info, kNow));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(reminders.size()));
}
BENCHMARK(MixedReminders)->Unit(benchmark::kMillisecond);

void MinuteReminderAYearBehind(benchmark::State& state)
{
    TScheduleInfo info;
    info.RecurringKind = srkMinute;
    info.RecurringCount = 1;
    info.isUseTime = true;
    info.StartTime = kNow - 366;
    info.RecurringConfig = "111111111111111";
    for (auto _ : state) {
        benchmark::DoNotOptimize(UpdateNextTrigger(info, kNow));
    }
}
BENCHMARK(MinuteReminderAYearBehind);

} // namespace
} // namespace almanest
