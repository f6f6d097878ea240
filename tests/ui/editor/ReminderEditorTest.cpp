// Tests of the reminder editor through its controls on a real encrypted database: every recurrence kind saved
// and reloaded, the password box, the firing history of an edit, the end-date rule, expired reminders, the
// action choice and failed saves.
#include "store/reminders/RemindType.h"
#include "ui/DialogScript.h"
#include "ui/ReminderEditorFixture.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/editor/ActionListPage.h"
#include "ui/editor/RecurrencePage.h"
#include "ui/editor/ReminderPasswordDialog.h"
#include "ui/groups/GroupCombo.h"
#include "ui/monthcalendar/DatePicker.h"
#include "ui/widgets/SafeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

namespace almanest {
namespace {

using test::kEditorNow;

// Finds a control by type and object name together, so renaming a control in the editor breaks
// these tests. ADD_FAILURE is used because fatal assertions cannot stand in a function that
// returns a value; it puts the name in the log before the caller uses the null pointer.
template <typename T> T* C(const QWidget& editor, const char* name)
{
    T* control = editor.findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr)
        ADD_FAILURE() << "no control " << name;
    return control;
}

// Goes through click(), which also emits clicked(), as a user's click would; setChecked() would
// only emit toggled(). It serves radio buttons, check boxes and push buttons alike.
void Click(const QWidget& editor, const char* name)
{
    C<QAbstractButton>(editor, name)->click();
}

void SetWhen(const QWidget& editor, TDateTime date, int hour, int minute)
{
    C<TlkDatePicker>(editor, "lkdtpDate")->SetDate(date);
    C<QTimeEdit>(editor, "dtpTime")->setTime(QTime(hour, minute));
}

// Recurrence is switched on before the kind is picked, in the order a user would follow. The order
// matters wherever a control depends on the box, since click() does nothing on a disabled button.
void Recur(const QWidget& editor, const char* kindRadio)
{
    C<QCheckBox>(editor, "chkIsRecurring")->setChecked(true);
    Click(editor, kindRadio);
}

// The end kind is chosen first, then the date. Setting the date can itself raise the end-date
// message, so tests that count messages must allow for this call.
void EndOn(const QWidget& editor, TDateTime date)
{
    Click(editor, "rbEndKind_Date");
    C<TlkDatePicker>(editor, "lkdpkEndDate")->SetDate(date);
}

// The unit is found by its visible text, not by position. A text that is not in the list gives
// index -1, which clears the selection.
void Advance(const QWidget& editor, int count, const char* unit)
{
    C<QCheckBox>(editor, "chkIsAdvance")->setChecked(true);
    C<QSpinBox>(editor, "seAdvanceCount")->setValue(count);
    auto* units = C<QComboBox>(editor, "cbbAdvanceKind");
    units->setCurrentIndex(units->findText(QString::fromUtf8(unit)));
}

TDateTime At(int year, int month, int day, int hour, int minute)
{
    return EncodeDateTime(year, month, day, hour, minute, 0, 0);
}

// One way to fill in the editor and the record it must give. The config layout depends on the
// kind: weekly has seven day flags from Monday; monthly starts with twelve month flags, followed
// by the day or by occurrence and weekday; yearly starts with the two-digit month, followed by the
// day or by occurrence and weekday.
struct KindCase {
    const char* name;
    std::function<void(const QWidget&)> setUp; // on a new reminder dated 2024-03-13 08:00
    TScheduleRecurringKind kind;
    std::string config;
    bool lunar;
    TScheduleEndKind endKind;
    TDateTime endTime; // checked when endKind is sekDate
    // The occurrence itself. nextAdvance is the moment of the alert, which is earlier when an
    // advance is set and otherwise the same.
    TDateTime next;
    TDateTime nextAdvance;
};

class EditorKindTest : public test::ReminderEditorFixture, public testing::WithParamInterface<KindCase> {};

// Goes through the controls twice. The first editor turns them into a stored record; the second
// fills its controls from that record and saves again. A control that loads wrongly therefore
// shows as a difference between the two records, even if the first save was right.
TEST_P(EditorKindTest, SavesTheControlsAndReloadsThemUnchanged)
{
    const KindCase& c = GetParam();
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    // The case name doubles as the caption. The names are plain ASCII, so Latin-1 and UTF-8 agree
    // on them.
    C<QLineEdit>(*editor, "edtCaption")->setText(QString::fromLatin1(c.name));
    SetWhen(*editor, EncodeDate(2024, 3, 13), 8, 0);
    // Runs after the date is set, because choosing a kind presets fields from the date, such as
    // the weekday. A case may still replace the date, as MinuteEvery30 does.
    c.setUp(*editor);
    // On failure this prints how many message boxes were requested, a hint whether the input was
    // refused by a question or a warning.
    ASSERT_TRUE(editor->ExecuteOK()) << boxes.requests().size();

    const TScheduleInfo stored = Stored(editor->GetScheduleID());
    EXPECT_EQ(stored.Caption, c.name);
    EXPECT_EQ(stored.RecurringKind, c.kind);
    EXPECT_EQ(stored.RecurringConfig, c.config);
    EXPECT_EQ(stored.isLunar, c.lunar);
    EXPECT_EQ(stored.EndKind, c.endKind);
    // The end time has a meaning only for an end by date, so the other kinds leave it unchecked.
    if (c.endKind == sekDate) {
        EXPECT_DOUBLE_EQ(stored.EndTime, c.endTime);
    }
    EXPECT_DOUBLE_EQ(stored.NextTrigger, c.next);
    EXPECT_DOUBLE_EQ(stored.NextAdvanceTrigger, c.nextAdvance);
    EXPECT_EQ(stored.Parent, static_cast<uint32_t>(kRootGroupId));

    // The stored record shown again and saved without a change stays the same.
    auto again = NewEditor();
    again->InitForEdit(stored);
    EXPECT_EQ(again->windowTitle(), QStringLiteral("修改提醒 - ") + QString::fromLatin1(c.name));
    ASSERT_TRUE(again->ExecuteOK());
    // Compares the whole record, not just the fields above. An OK restarts the series, but this
    // one has not fired and the clock has not moved, so the result must be identical.
    EXPECT_EQ(Stored(stored.ID), stored);
    // One row shows that the second OK updated the reminder instead of adding another.
    EXPECT_EQ(db.Reminders().ReadAllReminders().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EditorKindTest,
    testing::Values(
        KindCase{"MinuteEvery30",
                 [](const QWidget& e) {
                     // Later than the fixture's 09:00, so the first occurrence is the start itself
                     // and the step of 30 minutes is not yet used.
                     SetWhen(e, EncodeDate(2024, 3, 13), 10, 0);
                     Recur(e, "rbTypeMinute");
                     C<QSpinBox>(e, "seRecurringCount")->setValue(30);
                 },
                 srkMinute, kDefaultRecurringConfig, false, sekNone, 0, At(2024, 3, 13, 10, 0),
                 At(2024, 3, 13, 10, 0)},
        KindCase{"HourlyEndingAtATimeOfDay",
                 [](const QWidget& e) {
                     Recur(e, "rbTypeHour");
                     // Steps of two hours from 08:00 give 08:00, 10:00 and so on. At 09:00 the
                     // first is past, so 10:00 is next.
                     C<QSpinBox>(e, "seRecurringCount")->setValue(2);
                     EndOn(e, EncodeDate(2024, 3, 13));
                     // For the hourly kind the end date is joined with this time of day, giving
                     // 23:00 rather than the end of the day.
                     C<QTimeEdit>(e, "dtpEndTime")->setTime(QTime(23, 0));
                 },
                 srkHourly, kDefaultRecurringConfig, false, sekDate, At(2024, 3, 13, 23, 0), At(2024, 3, 13, 10, 0),
                 At(2024, 3, 13, 10, 0)},
        KindCase{"DailyEndingAfterThree",
                 [](const QWidget& e) {
                     Recur(e, "rbTypeDay");
                     Click(e, "rbEndKind_TriggerCount");
                     // Ends by count, so no end time is compared. Today's 08:00 is already past,
                     // and the next occurrence is tomorrow's.
                     C<QSpinBox>(e, "seEndCount")->setValue(3);
                 },
                 srkDaily, kDefaultRecurringConfig, false, sekTriggerCount, 0, At(2024, 3, 14, 8, 0),
                 At(2024, 3, 14, 8, 0)},
        KindCase{"WeeklyMondayAndFriday",
                 [](const QWidget& e) {
                     Recur(e, "rbTypeWeek"); // a Wednesday: only Wednesday is preset
                     EXPECT_TRUE(C<QCheckBox>(e, "chkWeek3")->isChecked());
                     // Replaces the preset Wednesday with Monday and Friday, giving 1000100.
                     // Counted from Wednesday 13 March, Friday 15 March comes first.
                     C<QCheckBox>(e, "chkWeek3")->setChecked(false);
                     C<QCheckBox>(e, "chkWeek1")->setChecked(true);
                     C<QCheckBox>(e, "chkWeek5")->setChecked(true);
                 },
                 srkWeekly, "1000100", false, sekNone, 0, At(2024, 3, 15, 8, 0), At(2024, 3, 15, 8, 0)},
        KindCase{"MonthlyDay20TwoDaysAhead",
                 [](const QWidget& e) {
                     Recur(e, "rbTypeMonth");
                     // The config is twelve month flags followed by day 20. The occurrence stays
                     // on 20 March, and two days of advance move the alert alone to 18 March.
                     C<QSpinBox>(e, "seMonthDay")->setValue(20);
                     Advance(e, 2, "天");
                 },
                 srkMonthly, "111111111111201", false, sekNone, 0, At(2024, 3, 20, 8, 0), At(2024, 3, 18, 8, 0)},
        KindCase{"MonthlyLastFriday",
                 [](const QWidget& e) {
                     Recur(e, "rbTypeMonth");
                     Click(e, "rbMonthWeek");
                     // Index 4 is the last entry in both boxes' use here: the last occurrence and
                     // Friday. They are stored counting from one, hence 55 after the month flags.
                     // The last Friday of March 2024 is the 29th.
                     C<QComboBox>(e, "cbbMonthTimes")->setCurrentIndex(4);
                     C<QComboBox>(e, "cbbMonthWeek")->setCurrentIndex(4);
                 },
                 srkMonthly, "111111111111551", false, sekNone, 0, At(2024, 3, 29, 8, 0), At(2024, 3, 29, 8, 0)},
        KindCase{"MonthlyLunarDay15",
                 [](const QWidget& e) {
                     Recur(e, "rbTypeMonth");
                     // The day now counts in the lunar calendar. The 15th of the running lunar
                     // month falls on 24 March 2024, while the config holds 15 just as for a solar
                     // day; only isLunar tells them apart.
                     Click(e, "rbMonthLunarDate");
                     C<QSpinBox>(e, "seMonthDay")->setValue(15);
                 },
                 srkMonthly, "111111111111151", true, sekNone, 0, At(2024, 3, 24, 8, 0), At(2024, 3, 24, 8, 0)},
        KindCase{"YearlyMarch8EndingOnADate",
                 [](const QWidget& e) {
                     Recur(e, "rbTypeYear");
                     // The month is not touched, so it comes from the reminder date: March, giving
                     // 0308. 8 March 2024 is past, so the next one is in 2025.
                     C<QSpinBox>(e, "seYearDay")->setValue(8);
                     // Kinds other than hourly end at 23:59:59 of the end date, which keeps that
                     // whole day inside the series.
                     EndOn(e, EncodeDate(2030, 1, 1));
                 },
                 srkYearly, "030811111111111", false, sekDate, EncodeDateTime(2030, 1, 1, 23, 59, 59, 0),
                 At(2025, 3, 8, 8, 0), At(2025, 3, 8, 8, 0)},
        KindCase{"YearlyLunarNewYearAMonthAhead",
                 [](const QWidget& e) {
                     Recur(e, "rbTypeYear");
                     Click(e, "rbYearLunarDate");
                     // First lunar month, first day, stored as 0101. After March 2024 that is next
                     // 29 January 2025. The advance of one month is counted in the solar calendar,
                     // so the alert is on 29 December 2024.
                     C<QComboBox>(e, "cbbYearDay")->setCurrentIndex(0);
                     C<QSpinBox>(e, "seYearDay")->setValue(1);
                     Advance(e, 1, "月");
                 },
                 srkYearly, "010111111111111", true, sekNone, 0, At(2025, 1, 29, 8, 0), At(2024, 12, 29, 8, 0)},
        KindCase{"YearlyLastSundayOfOctober",
                 [](const QWidget& e) {
                     Recur(e, "rbTypeYear");
                     Click(e, "rbYearWeek");
                     // The indexes count from zero and the config from one: 9 becomes month 10, 4
                     // becomes the fifth or last occurrence and 6 becomes weekday 7, Sunday.
                     // Together that is 1057, and the last Sunday of October 2024 is the 27th.
                     C<QComboBox>(e, "cbbYearWeekMonth")->setCurrentIndex(9);
                     C<QComboBox>(e, "cbbYearWeekTimes")->setCurrentIndex(4);
                     C<QComboBox>(e, "cbbYearWeek")->setCurrentIndex(6);
                 },
                 srkYearly, "105711111111111", false, sekNone, 0, At(2024, 10, 27, 8, 0), At(2024, 10, 27, 8, 0)},
        KindCase{"OnceADayAhead",
                 [](const QWidget& e) {
                     // Without recurrence the default config is stored, and the advance still
                     // applies: one day before 20 March 09:30 is 19 March 09:30.
                     SetWhen(e, EncodeDate(2024, 3, 20), 9, 30);
                     Advance(e, 1, "天");
                 },
                 srkNone, kDefaultRecurringConfig, false, sekNone, 0, At(2024, 3, 20, 9, 30),
                 At(2024, 3, 19, 9, 30)}),
    [](const auto& info) { return std::string(info.param.name); });

using ReminderEditorTest = test::ReminderEditorFixture;

// Checks the starting state of the controls first, then saves without changing any, so the group
// given to InitNewInGroup must reach the record through the combo box.
TEST_F(ReminderEditorTest, NewReminderInAGroupStartsFromTheDefaults)
{
    TRemindType group;
    group.Caption = "工作";
    group.Parent = kRootGroupId;
    group.Level = 1;
    const int32_t groupId = db.Groups().AddGroup(group);
    auto editor = NewEditor();
    editor->InitNewInGroup(groupId);
    EXPECT_EQ(C<QLineEdit>(*editor, "edtCaption")->text(), QStringLiteral("新提醒"));
    EXPECT_EQ(SelectedGroupId(*C<QComboBox>(*editor, "cbbParentGroup")), groupId);
    EXPECT_DOUBLE_EQ(DateOf(C<TlkDatePicker>(*editor, "lkdtpDate")->Date()), EncodeDate(2024, 3, 13));
    EXPECT_EQ(C<QTimeEdit>(*editor, "dtpTime")->time(), QTime(9, 0));
    EXPECT_TRUE(C<QCheckBox>(*editor, "chkSpecifyTime")->isChecked());
    EXPECT_FALSE(C<QCheckBox>(*editor, "chkIsRecurring")->isChecked());
    EXPECT_EQ(C<QComboBox>(*editor, "cbbActions")->currentIndex(), 0);
    EXPECT_EQ(C<QLabel>(*editor, "lblActions")->text(), QStringLiteral("提醒动作：默认提醒动作"));

    boxes.answer(QMessageBox::Yes); // 09:00 today is already past
    // The expiry question is asked inside ExecuteOK, so its answer has to be queued before this
    // call.
    ASSERT_TRUE(editor->ExecuteOK());
    EXPECT_EQ(Stored(editor->GetScheduleID()).Parent, static_cast<uint32_t>(groupId));
}

// Answers the password dialog the next time one opens.
void AnswerPasswordDialog(const QString& password, const QString& confirmation, bool ok, bool* seen)
{
    // The caller is about to block in the dialog's own event loop, and that loop is what runs this
    // timer. The lambda copies its arguments because it runs after this function has returned; the
    // flag behind seen must therefore outlive the timer.
    QTimer::singleShot(0, [=] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<TFrmPwdProtect*>(widget);
            if (dialog == nullptr || !dialog->isVisible())
                continue;
            *seen = true;
            // Closing the dialog at the end of this branch is what lets the blocked caller go on.
            // OK is clicked, not accept() called, so the dialog's own password check is part of
            // the test.
            dialog->edtNew()->SetText(password);
            dialog->edtConfirm()->SetText(confirmation);
            ok ? dialog->btnOK()->click() : dialog->reject();
        }
    });
}

