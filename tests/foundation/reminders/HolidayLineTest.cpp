// Tests of the holiday lines: reading into the editor's fields and back, state lines, time texts, switching
// on and off, and the yearly reminder of a holiday.
#include "foundation/reminders/HolidayLine.h"

#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"
#include "support/HostileTexts.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// The name becomes the suffix of the test's name, where GoogleTest wants plain letters and digits;
// the Chinese captions could not serve there.
struct RoundTripCase {
    const char* name;
    const char* line;
    HolidayDefinition fields;
};

class HolidayRoundTripTest : public testing::TestWithParam<RoundTripCase> {};

// The same pair is checked in both directions, so a line in the table must be spelled exactly as
// HolidayLineText writes it, including the order of its items. Enabled, for instance, appears only
// where it is 0.
TEST_P(HolidayRoundTripTest, ReadsTheFieldsAndWritesTheSameLine)
{
    EXPECT_EQ(ParseHolidayLine(GetParam().line), GetParam().fields);
    EXPECT_EQ(HolidayLineText(GetParam().fields), GetParam().line);
}

// Callers pass 1 for each part that the line does not give, since that is what the parser leaves
// there. The fields not named here keep the defaults of HolidayDefinition.
HolidayDefinition Fields(HolidayKind kind, int month, int day, int week, int weekDay, const char* caption)
{
    HolidayDefinition fields;
    fields.Kind = kind;
    fields.Month = month;
    fields.Day = day;
    fields.Week = week;
    fields.WeekDay = weekDay;
    fields.Caption = caption;
    return fields;
}

// Works on its own copy, so it can wrap a Fields call. An empty startYear or icon stands for a
// line without that item.
HolidayDefinition With(HolidayDefinition fields, bool lunar, std::optional<int> startYear, bool enabled,
                       std::optional<int> icon)
{
    fields.isLunar = lunar;
    fields.StartYear = startYear;
    fields.Enabled = enabled;
    fields.Icon = icon;
    return fields;
}

