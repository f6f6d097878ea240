// Tests of the solar terms (astronomical days and the mean-year formula) and the sexagenary counts.
#include "foundation/calendar/SolarTerms.h"

#include "foundation/calendar/AstroChineseCalendar.h"
#include "foundation/calendar/SunAndMoon.h"

#include <cmath>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Checks solar term names, moments and days, and the sexagenary day and month counts, against
// fixed calendar dates. Two numberings meet here: GetSolarTermName and GetSolarTermTime count 1 to
// 24 from 立春, while SolarTermDay and CalcSolarTermTime count 0 to 23 from 小寒, so 立春 is 1 in the
// first and 2 in the second. Date-time values count in days, which makes a minute the fraction
// used as tolerance and step.
constexpr double kMinute = 1.0 / kMinsPerDay;

TEST(SolarTermNameTest, NamesByNumber)
{
    EXPECT_EQ(GetSolarTermName(1), "立春");
    EXPECT_EQ(GetSolarTermName(4), "春分");
    EXPECT_EQ(GetSolarTermName(14), "处暑");
    EXPECT_EQ(GetSolarTermName(24), "大寒");
    // The numbers on either side of the range, 0 and 25, give an empty name, not an error.
    EXPECT_EQ(GetSolarTermName(0), "");
    EXPECT_EQ(GetSolarTermName(25), "");
}

TEST(SolarTermTimeTest, LichunOf2024InChinaTime)
{
    EXPECT_NEAR(GetSolarTermTime(2024, 1, true), EncodeDateTime(2024, 2, 4, 16, 28, 0, 0), kMinute);
    // The flag changes nothing for 立春; it matters for 23 and 24, as the table below shows.
    EXPECT_EQ(GetSolarTermTime(2024, 1, false), GetSolarTermTime(2024, 1, true));
}

// The first three fields are the arguments, the last three the expected civil date. termYear is
// separate because 小寒 and 大寒 can fall in the January after: 2024 with k = 23 means 2024-01-06 when
// sameYear is set and 2025-01-05 when it is not.
struct TermDayCase {
    int year, k;
    bool sameYear;
    int termYear, month, day;
};

TEST(SolarTermTimeTest, TermsFallOnTheirDays)
{
    const TermDayCase cases[] = {
        {2024, 1, true, 2024, 2, 4},    {2024, 4, true, 2024, 3, 20},   {2024, 14, true, 2024, 8, 22},
        {2024, 22, true, 2024, 12, 21}, {2024, 23, true, 2024, 1, 6},   {2024, 24, true, 2024, 1, 20},
        {2024, 23, false, 2025, 1, 5},  {2024, 24, false, 2025, 1, 20}, {1900, 3, true, 1900, 3, 6},
    };
    for (const TermDayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << " k=" << c.k << " sameYear=" << c.sameYear);
        const TDateTime moment = GetSolarTermTime(c.year, c.k, c.sameYear);
        EXPECT_EQ(DateOf(moment), EncodeDate(c.termYear, c.month, c.day));
    }
}

TEST(SolarTermTimeTest, MomentsBefore1900KeepTheirDayAndTimeOfDay)
{
    // Before 1899-12-30 a date-time value counts the time of day away from zero, unlike the continuous
    // astronomical moment.
    const TDateTime continuous = ChinaTimeOfDynamical(SolarTermMoment(1890, 21).value());
    const TDateTime lichun = GetSolarTermTime(1890, 1, true);
    EXPECT_EQ(DateOf(lichun), EncodeDate(1890, 2, 4));
    EXPECT_EQ(SolarTermDay(1890, 2), static_cast<int>(DateOf(lichun)));
    // The floor matters for negative moments: -3.25 lies in day -4 at 0.75 of the day, which a
    // date-time value writes as -4.75. Index 21 of SolarTermMoment, k = 1 and index 2 of
    // SolarTermDay all mean 立春 here.
    EXPECT_NEAR(TimeOf(lichun), continuous - std::floor(continuous), 1e-9);
}

TEST(SolarTermTimeTest, NumbersOutsideTheRangeGiveZero)
{
    EXPECT_EQ(GetSolarTermTime(2024, 0, true), 0);
    EXPECT_EQ(GetSolarTermTime(2024, 25, false), 0);
    // -1 and 24 are the nearest indexes outside 0 to 23.
    EXPECT_FALSE(SolarTermDay(2024, -1));
    EXPECT_FALSE(SolarTermDay(2024, 24));
    EXPECT_EQ(GetSolarTermTime(0, 5, true), 0) << "year 0 cannot be encoded";
}

TEST(SolarTermDayTest, GregorianOrderStartsWithXiaohan)
{
    EXPECT_EQ(SolarTermDay(2024, 0), static_cast<int>(EncodeDate(2024, 1, 6)));
    EXPECT_EQ(SolarTermDay(2024, 2), static_cast<int>(EncodeDate(2024, 2, 4)));
    EXPECT_EQ(SolarTermDay(2024, 15), static_cast<int>(EncodeDate(2024, 8, 22)));
    EXPECT_EQ(SolarTermDay(2024, 23), static_cast<int>(EncodeDate(2024, 12, 21)));
}

// The civil day in China on which the named term must fall.
struct CivilTermDayCase {
    int year, month, day;
    const char* name;
};