TEST_F(ReminderEditorTest, PasswordBoxOpensTheDialogFromTheKeyboard)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    SetWhen(*editor, EncodeDate(2024, 3, 14), 8, 0);
    editor->show();
    auto* box = C<QCheckBox>(*editor, "chkIsSecurity");

    // The flag tells an opened dialog from a box that merely changed its state.
    bool seen = false;
    AnswerPasswordDialog("abc", "abc", false, &seen);
    // The flag is read right after this call with no event processing in between, so the timer
    // must have run during the key press, inside the dialog's loop.
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(box->isChecked()); // cancelled

    // Reset, as the flag is still true from the cancelled round.
    seen = false;
    AnswerPasswordDialog("abc", "abc", true, &seen);
    QTest::keyClick(box, Qt::Key_Space);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(box->isChecked());
    ASSERT_TRUE(editor->ExecuteOK());
    const TScheduleInfo stored = Stored(editor->GetScheduleID());
    EXPECT_TRUE(stored.isSecurity);
    EXPECT_EQ(stored.Password, "abc");

    // Unchecking needs no dialog and keeps the password text.
    auto again = NewEditor();
    again->InitForEdit(stored);
    again->show();
    seen = false;
    AnswerPasswordDialog("", "", true, &seen);
    QTest::keyClick(C<QCheckBox>(*again, "chkIsSecurity"), Qt::Key_Space);
    // Lets the waiting timer run. Without this the flag would be false even if a dialog were open,
    // and the timer could still fire after the flag's scope has ended.
    QCoreApplication::processEvents();
    EXPECT_FALSE(seen);
    ASSERT_TRUE(again->ExecuteOK());
    EXPECT_FALSE(Stored(stored.ID).isSecurity);
    EXPECT_EQ(Stored(stored.ID).Password, "abc");
}