// The kind follows from the parts present: month.day gives MonthDay, Week with Day gives
// MonthWeekDay, Week alone MonthWeek, and a bare month Month. The Day item goes to WeekDay, not to
// Day: "5=Week=2,Day=7" reads as Week 2, WeekDay 7 and Day 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, HolidayRoundTripTest,
    testing::Values(
        RoundTripCase{"FixedDate", "1.1=Caption=元旦,Icon=12",
                      With(Fields(HolidayKind::MonthDay, 1, 1, 1, 1, "元旦"), false, {}, true, 12)},
        RoundTripCase{"WeekDayRule", "5=Week=2,Day=7,Caption=母亲节,StartYear=1914",
                      With(Fields(HolidayKind::MonthWeekDay, 5, 1, 2, 7, "母亲节"), false, 1914, true, {})},
        RoundTripCase{"WeekRule", "6=Week=1,Caption=第一周",
                      Fields(HolidayKind::MonthWeek, 6, 1, 1, 1, "第一周")},
        RoundTripCase{"MonthOnly", "7=Caption=七月", Fields(HolidayKind::Month, 7, 1, 1, 1, "七月")},
        RoundTripCase{"LunarOff", "8.15=Caption=中秋节,isLunar=1,Enabled=0",
                      With(Fields(HolidayKind::MonthDay, 8, 15, 1, 1, "中秋节"), true, {}, false, {})},
        RoundTripCase{"LastWeek", "11=Week=5,Day=4,Caption=最后一个星期四",
                      Fields(HolidayKind::MonthWeekDay, 11, 1, 5, 4, "最后一个星期四")}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing equals sign is the case that throws; the unreadable values in the next test do not.
TEST(HolidayLineTest, LineWithoutEqualsIsAnError)
{
    try {
        ParseHolidayLine("damaged line");
        FAIL() << "no error";
    } catch (const ElkError& error) {
        EXPECT_STREQ(error.what(), "invalid holiday define");
    }
}

// Reading the date stops at the first bad part and keeps what came before it, while the other
// items are still read. Month 13 leaves month and day at 1, yet the dot still makes it a MonthDay.
// StartYear=abc and Icon=y leave their fields at the defaults.
TEST(HolidayLineTest, UnreadableDateStopsWhereItIs)
{
    const HolidayDefinition month = ParseHolidayLine("13.1=Caption=X,StartYear=abc,Icon=y");
    EXPECT_EQ(month, Fields(HolidayKind::MonthDay, 1, 1, 1, 1, "X")); // nothing of the date read
    const HolidayDefinition day = ParseHolidayLine("4.x=Caption=Y");
    EXPECT_EQ(day.Month, 4);
    EXPECT_EQ(day.Day, 1);
    const HolidayDefinition week = ParseHolidayLine("4=Week=x,Day=3,Caption=Z");
    EXPECT_EQ(week.Kind, HolidayKind::MonthWeekDay);
    // Week=x ends the reading, so the valid Day=3 behind it is not taken and WeekDay stays 1; the
    // kind still reflects that both items are present.
    EXPECT_EQ(week.Week, 1);
    EXPECT_EQ(week.WeekDay, 1);
}

struct TextCase {
    const char* line;
    const char* timeText;
    const char* stateLine;
};

class HolidayTextsTest : public testing::TestWithParam<TextCase> {};

TEST_P(HolidayTextsTest, TimeAndState)
{
    EXPECT_EQ(HolidayTimeText(GetParam().line), GetParam().timeText);
    EXPECT_EQ(HolidayStateLine(GetParam().line), GetParam().stateLine);
}

// Weekday 7 is worded as Sunday and week 5 as the last one of the month. Week 9 has no wording, so
// only the month remains. The state is 0 for Enabled=0; Enabled=no still counts as on.
INSTANTIATE_TEST_SUITE_P(Cases, HolidayTextsTest,
                         testing::Values(TextCase{"5.1=Caption=劳动节", "5月1日", "劳动节=1"},
                                         TextCase{"5=Week=2,Day=7,Caption=母亲节", "5月第二个星期天",
                                                  "母亲节=1"},
                                         TextCase{"6=Week=1,Caption=A,Enabled=0", "6月第一个", "A=0"},
                                         TextCase{"6=Week=9,Caption=B,Enabled=1", "6月", "B=1"},
                                         TextCase{"11=Week=5,Day=4,Caption=C", "11月最后一个星期四", "C=1"},
                                         TextCase{"3=Caption=D,Enabled=no", "3月", "D=1"}));

// Switching off appends Enabled=0 when the item is missing and changes it in place when it is
// there. Switching on again removes the item, which restores the original line exactly. A line
// without an equals sign comes back unchanged instead of throwing.
TEST(HolidayLineTest, SwitchingOffAndOn)
{
    const std::string line = "5.1=Caption=劳动节,Icon=3";
    const std::string off = SetHolidayEnabled(line, false);
    EXPECT_EQ(off, "5.1=Caption=劳动节,Icon=3,Enabled=0");
    EXPECT_EQ(SetHolidayEnabled(off, false), off);
    EXPECT_EQ(SetHolidayEnabled(off, true), line);
    EXPECT_EQ(SetHolidayEnabled("5.1=Caption=A,Enabled=1,Icon=2", false), "5.1=Caption=A,Enabled=0,Icon=2");
    EXPECT_EQ(SetHolidayEnabled("damaged", false), "damaged");
}

class HostileHolidayCaptionTest : public testing::TestWithParam<test::HostileText> {};

// Any name the editor takes is kept inside its Caption item: the line reads back the same holiday, switching
// it off and on keeps the name, and the manager finds its state line by that name.
TEST_P(HostileHolidayCaptionTest, NameRoundTripsAndIsFound)
{
    HolidayDefinition fields;
    fields.Month = 5;
    fields.Day = 1;
    fields.Caption = GetParam().text;
    // StartYear is written after Caption, so a name that broke out of its item would disturb this
    // value and fail the comparison.
    fields.StartYear = 2000;
    const std::string line = HolidayLineText(fields);
    EXPECT_EQ(ParseHolidayLine(line), fields);
    EXPECT_EQ(HolidayCaption(SetHolidayEnabled(SetHolidayEnabled(line, false), true)), GetParam().text);

    StringList states;
    // An unrelated entry at index 0 makes the expected answer 1, so a search that just returned
    // the first line would fail.
    states.Add(HolidayStateText("其它", true));
    states.Add(HolidayStateLine(SetHolidayEnabled(line, false)));
    EXPECT_EQ(HolidayStateIndex(states, GetParam().text), std::optional<std::size_t>(1));
    // The line was switched off before its state was added.
    EXPECT_EQ(GetPairValue(states.Text(1)), "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileHolidayCaptionTest, testing::ValuesIn(test::kHostileTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// configHead holds the first four characters of RecurringConfig, the part that the holiday's date
// determines.
struct ScheduleCase {
    const char* name;
    const char* line;
    int itemKind;
    const char* configHead;
    bool lunar;
};

class HolidayToScheduleTest : public testing::TestWithParam<ScheduleCase> {};

TEST_P(HolidayToScheduleTest, YearlyReminder)
{
    // Holds the clock at 9:00 on 1 January 2024 while the test runs, so the result does not depend
    // on the day of the run.
    ClockOverride clock(EncodeDateTime(2024, 1, 1, 9, 0, 0, 0));
    TScheduleInfo info;
    // Set beforehand to show that the conversion leaves the caller's ID alone.
    info.ID = 5;
    ASSERT_TRUE(HolidayToSchedule(GetParam().line, info));
    EXPECT_EQ(info.RecurringKind, srkYearly);
    EXPECT_EQ(info.RecurringCount, 1);
    EXPECT_EQ(info.RecurringItemKind, GetParam().itemKind);
    EXPECT_EQ(info.RecurringConfig.substr(0, 4), GetParam().configHead);
    // Behind the four date characters the default configuration must remain.
    EXPECT_EQ(info.RecurringConfig.substr(4), std::string(kDefaultRecurringConfig).substr(4));
    EXPECT_EQ(info.isLunar, GetParam().lunar);
    EXPECT_EQ(info.ID, 5);
}

// Item kind 1 holds two digits of month and two of day: 8.15 gives 0815, and a month alone takes
// day 1, so 7 gives 0701. Item kind 2 holds two digits of month, then week, then weekday: month 5,
// week 2, day 7 gives 0527, and a week without a day takes weekday 1, so 0631.
INSTANTIATE_TEST_SUITE_P(
    Cases, HolidayToScheduleTest,
    testing::Values(ScheduleCase{"FixedDate", "10.1=Caption=国庆节", 1, "1001", false},
                    ScheduleCase{"Lunar", "8.15=Caption=中秋节,isLunar=1", 1, "0815", true},
                    ScheduleCase{"MonthOnly", "7=Caption=七月", 1, "0701", false},
                    ScheduleCase{"WeekDay", "5=Week=2,Day=7,Caption=母亲节", 2, "0527", false},
                    ScheduleCase{"WeekAlone", "6=Week=3,Caption=W", 2, "0631", false}),
    [](const auto& info) { return std::string(info.param.name); });

// An unreadable month or a negative week yields false, and the caller's record keeps its caption.
TEST(HolidayLineTest, NoReminderWithoutUsableDate)
{
    TScheduleInfo info;
    info.Caption = "kept";
    EXPECT_FALSE(HolidayToSchedule("x.1=Caption=A", info));
    EXPECT_FALSE(HolidayToSchedule("5=Week=-1,Day=1,Caption=A", info));
    EXPECT_EQ(info.Caption, "kept");
}

} // namespace
} // namespace almanest
