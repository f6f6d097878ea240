// Tests of the lunar calendar: year table accessors, solar-lunar conversions, names, festivals and zodiac.
#include "foundation/calendar/LunarCalendar.h"

#include "foundation/calendar/AstroChineseCalendar.h"
#include "foundation/calendar/LunarDatePrinters.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace almanest {

namespace {

// The expected monthDay packs a lunar date into one number, month * 100 + day, negative in a leap
// month: 815 is day 15 of month 8, and -201 is day 1 of the leap second month.
struct MonthDayCase {
    int year, month, day;
    int monthDay;
    const char* monthName;
    const char* dayName;     // without festivals
    const char* festiveName; // with festivals
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Failures then name the case by its solar date.
void PrintTo(const MonthDayCase& c, std::ostream* os)
{
    *os << c.year << "-" << c.month << "-" << c.day;
}

class LunarMonthDayTest : public testing::TestWithParam<MonthDayCase> {};

TEST_P(LunarMonthDayTest, GivesMonthDayNumberAndNames)
{
    const MonthDayCase& c = GetParam();
    const TDateTime date = EncodeDate(c.year, c.month, c.day);
    EXPECT_EQ(GetLunarMonthDay(date), c.monthDay);
    // The same day at 18:00 must give the same number, so the fraction of the serial has to be
    // dropped before the lookup.
    EXPECT_EQ(GetLunarMonthDay(ComposeDateTime(date, EncodeTime(18, 0, 0, 0))), c.monthDay)
        << "the time of day does not count";
    EXPECT_EQ(GetLunarMonthName(date), c.monthName);
    EXPECT_EQ(GetLunarDayName(date, false), c.dayName);
    EXPECT_EQ(GetLunarDayName(date, true), c.festiveName);
    // The full text uses the festival name in place of the day name: 2024-02-10 gives 正月春节, not
    // 正月初一.
    EXPECT_EQ(GetLunarDateText(date), std::string(c.monthName) + c.festiveName);
}

// These names use 冬月 and 腊月 for months 11 and 12, unlike LunarMonthName, which gives 十一月 and 十二月.
// 除夕 belongs to the last day of 腊月, so it falls on day 30 or 29 depending on the length of the
// month. In lunar 2033 the leap month follows month 11, which puts month 12 as late as 2034-01-20.
INSTANTIATE_TEST_SUITE_P(Vectors, LunarMonthDayTest,
                         testing::Values(MonthDayCase{2024, 2, 10, 101, "正月", "初一", "春节"},
                                         MonthDayCase{2024, 2, 9, 1230, "腊月", "三十", "除夕"},
                                         MonthDayCase{2024, 2, 24, 115, "正月", "十五", "元宵节"},
                                         MonthDayCase{2024, 6, 10, 505, "五月", "初五", "端午节"},
                                         MonthDayCase{2024, 9, 17, 815, "八月", "十五", "中秋节"},
                                         MonthDayCase{2024, 10, 11, 909, "九月", "初九", "重阳节"},
                                         // 除夕 on a 29th: lunar 2025 ends with a 29-day 腊月.
                                         MonthDayCase{2026, 2, 16, 1229, "腊月", "廿九", "除夕"},
                                         MonthDayCase{2023, 3, 22, -201, "闰二月", "初一", "初一"},
                                         MonthDayCase{2033, 12, 22, -1101, "闰冬月", "初一", "初一"},
                                         MonthDayCase{2034, 1, 20, 1201, "腊月", "初一", "初一"},
                                         MonthDayCase{2024, 3, 1, 121, "正月", "廿一", "廿一"},
                                         MonthDayCase{2024, 3, 29, 220, "二月", "二十", "二十"},
                                         // The month boundaries of 1906 and 1914 follow the published
                                         // calendar; those of 1989 and 2013 follow the year table, which the
                                         // astronomical rule and the published calendar share.
                                         MonthDayCase{1906, 4, 23, 330, "三月", "三十", "三十"},
                                         MonthDayCase{1906, 4, 24, 401, "四月", "初一", "初一"},
                                         MonthDayCase{1906, 5, 22, 429, "四月", "廿九", "廿九"},
                                         MonthDayCase{1914, 11, 16, 929, "九月", "廿九", "廿九"},
                                         MonthDayCase{1914, 11, 17, 1001, "十月", "初一", "初一"},
                                         MonthDayCase{1914, 12, 16, 1030, "十月", "三十", "三十"},
                                         MonthDayCase{1989, 8, 1, 630, "六月", "三十", "三十"},
                                         MonthDayCase{1989, 8, 2, 701, "七月", "初一", "初一"},
                                         MonthDayCase{2013, 6, 7, 429, "四月", "廿九", "廿九"},
                                         MonthDayCase{2013, 6, 8, 501, "五月", "初一", "初一"},
                                         // Outside the table: the astronomical date.
                                         MonthDayCase{1900, 1, 30, 1230, "腊月", "三十", "除夕"},
                                         MonthDayCase{2101, 1, 1, 1202, "腊月", "初二", "初二"},
                                         MonthDayCase{1898, 4, 21, -301, "闰三月", "初一", "初一"}));

TEST(LunarMonthDayTest, LeapMonthDaysNeverCarryFestivals)
{
    // 2009 has a leap fifth month; lunar 2023 a leap second month.
    const TDateTime leapDuanwu = LunarToSolar(2009, 5, 5, true).value();
    // The sign is what separates the two fifth months: both have a day 5, but only the regular one
    // is 端午节.
    EXPECT_EQ(GetLunarMonthDay(leapDuanwu), -505);
    EXPECT_EQ(GetLunarDayName(leapDuanwu, true), "初五");
    EXPECT_EQ(GetLunarDayName(LunarToSolar(2009, 5, 5, false).value(), true), "端午节");
}

TEST(LunarMonthDayTest, OutsideTheTableASecondLookupGivesTheSameAnswer)
{
    // This day lies in a leap month beyond the table. Asking three times, the last time with a
    // noon fraction, shows that nothing an earlier call leaves behind changes the number or loses
    // its sign.
    const TDateTime leapDay = EncodeDate(2104, 6, 30);
    const int first = GetLunarMonthDay(leapDay);
    EXPECT_EQ(first, -508);
    EXPECT_EQ(GetLunarMonthDay(leapDay), first);
    EXPECT_EQ(GetLunarMonthDay(ComposeDateTime(leapDay, EncodeTime(12, 0, 0, 0))), first);
}

TEST(LunarMonthDayTest, DaysBeyondTheAstronomicalRangeHaveNoLunarDate)
{
    // A day without a lunar date gives an empty optional, 0 or empty strings instead of an
    // exception. The 0 cannot be mistaken for a date, since months and days count from 1.
    const TDateTime firstDay = EncodeDate(1, 1, 1);
    EXPECT_FALSE(SolarToLunar(firstDay));
    EXPECT_EQ(GetLunarMonthDay(firstDay), 0);
    EXPECT_EQ(GetLunarMonthName(firstDay), "");
    EXPECT_EQ(GetLunarDayName(firstDay, true), "");
}

struct SolarToLunarCase {
    int year, month, day;
    LunarDate lunar;
};

void PrintTo(const SolarToLunarCase& c, std::ostream* os)
{
    *os << c.year << "-" << c.month << "-" << c.day;
}

// Unlike the packed number of LunarMonthDayTest, these cases also check the lunar year, which
// differs from the solar year until 正月 begins.
class SolarToLunarTest : public testing::TestWithParam<SolarToLunarCase> {};

TEST_P(SolarToLunarTest, GivesTheLunarDate)
{
    const SolarToLunarCase& c = GetParam();
    EXPECT_EQ(SolarToLunar(EncodeDate(c.year, c.month, c.day)), c.lunar);
}

// The first rows stand on both sides of the table's edges, 1900-01-31 and 2100-12-31. Days in
// January belong to the previous lunar year: 2051-01-01 is still in month 11 of 2050. 2023-04-19
// is the 29th and last day of a leap month.
INSTANTIATE_TEST_SUITE_P(Vectors, SolarToLunarTest,
                         testing::Values(SolarToLunarCase{1900, 1, 31, {1900, 1, 1, false}},
                                         SolarToLunarCase{1900, 1, 30, {1899, 12, 30, false}},
                                         SolarToLunarCase{2100, 12, 31, {2100, 12, 1, false}},
                                         SolarToLunarCase{2101, 1, 1, {2100, 12, 2, false}},
                                         SolarToLunarCase{2013, 6, 8, {2013, 5, 1, false}},
                                         SolarToLunarCase{1906, 4, 23, {1906, 3, 30, false}},
                                         SolarToLunarCase{1914, 11, 17, {1914, 10, 1, false}},
                                         SolarToLunarCase{1989, 8, 1, {1989, 6, 30, false}},
                                         SolarToLunarCase{2024, 1, 20, {2023, 12, 10, false}},
                                         SolarToLunarCase{2023, 4, 19, {2023, 2, 29, true}},
                                         SolarToLunarCase{2051, 1, 1, {2050, 11, 19, false}}));

// Whether the month of next follows the month of previous: the leap month after the regular month of its
// number, else the next number, 正月 opening the next lunar year.
bool IsNextMonth(const LunarDate& previous, const LunarDate& next)
{
    // A leap month repeats the number of the month before it, so neither number nor year may
    // change: leap month 2 can follow only the regular month 2 of the same year.
    if (next.isLeap) {
        return !previous.isLeap && next.year == previous.year && next.month == previous.month;
    }
    // Whether the previous month was regular or leap makes no difference here: month 3 follows
    // both month 2 and leap month 2. After month 12 the remainder is 0, which gives month 1, and
    // the year goes up by one.
    const int expectedYear = previous.year + (previous.month == 12 ? 1 : 0);
    return next.year == expectedYear && next.month == previous.month % 12 + 1;
}

// What is wrong with the lunar date of a day given that of the day before; empty when it follows it: the next
// day of the same month, or day 1 of the next month after a month of 29 or 30 days.
std::string StepFault(const LunarDate& previous, const LunarDate& current)
{
    // isLeap has to be compared as well, because a leap month has the same year and number as the
    // regular month before it.
    const bool sameMonth =
        current.year == previous.year && current.month == previous.month && current.isLeap == previous.isLeap;
    if (sameMonth && current.day == previous.day + 1) {
        return current.day <= 30 ? "" : "a month of more than 30 days";
    }
    // Past this point the day has to open a new month. A repeated or skipped day inside a month
    // also ends up here.
    if (current.day != 1) {
        return "neither the next day nor the start of a month";
    }
    // The length of a month is known only once it has ended: the last day seen before day 1 is its
    // number of days.
    if (previous.day != 29 && previous.day != 30) {
        return "a month of " + std::to_string(previous.day) + " days";
    }
    // This also catches a day count that restarts at 1 without a change of month.
    return IsNextMonth(previous, current) ? "" : "not the month after the previous one";
}

// Every day after the year table up to 2500, from the table's last day on, has a lunar date that follows the
// day before. A solar term search that gave up once left days without one (2128-12-21, 2308-12-14..21,
// 2348-05-29..10-22, 2430-07-21..12-21).
TEST(SolarToLunarTest, EveryDayAfterTheTableUpTo2500FollowsTheDayBefore)
{
    // The loop counts in whole day serials, which the casts preserve because a date without a time
    // has no fraction. The table's last day is only the starting point; checking begins on
    // 2101-01-01.
    const int first = static_cast<int>(EncodeDate(2100, 12, 31));
    const int last = static_cast<int>(EncodeDate(2500, 12, 31));
    std::vector<std::string> faults;
    int leapMonths = 0;
    std::optional<LunarDate> previous = SolarToLunar(first);
    ASSERT_TRUE(previous);
    // Stopping at ten faults keeps the message readable when one error spoils a long run of days.
    for (int day = first + 1; day <= last && faults.size() < 10; ++day) {
        const std::optional<LunarDate> current = SolarToLunar(day);
        const std::string fault = current ? StepFault(*previous, *current) : "no lunar date";
        if (!fault.empty()) {
            faults.push_back(FormatDateTime("yyyy-mm-dd", day) + ": " + fault);
        }
        // Counting a leap month on its first day counts it once. The expected number is 400 * 7 /
        // 19 = 147 in whole numbers, and the tolerance of 2 accepts 145 to 149.
        if (current && current->isLeap && current->day == 1) {
            ++leapMonths;
        }
        // A day without a lunar date leaves the last known one in place, so previous has a value
        // on each pass. The date after such a gap is then compared with one from before it: day 7
        // after day 5 is reported too.
        previous = current ? current : previous;
    }
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
    // Seven leap months in nineteen years.
    EXPECT_NEAR(leapMonths, 400 * 7 / 19, 2);
}

TEST(LunarYearTableTest, AccessorsReadTheTable)
{
    // A leap month adds a thirteenth month to the year: 384 days in 2023 against 354 in 2024.
    // LeapMonthDays gives 0 for a year without one.
    EXPECT_EQ(LunarYearDays(2023), 384);
    EXPECT_EQ(GetLunarLeapMonth(2023), 2);
    EXPECT_EQ(LeapMonthDays(2023), 29);
    EXPECT_EQ(LeapMonthDays(2024), 0);
    EXPECT_EQ(GetLunarLeapMonth(2024), 0);
    EXPECT_EQ(LunarYearDays(2024), 354);
    // 1903's leap month has 29 days; 1906's has 30 because the low bits of 1907's word are 15.
    EXPECT_EQ(GetLunarLeapMonth(2025), 6);
    EXPECT_EQ(LeapMonthDays(1903), 29);
    EXPECT_EQ(LeapMonthDays(1906), 30);
    EXPECT_EQ(LunarMonthDays(2024, 1), 29);
    // Month 0 is read as month 1 here, whereas month 13 gives 0 days.
    EXPECT_EQ(LunarMonthDays(2024, 0), LunarMonthDays(2024, 1));
    EXPECT_EQ(LunarMonthDays(2024, 2), 30);
    EXPECT_EQ(LunarMonthDays(2024, 12), 29);
}

TEST(LunarYearTableTest, AccessorsOutsideTheTableGiveZero)
{
    // The years 1899 and 2101 are the direct neighbours of the table; -5 and 10000 show that a
    // year far away is turned down as well, before it can serve as an index.
    for (const int year : {1899, 2101, -5, 10000}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(LunarYearDays(year), 0);
        EXPECT_EQ(LeapMonthDays(year), 0);
        EXPECT_EQ(LunarMonthDays(year, 1), 0);
        EXPECT_EQ(GetLunarLeapMonth(year), 0);
    }
    EXPECT_EQ(LunarMonthDays(2024, 13), 0);
}

TEST(LunarYearTableTest, YearLengthsAddUpToTheTableSpan)
{
    // The lunar years 1900 to 2100 have to fill the span from 1900-01-31 to 2101-01-29 without gap
    // or overlap, 73412 days. A single year one day too long or short would move the end.
    int days = 0;
    for (int year = kFirstTableLunarYear; year <= kLastTableLunarYear; ++year) {
        days += LunarYearDays(year);
    }
    // Lunar 2101 begins on 2101-01-29.
    EXPECT_EQ(EncodeDate(1900, 1, 31) + days, EncodeDate(2101, 1, 29));
}

TEST(LunarToSolarTest, RoundTripsEveryMonthOfTheTable)
{
    for (int year = kFirstTableLunarYear; year <= kLastTableLunarYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (const bool isLeap : {false, true}) {
                // The leap pass runs only for the month that is repeated in this year.
                // GetLunarLeapMonth gives 0 for a year without a leap month, which matches none of
                // the months 1 to 12.
                if (isLeap && GetLunarLeapMonth(year) != month) {
                    continue;
                }
                const int length = isLeap ? LeapMonthDays(year) : LunarMonthDays(year, month);
                // The first and last day are enough to expose a wrong month start or length. For
                // month 12 of 2100 the last day is 2101-01-28, so there the way back uses the
                // astronomical date and has to agree with the table.
                for (const int day : {1, length}) {
                    const std::optional<TDateTime> solar = LunarToSolar(year, month, day, isLeap);
                    ASSERT_TRUE(solar) << year << "/" << month << "/" << day;
                    EXPECT_EQ(SolarToLunar(*solar), (LunarDate{year, month, day, isLeap}));
                }
            }
        }
    }
}

TEST(LunarToSolarTest, RefusesDatesThatDoNotExist)
{
    // Two valid dates come first, one regular and one leap, so that the refusals below cannot pass
    // merely because the function refuses everything.
    EXPECT_EQ(LunarToSolar(2024, 1, 1, false), EncodeDate(2024, 2, 10));
    EXPECT_EQ(LunarToSolar(2023, 2, 1, true), EncodeDate(2023, 3, 22));
    EXPECT_FALSE(LunarToSolar(2024, 1, 30, false)) << "正月 of 2024 has 29 days";
    EXPECT_FALSE(LunarToSolar(2024, 3, 1, true)) << "2024 has no leap month";
    EXPECT_FALSE(LunarToSolar(2023, 3, 1, true)) << "2023's leap month follows the second";
    EXPECT_FALSE(LunarToSolar(2024, 13, 1, false));
    // Month 0 is refused here, although LunarMonthDays accepts it as month 1.
    EXPECT_FALSE(LunarToSolar(2024, 0, 1, false));
    EXPECT_FALSE(LunarToSolar(2024, 1, 0, false));
    EXPECT_FALSE(LunarToSolar(1899, 1, 1, false));
    EXPECT_FALSE(LunarToSolar(2101, 1, 1, false));
}

// A month that the year table starts one day later than the astronomical rules: its first and last day by
// the rules, and the month-day numbers that the rules and the table give on these two days.
struct TableDifference {
    TDateTime from, to;
    // All four are month * 100 + day. In 1906 the rules count 401 to 430 from April 23 to May 22,
    // while the table has 330 on the first of these days and 429 on the last.
    int astroFrom, tableFrom, astroTo, tableTo;
};

// The year table against the astronomical rules on both sides of every month boundary. They differ in four
// months. In 1906 the table follows the published calendar. In 2057, 2089 and 2097 the new moon falls minutes
// or seconds before midnight in China time once ΔT, a forecast for those years, is taken off; the table puts
// it after midnight.
TEST(LunarYearTableTest, AgreesWithTheAstronomicalCalendar)
{
    // In each row the table gives the month before 30 days and this one 29, the rules the other
    // way round. Both therefore agree again on the day after the range ends.
    const TableDifference differences[] = {
        {EncodeDate(1906, 4, 23), EncodeDate(1906, 5, 22), 401, 330, 430, 429},
        {EncodeDate(2057, 9, 28), EncodeDate(2057, 10, 27), 901, 830, 930, 929},
        {EncodeDate(2089, 9, 4), EncodeDate(2089, 10, 3), 801, 730, 830, 829},
        {EncodeDate(2097, 8, 7), EncodeDate(2097, 9, 5), 701, 630, 730, 729},
    };
    // Both ends belong to the range, as the numbers differ on the first and last day and on those
    // between.
    const auto isDifferent = [&differences](TDateTime day) {
        return std::any_of(std::begin(differences), std::end(differences),
                           [day](const TableDifference& d) { return day >= d.from && day <= d.to; });
    };
    // From this day on SolarToLunar itself gives the astronomical date, so comparing the two would
    // only compare the rules with themselves.
    const TDateTime firstDayAfterTable = EncodeDate(2101, 1, 1);
    for (int year = kFirstTableLunarYear; year <= kLastTableLunarYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (const bool isLeap : {false, true}) {
                if (isLeap && GetLunarLeapMonth(year) != month) {
                    continue;
                }
                const TDateTime start = LunarToSolar(year, month, 1, isLeap).value();
                // The day before a month starts and the day it starts fix the length of one month
                // and the number of the next, so the days between need no check.
                for (const TDateTime day : {start - 1, start}) {
                    if (day >= firstDayAfterTable || isDifferent(day)) {
                        continue;
                    }
                    const LunarDate table = SolarToLunar(day).value();
                    const std::optional<TAstroLunarDate> astro = AstroChineseDate(day);
                    ASSERT_TRUE(astro) << FormatDateTime("yyyy-mm-dd", day);
                    // The astronomical result is copied into a LunarDate so that year, month, day
                    // and leap flag are compared in one step.
                    EXPECT_EQ((LunarDate{astro->LunarYear(), astro->month, astro->day, astro->isLeapMonth}),
                              table)
                        << FormatDateTime("yyyy-mm-dd", day);
                }
            }
        }
    }
    // The months left out above are checked here against their own numbers. If the table or the
    // rules change in one of them, this fails and the list has to be adapted.
    for (const TableDifference& difference : differences) {
        for (const auto& [day, astroMonthDay, tableMonthDay] :
             {std::tuple{difference.from, difference.astroFrom, difference.tableFrom},
              std::tuple{difference.to, difference.astroTo, difference.tableTo}}) {
            SCOPED_TRACE(FormatDateTime("yyyy-mm-dd", day));
            const std::optional<TAstroLunarDate> astro = AstroChineseDate(day);
            ASSERT_TRUE(astro);
            EXPECT_EQ(astro->month * 100 + astro->day, astroMonthDay);
            EXPECT_EQ(GetLunarMonthDay(day), tableMonthDay);
        }
    }
}