TEST_F(ReminderEditorTest, PasswordDialogRefusesABlankOrUnconfirmedPassword)
{
    // Two equal passwords of blanks are still refused as blank. The third check shows that with
    // protection off neither rule applies, even to an empty and differing pair.
    EXPECT_EQ(CheckReminderPassword(true, "  ", "  "), TReminderPasswordProblem::Blank);
    EXPECT_EQ(CheckReminderPassword(true, "abc", "abd"), TReminderPasswordProblem::Mismatch);
    EXPECT_EQ(CheckReminderPassword(false, "", "x"), TReminderPasswordProblem::None);

    TFrmPwdProtect dialog;
    dialog.edtNew()->SetText("abc");
    dialog.edtConfirm()->SetText("abd");
    // The dialog is not executed here; the click runs its check directly. A refusal must leave the
    // result other than Accepted, so nobody takes over the password.
    dialog.btnOK()->click();
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("确认密码与新密码不一致，请重新输入！"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST_F(ReminderEditorTest, CaptionOnlyEditOfAReminderThatFiredTodayKeepsItDone)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    // Starts three days back, so at 09:00 on 13 March the next occurrence is today's at 09:30.
    SetWhen(*editor, EncodeDate(2024, 3, 10), 9, 30);
    Recur(*editor, "rbTypeDay");
    ASSERT_TRUE(editor->ExecuteOK());
    const int32_t id = editor->GetScheduleID();

    // It fires at 09:30 and the main loop brings it up to date.
    clock.Set(At(2024, 3, 13, 9, 30));
    TScheduleInfo fired = Stored(id);
    // Marking, saving and refreshing today's list stand in for the main loop. The record has to be
    // saved as fired first, or the edit below would have no history to drop.
    MarkTriggered(fired, Now());
    db.Reminders().SaveReminder(false, fired);
    // TDateTime counts in days, so 1/86400 is one second: the list is refreshed for a moment just
    // after the firing, not the moment itself.
    db.Today().RefreshTodaySpecial(fired, Now() + 1.0 / 86400);

    // Half an hour past the alert. The restarted series must not go back to 09:30 today, or the
    // user would be reminded a second time.
    clock.Set(At(2024, 3, 13, 10, 0));
    auto rename = NewEditor();
    rename->InitForEdit(Stored(id));
    C<QLineEdit>(*rename, "edtCaption")->setText("改名");
    ASSERT_TRUE(rename->ExecuteOK());
    // Every OK starts the series afresh; today's alert has passed, so the next one is tomorrow's.
    const TScheduleInfo renamed = Stored(id);
    EXPECT_EQ(renamed.TriggerCount, 0u);
    EXPECT_DOUBLE_EQ(renamed.NextTrigger, At(2024, 3, 14, 9, 30));
    // The pending alerts of today are kept apart from the stored record, so they are checked as
    // well: no entry may still carry this reminder's id.
    for (const RScheduleInfo* entry = db.TodayList().First(); entry != nullptr; entry = entry->Next())
        EXPECT_NE(entry->ID, id);

    // A changed time of day starts the series afresh.
    auto retime = NewEditor();
    retime->InitForEdit(renamed);
    // 10:30 is still ahead of the clock at 10:00, so this time the restarted series does have an
    // occurrence today.
    C<QTimeEdit>(*retime, "dtpTime")->setTime(QTime(10, 30));
    ASSERT_TRUE(retime->ExecuteOK());
    EXPECT_EQ(Stored(id).TriggerCount, 0u);
    EXPECT_DOUBLE_EQ(Stored(id).NextTrigger, At(2024, 3, 13, 10, 30));
}

TEST_F(ReminderEditorTest, EndDateIsCheckedOnlyForRecurrencesAndEndsAtTheEndOfTheDay)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    SetWhen(*editor, EncodeDate(2024, 3, 13), 10, 0);
    Recur(*editor, "rbTypeDay");
    // One day before the start. The picker already complains about it here, ahead of the check at
    // OK.
    EndOn(*editor, EncodeDate(2024, 3, 12));
    EXPECT_FALSE(editor->ExecuteOK());
    EXPECT_EQ(OpenMessageWindows("结束日期不能小于开始日期！"), 2); // on the change and at OK
    EXPECT_EQ(editor->Pages()->currentIndex(), 1);
    // A refused OK must write nothing at all.
    EXPECT_TRUE(db.Reminders().ReadAllReminders().empty());

    // The last day keeps its occurrence later that day.
    C<TlkDatePicker>(*editor, "lkdpkEndDate")->SetDate(EncodeDate(2024, 3, 13));
    ASSERT_TRUE(editor->ExecuteOK());
    const TScheduleInfo stored = Stored(editor->GetScheduleID());
    // The end is the last second of the day, not its midnight. With 00:00 as the end, the
    // occurrence at 10:00 that day would be lost.
    EXPECT_DOUBLE_EQ(stored.EndTime, EncodeDateTime(2024, 3, 13, 23, 59, 59, 0));
    EXPECT_DOUBLE_EQ(stored.NextTrigger, At(2024, 3, 13, 10, 0));

    // Without recurrence the end date is not looked at.
    auto once = NewEditor();
    once->InitNewInGroup(kRootGroupId);
    SetWhen(*once, EncodeDate(2024, 3, 20), 10, 0);
    Recur(*once, "rbTypeDay");
    // The bad date is entered while recurrence is on and stays in its picker when recurrence is
    // switched off, so OK must judge by the box and not by the picker's content.
    EndOn(*once, EncodeDate(2024, 3, 1));
    C<QCheckBox>(*once, "chkIsRecurring")->setChecked(false);
    EXPECT_TRUE(once->ExecuteOK());
}

