// Tests of the date arithmetic in solar and lunar units: steps, lunar encoding and decoding, n-th weekdays,
// the comparison to the second, the date information text and setting the clock.
#include "foundation/calendar/DateArithmetic.h"

#include "foundation/calendar/SystemClockSetter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using ::testing::Return;

// Pins the date arithmetic in solar and lunar units, from single steps through lunar encoding,
// month lengths and weekday searches to the information text and the setting of the clock. Dates
// are mostly compared as printed text, which makes a failure readable; a result of 0 means that
// there is no such date. The lunar numbers carry no leap mark, so a day in a leap month shares its
// numbers with the regular month before it, and many cases turn on that. Results that depend on
// the clock run against a fixed time, and the setter is replaced by a mock.
TDateTime D(int year, int month, int day)
{
    return EncodeDate(year, month, day);
}

TDateTime DT(int year, int month, int day, int hour, int minute, int second = 0, int msec = 0)
{
    return EncodeDateTime(year, month, day, hour, minute, second, msec);
}

// The value 0 gets a word of its own, so "no date" cannot be mistaken for a real day in a failure
// message. The rest is printed to the millisecond, which hides rounding noise below that.
std::string Text(TDateTime value)
{
    return value == 0 ? "none" : FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", value);
}

// The kind picks the unit: 0 to 6 are second, minute, hour, day, week, month and year, and another
// number leaves the value alone. The lunar flag is exercised with months and years, the units that
// differ between the calendars.
struct IncCase {
    const char* name;
    int number, kind;
    bool lunar;
    TDateTime value, expected;
};

class IncDateTimeUnitTest : public ::testing::TestWithParam<IncCase> {};

TEST_P(IncDateTimeUnitTest, StepsByTheUnit)
{
    const IncCase& c = GetParam();
    EXPECT_EQ(Text(IncDateTimeUnit(c.number, c.kind, c.lunar, c.value)), Text(c.expected));
}

