// Tests of the calendar day lines: attributes, anniversaries, week rules, the term lines and the lines of a
// date.
#include "foundation/calendar/CalendarDayLine.h"

#include "foundation/calendar/SolarTerms.h"
#include "support/HostileTexts.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Pins how the text lines behind the calendar's holidays, notes and reminders are read. A line is
// a day key followed by named attributes; the reading functions pick these out, and the caption
// and week rules decide whether a line counts for a given year or date. CalendarDayItems runs the
// lists of a CalendarDayLists through those rules and gathers the items of one day. The last tests
// go the other way, writing attributes with escapes and reading them back, alone and through the
// lists.
TEST(CalendarDayLineTest, KeyAndAttributes)
{
    // The link's value contains an equals sign of its own: only the first one after the name
    // separates, so "ID=12" survives whole, up to the next comma.
    const std::string line = "5.1=Caption=劳动节,url=ID=12,Icon=3";
    EXPECT_EQ(DayLineKeyOf(line), "5.1");
    EXPECT_EQ(DayLineValue(line, "caption"), "劳动节");
    EXPECT_EQ(DayLineValue(line, "Url"), "ID=12");
    EXPECT_EQ(DayLineValue(line, "StartYear"), "");
    // A line without an equals sign is all key, and its attributes read as empty instead of
    // failing.
    EXPECT_EQ(DayLineKeyOf("damaged"), "damaged");
    EXPECT_EQ(DayLineValue("damaged", "Caption"), "");
    EXPECT_EQ(DayLineKey(12, 24), "12.24");
}

struct CaptionCase {
    // Becomes part of the test's name, where GoogleTest takes only letters, digits and underscores
    // and wants no duplicates.
    const char* name;
    const char* line;
    int year;
    // Empty means that the line shows nothing that year, either because the anniversary has not
    // begun or because there is no caption.
    std::optional<std::string> expected;
};

class DayLineCaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(DayLineCaptionTest, ShowsTheAnniversary)
{
    EXPECT_EQ(DayLineCaption(GetParam().line, GetParam().year), GetParam().expected);
}

