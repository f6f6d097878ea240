// Tests of the recurrence engine: next occurrence, next alert and the end of a reminder for every rule.
#include "foundation/calendar/DateArithmetic.h"
#include "foundation/reminders/ScheduleInfo.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Drives the recurrence engine with fixed moments and compares the next occurrence, the next alert
// and the finished mark it leaves in the record. Tables of single recomputations cover the rules
// one by one; a slow stepping loop checks the computed interval rule; later tests carry one record
// through several calls. In those the order matters: UpdateNextTrigger finds the alert,
// MarkTriggered records that it fired, and the next recomputation, direct or through
// MoveOnAfterAlert, builds on that history. Moments are compared as text, with 0 shown as "none".
TDateTime D(int year, int month, int day)
{
    return EncodeDate(year, month, day);
}

TDateTime DT(int year, int month, int day, int hour, int minute, int second = 0)
{
    return EncodeDateTime(year, month, day, hour, minute, second, 0);
}

std::string Text(TDateTime value)
{
    // Comparing the formatted text works to the millisecond, so tiny rounding differences between
    // day fractions don't fail a test, and a failure prints readable dates.
    return value == 0 ? "none" : FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value);
}

// A reminder as the editor makes it, then shaped by a test.
TScheduleInfo Reminder(TScheduleRecurringKind kind, int count, TDateTime start, bool useTime)
{
    // The clock stands at the reminder's start while the defaults are filled in, so nothing taken
    // from the clock there can depend on the day the tests run. The override ends with this
    // function.
    const ClockOverride clock(start);
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.RecurringKind = kind;
    info.RecurringCount = count;
    info.StartTime = start;
    info.isUseTime = useTime;
    return info;
}

// Fixes the program start time for a test and restores it afterwards.
class ProgramStart {
public:
    // The initialiser list saves the old value before the body overwrites the global; the
    // destructor depends on that order.
    explicit ProgramStart(TDateTime moment) : previous_(g_ProgramStartTime) { g_ProgramStartTime = moment; }
    ~ProgramStart() { g_ProgramStartTime = previous_; }
    // A copy would write the saved value back a second time, possibly over a later setting, so
    // copying is ruled out.
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

private:
    TDateTime previous_;
};

// One recomputation: the reminder's rule and history, the moment, and the occurrence expected (0 = none,
// which also finishes the reminder). Without an advance warning the next alert is the occurrence.
struct RuleCase {
    const char* name;
    TScheduleRecurringKind kind;
    int count;
    // Chooses how the monthly and yearly patterns are read: 1 takes the last two characters as a
    // day of the month, 2 takes them as an ordinal digit and a weekday digit.
    int itemKind;
    // Weekly patterns hold seven marks from Monday on. Monthly ones hold twelve month marks and
    // two day characters, yearly ones a two-digit month and two day characters. So "0551" with
    // item kind 2 is the last Monday of May.
    const char* config;
    bool useTime, lunar;
    // lastTriggeredBase is the occurrence the reminder last fired for, from which steps are
    // counted; 0 means none yet, and they count from start. lastTriggered is the moment of firing,
    // and the next occurrence must lie after it.
    TDateTime start, lastTriggeredBase, lastTriggered, now;
    TDateTime expected;
};

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, FindsTheNextOccurrence)
{
    const RuleCase& c = GetParam();
    // Hourly rows without a time of day count from this moment, so it has to be fixed before the
    // recomputation. Its odd 20 minutes and 30 seconds make it visible in the result.
    const ProgramStart programStart(DT(2024, 5, 10, 8, 20, 30));
    TScheduleInfo info = Reminder(c.kind, c.count, c.start, c.useTime);
    info.RecurringItemKind = c.itemKind;
    info.RecurringConfig = c.config;
    info.isLunar = c.lunar;
    // The history is written directly instead of through MarkTriggered, so a row can give one of
    // the two moments without the other.
    info.LastTriggeredBase = c.lastTriggeredBase;
    info.LastTriggered = c.lastTriggered;
    UpdateNextTrigger(info, c.now);
    EXPECT_EQ(Text(info.NextTrigger), Text(c.expected));
    EXPECT_EQ(Text(info.NextAdvanceTrigger), Text(c.expected));
    EXPECT_EQ(info.Finished, c.expected == 0 ? 100 : 0);
}

constexpr const char* kAll = "111111111111111";