// Month and year steps keep the day number where they can and otherwise take the month's last day:
// 31 January plus a month is 29 February in 2024, and 29 February plus a year is 28 February 2025.
// The time of day stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Units, IncDateTimeUnitTest,
    ::testing::Values(
        IncCase{"Seconds", 90, 0, false, DT(2024, 5, 10, 23, 59), DT(2024, 5, 11, 0, 0, 30)},
        IncCase{"MinutesBack", -61, 1, false, DT(2024, 5, 10, 0, 30), DT(2024, 5, 9, 23, 29)},
        IncCase{"Hours", 25, 2, false, DT(2024, 5, 10, 8, 0), DT(2024, 5, 11, 9, 0)},
        IncCase{"Days", 3, 3, false, DT(2024, 2, 27, 8, 0), DT(2024, 3, 1, 8, 0)},
        IncCase{"Weeks", -2, 4, false, DT(2024, 3, 1, 8, 0), DT(2024, 2, 16, 8, 0)},
        IncCase{"MonthClampsTheDay", 1, 5, false, DT(2024, 1, 31, 8, 0), DT(2024, 2, 29, 8, 0)},
        IncCase{"YearFromLeapDay", 1, 6, false, DT(2024, 2, 29, 8, 0), DT(2025, 2, 28, 8, 0)},
        IncCase{"UnknownKindKeepsTheValue", 1, 7, false, DT(2024, 1, 31, 8, 0), DT(2024, 1, 31, 8, 0)},
        IncCase{"NegativeKindKeepsTheValue", 1, -1, false, DT(2024, 1, 31, 8, 0), DT(2024, 1, 31, 8, 0)},
        // Lunar 2024-01-01 (2024-02-10) to lunar 2024-02-01 and to lunar 2025-01-01.
        IncCase{"LunarMonth", 1, 5, true, DT(2024, 2, 10, 8, 0), DT(2024, 3, 10, 8, 0)},
        IncCase{"LunarYear", 1, 6, true, DT(2024, 2, 10, 8, 0), DT(2025, 1, 29, 8, 0)},
        // Lunar 2024-08-15 back twelve lunar months: lunar 2023-08-15.
        IncCase{"LunarMonthsBackOverAYear", -12, 5, true, D(2024, 9, 17), D(2023, 9, 29)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(IncDateTimeUnit, ManyMinutesAreExactToTheMillisecond)
{
    // 525600 minutes are 365 days. 29 February 2024 lies between, so the result is 9 May and not
    // 10 May. A minute, 1/1440 of a day, has no exact binary fraction, hence the comparison in
    // whole milliseconds.
    const TDateTime start = DT(2023, 5, 10, 8, 0);
    EXPECT_EQ(DateTimeToMSecs(IncDateTimeUnit(525600, 1, false, start)),
              DateTimeToMSecs(DT(2024, 5, 9, 8, 0)));
}

TEST(IncDateTimeUnit, YearStepBeyondTheCalendarThrows)
{
    // The first step leads to the year 11024, past the last year a date can hold. The second sum,
    // 2000002024, still fits an int, but the same span in months would not; both have to end in
    // the same exception.
    EXPECT_THROW(IncDateTimeUnit(9000, 6, false, D(2024, 1, 1)), std::out_of_range);
    EXPECT_THROW(IncDateTimeUnit(2000000000, 6, false, D(2024, 1, 1)), std::out_of_range);
}

struct LunarCase {
    const char* name;
    int year, month, day;
    // 0 stands for lunar numbers that give no date.
    TDateTime solar;
};

class EncodeLunarDateTest : public ::testing::TestWithParam<LunarCase> {};

TEST_P(EncodeLunarDateTest, FindsTheSolarDate)
{
    const LunarCase& c = GetParam();
    EXPECT_EQ(Text(EncodeLunarDate(c.year, c.month, c.day)), Text(c.solar));
}

// The year is the lunar one, so the tenth day of month 12 of 2023 falls in January 2024. With no
// way to ask for a leap month, month 2 of 2023 means the regular one, which begins on 20 February.
INSTANTIATE_TEST_SUITE_P(
    Dates, EncodeLunarDateTest,
    ::testing::Values(LunarCase{"NewYear2024", 2024, 1, 1, D(2024, 2, 10)},
                      LunarCase{"MidAutumn2024", 2024, 8, 15, D(2024, 9, 17)},
                      LunarCase{"LastMonthOfTheYear", 2023, 12, 10, D(2024, 1, 20)},
                      // Lunar 2024 month 1 has 29 days: day 30 gives its 29th.
                      LunarCase{"Day30OfA29DayMonth", 2024, 1, 30, D(2024, 3, 9)},
                      // Month 2, day 30: the probe starts at 28 February; lunar 2024 month 2 has 30 days.
                      LunarCase{"Month2Day30", 2024, 2, 30, D(2024, 4, 8)},
                      // 2023 has a leap second month; month 3 lies after it.
                      LunarCase{"MonthAfterALeapMonth", 2023, 3, 5, D(2023, 4, 24)},
                      LunarCase{"RegularMonthBeforeItsLeapMonth", 2023, 2, 5, D(2023, 2, 24)},
                      // Day 31: unusable for a 30-day solar month; otherwise the lunar month's last day.
                      LunarCase{"Day31OfA30DaySolarMonth", 2024, 4, 31, 0},
                      LunarCase{"Day31IsTheLastDay", 2024, 8, 31, D(2024, 10, 2)},
                      LunarCase{"Month13", 2024, 13, 1, 0}, LunarCase{"Day0", 2024, 5, 0, 0},
                      LunarCase{"Day32OfMonth2", 2024, 2, 32, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeLunarDate, JanuaryInTheTwelfthMonthBelongsToTheYearBefore)
{
    int year = 0, month = 0, day = 0;
    // The afternoon hour must not matter: only the day counts. In January the twelfth month still
    // runs, so the lunar year is one less than the solar year.
    DecodeLunarDate(DT(2024, 1, 20, 15, 0), year, month, day);
    EXPECT_EQ(std::vector<int>({year, month, day}), std::vector<int>({2023, 12, 10}));
    DecodeLunarDate(D(2024, 2, 10), year, month, day);
    EXPECT_EQ(std::vector<int>({year, month, day}), std::vector<int>({2024, 1, 1}));
    // A day of the leap second month decodes to month 2.
    DecodeLunarDate(D(2023, 3, 22), year, month, day);
    EXPECT_EQ(std::vector<int>({year, month, day}), std::vector<int>({2023, 2, 1}));
}

// Every day outside a leap month encodes back to itself from its lunar numbers; a day of a leap month gives
// the same day (or the last, when shorter) of the regular month before it.
TEST(EncodeLunarDate, RoundTripsEveryDayOfThirtyYears)
{
    for (TDateTime date = D(2000, 1, 1); date <= D(2030, 12, 31); date += 1) {
        int year = 0, month = 0, day = 0;
        DecodeLunarDate(date, year, month, day);
        const TDateTime encoded = EncodeLunarDate(year, month, day);
        // A day that does not come back to itself is let through here if its month number agrees.
        // 22 March 2023, the first day of the leap second month, decodes to 2023, 2, 1 and encodes
        // to 20 February.
        if (GetLunarMonthOf(date) == month && encoded != date) {
            const int monthDay = GetLunarMonthOf(encoded) * 100 + GetLunarDayOf(encoded);
            // A leap month can be longer than the regular one: its day 30 then has to become day
            // 29, which is what the minimum allows for.
            ASSERT_EQ(monthDay, month * 100 + std::min(day, DaysInLunarMonth(year, month))) << Text(date);
            // The regular month comes before its leap month, so a later date would mean that the
            // wrong month was found.
            ASSERT_LT(encoded, date) << Text(date) << " in a leap month encodes before it";
        } else {
            ASSERT_EQ(Text(encoded), Text(date));
        }
    }
}

TEST(AddLunarMonthsYMD, WrapsTheYearAndRenormalisesTheDay)
{
    struct Case {
        int year, month, day, count;
        std::vector<int> expected;
    };
    // The sums cross the year in both directions: month 11 + 3 = 14 is month 2 of the next year,
    // and 1 - 25 = -24 is month 12 three years back. Day 30 becomes 29 where the target month is
    // shorter, as month 1 of 2024 is.
    const Case cases[] = {
        {2024, 11, 5, 3, {2025, 2, 5}},   {2024, 2, 5, -3, {2023, 11, 5}},  {2024, 1, 5, 25, {2026, 2, 5}},
        {2024, 1, 5, -25, {2021, 12, 5}}, {2024, 2, 30, -1, {2024, 1, 29}}, {2024, 6, 1, 0, {2024, 6, 1}},
    };
    for (const Case& c : cases) {
        // The function changes its arguments in place, so it works on copies and the case keeps
        // its start values for the failure message.
        int year = c.year, month = c.month, day = c.day;
        AddLunarMonthsYMD(year, month, day, c.count);
        EXPECT_EQ(std::vector<int>({year, month, day}), c.expected)
            << c.year << "-" << c.month << "-" << c.day << " + " << c.count;
    }
}

TEST(LunarMonth, LengthAndStart)
{
    EXPECT_EQ(DaysInLunarMonth(2024, 1), 29);
    EXPECT_EQ(DaysInLunarMonth(2024, 2), 30);
    EXPECT_EQ(DaysInLunarMonth(2023, 12), 30); // up to 2024-02-09
    // A month number past 12 has length 0 and raises nothing.
    EXPECT_EQ(DaysInLunarMonth(2024, 13), 0);
    // Lunar 2017 month 6 (29 days, from 2017-06-24) is followed by a 30-day leap month 6: its length is its
    // own.
    EXPECT_EQ(DaysInLunarMonth(2017, 6), 29);
    EXPECT_EQ(DaysInLunarMonthOf(D(2024, 3, 1)), 29);
    // The time of day is dropped: the month starts at midnight.
    EXPECT_EQ(Text(StartOfLunarMonth(DT(2024, 9, 17, 10, 0))), Text(D(2024, 9, 3)));
    // Inside the leap second month of 2023: the start of the regular second month.
    EXPECT_EQ(Text(StartOfLunarMonth(D(2023, 4, 1))), Text(D(2023, 2, 20)));
    EXPECT_EQ(GetLunarMonthOf(D(2024, 9, 17)), 8);
    EXPECT_EQ(GetLunarDayOf(D(2024, 9, 17)), 15);
}

// Weekdays run from 1 for Monday to 7 for Sunday. The ordinal counts from 1, and the value only
// names the month to search.
struct NthCase {
    const char* name;
    int ordinal, weekDay;
    TDateTime value, expected;
};

class NthWeekDayOfMonthTest : public ::testing::TestWithParam<NthCase> {};

TEST_P(NthWeekDayOfMonthTest, FindsTheDay)
{
    const NthCase& c = GetParam();
    EXPECT_EQ(Text(GetNthWeekDayOfMonth(c.ordinal, c.weekDay, c.value)), Text(c.expected));
}

// Ordinals from 5 up give the last such weekday, even where the month has just four. The result is
// at midnight, whatever time the value has: 30 April at 9:00 gives 1 April at 0:00. Weekdays
// outside 1 to 7 and the ordinal 0 give no date.
INSTANTIATE_TEST_SUITE_P(Solar, NthWeekDayOfMonthTest,
                         ::testing::Values(NthCase{"LastMonday", 5, 1, D(2024, 4, 10), D(2024, 4, 29)},
                                           NthCase{"OrdinalNineIsTheLast", 9, 7, D(2024, 3, 1),
                                                   D(2024, 3, 31)},
                                           NthCase{"FirstMonday", 1, 1, DT(2024, 4, 30, 9, 0), D(2024, 4, 1)},
                                           NthCase{"FirstSunday", 1, 7, D(2024, 4, 30), D(2024, 4, 7)},
                                           NthCase{"FourthFriday", 4, 5, D(2024, 2, 1), D(2024, 2, 23)},
                                           NthCase{"LastFridayOfMarch", 5, 5, D(2024, 3, 1), D(2024, 3, 29)},
                                           NthCase{"WeekDay8", 1, 8, D(2024, 4, 10), 0},
                                           NthCase{"WeekDay0", 1, 0, D(2024, 4, 10), 0},
                                           NthCase{"Ordinal0", 0, 3, D(2024, 4, 10), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GetNthWeekDayOfLunarMonth, KeepsTheTimeOfDay)
{
    // Lunar 2024 month 8 runs from 2024-09-03 (a Tuesday) to 2024-10-02.
    EXPECT_EQ(Text(GetNthWeekDayOfLunarMonth(1, 1, DT(2024, 9, 17, 7, 30))), Text(DT(2024, 9, 9, 7, 30)));
    // The month itself opens on a Tuesday, so its first day already counts as the first Tuesday.
    EXPECT_EQ(Text(GetNthWeekDayOfLunarMonth(1, 2, D(2024, 9, 17))), Text(D(2024, 9, 3)));
    // The fifth Wednesday is the last day of the lunar month, 2 October, so the search has to
    // include the month's end.
    EXPECT_EQ(Text(GetNthWeekDayOfLunarMonth(5, 3, D(2024, 9, 17))), Text(D(2024, 10, 2)));
    EXPECT_EQ(GetNthWeekDayOfLunarMonth(1, 8, D(2024, 9, 17)), 0);
    // The last Sunday of lunar 2017 month 6 stays inside it, not on the leap month's first day (2017-07-23).
    EXPECT_EQ(Text(GetNthWeekDayOfLunarMonth(5, 7, D(2017, 7, 1))), Text(D(2017, 7, 16)));
}

TEST(GetWeekOfMonth, CountsSundays)
{
    // Weeks open on Sunday, and the days before the first Sunday form week 1. In March 2024 the
    // Sundays 3, 10, 17 and 24 open weeks 2 to 5; the 31st, a Sunday too, stays in week 5 and
    // opens no sixth.
    EXPECT_EQ(GetWeekOfMonth(D(2024, 3, 31)), 5); // the month's last day and a Sunday
    EXPECT_EQ(GetWeekOfMonth(D(2024, 3, 30)), 5);
    EXPECT_EQ(GetWeekOfMonth(D(2024, 3, 2)), 1);
    EXPECT_EQ(GetWeekOfMonth(D(2024, 3, 3)), 2); // a Sunday opens the second week
    EXPECT_EQ(GetWeekOfMonth(D(2024, 9, 1)), 2); // a month beginning on Sunday
}

TEST(GetWeekDay, MondayIsOne)
{
    EXPECT_EQ(GetWeekDay(D(2024, 4, 29)), 1);
    // A minute before midnight still belongs to the Sunday.
    EXPECT_EQ(GetWeekDay(DT(2024, 4, 28, 23, 59)), 7);
}

TEST(CompareDateTimeSec, ComparesWholeSeconds)
{
    struct Case {
        TDateTime a, b;
        int expected;
    };
    // Milliseconds are cut off, not rounded or subtracted. The first pair is only 200 ms apart but
    // straddles a full second and gives -1; the third is 800 ms apart within one second and gives
    // 0.
    const Case cases[] = {
        {DT(2024, 5, 10, 12, 0, 0, 900), DT(2024, 5, 10, 12, 0, 1, 100), -1},
        {DT(2024, 5, 10, 12, 0, 1, 100), DT(2024, 5, 10, 12, 0, 0, 900), 1},
        {DT(2024, 5, 10, 12, 0, 0, 100), DT(2024, 5, 10, 12, 0, 0, 900), 0},
        {DT(2024, 5, 10, 12, 0, 0), DT(2024, 5, 10, 12, 0, 0), 0},
        {DT(2024, 5, 10, 12, 0, 5), DT(2024, 5, 10, 12, 0, 0), 1},
        {DT(2024, 5, 9, 12, 0, 0), DT(2024, 5, 10, 12, 0, 0), -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareDateTimeSec(c.a, c.b), c.expected) << Text(c.a) << " vs " << Text(c.b);
    }
}

TEST(UptimeText, SplitsMilliseconds)
{
    EXPECT_EQ(UptimeText(0), "系统启动:0小时0分0秒");
    // 3723999 ms are 3723 whole seconds, 3600 + 2 * 60 + 3, and the remaining 999 ms are dropped.
    // Hours are not carried into days, as the next value shows with 1388 of them.
    EXPECT_EQ(UptimeText(3723999), "系统启动:1小时2分3秒");
    // Beyond 49.7 days, where a 32-bit count would wrap.
    EXPECT_EQ(UptimeText(5000000000ULL), "系统启动:1388小时53分20秒");
}

TEST(GetDateInfoText, LunarAndStemBranchLines)
{
    struct Case {
        int kind;
        TDateTime date;
        std::string expected;
    };
    // Kind 2 is the lunar line, kind 3 the stem-branch one. The name after the space is the leap
    // month of the lunar year and appears for days outside that month too. A festival such as 中秋节
    // takes the place of the day number.
    const Case cases[] = {
        {2, D(2024, 9, 17), "农历:二〇二四年八月中秋节"},
        // Lunar 2023 has a leap second month, lunar 2033 a leap eleventh month.
        {2, D(2023, 3, 22), "农历:二〇二三年闰二月初一 闰二月"},
        {2, D(2033, 12, 22), "农历:二〇三三年闰冬月初一 闰十一月"},
        // 2024-01-20 still lies in the twelfth month of lunar 2023.
        {2, D(2024, 1, 20), "农历:二〇二三年腊月初十 闰二月"},
        {3, D(2024, 9, 17), "干支:甲辰(龙)年癸酉月甲申日"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetDateInfoText(c.kind, c.date), c.expected);
    }
    // 1 February 2024 lies before the lunar new year and still bears the old year's name; 10
    // February is the new year itself.
    EXPECT_EQ(GetGanZhiYearName(D(2024, 2, 1)), "癸卯");
    EXPECT_EQ(GetGanZhiYearName(D(2024, 2, 10)), "甲辰");
}

TEST(GetDateInfoText, SolarLineAndOrderOfAllLines)
{
    // The time line shows the clock and not the date passed in, so the clock is fixed. The hour
    // has no leading zero, while minutes and seconds have two digits.
    const ClockOverride clock(DT(2024, 5, 10, 9, 5, 7));
    EXPECT_EQ(GetDateInfoText(1, D(2024, 9, 17)), "公历:2024年9月17日 星期二");
    EXPECT_EQ(GetDateInfoText(4, D(2024, 9, 17)), "时间:9:05:07");
    const std::string all = GetDateInfoText(0, D(2024, 9, 17));
    std::vector<std::string> lines;
    // Splits at each CR LF. At the last line find gives npos, the difference is then at least as
    // long as the rest, and substr takes everything up to the end.
    for (std::size_t start = 0;;) {
        const std::size_t end = all.find("\r\n", start);
        lines.push_back(all.substr(start, end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 2;
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], GetDateInfoText(1, D(2024, 9, 17)));
    EXPECT_EQ(lines[1], GetDateInfoText(2, D(2024, 9, 17)));
    EXPECT_EQ(lines[2], GetDateInfoText(3, D(2024, 9, 17)));
    // The uptime differs from run to run, so only the line's opening words are compared.
    EXPECT_THAT(lines[3], ::testing::StartsWith("系统启动:"));
    EXPECT_EQ(lines[4], "时间:9:05:07");
    // 9 names no line of its own and gives the full text, as 0 does.
    EXPECT_EQ(GetDateInfoText(9, D(2024, 9, 17)), all);
}

// Takes the place of the real setter, so the test sees what is passed on without moving the
// machine's clock.
class MockClockSetter : public SystemClockSetter {
public:
    MOCK_METHOD(bool, SetLocalDateTime, (TDateTime value), (override));
};

TEST(SetSystemDateTime, GoesThroughTheInstalledSetter)
{
    const TDateTime moment = DT(2024, 5, 10, 9, 0);
    // Installing hands back the setter that was there before, kept for the end of the test. With
    // none installed, setting the time reports failure.
    const auto previous = InstallSystemClockSetter(nullptr);
    EXPECT_FALSE(SetSystemDateTime(moment));

    const auto setter = std::make_shared<MockClockSetter>();
    // Two single actions mean exactly two calls, each with this moment. The answers differ so that
    // the test shows the setter's result being handed through, success as well as failure.
    EXPECT_CALL(*setter, SetLocalDateTime(moment)).WillOnce(Return(true)).WillOnce(Return(false));
    InstallSystemClockSetter(setter);
    EXPECT_TRUE(SetSystemDateTime(moment));
    EXPECT_FALSE(SetSystemDateTime(moment));
    // The installed setter is shared state that outlasts this test, so the former one goes back
    // for whatever runs next in the same process.
    InstallSystemClockSetter(previous);
}

} // namespace
} // namespace almanest