// The count is the year less the start year, 2024 - 1914 = 110, and is left out in the start year
// itself. A start year still to come hides the line, but one that is no usable number is ignored
// and the plain caption stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, DayLineCaptionTest,
    testing::Values(CaptionCase{"NoStartYear", "5.1=Caption=劳动节", 2024, "劳动节"},
                    CaptionCase{"Later", "5=Week=2,Day=7,Caption=母亲节,StartYear=1914", 2024,
                                "母亲节[110周年]"},
                    CaptionCase{"StartYearItself", "1.1=Caption=X,StartYear=2024", 2024, "X"},
                    CaptionCase{"NotYet", "1.1=Caption=X,StartYear=2030", 2024, std::nullopt},
                    CaptionCase{"StartYearNoNumber", "1.1=Caption=X,StartYear=abc", 2024, "X"},
                    // a year outside the editor's range is no start year (it would overflow the count)
                    CaptionCase{"StartYearFarBack", "1.1=Caption=元旦,StartYear=-2147483647", 2026, "元旦"},
                    CaptionCase{"StartYearZero", "1.1=Caption=X,StartYear=0", 2024, "X"},
                    CaptionCase{"StartYearFarAhead", "1.1=Caption=X,StartYear=3001", 2024, "X"},
                    CaptionCase{"BlankCaption", "1.1=Caption= ,Icon=2", 2024, std::nullopt},
                    CaptionCase{"NoCaption", "1.1=Icon=2", 2024, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct WeekRuleCase {
    const char* name;
    const char* line;
    int year, month, day;
    bool matches;
};

class WeekRuleTest : public testing::TestWithParam<WeekRuleCase> {};

TEST_P(WeekRuleTest, Matches)
{
    const WeekRuleCase& c = GetParam();
    EXPECT_EQ(DayLineWeekRuleMatches(c.line, EncodeDate(c.year, c.month, c.day)), c.matches);
}

// Weekdays run from 1 for Monday to 7 for Sunday. May 2024 has Sundays on 5 and 12, so the second
// is the 12th; it has only four Mondays, the last on the 27th, so week 5 stands for the last one,
// as -1 does. A rule without a day, or with day -1, means Monday, and a bare month key matches
// just the first of the month.
INSTANTIATE_TEST_SUITE_P(
    Cases, WeekRuleTest,
    testing::Values(WeekRuleCase{"MothersDay", "5=Week=2,Day=7,Caption=母亲节", 2024, 5, 12, true},
                    WeekRuleCase{"MothersDayFirstSunday", "5=Week=2,Day=7,Caption=母亲节", 2024, 5, 5, false},
                    WeekRuleCase{"Thanksgiving2024", "11=Week=4,Day=4,Caption=感恩节", 2024, 11, 28, true},
                    WeekRuleCase{"Thanksgiving2023", "11=Week=4,Day=4,Caption=感恩节", 2023, 11, 23, true},
                    WeekRuleCase{"LastMondayWeek5", "5=Week=5,Day=1,Caption=M", 2024, 5, 27, true},
                    WeekRuleCase{"LastMondayMinus1", "5=Week=-1,Day=1,Caption=M", 2024, 5, 27, true},
                    WeekRuleCase{"NotLastMonday", "5=Week=5,Day=1,Caption=M", 2024, 5, 20, false},
                    WeekRuleCase{"WeekWithoutDayIsMonday", "6=Week=1,Caption=W", 2024, 6, 3, true},
                    WeekRuleCase{"DayMinus1IsMonday", "6=Week=1,Day=-1,Caption=W", 2024, 6, 3, true},
                    WeekRuleCase{"WeekWithoutDayNotSunday", "6=Week=1,Caption=W", 2024, 6, 2, false},
                    WeekRuleCase{"MonthOnlyOnFirst", "7=Caption=七月", 2024, 7, 1, true},
                    WeekRuleCase{"MonthOnlyNotSecond", "7=Caption=七月", 2024, 7, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarDayLineTest, SolarTermLinesOfAYear)
{
    const StringList lines = SolarTermLines(2024);
    ASSERT_EQ(lines.Count(), 24u);
    // Builds the expected line with its time taken from GetSolarTermTime, so the test fixes day,
    // name and layout without repeating clock times. Terms count from 1 at 立春, one ahead of the
    // line's index.
    const auto expected = [](int k, const char* dayAndName) {
        return std::string(dayAndName) + " " + FormatDateTime("hh:nn", GetSolarTermTime(2024, k, true));
    };
    EXPECT_EQ(lines.Text(0), expected(1, "2.4=caption=立春"));
    EXPECT_EQ(lines.Text(3), expected(4, "3.20=caption=春分"));
    EXPECT_EQ(lines.Text(4), expected(5, "4.4=caption=清明"));
    // The list opens in February, yet this late entry is a January day of the same year, so the
    // lines are not in date order from end to end.
    EXPECT_EQ(DayLineKeyOf(lines.Text(22)), "1.6"); // 小寒 of the same Gregorian year
}

class CalendarDayItemsTest : public testing::Test {
protected:
    // 10 February 2024 is at once the lunar new year and the second Saturday of the month, so a
    // single date can draw on a lunar, a fixed and a week rule.
    CalendarDayItemsTest()
    {
        lists.Lunar.Add("1.1=Caption=春节,isLunar=1,Icon=13");
        lists.Lunar.Add("8.15=Caption=中秋节,isLunar=1,Enabled=0");
        lists.Solar.Add("2.10=Caption=测试节,Url=x");
        lists.Solar.Add("2=Week=2,Day=6,Caption=第二个星期六");
        // Shares its key with an enabled line above: switching one off must not hide the other.
        lists.Solar.Add("2.10=Caption=关闭的节日,Enabled=0");
        lists.DayBook.Add("2.10=Caption=日记,Url=DAYBOOKID=20240210");
        lists.Other.Add("2.10=Caption=开会,Url=ID=7,Enabled=0");
        lists.Task.Add("2.10=Caption=任务,Url=ID=8");
        lists.Terms = SolarTermLines(2024);
    }

    CalendarDayLists lists;
};

TEST_F(CalendarDayItemsTest, CollectsEveryListInOrder)
{
    // Terms are asked for here too, but none falls on this day, so the expected list has none.
    const std::vector<CalendarDayItem> items = CalendarDayItems(lists, EncodeDate(2024, 2, 10), true);
    const std::vector<CalendarDayItem> expected = {
        {DayLineSource::Lunar, "春节", std::string(), 13},
        {DayLineSource::Solar, "测试节", std::string("x"), std::nullopt},
        {DayLineSource::Solar, "第二个星期六", std::string(), std::nullopt},
        {DayLineSource::DayBook, "日记", std::string("DAYBOOKID=20240210"), std::nullopt},
        {DayLineSource::Other, "开会", std::string("ID=7"),
         std::nullopt}, // Enabled is not read for reminders
        {DayLineSource::Task, "任务", std::string("ID=8"), std::nullopt},
    };
    EXPECT_EQ(items, expected);
}

TEST_F(CalendarDayItemsTest, TermsWithoutLinkAndOnlyWhenAsked)
{
    const TDateTime qingming = EncodeDate(2024, 4, 4);
    const std::vector<CalendarDayItem> items = CalendarDayItems(lists, qingming, true);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Source, DayLineSource::Term);
    // The caption is everything after the attribute name, the term's name together with its time,
    // so the expected text is cut from the line itself.
    EXPECT_EQ(items[0].Caption, lists.Terms.Text(4).substr(lists.Terms.Text(4).find("清明")));
    // A term has no link at all, while a holiday written without one carries an empty link, as the
    // lunar item above shows.
    EXPECT_FALSE(items[0].Url);
    EXPECT_TRUE(CalendarDayItems(lists, qingming, false).empty());
}

TEST_F(CalendarDayItemsTest, DisabledLunarHolidayHidden)
{
    EXPECT_TRUE(CalendarDayItems(lists, EncodeDate(2024, 9, 17), false).empty()); // 八月十五
}

TEST(CalendarDayItemsLeapTest, LeapMonthCountsAsItsPlainMonth)
{
    // 2023 has a leap second month: 闰二月初二 is 2023-03-23.
    CalendarDayLists lists;
    lists.Lunar.Add("2.2=Caption=龙抬头,isLunar=1");
    // The regular second day of the second month; the leap month repeats the same key a month
    // later, and the line must show on both.
    EXPECT_EQ(CalendarDayItems(lists, EncodeDate(2023, 2, 21), false).size(), 1u);
    EXPECT_EQ(CalendarDayItems(lists, EncodeDate(2023, 3, 23), false).size(), 1u);
}

class HostileDayLineTest : public testing::TestWithParam<test::HostileText> {};

// A caption written through DayLineItem reads back as typed, and adds no attribute and no line.
TEST_P(HostileDayLineTest, CaptionStaysOneValue)
{
    const std::string_view text = GetParam().text;
    // A link follows the caption on purpose: a comma or line break left unescaped in the text
    // would cut the caption short or disturb what comes after it.
    const std::string line = "5.1=" + DayLineItem("Caption", text) + ",Url=ID=3";
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(DayLineKeyOf(line), "5.1");
    EXPECT_EQ(DayLineValue(line, "Caption"), text);
    EXPECT_EQ(DayLineValue(line, "Url"), "ID=3");
    EXPECT_EQ(DayLineValue(line, "StartYear"), "");

    // The same line once more, now through the collecting function: 1 May matches its key, so
    // exactly one item has to come out.
    CalendarDayLists lists;
    lists.Other.Add(line);
    const std::vector<CalendarDayItem> items = CalendarDayItems(lists, EncodeDate(2024, 5, 1), false);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Caption, text);
    EXPECT_EQ(items[0].Url, "ID=3");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileDayLineTest, testing::ValuesIn(test::kHostileTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DayLineFieldTest, LinesWrittenWithoutEscapesReadAsBefore)
{
    // The percent sign needs a code of its own; otherwise a typed "%2C" would read back as a
    // comma.
    EXPECT_EQ(DayLineField("a,b=c%d\r\n"), "a%2Cb%3Dc%25d%0D%0A");
    // Only the five codes are read back; every other "%" stays.
    EXPECT_EQ(DayLineValue("1.1=Caption=100% 50%2 %41 %2c", "Caption"), "100% 50%2 %41 %2c");
    EXPECT_EQ(DayLineValue("1.1=Caption=九一八事变(中国国耻日),StartYear=1931", "Caption"),
              "九一八事变(中国国耻日)");
}

} // namespace
} // namespace almanest
