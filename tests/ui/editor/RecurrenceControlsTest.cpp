// Tests of the recurrence page's values: presets from the reminder date, the RecurringConfig they write,
// reading them back, the end of a series and the advance units.
#include "ui/editor/RecurrenceControls.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

using Weekdays = std::array<bool, 7>;

// Checks the values behind the recurrence page without any widgets. A reminder date presets them,
// WriteRecurrence turns them into the fields of a TScheduleInfo, and ReadRecurrence restores them
// from there; the end of a series and the advance settings travel in the same record. List choices
// such as month, weekday and occurrence are indexes from 0, while days of the month count from 1.
TEST(RecurrencePresetTest, WeeklyTakesTheDatesWeekdayOnlyWhenMondayAloneIsChecked)
{
    const TDateTime wednesday = EncodeDate(2024, 3, 13);
    TRecurrenceValues values;
    values.Kind = srkWeekly;
    PresetRecurrenceFromDate(values, wednesday);
    EXPECT_EQ(values.Weekdays, (Weekdays{false, false, true, false, false, false, false}));

    // Monday and Friday together are a choice already made, so the Wednesday date must leave them
    // alone.
    values.Weekdays = {true, false, false, false, true, false, false};
    PresetRecurrenceFromDate(values, wednesday);
    EXPECT_EQ(values.Weekdays, (Weekdays{true, false, false, false, true, false, false}));
}

// The expected occurrence is (day - 1) / 7 and the weekday counts from Monday as 0. For March 14,
// 2004 that is 13 / 7 = 1, the second, and 6, Sunday.
struct NthWeekdayCase {
    const char* name;
    TDateTime date;
    int times;
    int weekday;
};

class MonthPresetTest : public testing::TestWithParam<NthWeekdayCase> {};

TEST_P(MonthPresetTest, SolarMonthGivesTheDayAndItsOccurrence)
{
    TRecurrenceValues values;
    values.Kind = srkMonthly;
    PresetRecurrenceFromDate(values, GetParam().date);
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(GetParam().date, year, month, day);
    EXPECT_EQ(values.MonthDay, day);
    EXPECT_EQ(values.MonthTimes, GetParam().times);
    EXPECT_EQ(values.MonthWeek, GetParam().weekday);
}