struct NameCase {
    int month;
    bool isLeap;
    const char* name;
};

TEST(LunarNamesTest, MonthCalendarMonthNames)
{
    // The numeral style has 一月 and 十一月 where the lunar style has 正月 and 冬月. A month outside 1 to
    // 12 leaves just the bare 月.
    const NameCase cases[] = {{1, false, "一月"},    {10, false, "十月"}, {11, true, "闰十一月"},
                              {12, false, "十二月"}, {4, true, "闰四月"}, {0, false, "月"},
                              {13, false, "月"}};
    for (const NameCase& c : cases) {
        EXPECT_EQ(LunarMonthName(c.month, c.isLeap), c.name) << c.month;
    }
}

TEST(LunarNamesTest, DayNames)
{
    // The prefix changes with the tens: 初 up to day 10, 十 up to 19, 廿 from 21 to 29, while 20 and
    // 30 are written 二十 and 三十. Numbers outside 1 to 30 give an empty text.
    const std::pair<int, const char*> cases[] = {{1, "初一"},  {10, "初十"}, {11, "十一"}, {19, "十九"},
                                                 {20, "二十"}, {21, "廿一"}, {29, "廿九"}, {30, "三十"},
                                                 {0, ""},      {31, ""},     {-1, ""}};
    for (const auto& [day, name] : cases) {
        EXPECT_EQ(LunarDayName(day), name) << day;
    }
}

