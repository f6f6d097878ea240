// Tests of the reminder status, countdown and time-span texts, the state images and the weekday names,
// with the clock fixed at 2026-03-10 10:00.
#include "foundation/reminders/ReminderStatus.h"

#include "foundation/text/StringRoutines.h"

#include <gtest/gtest.h>
#include <string>

namespace almanest {
namespace {

// Checks the texts, images and weekday names a reminder is shown with, mostly through tables of
// named cases that each feed one parameterised test. Moments come from At, which places them in
// March 2026, so a case reads as a day and a time. Tests whose result can depend on the present
// moment derive from ReminderStatusTest, which holds the fixed clock; a moment of 0 passed as the
// day or the time of reading falls back on that clock. The span and image tests are given all they
// compare and need no clock.
TDateTime At(int day, int hour, int minute, int second = 0)
{
    return EncodeDateTime(2026, 3, day, hour, minute, second, 0);
}

class ReminderStatusTest : public testing::Test {
protected:
    static TScheduleInfo Reminder(TDateTime nextTrigger)
    {
        TScheduleInfo info;
        info.Caption = "A";
        info.Descript = "the note";
        info.NextTrigger = nextTrigger;
        return info;
    }

    // Being a member, the override is in place before a test body starts and lasts until the
    // fixture is destroyed.
    ClockOverride clock_{At(10, 10, 0)};
};

// A day of 0 means the clock's day, 10 March; an empty text means that nothing is to be said. The
// name is what a failing case prints.
struct StatusCase {
    const char* name;
    TDateTime nextTrigger;
    TDateTime day;
    const char* text;
    friend void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }
};

class RemindStatusText : public ReminderStatusTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(RemindStatusText, CountsWholeDays)
{
    EXPECT_EQ(GetRemindStatusText(Reminder(GetParam().nextTrigger), GetParam().day), GetParam().text);
}

// Days are counted between dates, not in spans of 24 hours. From the 10th at 10:00 to the 12th at
// 09:00 is 47 hours but gives 2 days, and the 9th at 23:00 is 1 day overdue after 11 hours. On the
// day itself the text is empty both before and after the moment.
INSTANTIATE_TEST_SUITE_P(Cases, RemindStatusText,
                         testing::Values(StatusCase{"DayAfterTomorrow", At(12, 9, 0), 0, "离 A 还有 2 天！"},
                                         StatusCase{"Yesterday", At(9, 23, 0), 0, "提醒：A 已经过期 1 天！"},
                                         StatusCase{"LaterToday", At(10, 18, 0), 0, ""},
                                         StatusCase{"EarlierToday", At(10, 0, 1), 0, ""},
                                         StatusCase{"NoNextTrigger", 0, 0, "提醒已经完成！"},
                                         StatusCase{"GivenDay", At(10, 8, 0), At(1, 23, 59),
                                                    "离 A 还有 9 天！"}));

struct SpanCase {
    const char* name;
    TDateTime a;
    TDateTime b;
    TimeSpanText span;
    friend void PrintTo(const SpanCase& c, std::ostream* out) { *out << c.name; }
};

class TimeSpan : public testing::TestWithParam<SpanCase> {};

TEST_P(TimeSpan, UsesMinutesHoursOrDays)
{
    EXPECT_EQ(GetTimeSpanText(GetParam().a, GetParam().b), GetParam().span);
}

// The unit depends on the calendar fields as well as on the length. 23:50 to 00:10 is 20 minutes
// but crosses a date, so it gives 1 day; 10:50 to 11:10 changes the hour but stays in minutes. Two
// and a half hours are cut to 2, and swapping the moments changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeSpan,
    testing::Values(SpanCase{"Minutes", At(10, 10, 50), At(10, 11, 10), {20, "分钟"}},
                    SpanCase{"Hours", At(10, 9, 0), At(10, 11, 30), {2, "小时"}},
                    SpanCase{"HoursBackwards", At(10, 11, 30), At(10, 9, 0), {2, "小时"}},
                    SpanCase{"AcrossMidnight", At(10, 23, 50), At(11, 0, 10), {1, "天"}},
                    SpanCase{"SecondsIgnored", At(10, 10, 0, 59), At(10, 10, 1, 0), {1, "分钟"}},
                    SpanCase{"SameHourUnderAnHour", At(10, 10, 0), At(10, 10, 59), {59, "分钟"}},
                    SpanCase{"OtherHourUnderAnHour", At(10, 10, 30), At(10, 11, 0), {30, "分钟"}},
                    SpanCase{"DaysIgnoreTimes", At(10, 23, 0), At(13, 1, 0), {3, "天"}}));

struct CountdownCase {
    const char* name;
    TDateTime at;
    TDateTime nextTrigger;
    const char* text;
    friend void PrintTo(const CountdownCase& c, std::ostream* out) { *out << c.name; }
};

class Countdown : public ReminderStatusTest, public testing::WithParamInterface<CountdownCase> {};

TEST_P(Countdown, SaysHowLongToGoOrHowLongOverdue)
{
    EXPECT_EQ(GetCountdownText(Reminder(GetParam().nextTrigger), GetParam().at), GetParam().text);
}

