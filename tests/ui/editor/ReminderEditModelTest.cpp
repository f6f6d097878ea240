// Tests of the reminder editor's model: the checks at OK, rebuilding the record with or without its firing
// history, the completion field and the summary texts.
#include "ui/editor/ReminderEditModel.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// 09:00 lies after the 08:00 of DailyAtEight, so that reminder's occurrence of 13 March has
// already passed and the next possible one is on 14 March.
const TDateTime kNow = EncodeDateTime(2024, 3, 13, 9, 0, 0, 0);

// Valid input that a test then spoils in one respect. The start date of 1 March is earlier than
// kNow, which is no problem in itself: a recurring reminder may have begun in the past.
TReminderEditorValues DailyAtEight()
{
    TReminderEditorValues values;
    values.Caption = "晨练";
    values.Date = EncodeDate(2024, 3, 1);
    values.TimeOfDay = EncodeTime(8, 0, 0, 0);
    values.Recurrence.Recurring = true;
    values.Recurrence.Kind = srkDaily;
    return values;
}

// One change to the valid values and the problem expected from it. The change is a plain function
// pointer, so the lambdas in the table cannot capture anything.
struct InputCase {
    const char* name;
    void (*change)(TReminderEditorValues&);
    TReminderInputProblem problem;
};

class ReminderInputTest : public testing::TestWithParam<InputCase> {};