// A date-only reminder stays due for its whole day: at 23:59 the result is still that day's
// midnight, although it has passed, and the reminder ends only on the following day. With a time
// of day it is over one second after it fired.
INSTANTIATE_TEST_SUITE_P(
    Once, RuleTest,
    ::testing::Values(RuleCase{"WithTime", srkNone, 1, 0, kAll, true, false, DT(2024, 5, 10, 9, 0), 0, 0,
                               DT(2024, 5, 10, 8, 0), DT(2024, 5, 10, 9, 0)},
                      RuleCase{"AfterItFired", srkNone, 1, 0, kAll, true, false, DT(2024, 5, 10, 9, 0),
                               DT(2024, 5, 10, 9, 0), DT(2024, 5, 10, 9, 0), DT(2024, 5, 10, 9, 0, 1), 0},
                      RuleCase{"DateOnlyLateThatDay", srkNone, 1, 0, kAll, false, false, D(2024, 5, 10), 0, 0,
                               DT(2024, 5, 10, 23, 59), D(2024, 5, 10)},
                      RuleCase{"DateOnlyThePassedDay", srkNone, 1, 0, kAll, false, false, D(2024, 5, 10), 0,
                               0, DT(2024, 5, 11, 0, 0, 1), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Results are the first step not before now and strictly after the last firing. Every 2 days from
// 1 May passes the 9th and gives the 11th. The row a year behind spans 366 days, or 527040
// minutes; 75291 steps of 7 reach 527037, so the next lands 4 minutes past 08:00. A count of 0
// gives nothing, even though the start itself still lies ahead.
INSTANTIATE_TEST_SUITE_P(
    Interval, RuleTest,
    ::testing::Values(RuleCase{"Every2DaysDateOnly", srkDaily, 2, 0, kAll, false, false, D(2024, 5, 1), 0, 0,
                               DT(2024, 5, 10, 15, 0), D(2024, 5, 11)},
                      RuleCase{"EveryDayToday", srkDaily, 1, 0, kAll, false, false, D(2024, 5, 1), 0, 0,
                               DT(2024, 5, 10, 15, 0), D(2024, 5, 10)},
                      // Without a time of day an hourly reminder counts from the program start (08:20:30),
                      // not from midnight.
                      RuleCase{"HourlyFromProgramStart", srkHourly, 1, 0, kAll, false, false, D(2024, 5, 1),
                               0, 0, DT(2024, 5, 10, 10, 0), DT(2024, 5, 10, 10, 20, 30)},
                      RuleCase{"HourlyFromALaterStart", srkHourly, 1, 0, kAll, false, false,
                               DT(2024, 5, 10, 9, 45), 0, 0, DT(2024, 5, 10, 10, 0), DT(2024, 5, 10, 10, 45)},
                      RuleCase{"MinutesAYearBehind", srkMinute, 7, 0, kAll, true, false,
                               DT(2023, 5, 10, 8, 0), DT(2023, 5, 10, 8, 0), DT(2023, 5, 10, 8, 0),
                               DT(2024, 5, 10, 8, 0, 1), DT(2024, 5, 10, 8, 4)},
                      RuleCase{"AfterLastTriggeredEvenWhenNowIsEarlier", srkHourly, 2, 0, kAll, true, false,
                               DT(2024, 5, 10, 8, 0), 0, DT(2024, 5, 10, 12, 0), DT(2024, 5, 10, 9, 0),
                               DT(2024, 5, 10, 14, 0)},
                      RuleCase{"CountZero", srkDaily, 0, 0, kAll, true, false, DT(2024, 5, 10, 8, 0), 0, 0,
                               DT(2024, 5, 1, 8, 0), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Weeks are counted in whole weeks from the Monday of the base's week. From Wednesday 3 January
// every 3 weeks, the counted weeks begin on 1 January, 22 January and so on to 6 May, whose
// Saturday is the 11th. After firing on Thursday 9 May, a step of 2 weeks skips Monday the 13th
// and gives the 20th. Only the character 1 marks a day, and a mask shorter than seven characters
// gives no occurrence.
INSTANTIATE_TEST_SUITE_P(
    Weekly, RuleTest,
    ::testing::Values(
        // Monday and Thursday every 2 weeks from Wednesday 2024-05-08 10:00.
        RuleCase{"Every2WeeksFirst", srkWeekly, 2, 0, "1001000", true, false, DT(2024, 5, 8, 10, 0), 0, 0,
                 DT(2024, 5, 8, 12, 0), DT(2024, 5, 9, 10, 0)},
        RuleCase{"Every2WeeksAfterItFired", srkWeekly, 2, 0, "1001000", true, false, DT(2024, 5, 8, 10, 0),
                 DT(2024, 5, 9, 10, 0), DT(2024, 5, 9, 10, 0), DT(2024, 5, 9, 10, 0, 1),
                 DT(2024, 5, 20, 10, 0)},
        RuleCase{"MondaysOnlyFromAWednesday", srkWeekly, 1, 0, "1000000", false, false, D(2024, 5, 8), 0, 0,
                 D(2024, 5, 8), D(2024, 5, 13)},
        RuleCase{"MonthsBehind", srkWeekly, 3, 0, "0000011", true, false, DT(2024, 1, 3, 7, 0), 0, 0,
                 DT(2024, 5, 10, 8, 0), DT(2024, 5, 11, 7, 0)},
        RuleCase{"NoDayMarked", srkWeekly, 1, 0, "0000000", true, false, DT(2024, 5, 8, 10, 0), 0, 0,
                 DT(2024, 5, 8, 9, 0), 0},
        RuleCase{"NoDayMarkedOtherCharacters", srkWeekly, 1, 0, "0x00002", true, false, DT(2024, 5, 8, 10, 0),
                 0, 0, DT(2024, 5, 8, 9, 0), 0},
        RuleCase{"MaskTooShort", srkWeekly, 1, 0, "111111", true, false, DT(2024, 5, 8, 10, 0), 0, 0,
                 DT(2024, 5, 8, 9, 0), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The day is read from the pattern for each month, so a 31 cut to 29 February returns to 31 March
// instead of staying at 29. Counting starts with the month of the start, not its day, which is why
// 5 April can come before a start on 20 April. Steps and month marks must meet: every 2 months
// from January never reaches February, so the search has to end with no occurrence. Ordinal 5
// means the last such weekday, as in "55" for the last Friday.
INSTANTIATE_TEST_SUITE_P(
    Monthly, RuleTest,
    ::testing::Values(
        RuleCase{"Day31InFebruary", srkMonthly, 1, 1, "11111111111131", false, false, D(2024, 1, 15), 0, 0,
                 D(2024, 2, 10), D(2024, 2, 29)},
        RuleCase{"Day31TheOneAfter", srkMonthly, 1, 1, "11111111111131", false, false, D(2024, 1, 15),
                 D(2024, 2, 29), DT(2024, 2, 29, 0, 0, 5), DT(2024, 2, 29, 0, 0, 5), D(2024, 3, 31)},
        RuleCase{"Day31TenYearsBehind", srkMonthly, 1, 1, "11111111111131", false, false, D(2014, 1, 15), 0,
                 0, D(2024, 2, 10), D(2024, 2, 29)},
        RuleCase{"DayNotANumberIsTheLastDay", srkMonthly, 1, 1, "111111111111xx", true, false,
                 DT(2024, 4, 3, 9, 0), 0, 0, DT(2024, 4, 3, 9, 0), DT(2024, 4, 30, 9, 0)},
        RuleCase{"BeforeStartTimeInItsMonth", srkMonthly, 1, 1, "11111111111105", true, false,
                 DT(2024, 4, 20, 9, 0), 0, 0, DT(2024, 4, 3, 9, 0), DT(2024, 4, 5, 9, 0)},
        RuleCase{"LastFriday", srkMonthly, 1, 2, "11111111111155", false, false, D(2024, 3, 1), 0, 0,
                 D(2024, 3, 1), D(2024, 3, 29)},
        RuleCase{"SecondTuesdayEvery3MonthsMarked", srkMonthly, 3, 2, "10010010010022", true, false,
                 DT(2024, 1, 1, 8, 0), 0, 0, DT(2024, 5, 10, 8, 0), DT(2024, 7, 9, 8, 0)},
        RuleCase{"OnlyMarchEvery12FromJanuary", srkMonthly, 12, 1, "00100000000015", false, false,
                 D(2024, 1, 1), 0, 0, D(2024, 1, 1), 0},
        RuleCase{"OnlyFebruaryEvery2FromJanuary", srkMonthly, 2, 1, "01000000000015", false, false,
                 D(2024, 1, 1), 0, 0, D(2024, 1, 1), 0},
        RuleCase{"OrdinalDigit0", srkMonthly, 1, 2, "11111111111101", false, false, D(2024, 3, 1), 0, 0,
                 D(2024, 3, 1), 0},
        RuleCase{"WeekDayDigit8", srkMonthly, 1, 2, "11111111111118", false, false, D(2024, 3, 1), 0, 0,
                 D(2024, 3, 1), 0},
        RuleCase{"NoMonthMarked", srkMonthly, 1, 1, "00000000000015", false, false, D(2024, 3, 1), 0, 0,
                 D(2024, 3, 1), 0},
        RuleCase{"TextTooShort", srkMonthly, 1, 1, "1111111111111", false, false, D(2024, 3, 1), 0, 0,
                 D(2024, 3, 1), 0},
        // Lunar day 15 of every lunar month: lunar 2024-08-15 is past, lunar 2024-09-15 is 2024-10-17.
        RuleCase{"LunarDay15", srkMonthly, 1, 1, "11111111111115", false, true, D(2024, 9, 1), 0, 0,
                 D(2024, 9, 20), D(2024, 10, 17)},
        // Lunar day 30 in lunar 2024 month 1, which has 29 days: its last day.
        RuleCase{"LunarDay30InA29DayMonth", srkMonthly, 1, 1, "11111111111130", false, true, D(2024, 2, 10),
                 0, 0, D(2024, 2, 10), D(2024, 3, 9)},
        // Only lunar month 8 marked, yearly in effect: from lunar 2024 month 9 the next is lunar 2025-08-15.
        RuleCase{"LunarMaskByLunarMonth", srkMonthly, 1, 1, "00000001000015", false, true, D(2024, 9, 1), 0,
                 0, D(2024, 9, 20), D(2025, 10, 6)},
        RuleCase{"LunarFirstMonday", srkMonthly, 1, 2, "11111111111111", true, true, DT(2024, 9, 3, 6, 30), 0,
                 0, DT(2024, 9, 3, 6, 0), DT(2024, 9, 9, 6, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

// 29 February becomes the 28th in a common year and returns to the 29th in 2028, even when the
// base is 28 February 2027. Ordinal 6 still gives the last such weekday, while 7 gives nothing.
// Days and months out of range give no occurrence, and so does day 31 of a lunar month. Every 2
// years from 2015 passes June 2023 and gives June 2025.
INSTANTIATE_TEST_SUITE_P(
    Yearly, RuleTest,
    ::testing::Values(
        RuleCase{"Feb29InACommonYear", srkYearly, 1, 1, "0229", false, false, D(2025, 1, 1), 0, 0,
                 D(2025, 1, 1), D(2025, 2, 28)},
        RuleCase{"Feb29ComesBackInALeapYear", srkYearly, 1, 1, "0229", false, false, D(2024, 2, 29),
                 D(2027, 2, 28), DT(2027, 2, 28, 0, 0, 5), DT(2027, 2, 28, 0, 0, 5), D(2028, 2, 29)},
        RuleCase{"Every2Years", srkYearly, 2, 1, "0601", true, false, DT(2015, 6, 1, 9, 0), 0, 0,
                 DT(2024, 5, 10, 8, 0), DT(2025, 6, 1, 9, 0)},
        RuleCase{"LastMondayOfMay", srkYearly, 1, 2, "0551", false, false, D(2024, 1, 1), 0, 0,
                 D(2024, 5, 10), D(2024, 5, 27)},
        RuleCase{"Ordinal6IsTheLast", srkYearly, 1, 2, "0567", false, false, D(2024, 1, 1), 0, 0,
                 D(2024, 5, 10), D(2024, 5, 26)},
        RuleCase{"Lunar8th15th", srkYearly, 1, 1, "0815", false, true, D(2024, 1, 1), 0, 0, D(2024, 3, 1),
                 D(2024, 9, 17)},
        RuleCase{"LunarAfterItFired", srkYearly, 1, 1, "0815", true, true, DT(2024, 1, 1, 8, 0),
                 DT(2024, 9, 17, 8, 0), DT(2024, 9, 17, 8, 0), DT(2024, 9, 17, 8, 0, 1),
                 DT(2025, 10, 6, 8, 0)},
        RuleCase{"LunarSecondSundayOfMonth1", srkYearly, 1, 2, "0127", false, true, D(2024, 3, 1), 0, 0,
                 D(2024, 3, 1), D(2025, 2, 9)},
        RuleCase{"LunarDay31OfMonth4", srkYearly, 1, 1, "0431", false, true, D(2024, 1, 1), 0, 0,
                 D(2024, 3, 1), 0},
        RuleCase{"Month13", srkYearly, 1, 1, "1301", false, false, D(2024, 1, 1), 0, 0, D(2024, 3, 1), 0},
        RuleCase{"Day32", srkYearly, 1, 1, "0132", false, false, D(2024, 1, 1), 0, 0, D(2024, 3, 1), 0},
        RuleCase{"Ordinal7", srkYearly, 1, 2, "0571", false, false, D(2024, 1, 1), 0, 0, D(2024, 3, 1), 0},
        RuleCase{"ItemKind0", srkYearly, 1, 0, "0601", false, false, D(2024, 1, 1), 0, 0, D(2024, 3, 1), 0},
        RuleCase{"CountZeroWhenAStepIsNeeded", srkYearly, 0, 1, "0101", false, false, D(2024, 1, 1), 0, 0,
                 D(2024, 3, 1), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Stepping one unit at a time from the base, as the rule reads; the engine computes the count of steps.
TDateTime StepOneAtATime(TDateTime base, int kind, int count, TDateTime now, TDateTime lastTriggered)
{
    TDateTime moment = base;
    // An occurrence exactly at now is accepted, but one exactly at the last firing is not, or the
    // reminder would fire twice for it. With steps of 7 minutes from 08:00 and both moments at
    // 08:35, the fifth step is refused and 08:42 is the answer. The count must be above 0, or the
    // loop would not end.
    while (DateTimeToMSecs(moment) < DateTimeToMSecs(now) ||
           DateTimeToMSecs(moment) <= DateTimeToMSecs(lastTriggered)) {
        moment = IncDateTimeUnit(count, kind, false, moment);
    }
    return moment;
}

TEST(IntervalRule, ComputedEqualsSteppedOneAtATime)
{
    struct Case {
        TScheduleRecurringKind kind;
        int count;
        TDateTime base, now, lastTriggered;
    };
    // The rows sit on the edges where a division could be one step off: now exactly on a step, a
    // second past it, or before the base, where the base itself is the answer. Others cross
    // midnight, the year's end and 29 February, or carry 999 milliseconds that must survive. Every
    // 7 minutes from 08:00 at 09:00 needs 9 steps and gives 09:03.
    const Case cases[] = {
        {srkMinute, 1, DT(2024, 5, 10, 8, 0), DT(2024, 5, 10, 8, 0), 0},
        {srkMinute, 7, DT(2024, 5, 10, 8, 0), DT(2024, 5, 10, 9, 0), 0},
        {srkMinute, 7, DT(2024, 5, 10, 8, 0), DT(2024, 5, 10, 8, 35), DT(2024, 5, 10, 8, 35)},
        {srkMinute, 13, DT(2024, 5, 9, 23, 59, 59), DT(2024, 5, 12, 0, 0, 1), DT(2024, 5, 11, 3, 0)},
        {srkMinute, 1, EncodeDateTime(2024, 5, 10, 8, 0, 0, 999), DT(2024, 5, 10, 8, 30), 0},
        {srkHourly, 1, DT(2024, 5, 10, 8, 0), DT(2024, 5, 10, 8, 0, 1), 0},
        {srkHourly, 5, DT(2024, 5, 1, 8, 15), DT(2024, 5, 10, 8, 15), DT(2024, 5, 10, 8, 15)},
        {srkHourly, 3, DT(2024, 2, 28, 23, 0), DT(2024, 3, 1, 0, 0), 0},
        {srkDaily, 1, DT(2024, 5, 1, 8, 15), DT(2024, 5, 10, 8, 15), 0},
        {srkDaily, 3, DT(2023, 12, 30, 8, 15), DT(2024, 3, 1, 8, 14), DT(2024, 3, 1, 8, 15)},
        {srkDaily, 2, DT(2024, 5, 10, 8, 15), DT(2024, 5, 1, 8, 15), 0},
    };
    for (const Case& c : cases) {
        TScheduleInfo info = Reminder(c.kind, c.count, c.base, true);
        info.LastTriggered = c.lastTriggered;
        UpdateNextTrigger(info, c.now);
        EXPECT_EQ(Text(info.NextTrigger),
                  Text(StepOneAtATime(c.base, c.kind, c.count, c.now, c.lastTriggered)))
            << "kind " << int(c.kind) << " every " << c.count << " from " << Text(c.base) << " at "
            << Text(c.now);
    }
}

TEST(UpdateNextTrigger, OnceFiresThenFinishes)
{
    TScheduleInfo info = Reminder(srkNone, 1, DT(2024, 5, 10, 9, 0), true);
    // The result tells whether the recomputation changed the record, so the same call two lines
    // down returns false.
    EXPECT_TRUE(UpdateNextTrigger(info, DT(2024, 5, 10, 8, 0)));
    EXPECT_EQ(Text(info.NextTrigger), Text(DT(2024, 5, 10, 9, 0)));
    EXPECT_FALSE(UpdateNextTrigger(info, DT(2024, 5, 10, 8, 0)));

    MarkTriggered(info, DT(2024, 5, 10, 9, 0));
    EXPECT_TRUE(UpdateNextTrigger(info, DT(2024, 5, 10, 9, 0, 1)));
    EXPECT_EQ(info.NextTrigger, 0);
    EXPECT_EQ(info.NextAdvanceTrigger, 0);
    EXPECT_EQ(info.Finished, 100);
    // Once finished, a further recomputation leaves the record as it is.
    EXPECT_FALSE(UpdateNextTrigger(info, DT(2024, 5, 10, 9, 0, 1)));
}

TEST(UpdateNextTrigger, ZeroMeansNow)
{
    const ClockOverride clock(DT(2024, 5, 10, 8, 0));
    // Making the reminder sets a second clock override inside the first. The update below relies
    // on the outer one being in force again: at 08:00 on the 10th that day's 07:00 has passed,
    // which gives the 11th.
    TScheduleInfo info = Reminder(srkDaily, 1, DT(2024, 5, 1, 7, 0), true);
    UpdateNextTrigger(info, 0);
    EXPECT_EQ(Text(info.NextTrigger), Text(DT(2024, 5, 11, 7, 0)));
}

TEST(UpdateNextTrigger, TriggerCountEndsTheRecurrence)
{
    TScheduleInfo info = Reminder(srkDaily, 1, DT(2024, 5, 1, 7, 0), true);
    info.EndKind = sekTriggerCount;
    info.EndCount = 3;
    TDateTime moment = DT(2024, 5, 1, 7, 0);
    // The test never sets the number of firings itself; it has to grow through MarkTriggered.
    // Adding 1 to a date-time moves it by one day, so the three firings fall on 1, 2 and 3 May at
    // 07:00.
    for (int firing = 1; firing <= 3; ++firing, moment += 1) {
        UpdateNextTrigger(info, moment);
        ASSERT_EQ(Text(info.NextAdvanceTrigger), Text(moment)) << "firing " << firing;
        MarkTriggered(info, moment);
    }
    // The loop leaves moment on 4 May, so this is 3 May at 07:00:01, one second after the third
    // firing. The daily rule alone would go on to 4 May; the end count stops it.
    EXPECT_TRUE(UpdateNextTrigger(info, moment - 1 + 1.0 / 86400));
    EXPECT_EQ(info.NextTrigger, 0);
    EXPECT_EQ(info.NextAdvanceTrigger, 0);
    EXPECT_EQ(info.Finished, 100);
}

TEST(UpdateNextTrigger, EndTimeEndsTheRecurrence)
{
    struct Case {
        const char* name;
        TDateTime endTime, now;
    };
    // In the first row the end has already passed. In the second it is still ahead at noon, but
    // the next occurrence, at 17:00, lies beyond it, so the reminder finishes at once instead of
    // waiting for the end.
    const Case cases[] = {
        {"EndTimeBeforeNow", DT(2024, 5, 9, 0, 0), DT(2024, 5, 10, 8, 0)},
        {"NextOccurrenceAfterEndTime", DT(2024, 5, 10, 12, 0), DT(2024, 5, 10, 8, 0)},
    };
    for (const Case& c : cases) {
        TScheduleInfo info = Reminder(srkDaily, 1, DT(2024, 5, 1, 17, 0), true);
        info.EndKind = sekDate;
        info.EndTime = c.endTime;
        EXPECT_TRUE(UpdateNextTrigger(info, c.now)) << c.name;
        EXPECT_EQ(info.NextTrigger, 0) << c.name;
        EXPECT_EQ(info.NextAdvanceTrigger, 0) << c.name;
        EXPECT_EQ(info.Finished, 100) << c.name;
        EXPECT_FALSE(UpdateNextTrigger(info, c.now)) << c.name << ": nothing changed the second time";
    }
    TScheduleInfo running = Reminder(srkDaily, 1, DT(2024, 5, 1, 17, 0), true);
    running.EndKind = sekDate;
    // The end is inclusive: an occurrence at exactly EndTime still takes place.
    running.EndTime = DT(2024, 5, 10, 17, 0);
    UpdateNextTrigger(running, DT(2024, 5, 10, 8, 0));
    EXPECT_EQ(Text(running.NextTrigger), Text(DT(2024, 5, 10, 17, 0)));
    EXPECT_EQ(running.Finished, 0);
}

// An advance warning of 3 days with a window of 2 days before a date-only occurrence on 2024-06-10.
class AdvanceWindowTest : public ::testing::Test {
protected:
    // Three days before 10 June the warning opens on the 7th, and its two-day window reaches the
    // 9th.
    AdvanceWindowTest() : info(Reminder(srkNone, 1, D(2024, 6, 10), false))
    {
        info.isAdvance = true;
        info.AdvanceKind = srkDaily;
        info.AdvanceCount = 3;
        info.DurationKind = srkDaily;
        info.DurationCount = 2;
    }

    // Recomputes at `now` and, when the alert is due then, fires it.
    TDateTime AlertAt(TDateTime now)
    {
        UpdateNextTrigger(info, now);
        // The alert is read before firing, so the caller gets what the recomputation found
        // whatever MarkTriggered does to the record.
        const TDateTime alert = info.NextAdvanceTrigger;
        if (alert != 0 && alert <= now) {
            // Marked at now, not at the alert's own moment: a date-only alert stands at midnight,
            // and the firing may come hours later that day.
            MarkTriggered(info, now);
        }
        return alert;
    }

    TScheduleInfo info;
};

TEST_F(AdvanceWindowTest, AlertsOnceADayThroughTheWindow)
{
    // The rows share one record and must stay in this order, since a firing decides what the next
    // row finds. After the alert on the 7th, a recomputation at noon names the occurrence on the
    // 10th, and the 8th appears only when recomputed on that day. The occurrence's own alert fires
    // at 00:00:03 on the 10th, so by 09:00 nothing is left and the reminder is finished.
    const struct {
        TDateTime now, alert;
    } steps[] = {
        {DT(2024, 6, 5, 10, 0), D(2024, 6, 7)},     {DT(2024, 6, 7, 0, 0, 2), D(2024, 6, 7)},
        {DT(2024, 6, 7, 12, 0), D(2024, 6, 10)},    {DT(2024, 6, 8, 0, 0, 2), D(2024, 6, 8)},
        {DT(2024, 6, 8, 18, 0), D(2024, 6, 10)},    {DT(2024, 6, 9, 9, 0), D(2024, 6, 9)},
        {DT(2024, 6, 10, 0, 0, 3), D(2024, 6, 10)}, {DT(2024, 6, 10, 9, 0), 0},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(Text(AlertAt(step.now)), Text(step.alert)) << "at " << Text(step.now);
        // The occurrence stays on 10 June through all the warnings and is cleared only together
        // with the last alert.
        EXPECT_EQ(Text(info.NextTrigger), Text(step.alert == 0 ? 0 : D(2024, 6, 10)))
            << "at " << Text(step.now);
    }
    EXPECT_EQ(info.Finished, 100);
}

TEST_F(AdvanceWindowTest, UnusableSettingsAlertAtTheOccurrence)
{
    // Each change is made to a copy, so one unusable setting is tried at a time against the
    // fixture's otherwise usable ones. 1 June lies before the window opens, so a working warning
    // would show as an earlier date.
    const auto alertWith = [this](auto change) {
        TScheduleInfo copy = info;
        change(copy);
        UpdateNextTrigger(copy, D(2024, 6, 1));
        return Text(copy.NextAdvanceTrigger);
    };
    EXPECT_EQ(alertWith([](TScheduleInfo& i) { i.isAdvance = false; }), Text(D(2024, 6, 10)));
    EXPECT_EQ(alertWith([](TScheduleInfo& i) { i.AdvanceCount = 0; }), Text(D(2024, 6, 10)));
    EXPECT_EQ(alertWith([](TScheduleInfo& i) { i.AdvanceKind = srkNone; }), Text(D(2024, 6, 10)));
    // A window unit past srkYearly drops the warning altogether, though the advance of 3 days is
    // usable by itself.
    EXPECT_EQ(alertWith([](TScheduleInfo& i) { i.DurationKind = TScheduleRecurringKind(7); }),
              Text(D(2024, 6, 10)));
    // Going back a million years leaves the calendar. The alert then falls on the occurrence, so
    // the reminder is still given.
    EXPECT_EQ(alertWith([](TScheduleInfo& i) {
                  i.AdvanceKind = srkYearly;
                  i.AdvanceCount = 1000000;
              }),
              Text(D(2024, 6, 10)));
    // The same window with a usable advance of one week starts on 2024-06-03.
    EXPECT_EQ(alertWith([](TScheduleInfo& i) {
                  i.AdvanceKind = srkWeekly;
                  i.AdvanceCount = 1;
              }),
              Text(D(2024, 6, 3)));
}

TEST(UpdateNextTrigger, AdvanceWithTimeKeepsTheOccurrencesTimeOfDay)
{
    TScheduleInfo info = Reminder(srkWeekly, 1, DT(2024, 5, 6, 9, 30), true);
    info.RecurringConfig = "1000000"; // Mondays
    info.isAdvance = true;
    info.AdvanceKind = srkHourly;
    info.AdvanceCount = 2;
    info.DurationKind = srkMinute;
    info.DurationCount = 30;
    UpdateNextTrigger(info, DT(2024, 5, 10, 8, 0));
    EXPECT_EQ(Text(info.NextTrigger), Text(DT(2024, 5, 13, 9, 30)));
    EXPECT_EQ(Text(info.NextAdvanceTrigger), Text(DT(2024, 5, 13, 7, 30)));
    // 07:45 is inside the window of 07:30 to 08:00, but a warning with a time of day is not
    // offered again once its moment has passed, so the next alert is the occurrence itself.
    UpdateNextTrigger(info, DT(2024, 5, 13, 7, 45));
    EXPECT_EQ(Text(info.NextAdvanceTrigger), Text(DT(2024, 5, 13, 9, 30)));
}

// A reminder's alerts up to the last one expected, as the main loop fires them: each alert is marked and the
// reminder moved on from it.
struct AlertsCase {
    const char* name;
    TScheduleRecurringKind kind;
    TDateTime start;
    TScheduleRecurringKind advanceKind;
    int advanceCount;
    // Must not be empty and must be in order, since its last entry tells the test where to stop.
    std::vector<TDateTime> alerts;
    int windowDays = 0;
};

void PrintTo(const AlertsCase& c, std::ostream* os)
{
    *os << c.name;
}

class MoveOnAfterAlertTest : public ::testing::TestWithParam<AlertsCase> {};

TEST_P(MoveOnAfterAlertTest, GivesEveryAlertOnce)
{
    const AlertsCase& c = GetParam();
    TScheduleInfo info = Reminder(c.kind, 1, c.start, true);
    // A count of 0 means no warning, so such rows can leave the advance kind at srkNone.
    info.isAdvance = c.advanceCount > 0;
    info.AdvanceKind = c.advanceKind;
    info.AdvanceCount = c.advanceCount;
    info.DurationKind = srkDaily;
    info.DurationCount = c.windowDays;
    info.RecurringConfig = "1000000"; // weekly on Mondays
    UpdateNextTrigger(info, DT(2024, 5, 9, 12, 0));
    std::vector<std::string> alerts;
    // An unexpected alert up to the last expected one is collected too and fails the comparison;
    // later ones are not looked at. The loop ends only if moving on gets past each alert.
    while (info.NextAdvanceTrigger != 0 && info.NextAdvanceTrigger <= c.alerts.back()) {
        // Copied first, because MoveOnAfterAlert rewrites the field while it still needs the
        // alert's moment.
        const TDateTime alert = info.NextAdvanceTrigger;
        alerts.push_back(Text(alert));
        MarkTriggered(info, alert);
        MoveOnAfterAlert(info, alert);
    }
    std::vector<std::string> expected;
    for (const TDateTime alert : c.alerts)
        expected.push_back(Text(alert));
    EXPECT_EQ(alerts, expected);
}

// With a warning, an occurrence gives two alerts, and neither may swallow the other, even across
// midnight: 00:30 less 2 hours is 22:30 the evening before, then 00:30 itself follows. The last
// row opens 2 days ahead and alerts at 09:00 on the 10th and 11th before the occurrence on the
// 12th. In the weekly row the start of 6 May has passed, so its first warning is for Monday the
// 13th.
INSTANTIATE_TEST_SUITE_P(
    Alerts, MoveOnAfterAlertTest,
    ::testing::Values(AlertsCase{"DailyWithoutWarning",
                                 srkDaily,
                                 DT(2024, 5, 1, 9, 0),
                                 srkNone,
                                 0,
                                 {DT(2024, 5, 10, 9, 0), DT(2024, 5, 11, 9, 0), DT(2024, 5, 12, 9, 0)}},
                      AlertsCase{"HourlyFromTheNextSecond",
                                 srkHourly,
                                 DT(2024, 5, 9, 13, 0),
                                 srkNone,
                                 0,
                                 {DT(2024, 5, 9, 13, 0), DT(2024, 5, 9, 14, 0), DT(2024, 5, 9, 15, 0)}},
                      AlertsCase{"OccurrenceAfterAWarningOfOneHour",
                                 srkDaily,
                                 DT(2024, 5, 1, 8, 0),
                                 srkHourly,
                                 1,
                                 {DT(2024, 5, 10, 7, 0), DT(2024, 5, 10, 8, 0), DT(2024, 5, 11, 7, 0),
                                  DT(2024, 5, 11, 8, 0)}},
                      AlertsCase{"WarningThatOpensTheEveningBefore",
                                 srkDaily,
                                 DT(2024, 5, 1, 0, 30),
                                 srkHourly,
                                 2,
                                 {DT(2024, 5, 9, 22, 30), DT(2024, 5, 10, 0, 30), DT(2024, 5, 10, 22, 30),
                                  DT(2024, 5, 11, 0, 30)}},
                      AlertsCase{"WeeklyWarningOfTenMinutes",
                                 srkWeekly,
                                 DT(2024, 5, 6, 9, 30),
                                 srkMinute,
                                 10,
                                 {DT(2024, 5, 13, 9, 20), DT(2024, 5, 13, 9, 30), DT(2024, 5, 20, 9, 20)}},
                      AlertsCase{"OnceWithAWarningOfOneHour",
                                 srkNone,
                                 DT(2024, 5, 12, 8, 0),
                                 srkHourly,
                                 1,
                                 {DT(2024, 5, 12, 7, 0), DT(2024, 5, 12, 8, 0)}},
                      AlertsCase{"WarningOfDaysOnceADayThroughItsWindow",
                                 srkNone,
                                 DT(2024, 5, 12, 9, 0),
                                 srkDaily,
                                 2,
                                 {DT(2024, 5, 10, 9, 0), DT(2024, 5, 11, 9, 0), DT(2024, 5, 12, 9, 0)},
                                 2}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