TEST_F(ReminderEditorTest, StartDateFollowsTheReminderDateAndPushesTheEndDate)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    Recur(*editor, "rbTypeDay");
    EndOn(*editor, EncodeDate(2024, 3, 20));
    // Moving the reminder past the end date of 20 March would leave an end before the start. The
    // start date follows to 1 April 2024, and the end date becomes one year after it.
    C<TlkDatePicker>(*editor, "lkdtpDate")->SetDate(EncodeDate(2024, 4, 1));
    EXPECT_DOUBLE_EQ(DateOf(C<TlkDatePicker>(*editor, "lkdpkStartDate")->Date()), EncodeDate(2024, 4, 1));
    EXPECT_DOUBLE_EQ(DateOf(C<TlkDatePicker>(*editor, "lkdpkEndDate")->Date()), EncodeDate(2025, 4, 1));
}

TEST_F(ReminderEditorTest, HourlyEndTimeMustFollowTheStartTime)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    SetWhen(*editor, EncodeDate(2024, 3, 13), 10, 0);
    Recur(*editor, "rbTypeHour");
    EndOn(*editor, EncodeDate(2024, 3, 13));
    // The dates are equal and only the times conflict: 09:00 is before the start at 10:00.
    C<QTimeEdit>(*editor, "dtpEndTime")->setTime(QTime(9, 0));
    EXPECT_FALSE(editor->ExecuteOK());
    // At least one, since only the refusal matters here and not how often the message comes up.
    EXPECT_GE(OpenMessageWindows("结束时间不能小于开始时间！"), 1);
    EXPECT_TRUE(db.Reminders().ReadAllReminders().empty());
}