TEST_P(ReminderInputTest, FindsTheFirstProblem)
{
    // Built anew for each case, so no change leaks into the next one.
    TReminderEditorValues values = DailyAtEight();
    GetParam().change(values);
    EXPECT_EQ(CheckReminderInput(values), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ReminderInputTest,
    testing::Values(InputCase{"Valid", [](TReminderEditorValues&) {}, TReminderInputProblem::None},
                    InputCase{"BlankCaption", [](TReminderEditorValues& v) { v.Caption = "  \t"; },
                              TReminderInputProblem::BlankCaption},
                    InputCase{"CaptionWithBlanks", [](TReminderEditorValues& v) { v.Caption = " abc "; },
                              TReminderInputProblem::None},
                    InputCase{"EndDateBeforeStart",
                              [](TReminderEditorValues& v) {
                                  // 2024 is a leap year, so 29 February is exactly one day before
                                  // the start on 1 March: the smallest gap that must be refused.
                                  v.Recurrence.EndKind = sekDate;
                                  v.Recurrence.EndDate = EncodeDate(2024, 2, 29);
                              },
                              TReminderInputProblem::EndDateBeforeStart},
                    InputCase{"EndDateOnStartDayOfADailyReminder",
                              [](TReminderEditorValues& v) {
                                  // The end day counts as part of the series, so a daily reminder
                                  // may start and end on the same date.
                                  v.Recurrence.EndKind = sekDate;
                                  v.Recurrence.EndDate = EncodeDate(2024, 3, 1);
                              },
                              TReminderInputProblem::None},
                    InputCase{"EndDateIgnoredWithoutRecurrence",
                              [](TReminderEditorValues& v) {
                                  // The end date is years before the start, but with Recurring off
                                  // the end settings must not be looked at.
                                  v.Recurrence.Recurring = false;
                                  v.Recurrence.EndKind = sekDate;
                                  v.Recurrence.EndDate = EncodeDate(2020, 1, 1);
                              },
                              TReminderInputProblem::None},
                    InputCase{"HourlyEndTimeNotAfterStart",
                              [](TReminderEditorValues& v) {
                                  // An hourly series also compares times of day. Start and end are
                                  // both 1 March 08:00 here, and equal is refused: the end must be
                                  // strictly later. The same dates pass for the daily case above.
                                  v.Recurrence.Kind = srkHourly;
                                  v.Recurrence.EndKind = sekDate;
                                  v.Recurrence.EndDate = EncodeDate(2024, 3, 1);
                                  v.Recurrence.EndTimeOfDay = EncodeTime(8, 0, 0, 0);
                              },
                              TReminderInputProblem::EndTimeNotAfterStart},
                    InputCase{"WeeklyWithoutWeekday",
                              [](TReminderEditorValues& v) {
                                  v.Recurrence.Kind = srkWeekly;
                                  v.Recurrence.Weekdays = {};
                              },
                              TReminderInputProblem::NoWeekday}),
    [](const auto& info) { return std::string(info.param.name); });

class ReminderEditModelTest : public testing::Test {
protected:
    // A member, so the clock is set before the test body runs and stays so until the fixture is
    // destroyed.
    ClockOverride clock{kNow};
};

TEST_F(ReminderEditModelTest, EveryOkStartsTheSeriesAfresh)
{
    TReminderEditModel model;
    model.InitNewInGroup(3);
    TReminderEditorValues values = DailyAtEight();
    ASSERT_TRUE(model.ValuesToRecord(values, kNow));
    TScheduleInfo fired = model.Record();
    // The edit starts from a record with an id and a firing in its history. Without them the zeros
    // expected below would prove nothing, because a new record has them anyway.
    fired.ID = 7;
    MarkTriggered(fired, EncodeDateTime(2024, 3, 13, 8, 0, 0, 0));
    UpdateNextTrigger(fired, kNow);

    model.InitForEdit(fired);
    // Only the caption differs from the saved values, which shows that the history is dropped even
    // when the schedule is the same.
    values.Caption = "晨跑";
    model.ValuesToRecord(values, kNow);
    EXPECT_EQ(model.Record().TriggerCount, 0u);
    EXPECT_EQ(model.Record().LastTriggered, 0);
    // 08:00 on 13 March is before kNow, so the restarted series goes on at 08:00 on 14 March.
    EXPECT_DOUBLE_EQ(model.Record().NextTrigger, EncodeDateTime(2024, 3, 14, 8, 0, 0, 0));
}

TEST(ScheduleChangedTest, ComparesOnlyTheSchedule)
{
    TScheduleInfo stored;
    InitScheduleInfo(stored);
    stored.RecurringKind = srkMonthly;
    stored.EndKind = sekTriggerCount;
    stored.EndCount = 5;
    // The caption, the note and isAdvance may differ without counting as a change of schedule.
    TScheduleInfo edited = stored;
    edited.Caption = "其他";
    edited.Descript = "新内容";
    edited.isAdvance = true;
    EXPECT_FALSE(ScheduleChanged(stored, edited));
    // The unary plus turns each lambda into a function pointer. The braced list needs one common
    // element type, and the lambdas themselves would each have their own.
    for (auto change :
         {+[](TScheduleInfo& i) { i.EndCount = 6; }, +[](TScheduleInfo& i) { i.isLunar = true; },
          +[](TScheduleInfo& i) { i.RecurringConfig = "011111111111051"; },
          +[](TScheduleInfo& i) { i.StartTime += 1; }, +[](TScheduleInfo& i) { i.isUseTime = true; },
          +[](TScheduleInfo& i) { i.RecurringCount = 2; }}) {
        // A new copy of the stored record for each change, so every field is shown to matter by
        // itself.
        TScheduleInfo changed = stored;
        change(changed);
        EXPECT_TRUE(ScheduleChanged(stored, changed));
    }
}

TEST_F(ReminderEditModelTest, ProtectionNeedsAPasswordAndUncheckingKeepsIt)
{
    TReminderEditModel model;
    model.InitNewInGroup(0);
    TReminderEditorValues values = DailyAtEight();
    // Protection is asked for while no password has been set, so the record must stay unprotected.
    values.Security = true;
    model.ValuesToRecord(values, kNow);
    EXPECT_FALSE(model.Record().isSecurity);

    model.SetPassword("秘密");
    model.ValuesToRecord(values, kNow);
    EXPECT_TRUE(model.Record().isSecurity);
    // Turning protection off clears the flag alone. The password text remains in the record.
    values.Security = false;
    model.ValuesToRecord(values, kNow);
    EXPECT_FALSE(model.Record().isSecurity);
    EXPECT_EQ(model.Record().Password, "秘密");
}

TEST_F(ReminderEditModelTest, MonthMaskComesFromAMonthlyRecord)
{
    TScheduleInfo monthly;
    InitScheduleInfo(monthly);
    monthly.RecurringKind = srkMonthly;
    // The first twelve characters are the month flags, January first; the 351 after them is not
    // part of the mask. Here the odd months are on.
    monthly.RecurringConfig = "101010101010351";
    TReminderEditModel model;
    model.InitForEdit(monthly);
    EXPECT_EQ(model.MonthMask(), "101010101010");
    EXPECT_FALSE(model.IsNew());
}

TEST(CompletionTest, ClampsAndRefusesNoNumbers)
{
    // Out-of-range numbers are pulled to the nearer limit, 120 to 100 and -5 to 0, while text that
    // is no number gives no value, so the caller can tell it from 0.
    EXPECT_EQ(NormalizeCompletion("120"), 100);
    EXPECT_EQ(NormalizeCompletion("-5"), 0);
    EXPECT_EQ(NormalizeCompletion("75"), 75);
    EXPECT_EQ(NormalizeCompletion("abc"), std::nullopt);
}

TEST(SummaryTest, TextsOfRecurringOneTimeAndExpiredReminders)
{
    TScheduleInfo info;
    info.RecurringKind = srkWeekly;
    info.RecurringCount = 2;
    info.isUseTime = true;
    // The summary takes its time from NextAdvanceTrigger, the moment of the alert; NextTrigger is
    // not set in this test.
    info.NextAdvanceTrigger = EncodeDateTime(2024, 3, 18, 8, 0, 0, 0);
    EXPECT_EQ(RecurrenceSummary(info, true),
              "重复周期： 每 2 周发生，指定时间提醒，生效时间:2024-03-18 08:00:00");
    info.RecurringKind = srkNone;
    // RecurringCount and isUseTime keep their values from above. The count must not show for a
    // one-time reminder, and the value at exactly midnight is expected as a date without a time.
    info.NextAdvanceTrigger = EncodeDate(2024, 3, 18);
    EXPECT_EQ(RecurrenceSummary(info, true), "指定时间： 提醒于 2024-03-18");
    // Zero means that no alert is to come, which is worded as expired. The second argument decides
    // whether the leading label is written, as the next two checks show.
    info.NextAdvanceTrigger = 0;
    EXPECT_EQ(RecurrenceSummary(info, true), "指定时间：过期提醒");
    EXPECT_EQ(RecurrenceSummary(info, false), "过期提醒");
    EXPECT_EQ(ActionsSummaryLine(""), "提醒动作：默认提醒动作");
}

} // namespace
} // namespace almanest