struct ZodiacCase {
    int year, month, day;
    const char* animal;
    const char* stem;
};

TEST(LunarNamesTest, ZodiacAnimalAndStemFollowTheLunarYear)
{
    // The pairs change with the lunar year, not on January 1: 2024-02-01 still belongs to lunar
    // 2023, 癸卯, and 2024-02-10 opens 甲辰. In the sexagenary cycle 2024 - 4 = 2020 leaves 0 modulo
    // 10, the first stem 甲, and 4 modulo 12, the fifth branch 辰.
    const ZodiacCase cases[] = {
        {2024, 2, 1, "卯兔", "癸"},  {2024, 2, 10, "辰龙", "甲"},  {2024, 5, 1, "辰龙", "甲"},
        {1961, 4, 1, "丑牛", "辛"},  {1961, 12, 31, "丑牛", "辛"}, {1972, 1, 10, "亥猪", "辛"},
        {1972, 2, 15, "子鼠", "壬"}, {2034, 1, 10, "丑牛", "癸"}, // 闰冬月 of lunar 2033
    };
    for (const ZodiacCase& c : cases) {
        const TDateTime date = EncodeDate(c.year, c.month, c.day);
        EXPECT_EQ(GetZodiacAnimal(date), c.animal) << FormatDateTime("yyyy-mm-dd", date);
        EXPECT_EQ(GetHeavenlyStem(date), c.stem) << FormatDateTime("yyyy-mm-dd", date);
    }
}

} // namespace
} // namespace almanest