TEST_F(ReminderEditorTest, WeeklyWithoutWeekdayIsRefusedAndMondayChecked)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    // 14 March 2024 is a Thursday, so choosing the weekly kind presets chkWeek4 and unchecking it
    // leaves no day.
    SetWhen(*editor, EncodeDate(2024, 3, 14), 8, 0);
    Recur(*editor, "rbTypeWeek");
    C<QCheckBox>(*editor, "chkWeek4")->setChecked(false);
    EXPECT_FALSE(editor->ExecuteOK());
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("星期不能为空，请至少选择其中的一天！"));
    // After the refusal Monday is checked for the user, so the selection is not left empty.
    EXPECT_TRUE(C<QCheckBox>(*editor, "chkWeek1")->isChecked());
}

TEST_F(ReminderEditorTest, BlankCaptionIsRefusedAndBlanksAroundAreKept)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    SetWhen(*editor, EncodeDate(2024, 3, 14), 8, 0);
    // Blanks alone count as an empty name.
    C<QLineEdit>(*editor, "edtCaption")->setText("   ");
    EXPECT_FALSE(editor->ExecuteOK());
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("提醒名称不能为空!"));
    C<QLineEdit>(*editor, "edtCaption")->setText(" abc ");
    ASSERT_TRUE(editor->ExecuteOK());
    // Blanks are ignored by the check only; the caption is stored exactly as typed.
    EXPECT_EQ(Stored(editor->GetScheduleID()).Caption, " abc ");
}