// Seconds count only through the minute they fall in: 10:00:10 to 10:00:50 gives no text, while
// 10:00:50 to 10:01:10 gives 1 minute although it is shorter. Without a next trigger the overdue
// word stands alone, with no number.
INSTANTIATE_TEST_SUITE_P(
    Cases, Countdown,
    testing::Values(CountdownCase{"NinetyMinutesBefore", At(10, 10, 0), At(10, 11, 30), "还差1小时"},
                    CountdownCase{"UnderAMinute", At(10, 10, 0, 10), At(10, 10, 0, 50), ""},
                    CountdownCase{"OneMinuteOnTheClock", At(10, 10, 0, 50), At(10, 10, 1, 10), "还差1分钟"},
                    CountdownCase{"FiveMinutesLate", At(10, 10, 5), At(10, 10, 0), "过期5分钟"},
                    CountdownCase{"TwoDaysLate", At(12, 8, 0), At(10, 10, 0), "过期2天"},
                    CountdownCase{"SameSecond", At(10, 10, 0, 5), At(10, 10, 0, 5), ""},
                    CountdownCase{"NoNextTrigger", At(10, 10, 0), 0, "过期"},
                    CountdownCase{"NowFromTheClock", 0, At(10, 10, 5), "还差5分钟"}));

struct ImageCase {
    const char* name;
    int32_t finished;
    bool enabled;
    TDateTime nextAdvanceTrigger;
    bool security;
    TScheduleRecurringKind recurring;
    TScheduleEndKind end;
    int image;
    friend void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }
};

class StateImage : public testing::TestWithParam<ImageCase> {};

TEST_P(StateImage, FirstRuleThatAppliesWins)
{
    TScheduleInfo info;
    info.Finished = GetParam().finished;
    info.Enabled = GetParam().enabled;
    info.NextAdvanceTrigger = GetParam().nextAdvanceTrigger;
    info.isSecurity = GetParam().security;
    info.RecurringKind = GetParam().recurring;
    info.EndKind = GetParam().end;
    EXPECT_EQ(GetRemindStateImage(info), GetParam().image);
}

const TDateTime kAlert = At(11, 9, 0);

// Each row still meets the conditions of later rules, which proves the order: finished, disabled,
// no further alert, protected, then the recurrence. The first row is also disabled, without an
// alert and protected, yet gets 9. The last row has an end date, but a reminder without recurrence
// gets 0 before its end kind matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, StateImage,
    testing::Values(ImageCase{"FinishedAndDisabled", 100, false, 0, true, srkDaily, sekDate, 9},
                    ImageCase{"Disabled", 50, false, kAlert, true, srkDaily, sekDate, 1},
                    ImageCase{"NoFurtherAlert", 0, true, 0, true, srkDaily, sekDate, 2},
                    ImageCase{"Protected", 0, true, kAlert, true, srkDaily, sekDate, 8},
                    ImageCase{"UntilADate", 0, true, kAlert, false, srkDaily, sekDate, 4},
                    ImageCase{"ACount", 0, true, kAlert, false, srkMonthly, sekTriggerCount, 5},
                    ImageCase{"Endless", 0, true, kAlert, false, srkYearly, sekNone, 3},
                    ImageCase{"Once", 0, true, kAlert, false, srkNone, sekDate, 0}));

TEST_F(ReminderStatusTest, PopupNoteShowsTheDaysLeftOnAnEarlierDay)
{
    const TScheduleInfo inTwoDays = Reminder(At(12, 9, 0));
    EXPECT_EQ(GetPopupNoteText(inTwoDays, ""), "离 A 还有 2 天！");
    // A test action shows the note itself, even though the occurrence is still two days away.
    EXPECT_EQ(GetPopupNoteText(inTwoDays, SetStrValue("", "isTestAction", "1")), "the note");
}

TEST_F(ReminderStatusTest, PopupNoteShowsTheNoteOnTheDay)
{
    // 09:00 has already passed on the fixed clock, but the date decides, so the note is shown and
    // not a count of days.
    const TScheduleInfo today = Reminder(At(10, 9, 0));
    EXPECT_EQ(GetPopupNoteText(today, ""), "the note");
    const std::string custom = SetStrValue(SetStrValue("", "isCustomNote", "1"), "CustomNote", "自己的话");
    EXPECT_EQ(GetPopupNoteText(today, custom), "自己的话");
    // The custom text is still present here; the flag alone switches back to the reminder's own
    // note.
    EXPECT_EQ(GetPopupNoteText(today, SetStrValue(custom, "isCustomNote", "0")), "the note");
}

TEST(WeekdayName, NamesOneToSevenOnly)
{
    EXPECT_EQ(GetWeekdayName(1), "一");
    EXPECT_EQ(GetWeekdayName(6), "六");
    // Weekdays run from 1 for Monday to 7 for Sunday. Text that is no number gives an empty name,
    // as numbers outside the range do.
    EXPECT_EQ(GetWeekdayNameStr("7"), "天");
    EXPECT_EQ(GetWeekdayNameStr("x"), "");
    EXPECT_EQ(GetWeekdayNameStr(""), "");
    EXPECT_EQ(GetWeekdayName(0), "");
    EXPECT_EQ(GetWeekdayName(8), "");
}

} // namespace
} // namespace almanest
