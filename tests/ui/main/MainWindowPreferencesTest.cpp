// The preferences opened from the main window's menu, changed and confirmed: the running session uses every
// change at once (flags, the list refilled, the number clock, calendar colours, tray image, icon position,
// default actions), a settings file that cannot be written keeps the dialog open with a message, the action
// kinds open their own settings dialogs and the number clock's settings can be changed from the dialog.
#include "actions/ActionChoices.h"
#include "actions/ActionTexts.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/settings/IniKeys.h"
#include "store/reminders/RemindType.h"
#include "support/EnvironmentValue.h"
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/actionsettings/ActionConfigMessagePopup.h"
#include "ui/actionsettings/ActionConfigMsnPopup.h"
#include "ui/actionsettings/ActionConfigSound.h"
#include "ui/calendar/CalendarGrid.h"
#include "ui/calendar/CalendarPage.h"
#include "ui/main/IconPosition.h"
#include "ui/numberclock/NumberClockDialog.h"
#include "ui/numberclock/NumberClockFolder.h"
#include "ui/numberclock/NumberClockWindow.h"
#include "ui/preferences/PreferencesDialog.h"
#include "ui/reminderlist/ReminderListModel.h"
#include "ui/reminderlist/ReminderListPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTimer>
#include <fstream>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// The day matters as well as the time: the 16th decides the expected tray image, and reminders at
// kNow + 1 fall on the next day.
const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);

// Finds a check box by the caption the user reads, on whichever page of the dialog it lies, since
// findChildren searches all levels. The caption must match exactly.
QCheckBox* Box(const TFrmPreference& dialog, const char* caption)
{
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (box->text() == QString::fromUtf8(caption))
            return box;
    }
    // The ASSERT macros return without a value and so cannot stand in a function with a result.
    // ADD_FAILURE records the missing caption instead.
    ADD_FAILURE() << "no box " << caption;
    return nullptr;
}

// The item of the action choice that shows the kind.
int ActionItemOf(std::string_view kind)
{
    // The position in this list is taken as the index in the combo box, so both must keep the same
    // order.
    const std::vector<TActionComboItem> items = ActionComboItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].KindName == kind)
            return static_cast<int>(i);
    }
    ADD_FAILURE() << "no item for " << kind;
    return 0;
}