TEST_F(ReminderEditorTest, ExpiredReminderIsSavedOnlyWhenConfirmed)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    // A one-time reminder on the day before the fixture's date has no occurrence left.
    SetWhen(*editor, EncodeDate(2024, 3, 12), 10, 0);
    boxes.answer(QMessageBox::No);
    EXPECT_FALSE(editor->ExecuteOK());
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("提醒已经过期，是否继续？"));
    // No is the default button, so pressing Enter by habit does not save an expired reminder.
    EXPECT_EQ(boxes.requests()[0].defaultButton, QMessageBox::No);
    EXPECT_TRUE(db.Reminders().ReadAllReminders().empty());

    // The same editor is used again, which shows that declining left its input in place.
    boxes.answer(QMessageBox::Yes);
    ASSERT_TRUE(editor->ExecuteOK());
    const TScheduleInfo stored = Stored(editor->GetScheduleID());
    // An expired reminder has no next occurrence, stored as 0, and is saved as completed at 100
    // percent.
    EXPECT_EQ(stored.NextTrigger, 0);
    EXPECT_EQ(stored.Finished, 100);
}

TEST_F(ReminderEditorTest, ConfirmationNeedsTheDefaultWindow)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = "响铃";
    info.Parent = kRootGroupId;
    info.StartTime = At(2024, 3, 14, 8, 0);
    info.isUseTime = true;
    // Playing a sound is the only action, yet isOverdueRemind asks for a confirmation, which needs
    // the default window. The record goes straight into the database, so the conflict first meets
    // the editor's rules at OK.
    info.Actions = "ActionName=Action_Sound_PlaySound";
    info.isOverdueRemind = true;
    db.Reminders().SaveReminder(true, info);

    auto editor = NewEditor();
    editor->InitForEdit(info);
    EXPECT_EQ(editor->ActionPage()->RowCount(), 1); // shown as stored, no dialog while loading
    EXPECT_FALSE(editor->ExecuteOK());
    EXPECT_EQ(OpenMessageWindows("选择了提醒需要确认功能，提醒动作中必须包含默认提醒窗口！"), 1);
    // The refusal also selects the default window in the box, so the user sees the choice that
    // settles the conflict.
    EXPECT_EQ(C<QComboBox>(*editor, "cbbActions")->currentIndex(), TFrmNewRemind::kDefaultWindowChoice);
}

TEST_F(ReminderEditorTest, ActionChoiceSwitchesPagesAndEmptiesTheList)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    editor->ActionPage()->SetActions("ActionName=Action_Sound_PlaySound");
    // The actions were set on the page directly and not through the choice box, so the summary is
    // brought up to date by hand.
    editor->RefreshSummary();
    auto* choice = C<QComboBox>(*editor, "cbbActions");
    choice->setCurrentIndex(1);
    // Qt emits activated() only for a choice by the user, not for setCurrentIndex(), so the test
    // sends it itself.
    emit choice->activated(1);
    // The second entry leads to the action page and leaves the list alone, while the first entry
    // below goes back to the default action and empties it.
    EXPECT_EQ(editor->Pages()->currentIndex(), 2);
    EXPECT_EQ(editor->ActionPage()->RowCount(), 1);

    choice->setCurrentIndex(0);
    emit choice->activated(0);
    EXPECT_EQ(editor->ActionPage()->RowCount(), 0);
    EXPECT_EQ(C<QLabel>(*editor, "lblActions")->text(), QStringLiteral("提醒动作：默认提醒动作"));

    // A kind whose settings dialog cannot be shown leaves the list as it was.
    const int sound = choice->findText(QStringLiteral("播放声音"), Qt::MatchContains);
    // Also catches -1, which findText returns when no entry matches. The action kinds come after
    // the first entries of the box, so a smaller index would mean the wrong entry was found.
    ASSERT_GT(sound, 2);
    choice->setCurrentIndex(sound);
    emit choice->activated(sound);
    EXPECT_EQ(editor->ActionPage()->RowCount(), 0);
}

TEST_F(ReminderEditorTest, CompletionIsKeptWithinAPercentage)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    auto* completion = C<QComboBox>(*editor, "cbbFinished");
    for (const auto& [typed, shown] :
         {std::pair{"120", "100"}, std::pair{"-5", "0"}, std::pair{"50", "50"}}) {
        completion->setEditText(typed);
        // setEditText() does not emit editingFinished(), the signal on which the field is
        // corrected, so the test emits it.
        emit completion->lineEdit()->editingFinished();
        EXPECT_EQ(completion->currentText(), QString::fromLatin1(shown));
    }
    completion->setEditText("abc");
    emit completion->lineEdit()->editingFinished();
    // Exactly one box in the whole test: the out-of-range numbers before were corrected silently,
    // and only text that is no number is reported.
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, QStringLiteral("无效的数据，请输入0-100的数字"));
}