INSTANTIATE_TEST_SUITE_P(Dates, MonthPresetTest,
                         testing::Values(NthWeekdayCase{"FirstMonday", EncodeDate(2004, 9, 6), 0, 0},
                                         NthWeekdayCase{"SecondSunday", EncodeDate(2004, 3, 14), 1, 6},
                                         NthWeekdayCase{"FifthMondayIsTheLast", EncodeDate(2004, 3, 29), 4,
                                                        0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecurrencePresetTest, LunarYearTakesTheLunarMonthAndDay)
{
    TRecurrenceValues values;
    values.Kind = srkYearly;
    values.YearLunar = true;
    PresetRecurrenceFromDate(values, EncodeDate(2024, 2, 10)); // the first day of the first lunar month
    EXPECT_EQ(values.YearMonth, 0);
    EXPECT_EQ(values.YearDay, 1);
    // Also the lunar month: the solar date is in February, which would give index 1.
    EXPECT_EQ(values.YearWeekMonth, 0);
    EXPECT_EQ(values.YearWeek, 5); // a Saturday
}

struct ConfigCase {
    const char* name;
    TRecurrenceValues values;
    std::string monthMask;
    std::string config;
    int itemKind;
};

TRecurrenceValues Recurring(int kind)
{
    TRecurrenceValues values;
    values.Recurring = true;
    values.Kind = kind;
    return values;
}

TRecurrenceValues WeeklyMondayWednesday()
{
    TRecurrenceValues values = Recurring(srkWeekly);
    values.Weekdays = {true, false, true, false, false, false, false};
    return values;
}

TRecurrenceValues MonthlyDay5()
{
    TRecurrenceValues values = Recurring(srkMonthly);
    values.MonthDay = 5;
    return values;
}

// Index 2 is the third occurrence and index 4 is Friday.
TRecurrenceValues MonthlyThirdFriday()
{
    TRecurrenceValues values = Recurring(srkMonthly);
    values.MonthByWeekday = true;
    values.MonthTimes = 2;
    values.MonthWeek = 4;
    return values;
}

TRecurrenceValues YearlyMarch8()
{
    TRecurrenceValues values = Recurring(srkYearly);
    values.YearMonth = 2;
    values.YearDay = 8;
    return values;
}

// Index 9 is October, 4 the last occurrence and 6 Sunday.
TRecurrenceValues YearlyLastSundayOfOctober()
{
    TRecurrenceValues values = Recurring(srkYearly);
    values.YearByWeekday = true;
    values.YearWeekMonth = 9;
    values.YearWeekTimes = 4;
    values.YearWeek = 6;
    return values;
}

// An index of -1 stands for a list with nothing selected.
TRecurrenceValues MonthlyWeekdayWithoutSelection()
{
    TRecurrenceValues values = MonthlyThirdFriday();
    values.MonthTimes = -1;
    return values;
}

class RecurringConfigTest : public testing::TestWithParam<ConfigCase> {};

// The values read back are compared by writing them a second time, so fields that the pattern does
// not store cannot fail the test.
TEST_P(RecurringConfigTest, WritesTheConfigAndReadsTheSameValuesBack)
{
    const ConfigCase& c = GetParam();
    TScheduleInfo info;
    InitScheduleInfo(info);
    WriteRecurrence(c.values, c.monthMask, info);
    EXPECT_EQ(info.RecurringConfig, c.config);
    EXPECT_EQ(info.RecurringItemKind, c.itemKind);
    EXPECT_EQ(info.RecurringKind, c.values.Kind);

    TRecurrenceValues read;
    ReadRecurrence(info, EncodeDate(2024, 1, 1), read);
    TScheduleInfo again;
    InitScheduleInfo(again);
    WriteRecurrence(read, c.monthMask, again);
    EXPECT_EQ(again.RecurringConfig, c.config);
    EXPECT_EQ(again.RecurringItemKind, c.itemKind);
}

// Weekly patterns write seven flags from Monday on. Monthly ones write the twelve month flags and
// then two characters: the day, as in "05", or occurrence and weekday, each index plus one, so 2
// and 4 become "35". Yearly ones begin with the two-digit month, index 2 giving "03", followed by
// the same kind of pair: "08" for the day, or "57" for the last Sunday. The item kind is 1 for a
// day, 2 for a weekday and 0 for daily and weekly patterns.
INSTANTIATE_TEST_SUITE_P(
    Patterns, RecurringConfigTest,
    testing::Values(
        ConfigCase{"WeeklyMondayWednesday", WeeklyMondayWednesday(), "111111111111", "1010000", 0},
        ConfigCase{"MonthlyDay5", MonthlyDay5(), "111111111111", "111111111111051", 1},
        ConfigCase{"MonthlyThirdFridayOddMonths", MonthlyThirdFriday(), "101010101010", "101010101010351", 2},
        ConfigCase{"YearlyMarch8", YearlyMarch8(), "111111111111", "030811111111111", 1},
        ConfigCase{"YearlyLastSundayOfOctober", YearlyLastSundayOfOctober(), "111111111111",
                   "105711111111111", 2},
        ConfigCase{"DailyKeepsTheDefault", Recurring(srkDaily), "101010101010", "111111111111111", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecurringConfigTest, NoSelectionWritesZeroAndReadsBackAsTheFirstItem)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    WriteRecurrence(MonthlyWeekdayWithoutSelection(), "111111111111", info);
    // Index plus one turns -1 into 0 and Friday's 4 into 5. Reading cannot bring back -1: the 0
    // becomes index 0, the first item.
    EXPECT_EQ(info.RecurringConfig.substr(12, 2), "05");
    TRecurrenceValues read;
    ReadRecurrence(info, EncodeDate(2024, 1, 1), read);
    EXPECT_EQ(read.MonthTimes, 0);
    EXPECT_EQ(read.MonthWeek, 4);
}

TEST(RecurrenceEndTest, AnEndDateIsTheEndOfThatDayOrTheEndTimeForMinutesAndHours)
{
    // The time of day in the end date must not reach the record: daily and longer recurrences
    // replace it with 23:59:59, the hourly one with EndTimeOfDay.
    const TDateTime end = EncodeDateTime(2024, 5, 1, 10, 17, 3, 0); // a picker set at some moment
    for (const int kind : {srkDaily, srkWeekly, srkMonthly, srkYearly}) {
        TRecurrenceValues values = Recurring(kind);
        values.EndKind = sekDate;
        values.EndDate = end;
        TScheduleInfo info;
        InitScheduleInfo(info);
        WriteRecurrence(values, "111111111111", info);
        EXPECT_EQ(info.EndKind, sekDate);
        EXPECT_DOUBLE_EQ(info.EndTime, EncodeDateTime(2024, 5, 1, 23, 59, 59, 0)) << kind;
    }
    TRecurrenceValues hourly = Recurring(srkHourly);
    hourly.EndKind = sekDate;
    hourly.EndDate = end;
    hourly.EndTimeOfDay = EncodeTime(18, 30, 0, 0);
    TScheduleInfo info;
    InitScheduleInfo(info);
    WriteRecurrence(hourly, "111111111111", info);
    EXPECT_DOUBLE_EQ(info.EndTime, EncodeDateTime(2024, 5, 1, 18, 30, 0, 0));
}

TEST(RecurrenceEndTest, UnknownEndKindReadsAsNoEnd)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.RecurringKind = srkDaily;
    info.EndKind = static_cast<TScheduleEndKind>(7);
    TRecurrenceValues values;
    // Set to something other than sekNone beforehand, so the result must come from ReadRecurrence
    // and not from an untouched field.
    values.EndKind = sekTriggerCount;
    ReadRecurrence(info, EncodeDate(2024, 1, 1), values);
    EXPECT_EQ(values.EndKind, sekNone);
    TScheduleInfo again;
    InitScheduleInfo(again);
    WriteRecurrence(values, "111111111111", again);
    EXPECT_EQ(again.EndKind, sekNone);
}

TEST(RecurrenceEndTest, OneTimeReminderWritesOnlyTheKind)
{
    // As a recurring reminder these values would write a config starting with "0308" and a trigger
    // count end, so the defaults found below show that both were skipped.
    TRecurrenceValues values = YearlyMarch8();
    values.Recurring = false;
    values.EndKind = sekTriggerCount;
    TScheduleInfo info;
    InitScheduleInfo(info);
    WriteRecurrence(values, "111111111111", info);
    EXPECT_EQ(info.RecurringKind, srkNone);
    EXPECT_EQ(info.EndKind, sekNone);
    EXPECT_EQ(info.RecurringConfig, kDefaultRecurringConfig);
}

// Units are listed in ascending order, and a longer recurrence admits higher ones: {1} for
// minutes, {1, 2, 3} for days. Without a time of day, units 1 and 2 drop out, leaving {3} for
// weeks. Minute and hour recurrences keep their list in that case, but advancing is not allowed.
struct UnitsCase {
    const char* name;
    bool recurring;
    int kind;
    bool specifyTime;
    std::vector<int> units;
    bool allowed;
};

class AdvanceUnitsTest : public testing::TestWithParam<UnitsCase> {};

TEST_P(AdvanceUnitsTest, OffersTheUnitsUpToTheRecurrence)
{
    const UnitsCase& c = GetParam();
    EXPECT_EQ(AdvanceUnits(c.recurring, c.kind, c.specifyTime), c.units);
    EXPECT_EQ(AdvanceAllowed(c.recurring, c.kind, c.specifyTime), c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, AdvanceUnitsTest,
    testing::Values(UnitsCase{"OnceWithTime", false, srkYearly, true, {1, 2, 3, 4, 5}, true},
                    UnitsCase{"OnceWithoutTime", false, srkYearly, false, {3, 4, 5}, true},
                    UnitsCase{"Minute", true, srkMinute, true, {1}, true},
                    UnitsCase{"MinuteWithoutTime", true, srkMinute, false, {1}, false},
                    UnitsCase{"HourWithoutTime", true, srkHourly, false, {1, 2}, false},
                    UnitsCase{"Day", true, srkDaily, true, {1, 2, 3}, true},
                    UnitsCase{"WeekWithoutTime", true, srkWeekly, false, {3}, true},
                    UnitsCase{"Month", true, srkMonthly, true, {1, 2, 3, 4}, true},
                    UnitsCase{"YearWithoutTime", true, srkYearly, false, {3, 4, 5}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdvanceValuesTest, WritesOnlyWhenAllowedAndReadsTheUnitBack)
{
    TAdvanceValues values{true, 1, srkMonthly};
    TScheduleInfo info;
    WriteAdvance(values, true, info);
    EXPECT_TRUE(info.isAdvance);
    EXPECT_EQ(info.AdvanceKind, srkMonthly);
    EXPECT_EQ(info.AdvanceCount, 1);
    TAdvanceValues read;
    ReadAdvance(info, read);
    EXPECT_EQ(read.Unit, srkMonthly);
    EXPECT_EQ(AdvanceUnitWord(read.Unit), "月");

    TScheduleInfo minute;
    // The values still ask for an advance; the false argument alone keeps it out of the record.
    WriteAdvance(values, false, minute);
    EXPECT_FALSE(minute.isAdvance);
}

} // namespace
} // namespace almanest
