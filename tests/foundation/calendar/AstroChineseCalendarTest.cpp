// Tests of the astronomical Chinese calendar: China time, new moon and major term days, Chinese dates.
#include "foundation/calendar/AstroChineseCalendar.h"

#include "foundation/calendar/LunarCalendar.h"
#include "foundation/calendar/LunarDatePrinters.h"

#include <gtest/gtest.h>

namespace almanest {

namespace {

// Pins the astronomical Chinese calendar from its clock upwards: the conversions between
// universal, dynamical and China time come first, then the searches for new moon and major term
// days, then whole Chinese dates. The day searches take and return whole day numbers, which this
// helper makes from a calendar date, so results compare exactly as integers. The last test sets
// the same dates against the table-based lunar calendar, so that the two sources have to agree
// inside the table.
int Day(int year, int month, int day)
{
    return static_cast<int>(EncodeDate(year, month, day));
}

TEST(ChinaTimeTest, BeijingMeanTimeBefore1929AndZoneTimeFrom1929)
{
    const TDateTime in1928 = EncodeDateTime(1928, 6, 1, 12, 0, 0, 0);
    const TDateTime in1929 = EncodeDateTime(1929, 6, 1, 12, 0, 0, 0);
    // Before 1929 the offset is 7 h 45 min 40 s, that is 27940 / 86400 = 0.3233796296 of a day;
    // from 1929 it is eight hours, a third of a day.
    EXPECT_NEAR(ChinaTime(in1928) - in1928, 0.3233796296, 1e-9);
    EXPECT_NEAR(ChinaTime(in1929) - in1929, 1.0 / 3.0, 1e-9);
    // The way back sees only the China moment and must still pick the offset of the right period,
    // or the round trip would miss.
    EXPECT_DOUBLE_EQ(UniversalFromChinaTime(ChinaTime(in1928)), in1928);
    EXPECT_DOUBLE_EQ(UniversalFromChinaTime(ChinaTime(in1929)), in1929);
}

TEST(ChinaTimeTest, DynamicalMomentsLoseDeltaTBeforeTheZoneOffset)
{
    const TDateTime dynamical = EncodeDateTime(2000, 1, 1, 0, 0, 0, 0);
    // ChinaTime takes the moment as universal time, ChinaTimeOfDynamical subtracts delta T first.
    // The zone offset cancels in the difference, which leaves delta T alone, 63.86 seconds in
    // 2000.
    EXPECT_NEAR((ChinaTime(dynamical) - ChinaTimeOfDynamical(dynamical)) * 86400.0, 63.86, 0.01);
    EXPECT_NEAR(DynamicalFromChinaTime(ChinaTimeOfDynamical(dynamical)), dynamical, 1e-9);
}

TEST(NewMoonDayTest, NewMoonsByChinaDay)
{
    // The new moon of 2024-02-10 07:59 China time.
    EXPECT_EQ(NewMoonOnOrAfter(Day(2024, 2, 10)), Day(2024, 2, 10));
    EXPECT_EQ(NewMoonOnOrAfter(Day(2024, 2, 1)), Day(2024, 2, 10));
    EXPECT_EQ(NewMoonOnOrAfter(Day(2024, 2, 11)), Day(2024, 3, 10));
    EXPECT_EQ(NewMoonBefore(Day(2024, 2, 11)), Day(2024, 2, 10));
    // The backward search is strict while the forward one includes its start: asked on the new
    // moon day itself, it goes back a whole month.
    EXPECT_EQ(NewMoonBefore(Day(2024, 2, 10)), Day(2024, 1, 11));
}

TEST(MajorTermDayTest, MajorTermsByChinaDay)
{
    EXPECT_EQ(MajorTermOnOrAfter(Day(2024, 12, 15)), Day(2024, 12, 21));
    EXPECT_EQ(MajorTermOnOrAfter(Day(2024, 12, 21)), Day(2024, 12, 21));
    EXPECT_EQ(MajorTermOnOrAfter(Day(2024, 12, 22)), Day(2025, 1, 20));
    EXPECT_EQ(MajorTermBefore(Day(2024, 12, 21)), Day(2024, 11, 22));
    EXPECT_EQ(MajorTermBefore(Day(2024, 12, 22)), Day(2024, 12, 21));
    // The search runs back across the month and keeps the solstice as the latest term, since the
    // next one falls on 20 January.
    EXPECT_EQ(MajorTermBefore(Day(2025, 1, 10)), Day(2024, 12, 21));
}

struct AstroDateCase {
    int year, month, day;
    TAstroLunarDate expected;
};

TEST(AstroChineseDateTest, ChineseDates)
{
    // The third number counts the years through all cycles: (78 - 1) * 60 + 41 = 4661.
    const AstroDateCase cases[] = {
        // 甲辰 year: the 41st of the 78th cycle.
        {2024, 2, 10, {78, 41, 4661, 1, false, false, 1}}, // The leap-year flag belongs to the solstice year:
                                                           // 2023-12-22 .. 2024-12-21 has twelve months.
        {2024, 2, 9, {78, 40, 4660, 12, false, false, 30}},
        {2023, 4, 19, {78, 40, 4660, 2, true, true, 29}},
        {2033, 12, 22, {78, 50, 4670, 11, true, true, 1}},
        {2104, 6, 30, {80, 1, 4741, 5, true, true, 8}},
        {1898, 4, 21, {76, 35, 4535, 3, true, true, 1}},
    };
    for (const AstroDateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const TDateTime noon = ComposeDateTime(EncodeDate(c.year, c.month, c.day), EncodeTime(12, 0, 0, 0));
        EXPECT_EQ(AstroChineseDate(noon), c.expected);
    }
}

struct MonthStartCase {
    int year, month, day;
    int lunarMonth;
    bool isLeapMonth;
};

TEST(AstroChineseDateTest, MonthsStartOnTheCivilDayOfTheirNewMoon)
{
    // New moons a few minutes before midnight in China time: in dynamical time, ΔT later, they lie after it.
    const MonthStartCase cases[] = {
        {2115, 2, 24, 2, false},  {2116, 5, 12, 4, false}, {2133, 9, 28, 9, false},
        {2165, 12, 3, 11, false}, {2221, 5, 22, 4, true},  {2261, 1, 31, 1, false},
    };
    for (const MonthStartCase& c : cases) {
        const int start = Day(c.year, c.month, c.day);
        SCOPED_TRACE(FormatDateTime("yyyy-mm-dd", start));
        // The new moon before this one lies at least 29 days back, so a search from ten days
        // earlier can only meet the expected one first.
        EXPECT_EQ(NewMoonOnOrAfter(start - 10), start);
        const std::optional<TAstroLunarDate> first = AstroChineseDate(start);
        ASSERT_TRUE(first);
        EXPECT_EQ(first->month, c.lunarMonth);
        EXPECT_EQ(first->isLeapMonth, c.isLeapMonth);
        EXPECT_EQ(first->day, 1);
        const std::optional<TAstroLunarDate> dayBefore = AstroChineseDate(start - 1);
        ASSERT_TRUE(dayBefore);
        // The day before must close the preceding month, as its 29th or 30th day; a month begun a
        // day early would show day 1 here.
        EXPECT_GE(dayBefore->day, 29);
    }
    // The lunar calendar beyond its table: the Spring Festival of 2261.
    EXPECT_EQ(GetLunarMonthDay(EncodeDate(2261, 1, 31)), 101);
}

TEST(AstroChineseDateTest, AgreesWithTheYearTableInsideIt)
{
    // Days of 2060 and of lunar 2061, which has a leap third month.
    const TDateTime days[] = {EncodeDate(2060, 5, 5), EncodeDate(2060, 11, 30),
                              LunarToSolar(2061, 3, 10, true).value(),
                              LunarToSolar(2061, 4, 1, false).value()};
    // Guards the choice of days: without one in a leap month, the comparison of the leap flag
    // would prove little.
    bool sawLeapMonth = false;
    for (const TDateTime day : days) {
        SCOPED_TRACE(FormatDateTime("yyyy-mm-dd", day));
        const std::optional<TAstroLunarDate> astro = AstroChineseDate(day);
        ASSERT_TRUE(astro);
        const LunarDate table = SolarToLunar(day).value();
        EXPECT_EQ((LunarDate{astro->LunarYear(), astro->month, astro->day, astro->isLeapMonth}), table);
        sawLeapMonth = sawLeapMonth || table.isLeap;
    }
    EXPECT_TRUE(sawLeapMonth);
}

} // namespace
} // namespace almanest