TEST_F(ReminderEditorTest, FailedSaveKeepsTheEditorAndItsInput)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = "原名";
    info.Parent = kRootGroupId;
    info.StartTime = At(2024, 3, 14, 8, 0);
    info.isUseTime = true;
    // Adds the row. The test goes on to use info.ID as the id of that row, both for editing and
    // for deleting it.
    db.Reminders().SaveReminder(true, info);

    auto editor = NewEditor();
    editor->InitForEdit(info);
    editor->show();
    C<QLineEdit>(*editor, "edtCaption")->setText("新名");
    db.Reminders().DeleteReminder(info.ID); // removed meanwhile, e.g. by another window
    EXPECT_FALSE(editor->ExecuteOK());
    EXPECT_EQ(OpenMessageWindows("保存提醒数据出错：没有找到指定的记录！"), 1);
    // The window stays open with the new caption, so the user's typing is not lost with the failed
    // save.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(C<QLineEdit>(*editor, "edtCaption")->text(), QStringLiteral("新名"));

    // A new reminder while the database is closed: kept, and saved once when it is back.
    auto fresh = NewEditor();
    fresh->InitNewInGroup(kRootGroupId);
    SetWhen(*fresh, EncodeDate(2024, 3, 14), 8, 0);
    // The editor is already filled in when the database goes away, as when it is closed behind an
    // open window.
    db.Close();
    EXPECT_FALSE(fresh->ExecuteOK());
    db.Open(dir.path());
    // A second OK in the same editor after reopening the same folder. The failed attempt must not
    // have left the editor thinking that it already has a row to update.
    ASSERT_TRUE(fresh->ExecuteOK());
    // The first reminder was deleted above, so the single row is the new one and the failed
    // attempt added none.
    EXPECT_EQ(db.Reminders().ReadAllReminders().size(), 1u);
}

TEST_F(ReminderEditorTest, NoteIsStoredAsPlainAndRichTextAndShownAgain)
{
    auto editor = NewEditor();
    editor->InitNewInGroup(kRootGroupId);
    SetWhen(*editor, EncodeDate(2024, 3, 14), 8, 0);
    auto* note = C<QTextEdit>(*editor, "redtNote");
    // The text is set first and then made bold as a whole, so the plain and the rich form differ
    // only in formatting.
    note->setPlainText("第一行\n第二行");
    note->selectAll();
    note->setFontWeight(QFont::Bold);
    ASSERT_TRUE(editor->ExecuteOK());
    const TScheduleInfo stored = Stored(editor->GetScheduleID());
    EXPECT_EQ(stored.Descript, "第一行\n第二行");
    // rfind with position 0 can match only at the start, so this tests for the RTF prefix without
    // comparing the rest.
    EXPECT_EQ(stored.DescriptRich.rfind("{\\rtf", 0), 0u);

    auto again = NewEditor();
    again->InitForEdit(stored);
    auto* shown = C<QTextEdit>(*again, "redtNote");
    EXPECT_EQ(shown->toPlainText(), QStringLiteral("第一行\n第二行"));
    // The plain text alone would load without bold, so this proves that the editor shows the rich
    // form again.
    EXPECT_TRUE(shown->document()->firstBlock().begin().fragment().charFormat().font().bold());
}

TEST_F(ReminderEditorTest, CopyOfAMonthlyReminderIsANewRowWithItsMonths)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = "季度报表";
    info.Parent = kRootGroupId;
    info.StartTime = At(2024, 3, 14, 8, 0);
    info.isUseTime = true;
    info.RecurringKind = srkMonthly;
    info.RecurringItemKind = 1;
    // January, April, July and October are on, followed by day 14. The editor shows no month flags
    // of its own in these tests, so the mask has to be carried over from the copied record; a new
    // monthly reminder would get all twelve.
    info.RecurringConfig = "100100100100141";
    db.Reminders().SaveReminder(true, info);

    auto copy = NewEditor();
    // Copies the contents but not the identity: the title is that of a new reminder, and OK must
    // add a row and leave the original one in place.
    copy->InitNewFromRecord(info);
    EXPECT_EQ(copy->windowTitle(), QStringLiteral("新建提醒"));
    ASSERT_TRUE(copy->ExecuteOK());
    EXPECT_NE(copy->GetScheduleID(), info.ID);
    EXPECT_EQ(Stored(copy->GetScheduleID()).RecurringConfig, "100100100100141");
    EXPECT_EQ(db.Reminders().ReadAllReminders().size(), 2u);
}

TEST_F(ReminderEditorTest, ModelessEditorsAreFoundByReminderId)
{
    TScheduleInfo info;
    InitScheduleInfo(info);
    info.Caption = "同名";
    info.Parent = kRootGroupId;
    db.Reminders().SaveReminder(true, info);
    const RemindEditorFactory factory = ReminderEditorFactory(db, actions);
    QWidget* first = OpenRemindEditor(info, factory);
    ASSERT_NE(first, nullptr);
    // Asking again for the same reminder returns the window already open instead of building a
    // second one, which could overwrite the first one's changes.
    EXPECT_EQ(OpenRemindEditor(info, factory), first);
    EXPECT_EQ(dynamic_cast<TFrmNewRemind*>(first)->GetScheduleID(), info.ID);
    first->close();
}

// Tests of editors opened from a pop-up, which holds a copy of the reminder from before its firing
// was recorded. The database has moved on since, so what the editor loads and saves must not rest
// on that copy alone.
class ReminderEditorFromPopupTest : public test::ReminderEditorFixture {
protected:
    // A daily 09:30 reminder that has just fired and been moved on; the copy its pop-up shows is returned.
    TScheduleInfo FiredDailyReminder()
    {
        auto editor = NewEditor();
        editor->InitNewInGroup(kRootGroupId);
        SetWhen(*editor, EncodeDate(2024, 3, 13), 9, 30);
        Recur(*editor, "rbTypeDay");
        EXPECT_TRUE(editor->ExecuteOK());
        const int32_t id = editor->GetScheduleID();
        clock.Set(At(2024, 3, 13, 9, 30));
        // Taken before the firing is marked, so the returned copy still has 09:30 today as its
        // next occurrence, while the stored record has it behind it.
        const TScheduleInfo shown = Stored(id);
        TScheduleInfo fired = shown;
        MarkTriggered(fired, Now());
        db.Reminders().SaveReminder(false, fired);
        db.Today().RefreshTodaySpecial(fired, Now() + 1.0 / 86400);
        return shown;
    }