TEST(SolarTermDayTest, TermsJustBeforeMidnightFallOnTheirCivilDay)
{
    // Terms a minute or less before midnight in China time: in dynamical time, ΔT later, they lie after it.
    const CivilTermDayCase cases[] = {
        {2021, 12, 21, "冬至"}, {2051, 3, 20, "春分"}, {2083, 2, 3, "立春"},
        {2084, 3, 19, "春分"},  {1979, 1, 20, "大寒"},
    };
    for (const CivilTermDayCase& c : cases) {
        const TDateTime day = EncodeDate(c.year, c.month, c.day);
        SCOPED_TRACE(FormatDateTime("yyyy-mm-dd", day));
        EXPECT_EQ(SolarTermName(day), c.name);
        // The following day must stay nameless; a day taken from dynamical time would put the term
        // there.
        EXPECT_EQ(SolarTermName(day + 1), "");
    }
}

TEST(SolarTermFormulaTest, MeanYearFormula)
{
    const TDateTime base = EncodeDateTime(1900, 1, 6, 2, 5, 0, 0);
    EXPECT_TRUE(SameDateTime(CalcSolarTermTime(1900, 0), base));
    // 42467 minutes are 29 days, 11 hours and 47 minutes, so the formula places 立春 1900 on 02-04
    // at 13:52.
    EXPECT_TRUE(SameDateTime(CalcSolarTermTime(1900, 2), base + 42467 * kMinute));
    EXPECT_TRUE(SameDateTime(SolarTermDate(2024, 7), CalcSolarTermTime(2024, 7)));
    EXPECT_EQ(CalcSolarTermTime(2024, 24), 0);
    // The formula puts 处暑 2024 on 08-23; the day shown is the astronomical one, 08-22.
    EXPECT_EQ(DateOf(CalcSolarTermTime(2024, 15)), EncodeDate(2024, 8, 23));
    EXPECT_EQ(SolarTermName(EncodeDate(2024, 8, 22)), "处暑");
    EXPECT_EQ(SolarTermName(EncodeDate(2024, 8, 23)), "");
}

TEST(SolarTermNameOfDayTest, NamesTheTermOfTheDay)
{
    // The 立春 entry carries 23:00 to show that the time of day does not affect the name.
    const std::pair<TDateTime, const char*> cases[] = {
        {EncodeDate(2024, 1, 6), "小寒"},
        {EncodeDate(2024, 1, 20), "大寒"},
        {EncodeDateTime(2024, 2, 4, 23, 0, 0, 0), "立春"},
        {EncodeDate(2024, 2, 5), ""},
        {EncodeDate(2024, 12, 21), "冬至"},
        {EncodeDate(2024, 12, 22), ""},
    };
    for (const auto& [date, name] : cases) {
        EXPECT_EQ(SolarTermName(date), name) << FormatDateTime("yyyy-mm-dd", date);
    }
}

TEST(GanZhiTest, Names)
{
    // Names repeat every 60 counts. -1 has to wrap to 59, although the C++ remainder of -1 by 60
    // is -1.
    const std::pair<int, const char*> cases[] = {{0, "甲子"},  {10, "甲戌"}, {12, "丙子"},
                                                 {59, "癸亥"}, {60, "甲子"}, {-1, "癸亥"}};
    for (const auto& [count, name] : cases) {
        EXPECT_EQ(GetGanZhiName(count), name) << count;
    }
}

TEST(GanZhiTest, DayCountStartsAtJiaxuAndGrowsDaily)
{
    const TDateTime first = EncodeDate(1900, 1, 1);
    // Later days follow from this anchor: 2024-02-10 is 45330 days on, and 45330 + 10 leaves 40
    // when divided by 60, which is 甲辰.
    EXPECT_EQ(GetGanZhiCycle(first).day, 10);
    EXPECT_EQ(GetGanZhiCycle(first + 1).day, 11);
    EXPECT_EQ(GetGanZhiCycle(first + 0.9).day, 10);
    // 2024-02-10 was a 甲辰 day.
    EXPECT_EQ(GetGanZhiName(GetGanZhiCycle(EncodeDate(2024, 2, 10)).day), "甲辰");
}

TEST(GanZhiTest, MonthCountChangesOnTheDayOfTheMonthsFirstTerm)
{
    EXPECT_EQ(GetGanZhiCycle(EncodeDate(1900, 1, 1)).month, 12);
    // The count has risen twice since 01-01, from 12 to 14, and rises again with 惊蛰 on the next
    // day.
    EXPECT_EQ(GetGanZhiCycle(EncodeDate(1900, 3, 5)).month, 14);
    EXPECT_EQ(GetGanZhiCycle(EncodeDate(1900, 3, 6)).month, 15); // 惊蛰 1900
    EXPECT_EQ(GetGanZhiCycle(EncodeDate(1900, 3, 31)).month, 15);
    // 2024: 立春 on 02-04 starts the 丙寅 month.
    EXPECT_EQ(GetGanZhiName(GetGanZhiCycle(EncodeDate(2024, 2, 3)).month), "乙丑");
    // EncodeDate gives midnight while 立春 comes at about 16:28, so the new month covers the whole
    // day of its term.
    EXPECT_EQ(GetGanZhiName(GetGanZhiCycle(EncodeDate(2024, 2, 4)).month), "丙寅");
}

} // namespace
} // namespace almanest