class MainWindowPreferencesTest : public test::ProgramTest {
protected:
    // The body of this destructor runs before the members and the base class are torn down, so the
    // number clock is closed while the fixed time and the program still exist.
    ~MainWindowPreferencesTest() override
    {
        CloseNumberClock();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the preferences from the menu, lets `change` work on them and presses OK.
    void ChangePreferences(const std::function<void(TFrmPreference&)>& change)
    {
        // The script has to be filled before the command is triggered, because the dialog is modal
        // and the trigger returns only once it is closed. This is also why `change` may be
        // captured by reference.
        test::DialogScript script;
        script.Then<TFrmPreference>([&change](TFrmPreference& dialog) {
            change(dialog);
            dialog.accept();
        });
        program_->MainWindow().Action(QStringLiteral("actTools_Preferences"))->trigger();
        // A step left over means that the preferences never opened, and an unexpected dialog means
        // that the change brought up something the test did not plan for.
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(script.Unexpected(), 0);
    }

    ClockOverride clock_{kNow};
    // OK writes the autostart entry's state; it goes to a scratch folder, not the user's.
    test::ScratchDir config_;
    // Members are initialised in the order of their declaration, so config_ must stay above this
    // line, which reads its path. The variable is set before any test logs in.
    test::EnvironmentValue configHome_{"XDG_CONFIG_HOME", config_.path().string()};
};

// Pairs a check box with the setting it controls. The pointer to member lets one loop read a
// different flag of the same settings in each pass.
struct FlagCase {
    const char* caption;
    bool TUserSettings::*flag;
};

// Looks at the running session's settings after each OK, without logging in again, and then at the
// list page, which holds settings of its own.
TEST_F(MainWindowPreferencesTest, EveryFlagTakesEffectInTheRunningSession)
{
    const FlagCase cases[] = {
        {"在根群组中显示所有提醒记录", &TUserSettings::ShowAllRecInRoot},
        {"自动保存主窗口状态", &TUserSettings::AutoSaveFormState},
        {"关闭程序时最小化窗口", &TUserSettings::CloseMinimize},
        {"恢复主窗口时需要输入密码", &TUserSettings::NeedPwdOnRestore},
        {"退出程序时需要输入密码", &TUserSettings::NeedPwdOnExit},
        {"提醒完成后自动删除到垃圾箱", &TUserSettings::DeleteToRecyleOnFinished},
    };
    TFrmAlmanest3& window = LogIn();
    for (const FlagCase& flag : cases) {
        // Asking for the opposite of the present value makes each pass a real change whatever the
        // default is. The parentheses are needed because ! binds more tightly than .* does.
        const bool wanted = !(window.UserSettings().*flag.flag);
        ChangePreferences([&](TFrmPreference& dialog) { Box(dialog, flag.caption)->setChecked(wanted); });
        EXPECT_EQ(window.UserSettings().*flag.flag, wanted) << flag.caption;
    }
    // The list page uses its own settings type, whose field names differ slightly, so the two
    // flags it needs are checked there as well.
    const ListPageSettings& list = window.RemindListPage()->Settings();
    EXPECT_EQ(list.ShowAllRecInRoot, window.UserSettings().ShowAllRecInRoot);
    EXPECT_EQ(list.DeleteToRecycleOnFinished, window.UserSettings().DeleteToRecyleOnFinished);

    // The start page is no check box, so the whole set is read, one field is changed and the set
    // is shown again. The other preferences thus keep their values.
    ChangePreferences([](TFrmPreference& dialog) {
        TPreferences p = dialog.Preferences();
        p.StartShowGroup = mpCalendar;
        dialog.ShowPreferencesOf(p);
    });
    EXPECT_EQ(window.UserSettings().StartShowGroup, mpCalendar);
}

// The only reminder lies in a subgroup, so the root lists it or stays empty depending on this one
// flag.
TEST_F(MainWindowPreferencesTest, ShowingAllRemindersInTheRootRefillsTheList)
{
    TFrmAlmanest3& window = LogIn();
    TRemindDB& db = window.RemindDB();
    TRemindType work;
    work.Caption = "工作";
    work.Parent = kRootGroupId;
    work.Level = 1;
    TScheduleInfo reminder;
    InitScheduleInfo(reminder);
    reminder.Caption = "写报告";
    // The group is stored first because the reminder needs the new group's ID as its parent.
    reminder.Parent = static_cast<uint32_t>(db.Groups().AddGroup(work));
    reminder.StartTime = kNow + 1;
    ASSERT_TRUE(db.Reminders().SaveReminder(true, reminder));
    ReminderListPage& page = *window.RemindListPage();
    // The group and the reminder went straight into the database, so the page must load its tree
    // before it can show them.
    page.LoadTree();
    window.ShowPage(mpRemindList);
    // Confirms that the flag starts switched on. Otherwise the empty list expected next could not
    // be put down to the change.
    ASSERT_EQ(Captions(page), std::vector<std::string>{"写报告"});

    ChangePreferences(
        [](TFrmPreference& dialog) { Box(dialog, "在根群组中显示所有提醒记录")->setChecked(false); });
    // The test itself does not reload the page here, so the empty list can come only from pressing
    // OK.
    EXPECT_TRUE(Captions(page).empty());
    ChangePreferences(
        [](TFrmPreference& dialog) { Box(dialog, "在根群组中显示所有提醒记录")->setChecked(true); });
    EXPECT_EQ(Captions(page), std::vector<std::string>{"写报告"});
}

TEST_F(MainWindowPreferencesTest, TheNumberClockIsShownOrClosedWithItsCommandChecked)
{
    TFrmAlmanest3& window = LogIn();
    QAction* clockCommand = window.Action(QStringLiteral("actTools_NumberClock"));
    // The last pass opens the clock again after it was closed, which shows that closing leaves
    // nothing behind that blocks a new one.
    for (const bool shown : {true, false, true}) {
        ChangePreferences(
            [shown](TFrmPreference& dialog) { Box(dialog, "启动程序后显示数字时钟")->setChecked(shown); });
        // Completes a pending deletion of the closed clock window before the test asks whether one
        // exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(FrmNumberClock() != nullptr, shown);
        EXPECT_EQ(clockCommand->isChecked(), shown);
    }
}

// Whether a line of the calendar's reminder list names the caption.
bool CalendarShows(TFrmAlmanest3& window, const std::string& caption)
{
    const StringList lines = window.CalendarPageWidget()->Grid().Holiday_Other();
    for (std::size_t i = 0; i < lines.Count(); ++i) {
        // Searches inside the line, because a line can hold more than the caption.
        if (lines.Text(i).find(caption) != std::string::npos)
            return true;
    }
    return false;
}

// Changes several unrelated preferences in one go and checks each where it takes effect: the
// calendar, the tray icon, the session's settings and the global default actions.
TEST_F(MainWindowPreferencesTest, CalendarTrayImageIconPositionAndDefaultActionsApplyAtOnce)
{
    TFrmAlmanest3& window = LogIn();
    TScheduleInfo reminder;
    InitScheduleInfo(reminder);
    reminder.Caption = "开会";
    reminder.Parent = kRootGroupId;
    reminder.StartTime = kNow + 1;
    reminder.Enabled = true;
    reminder.ShowInCalendar = true;
    // Works out the next trigger from the current time before saving, so that the stored row
    // already carries it.
    UpdateNextTrigger(reminder, Now());
    ASSERT_TRUE(window.RemindDB().Reminders().SaveReminder(true, reminder));
    window.ShowPage(mpCalendar);
    // The reminder must be listed first, or its absence after the change would prove nothing.
    ASSERT_TRUE(CalendarShows(window, "开会"));
    ChangePreferences([](TFrmPreference& dialog) {
        TPreferences p = dialog.Preferences();
        p.ShowCalRemind = false;
        p.Colours.Saturday = "clBlue";
        // This notation puts blue before green and red: $00112233 is blue 11, green 22, red 33,
        // and so becomes QColor(0x33, 0x22, 0x11) below.
        p.Colours.Remind = "$00112233";
        p.TrayIconType = 1; // the day of the month
        p.IconPosition = ipTaskbarOnly;
        p.DefaultActions = "ActionName=Action_Win_MSN";
        dialog.ShowPreferencesOf(p);
    });
    EXPECT_FALSE(CalendarShows(window, "开会"));
    const TlkCalendarColors colours = window.CalendarPageWidget()->Grid().Colors();
    EXPECT_EQ(colours.Saturday, QColor(Qt::blue));
    EXPECT_EQ(colours.Other, QColor(0x33, 0x22, 0x11));
    // The images are counted from zero, so day 16 has index 15.
    EXPECT_EQ(window.TrayImageIndex(), 15) << "the 16th";
    EXPECT_FALSE(window.TrayIcon()->isVisible());
    EXPECT_EQ(window.UserSettings().IconPosition, ipTaskbarOnly);
    EXPECT_EQ(g_DefaultActions, "ActionName=Action_Win_MSN");
}

TEST_F(MainWindowPreferencesTest, ASettingsFileThatCannotBeWrittenKeepsTheDialogOpen)
{
    TFrmAlmanest3& window = LogIn();
    const bool closeMinimize = window.UserSettings().CloseMinimize;
    // A folder where the file was: no write can succeed, not even for the superuser.
    fs::remove(g_SettingFile);
    fs::create_directory(g_SettingFile);

    // Filled inside the script step, because the dialog's state right after OK can no longer be
    // seen once the step has rejected it.
    bool openAfterOk = false;
    test::DialogScript script;
    script.Then<TFrmPreference>([&](TFrmPreference& dialog) {
        Box(dialog, "关闭程序时最小化窗口")->setChecked(!closeMinimize);
        dialog.accept();
        // Two signs are checked: the dialog is still on screen, and it has not reported acceptance
        // to its caller.
        openAfterOk = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        // The refused OK leaves the modal dialog running, so it must be cancelled here or the
        // trigger below would never return.
        dialog.reject();
    });
    window.Action(QStringLiteral("actTools_Preferences"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(openAfterOk);
    // A fatal check, since the next line reads the first message.
    ASSERT_EQ(messages_.requests().size(), 1u);
    EXPECT_TRUE(messages_.requests()[0].text.contains(QString::fromStdString(g_SettingFile)));
    // The running session keeps the old value when the file could not be written, so memory and
    // disk do not drift apart.
    EXPECT_EQ(window.UserSettings().CloseMinimize, closeMinimize);
    fs::remove(g_SettingFile);
}

struct KindCase {
    const char* kind;
    std::function<void(test::DialogScript&)> answer; // accepts the kind's own dialog
};

// Wraps the dialog's type in an ordinary function, so that kinds with different dialog classes fit
// into one table.
template <class Dialog> std::function<void(test::DialogScript&)> Accepts()
{
    return [](test::DialogScript& script) { script.Then<Dialog>([](Dialog& dialog) { dialog.accept(); }); };
}

// Each pass scripts the preferences, the kind's own dialog and the preferences again, and OK then
// makes the kind the default action.
TEST_F(MainWindowPreferencesTest, AnActionKindOpensItsOwnSettingsDialog)
{
    const KindCase cases[] = {
        {"Action_Win_MSN", Accepts<TFrmActCfg_Win_MSN>()},
        {"Action_Win_Msg", Accepts<TFrmActCfg_Win_MSG>()},
        {"Action_Sound_PlaySound", Accepts<TFrmActCfg_Sound_PlaySound>()},
    };
    TFrmAlmanest3& window = LogIn();
    for (const KindCase& kind : cases) {
        test::DialogScript script;
        script.Then<TFrmPreference>([&kind](TFrmPreference& dialog) {
            dialog.SelectPage(static_cast<int>(PreferencePage::Remind));
            // The kind's dialog is modal: it opens after this step.
            QTimer::singleShot(0, &dialog, [&dialog, &kind] {
                // Changing the current index from code does not send `activated`, which Qt keeps
                // for a choice by the user, so the signal is sent by hand.
                emit dialog.ActionsCombo()->activated(ActionItemOf(kind.kind));
            });
        });
        kind.answer(script);
        script.Then<TFrmPreference>([](TFrmPreference& dialog) { dialog.accept(); });
        window.Action(QStringLiteral("actTools_Preferences"))->trigger();
        EXPECT_EQ(script.Remaining(), 0u) << kind.kind;
        EXPECT_EQ(script.Unexpected(), 0) << kind.kind;
        // The kinds differ from pass to pass, so a value left by the pass before cannot satisfy
        // this check.
        EXPECT_EQ(GetActionName(g_DefaultActions), kind.kind);
    }
}

// The setting is prepared in the file, changed through the nested dialog and read back from the
// file.
TEST_F(MainWindowPreferencesTest, TheNumberClockSettingsButtonSwitchesMousePenetrationOff)
{
    TFrmAlmanest3& window = LogIn();
    fs::create_directories(g_NumberClockPath);
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the dialog reads it. The folder must exist by then, as a stream creates none.
    std::ofstream(fs::path(g_NumberClockPath) / "NumberClock.ini") << "[NumberClock]\nMousePenetrate=1\n";

    bool wasOn = false;
    test::DialogScript script;
    script.Then<TFrmPreference>([](TFrmPreference& dialog) {
        // The click opens a modal dialog, so it is put off until this step is over and the next
        // step can answer that dialog.
        QTimer::singleShot(0, dialog.NumberClockConfigButton(), &QAbstractButton::click);
    });
    script.Then<TFrmNumberClockConfig>([&wasOn](TFrmNumberClockConfig& clock) {
        // Read before the change, to show that the dialog took the 1 from the file.
        wasOn = clock.chkMousePenetrate()->isChecked();
        clock.chkMousePenetrate()->setChecked(false);
        clock.btnOKClick();
    });
    // The preferences are cancelled, yet the clock's change is expected in its file: its own OK is
    // what saves it.
    script.Then<TFrmPreference>([](TFrmPreference& dialog) { dialog.reject(); });
    window.Action(QStringLiteral("actTools_Preferences"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_TRUE(wasOn);
    // The empty default makes a missing key fail here and not pass for a switched-off setting.
    EXPECT_EQ(IniReadString("NumberClock", "MousePenetrate", "",
                            NumberClockFolder(g_NumberClockPath).SettingsFile()),
              "0");
}

} // namespace
} // namespace almanest