    // Goes through the same factory as the program's windows. The factory returns a plain QWidget
    // pointer, or null when the password is not given; here the caller becomes the owner.
    std::unique_ptr<TFrmNewRemind> EditorFromPopup(const TScheduleInfo& shown)
    {
        QWidget* editor = ReminderEditorFactory(db, actions)(shown);
        EXPECT_NE(editor, nullptr);
        return std::unique_ptr<TFrmNewRemind>(qobject_cast<TFrmNewRemind*>(editor));
    }
};

TEST_F(ReminderEditorFromPopupTest, APopupOpensAReminderOfALockedGroupOnlyWithItsPassword)
{
    const TScheduleInfo shown = FiredDailyReminder();
    TRemindType group;
    group.Caption = "私事";
    group.Parent = kRootGroupId;
    group.Level = 1;
    group.Password = "组口令";
    // The reminder is moved into the locked group after the pop-up took its copy. That copy still
    // names the root group, so only the stored record can tell that a password is needed.
    TScheduleInfo moved = Stored(shown.ID);
    moved.Parent = static_cast<uint32_t>(db.Groups().AddGroup(group));
    db.Reminders().SaveReminder(false, moved);
    db.Today().RefreshTodaySpecial(moved, 0);

    test::DialogScript script;
    // Answers are queued ahead, because the prompt opens and closes inside the factory call. The
    // first one cancels, which must give no editor at all.
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) { prompt.btnCancel()->click(); });
    EXPECT_EQ(ReminderEditorFactory(db, actions)(shown), nullptr);
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) {
        EXPECT_EQ(prompt.lblCaption()->text(), QStringLiteral("请输入此群组的密码："));
        prompt.edtPwd()->SetText(QStringLiteral("组口令"));
        prompt.btnOK()->click();
    });
    EXPECT_NE(EditorFromPopup(shown), nullptr);
    // Nothing left in the script means that both prompts really appeared, so the cancelled one did
    // not unlock the group or end the asking.
    EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(ReminderEditorFromPopupTest, OkWithoutChangesStartsTheSeriesAfterTheFiringThePopupShowed)
{
    const TScheduleInfo shown = FiredDailyReminder();
    auto editor = EditorFromPopup(shown);
    // One minute after the firing. Although the pop-up's copy still shows today's 09:30 as next,
    // the restarted series must go on with tomorrow's.
    clock.Set(At(2024, 3, 13, 9, 31));
    ASSERT_TRUE(editor->ExecuteOK());
    EXPECT_EQ(Stored(shown.ID).TriggerCount, 0u);
    EXPECT_DOUBLE_EQ(Stored(shown.ID).NextTrigger, At(2024, 3, 14, 9, 30));
}

TEST_F(ReminderEditorFromPopupTest, APendingRemindLaterStaysUntilTheScheduleChanges)
{
    TScheduleInfo shown = FiredDailyReminder();
    TScheduleInfo later = Stored(shown.ID);
    // The postponed alert goes in through RefreshTodaySpecial, and the pop-up's copy does not have
    // it. The editor gets that copy without the postponement, so saving the copy as it stands
    // would cancel it.
    later.isSnooze = true;
    later.NextAdvanceTrigger = At(2024, 3, 13, 10, 0);
    db.Today().RefreshTodaySpecial(later, 0);

    auto rename = EditorFromPopup(shown);
    C<QLineEdit>(*rename, "edtCaption")->setText("改名");
    ASSERT_TRUE(rename->ExecuteOK());
    // A new caption leaves the postponed alert at 10:00, although an OK otherwise starts the
    // series afresh.
    EXPECT_TRUE(Stored(shown.ID).isSnooze);
    EXPECT_DOUBLE_EQ(Stored(shown.ID).NextAdvanceTrigger, At(2024, 3, 13, 10, 0));

    auto retime = EditorFromPopup(shown);
    // A new time of day changes the schedule, so the postponement to 10:00 no longer applies. The
    // clock is still at 09:30, and the next alert is at 11:00 today.
    C<QTimeEdit>(*retime, "dtpTime")->setTime(QTime(11, 0));
    ASSERT_TRUE(retime->ExecuteOK());
    EXPECT_FALSE(Stored(shown.ID).isSnooze);
    EXPECT_DOUBLE_EQ(Stored(shown.ID).NextAdvanceTrigger, At(2024, 3, 13, 11, 0));
}

TEST_F(ReminderEditorFromPopupTest, AnEditorOfAnotherUsersDatabaseSavesNothing)
{
    const TScheduleInfo shown = FiredDailyReminder();
    auto editor = EditorFromPopup(shown);
    test::ScratchDir other;
    // The same database object now holds another user's data while the editor is still open. The
    // editor's reference stays valid, so it has to notice the change itself before it writes.
    db.CreateNew(other.path());
    db.Open(other.path());
    EXPECT_FALSE(editor->ExecuteOK());
    EXPECT_EQ(OpenMessageWindows("打开此提醒的用户已经注销，提醒没有保存。"), 1);
    // Checked in the newly opened database: the reminder must not turn up among the other user's.
    EXPECT_TRUE(db.Reminders().ReadAllReminders().empty());
}

} // namespace
} // namespace almanest
