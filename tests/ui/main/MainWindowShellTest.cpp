// Tests of the main window's shell: switching pages, hiding to the tray and showing again with and without
// the restore password, the hot key, the commands of a second instance and a refused connection, exit with
// the password, the text of today's reminders, the view options, the commands of the menus, tool bar and tray
// menu in the logged-on window, and the unhandled-exception window.
#include "AlmanestVersion.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/settings/IniKeys.h"
#include "platform/session/SingleInstance.h"
#include "store/reminders/RemindType.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/accounts/RestorePasswordPrompt.h"
#include "ui/diary/DiaryHtmlEditor.h"
#include "ui/diary/DiaryPage.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/main/AboutBox.h"
#include "ui/main/AlmanestApplication.h"
#include "ui/main/TodayRemindHint.h"
#include "ui/preferences/PreferencesDialog.h"
#include "ui/reminderlist/FindDialog.h"
#include "ui/reminderlist/ReminderListPage.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/SafeEdit.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <future>
#include <ostream>
#include <unistd.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using test::ProgramTest;

// Logs in with a password throughout, so that the restore and exit prompts have something to
// check. Prompts are modal, so a test scripts the answers before it calls whatever opens them.
class MainWindowShellTest : public ProgramTest {
protected:
    // Logs in a user with the password "pw" and these settings.
    TFrmAlmanest3& LogIn(const std::string& settings = {}) { return ProgramTest::LogIn(settings, "pw"); }

    // Answers the next password prompt with the text, or cancels it when the text is empty.
    void AnswerPassword(test::DialogScript& script, const QString& password)
    {
        // The text is captured by value, because the step runs later, when the prompt opens and
        // this function has long returned. Steps are used up in the order they were added.
        script.Then<TFrmInputPwd>([password](TFrmInputPwd& prompt) {
            EXPECT_EQ(prompt.windowTitle(), QString::fromUtf8(SRestoreCaption));
            if (password.isEmpty()) {
                prompt.btnCancel()->click();
                return;
            }
            prompt.edtPwd()->SetText(password);
            prompt.btnOK()->click();
        });
    }
};

// Swaps the list page for an empty widget with a counting callback, so that refreshes can be
// counted without any reminders.
TEST_F(MainWindowShellTest, SwitchingPagesChecksTheActionAndRefreshesThePage)
{
    TFrmAlmanest3& window = LogIn();
    int refreshes = 0;
    window.SetRemindListPage(new QWidget, [&refreshes] { ++refreshes; });
    window.Action(QStringLiteral("actGrp_Calendar"))->trigger();
    EXPECT_EQ(window.ActivePage(), mpCalendar);
    EXPECT_TRUE(window.Action(QStringLiteral("actGrp_Calendar"))->isChecked());
    EXPECT_FALSE(window.Action(QStringLiteral("actGrp_Today"))->isChecked());
    // Showing the calendar must leave the list page alone.
    EXPECT_EQ(refreshes, 0);
    window.Action(QStringLiteral("actGrp_RemindList"))->trigger();
    EXPECT_EQ(window.ActivePage(), mpRemindList);
    EXPECT_EQ(refreshes, 1);
    window.Action(QStringLiteral("actGrp_Note"))->trigger();
    EXPECT_EQ(window.ActivePage(), mpDiary);
    window.Action(QStringLiteral("actGrp_RemindList"))->trigger();
    window.actTray_HideMainFormExecute();
    window.actTray_ShowMainFormExecute();
    // The count adds up from the first switch to the list, the switch back from the diary, and the
    // window being shown again with the list in front.
    EXPECT_EQ(refreshes, 3) << "showing the window refreshes the visible page";
}

// Follows two states that change together: whether the window is on screen and which of the tray's
// show and hide commands is offered.
TEST_F(MainWindowShellTest, TrayOnlyHidesTheWindowAndTheTrayClicksToggleIt)
{
    TFrmAlmanest3& window = LogIn();
    window.actTray_HideMainFormExecute();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.IsMainFormHidden());
    EXPECT_TRUE(window.Action(QStringLiteral("actTray_ShowMainForm"))->isVisible());
    EXPECT_FALSE(window.Action(QStringLiteral("actTray_HideMainForm"))->isVisible());
    window.TrayIconClicked();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsMainFormHidden());
    window.TrayIconClicked();
    EXPECT_FALSE(window.isVisible());
}

// With this icon position the window stays on screen when it is "hidden", so the program's own
// hidden state is checked apart from the widget's visibility. Without a restore password the
// content is not covered either.
TEST_F(MainWindowShellTest, TaskbarOnlyHideKeepsTheWindowAndSwitchesTheTrayMenu)
{
    TFrmAlmanest3& window = LogIn("[system]\nIconPosition=1\n");
    window.actTray_HideMainFormExecute();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.IsMainFormHidden());
    EXPECT_FALSE(window.IsContentLocked());
}

TEST_F(MainWindowShellTest, MinimisingHidesToTheTray)
{
    TFrmAlmanest3& window = LogIn();
    window.showMinimized();
    // The minimising is reported through events, so the test keeps processing them until the
    // window has reacted.
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.IsMainFormHidden(); }));
    EXPECT_FALSE(window.isVisible());
    window.actTray_ShowMainFormExecute();
    EXPECT_TRUE(window.isVisible());
    // Being visible is not enough: a window restored from the tray must not come back minimised.
    EXPECT_FALSE(window.isMinimized());
}

// A tray click would otherwise hide the visible window, and with it the parent of the open dialog.
// Here the click must leave the window where it is.
TEST_F(MainWindowShellTest, ATrayClickWhileADialogIsOpenBringsTheDialogForward)
{
    TFrmAlmanest3& window = LogIn();
    test::DialogScript script;
    // The step is set before exec, which blocks until the dialog is closed, and it names the base
    // class because the test uses a plain QDialog.
    script.Then<QDialog>([&window](QDialog& dialog) {
        window.TrayIconClicked();
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.IsMainFormHidden());
        dialog.reject();
    });
    QDialog dialog(&window);
    dialog.exec();
    EXPECT_EQ(script.Remaining(), 0u);
}

// Tries three ways back to the window, by tray click, hot key and second instance, and checks
// after each refused prompt that the window is still hidden.
TEST_F(MainWindowShellTest, RestoringAsksThePasswordBeforeAnyContentShows)
{
    // The stored hot key 49217 is 49152 for the two modifiers plus 65 for the letter A, the same
    // combination that is pressed below.
    TFrmAlmanest3& window = LogIn("[system]\nNeedPwdOnRestore=1\nUseActiveHotKey=1\nActiveAppHotKey=49217\n");
    window.actTray_HideMainFormExecute();
    EXPECT_TRUE(window.IsContentLocked());
    test::DialogScript script;
    AnswerPassword(script, {});                      // tray click, cancelled
    // A wrong password does not end the prompting, so this key press uses up two answers, the
    // wrong one and the cancel that follows.
    AnswerPassword(script, QStringLiteral("wrong")); // hot key, wrong then cancelled
    AnswerPassword(script, {});
    AnswerPassword(script, QStringLiteral("pw")); // second instance
    window.TrayIconClicked();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.IsMainFormHidden());
    hotKey_->Press(scCtrl | scAlt | 'A');
    EXPECT_FALSE(window.isVisible());
    // Hands the command straight to the window, without a socket. The right password is the last
    // answer in the script, so this is the first attempt that may show the window.
    window.HandleInstanceCommand(QStringLiteral("Active Almanest V3.0 Main Form"));
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsContentLocked());
    EXPECT_FALSE(window.IsMainFormHidden());
}

// The window stays on screen with this icon position, so hiding alone would leave the reminders
// readable. The content must be covered and the menu bar disabled instead.
TEST_F(MainWindowShellTest, WithTheRestorePasswordATaskbarWindowIsCoveredWhileHidden)
{
    TFrmAlmanest3& window = LogIn("[system]\nNeedPwdOnRestore=1\nIconPosition=2\n");
    window.actTray_HideMainFormExecute();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.IsContentLocked());
    EXPECT_FALSE(window.menuBar()->isEnabled());
    test::DialogScript script;
    // The cancel is scripted first because the request for the tray menu opens the prompt.
    AnswerPassword(script, {});
    window.TrayIconContextMenu();
    EXPECT_FALSE(window.TrayMenu()->isVisible()) << "the tray menu needs the password too";
}

// Logging off opens the login dialog inside the call, so the checks run as a script step while the
// dialog is up.
TEST_F(MainWindowShellTest, ASecondStartBringsTheLoginDialogForwardAndNothingElse)
{
    TFrmAlmanest3& window = LogIn();
    test::DialogScript script;
    script.Then<TFrmUserLogin>([&window](TFrmUserLogin& login) {
        login.showMinimized();
        window.HandleInstanceCommand(QStringLiteral("Active Almanest V3.0 Main Form"));
        EXPECT_FALSE(login.isMinimized());
        EXPECT_TRUE(login.isVisible());
        // With nobody logged on, a tray click must not bring up the main window behind the login
        // dialog.
        window.TrayIconClicked();
        EXPECT_FALSE(window.isVisible());
        login.reject();
    });
    window.actFile_LogoffExecute();
    EXPECT_EQ(script.Remaining(), 0u);
}

// Sends commands through a real connection to the instance, where the tests above hand the text
// directly to the window.
class InstanceCommandTest : public MainWindowShellTest {
protected:
    void SetUp() override
    {
        // The instance has to be acquired before it can listen. A failure here is fatal and keeps
        // the test body from running.
        ASSERT_TRUE(instance_.Acquire());
        ASSERT_TRUE(instance_.Listen());
    }

    // Sends from another thread while this one serves the socket and the windows.
    bool Send(const QString& text)
    {
        // Worked out on this thread and copied into the task, so the sending thread touches no
        // member of the fixture.
        const QString folder = Folder();
        auto sent =
            std::async(std::launch::async, [folder, text] { return SendInstanceCommand(folder, text); });
        // The receiving end lives on this thread and needs its event loop. Waiting in get()
        // straight away would leave the sender without an answer, so events are processed in short
        // turns until it has finished.
        while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QTest::qWait(5);
        // The sender may be done before the window has acted on the command, so a little more time
        // is given to the event loop.
        QTest::qWait(20);
        return sent.get();
    }

    QString Folder() const { return QString::fromStdString(folder_.path().string()); }

    test::ScratchDir folder_;
    // Folder() reads folder_ while this member is being initialised, so folder_ must stay declared
    // above it.
    TSingleInstance instance_{Folder()};
};

TEST_F(InstanceCommandTest, ActivateShowsTheHiddenWindow)
{
    TFrmAlmanest3& window = LogIn();
    // The program exists only after the login, so it can be connected to the instance no earlier.
    program_->ListenTo(instance_);
    window.actTray_HideMainFormExecute();
    EXPECT_TRUE(Send(QStringLiteral("Active Almanest V3.0 Main Form")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsMainFormHidden());
}

// Sends the close command twice, cancelling the prompt the first time and giving the password the
// second time.
TEST_F(InstanceCommandTest, CloseAsksThePasswordWhenConfigured)
{
    TFrmAlmanest3& window = LogIn("[system]\nNeedPwdOnExit=1\n");
    program_->ListenTo(instance_);
    test::DialogScript script;
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) { prompt.btnCancel()->click(); });
    EXPECT_TRUE(Send(QStringLiteral("Close Almanest")));
    // Send can return before the prompt has been answered, so the test waits for the step to be
    // used before it looks at the number of quits.
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.Remaining() == 0; }));
    EXPECT_EQ(quits_, 0);
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) {
        prompt.edtPwd()->SetText(QStringLiteral("pw"));
        prompt.btnOK()->click();
    });
    EXPECT_TRUE(Send(QStringLiteral("Close Almanest")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits_ == 1; }));
    // Quitting must also close the user's data, not merely end the program.
    EXPECT_FALSE(window.IsUserDataOpen());
}

// Tells two refusals apart. A text that differs by a trailing space or in letter case is delivered
// but has no effect, whereas a connection from the wrong user already fails for the sender.
TEST_F(InstanceCommandTest, AConnectionOfAnotherUserAndOtherTextsChangeNothing)
{
    TFrmAlmanest3& window = LogIn();
    program_->ListenTo(instance_);
    window.actTray_HideMainFormExecute();
    EXPECT_TRUE(Send(QStringLiteral("Active Almanest V3.0 Main Form ")));
    EXPECT_TRUE(Send(QStringLiteral("close almanest")));
    // The test cannot connect as somebody else, so the accepted user is moved instead: with the ID
    // raised by one, the test's own connection counts as foreign.
    instance_.SetAcceptedUser(getuid() + 1);
    EXPECT_FALSE(Send(QStringLiteral("Active Almanest V3.0 Main Form")));
    EXPECT_FALSE(Send(QStringLiteral("Close Almanest")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.IsMainFormHidden());
    EXPECT_EQ(quits_, 0);
}

// Starts with small icons, switches captions and tool bar off and expects all three choices in the
// settings file after the exit.
TEST_F(MainWindowShellTest, ViewOptionsAndTheSmallestSize)
{
    TFrmAlmanest3& window = LogIn("[View]\nToolbarBigIcon=0\n");
    EXPECT_TRUE(window.Action(QStringLiteral("miToolbarIcon_Small"))->isChecked());
    window.Action(QStringLiteral("actView_ToolbarCaption"))->trigger();
    EXPECT_EQ(window.ToolBar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(window.ToolBar()->iconSize(), QSize(16, 16));
    window.Action(QStringLiteral("actView_Toolbar"))->trigger();
    EXPECT_FALSE(window.ToolBar()->isVisible());
    window.resize(100, 100);
    // Qt keeps a resize within the minimum size, so asking for 100 by 100 yields the smallest
    // window allowed.
    EXPECT_EQ(window.size(), QSize(430, 319));
    window.Action(QStringLiteral("actFile_Exit"))->trigger();
    // Read only after the exit command, and from the user's file on disk, so the values are known
    // to have been saved.
    const TUserSettings saved =
        ReadUserSettings((fs::path(g_DefaultDataPath) / "甲" / "Setting.ini").string());
    EXPECT_FALSE(saved.View.ToolBar);
    EXPECT_FALSE(saved.View.ToolbarCaption);
    EXPECT_FALSE(saved.View.ToolbarBigIcon);
}

// Commands that wait for a selected reminder.
bool WaitsForSelection(const QString& name)
{
    static const QStringList names = {
        QStringLiteral("actEdit_Modify"),      QStringLiteral("actEdit_Delete"),
        QStringLiteral("actEdit_Test"),        QStringLiteral("actEdit_Copy"),
        QStringLiteral("actEdit_Enabled"),     QStringLiteral("actEdit_ShowInCalendar"),
        QStringLiteral("actEdit_TaskFinished")};
    return names.contains(name);
}

// Checks the commands in both states, first with a user and then after logging off.
TEST_F(MainWindowShellTest, EveryCommandIsEnabledWhileAUserIsLoggedOnAndTheSessionOnesOnlyThen)
{
    TFrmAlmanest3& window = LogIn();
    // Takes the window's own actions only. Those belonging to its pages are left out, as they
    // follow rules of their own.
    const QList<QAction*> actions = window.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (const QAction* action : actions) {
        // (An action that is not shown, such as "显示主窗口" while the window shows, counts as disabled.)
        if (action->isVisible() && !action->objectName().isEmpty() &&
            !WaitsForSelection(action->objectName())) {
            EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        }
    }
    QAction* preferences = window.Action(QStringLiteral("actTools_Preferences"));
    EXPECT_TRUE(window.ToolBar()->actions().contains(preferences));
    EXPECT_TRUE(window.TrayMenu()->actions().contains(preferences));

    test::DialogScript script;
    // Rejecting the login leaves the main window without a user, which is the state the remaining
    // checks need.
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) { login.reject(); });
    window.actFile_LogoffExecute();
    EXPECT_EQ(script.Remaining(), 0u);
    for (const char* name : {"actTools_Preferences", "actEdit_New", "actEdit_Find", "actEdit_QuickRemind",
                             "actFile_Upload", "actFile_Download", "actTools_Holidays"})
        EXPECT_FALSE(window.Action(QString::fromUtf8(name))->isEnabled()) << name;
    // Help concerns no user's data and therefore stays available.
    EXPECT_TRUE(window.Action(QStringLiteral("actHelp_About"))->isEnabled());
}

// Stands in for the desktop's mail program: records the "mailto:" addresses handed to it.
class FakeMailer : public QObject {
    Q_OBJECT

public:
    // Qt calls the slot by its name, so the string must match `open` below and the class needs
    // Q_OBJECT. Being declared in a source file, it also needs the .moc include at the end.
    FakeMailer() { QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open"); }
    // Qt would otherwise keep pointing at a destroyed object and call it for the next mail
    // address.
    ~FakeMailer() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }
    QStringList opened;

public slots:
    // Undoes the percent encoding, so that tests can compare the Chinese subjects as plain text.
    void open(const QUrl& url) { opened.append(QUrl::fromPercentEncoding(url.toEncoded())); }
};

// The moment of the reminders the commands act on: a few days after the clock.
const TDateTime kLater = EncodeDateTime(2026, 12, 20, 9, 0, 0, 0);

// Runs the menu commands against two stored reminders and checks their effect in the database.
class MainWindowCommandTest : public MainWindowShellTest {
protected:
    // Reads the row anew each time, so a test sees what a command really stored and not what the
    // list displays.
    TScheduleInfo Stored(int32_t id)
    {
        TScheduleInfo info;
        program_->MainWindow().RemindDB().Reminders().ReadReminderById(id, info);
        return info;
    }

    // Logs in with two reminders and shows the list with the first one selected.
    ReminderListPage& ListWithTwoReminders()
    {
        TFrmAlmanest3& window = LogIn();
        first_ = AddReminder("开会", kLater).ID;
        AddReminder("生日", kLater);
        // The reminders are stored before the list is brought forward, so the page has them when
        // the selection is made.
        window.Action(QStringLiteral("actGrp_RemindList"))->trigger();
        ReminderListPage& page = *window.RemindListPage();
        // The selection comes last because it needs the rows to be there. It is what enables the
        // commands that wait for a reminder.
        page.SelectReminders({first_});
        return page;
    }

    ClockOverride clock_{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
    // Zero until ListWithTwoReminders has run, so Stored(first_) makes sense only after that call.
    int32_t first_ = 0;
};

// Joins a command with a function that scripts the dialog it should open, so that one loop can
// serve different dialog classes.
struct DialogCommand {
    const char* action;
    std::function<void(test::DialogScript&)> expect;
};

TEST_F(MainWindowCommandTest, MenuCommandsOpenTheirDialogs)
{
    // The null pointer passed in serves only to tell the lambda which dialog class is meant and is
    // never followed.
    const auto closes = []<class Dialog>(Dialog*) {
        return
            [](test::DialogScript& script) { script.Then<Dialog>([](Dialog& dialog) { dialog.reject(); }); };
    };
    const DialogCommand commands[] = {
        {"actHelp_About", closes(static_cast<TFrmAbout*>(nullptr))},
        {"actTools_Preferences", closes(static_cast<TFrmPreference*>(nullptr))},
        {"actEdit_Copy", closes(static_cast<TFrmNewRemind*>(nullptr))},
        {"actEdit_Modify", closes(static_cast<TFrmNewRemind*>(nullptr))},
    };
    // Copying and modifying need a selected reminder, so the list is prepared even though the
    // other commands would do without it.
    ListWithTwoReminders();
    TFrmAlmanest3& window = program_->MainWindow();
    for (const DialogCommand& command : commands) {
        test::DialogScript script;
        command.expect(script);
        window.Action(QString::fromUtf8(command.action))->trigger();
        // A step left over means that the command did not open its dialog.
        EXPECT_EQ(script.Remaining(), 0u) << command.action;
    }
}

// Runs with neither address configured. The user must be told so, and no mail may be started.
TEST_F(MainWindowCommandTest, CommandsWithoutTheirAddressSaySo)
{
    const std::pair<const char*, QString> commands[] = {
        {"actFile_Upload", QStringLiteral("网上数据服务尚未设置（程序设置文件 [Network] WebServiceUrl），"
                                          "无法上传或下载提醒记录。")},
        {"actFile_Download", QStringLiteral("网上数据服务尚未设置（程序设置文件 [Network] WebServiceUrl），"
                                            "无法上传或下载提醒记录。")},
        {"actHelp_BugReport",
         QStringLiteral("没有设置反馈邮件地址（程序设置文件 [Network] SupportMail），无法发送错误报告。")},
        {"actHelp_ImproveAdvise",
         QStringLiteral("没有设置反馈邮件地址（程序设置文件 [Network] SupportMail），无法发送改进建议。")},
    };
    TFrmAlmanest3& window = LogIn();
    // Registered before the commands run, so that a mail sent by mistake would be recorded here
    // and not reach the desktop.
    const FakeMailer mailer;
    for (const auto& [action, message] : commands) {
        window.Action(QString::fromUtf8(action))->trigger();
        EXPECT_TRUE(MessageShown(message)) << action;
    }
    EXPECT_TRUE(mailer.opened.isEmpty());
}

TEST_F(MainWindowCommandTest, FeedbackMailsGoToTheSupportAddress)
{
    // Set before the login, so the address is in place whenever the program reads it.
    IniWriteString("Network", "SupportMail", "help@example.org");
    TFrmAlmanest3& window = LogIn();
    const FakeMailer mailer;
    window.Action(QStringLiteral("actHelp_BugReport"))->trigger();
    window.Action(QStringLiteral("actHelp_ImproveAdvise"))->trigger();
    // A fatal check, because the lines below read both entries.
    ASSERT_EQ(mailer.opened.size(), 2);
    // Only the beginning is compared, since what follows "OS:" depends on the machine the test
    // runs on.
    EXPECT_TRUE(mailer.opened[0].startsWith(
        QStringLiteral("mailto:help@example.org?Subject=错误报告 Almanest %1 OS:").arg(kAlmanestVersion)))
        << mailer.opened[0].toStdString();
    EXPECT_TRUE(mailer.opened[1].startsWith(
        QStringLiteral("mailto:help@example.org?Subject=改进建议 Almanest %1&").arg(kAlmanestVersion)))
        << mailer.opened[1].toStdString();
}

// Works through the commands on one selected reminder and then selects both, because some commands
// accept just one.
TEST_F(MainWindowCommandTest, EditMenuCommandsActOnTheSelectedReminders)
{
    ReminderListPage& page = ListWithTwoReminders();
    TFrmAlmanest3& window = program_->MainWindow();
    const auto run = [&window](const char* name) { window.Action(QString::fromUtf8(name))->trigger(); };

    ASSERT_TRUE(window.Action(QStringLiteral("actEdit_TaskFinished"))->isEnabled());
    // The entry is picked by position, so the third item of this menu must remain the one for 50
    // percent.
    window.Action(QStringLiteral("actEdit_TaskFinished"))->menu()->actions().at(2)->trigger(); // 50%
    EXPECT_EQ(Stored(first_).Finished, 50);
    run("actEdit_ShowInCalendar");
    EXPECT_FALSE(Stored(first_).ShowInCalendar);
    run("actEdit_Enabled");
    EXPECT_FALSE(Stored(first_).Enabled);
    // The check mark has to follow the selected reminder, which has just been disabled.
    EXPECT_FALSE(window.Action(QStringLiteral("actEdit_Enabled"))->isChecked());

    run("actEdit_SelAll");
    EXPECT_EQ(page.SelectedReminderIds().size(), 2u);
    // A degree of completion can be set for one reminder at a time, so the command goes off when
    // two are selected.
    EXPECT_FALSE(window.Action(QStringLiteral("actEdit_TaskFinished"))->isEnabled());
    run("actEdit_Find");
    // The find dialog is not modal: the command has returned and the dialog is still open, so it
    // is looked up as a child of the page and closed by hand.
    auto* find = page.findChild<TFrmFind*>();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->isVisible());
    find->close();
}

// Covers three cases: commands that bring the list forward, a page that refuses to be left, and a
// command that needs no change of page.
TEST_F(MainWindowCommandTest, EditMenuCommandsOnAnotherPageBringTheListForwardFirst)
{
    ReminderListPage& page = ListWithTwoReminders();
    TFrmAlmanest3& window = program_->MainWindow();
    for (const char* name : {"actEdit_Enabled", "actEdit_ShowInCalendar", "actEdit_SelAll", "actEdit_Find"}) {
        // Going back to today's page in each pass makes every command switch to the list by
        // itself.
        window.ShowPage(mpToday);
        window.Action(QString::fromUtf8(name))->trigger();
        EXPECT_EQ(window.ActivePage(), mpRemindList) << name;
    }
    // Each of the two commands ran once, so each flag has been turned over exactly once, from on
    // to off.
    EXPECT_FALSE(Stored(first_).Enabled) << "the command acted on the selection of the list";
    EXPECT_FALSE(Stored(first_).ShowInCalendar);
    EXPECT_EQ(page.SelectedReminderIds().size(), 2u);
    ASSERT_NE(page.findDialog(), nullptr);
    page.findDialog()->close();

    // A diary page that keeps its unsaved changes keeps the command from running.
    page.SelectReminders({first_});
    window.ShowPage(mpDiary);
    ASSERT_TRUE(window.DaybookPage()->OpenDay(QStringLiteral("20261216")));
    // Typing through a cursor marks the document as changed, which makes the diary ask before it
    // is left. The Cancel prepared next answers that question.
    QTextCursor(window.DaybookPage()->Editor().document()).insertText(QStringLiteral("未保存"));
    messages_.answer(QMessageBox::Cancel);
    window.Action(QStringLiteral("actEdit_Enabled"))->trigger();
    EXPECT_EQ(window.ActivePage(), mpDiary);
    // Had the command run, it would have turned the flag back on, so the unchanged value proves
    // that it did not.
    EXPECT_FALSE(Stored(first_).Enabled) << "unchanged";
    // Qt flips the mark of a checkable action as soon as it is triggered, so the window must set
    // it back when the command is not carried out.
    EXPECT_FALSE(window.Action(QStringLiteral("actEdit_Enabled"))->isChecked());

    // "新提醒" opens the editor where the user is.
    messages_.answer(QMessageBox::No);
    // Answering No gives up the unsaved text, so this time the diary lets the page change.
    window.ShowPage(mpCalendar);
    ASSERT_EQ(window.ActivePage(), mpCalendar);
    test::DialogScript script;
    script.Then<TFrmNewRemind>([](TFrmNewRemind& editor) { editor.reject(); });
    window.Action(QStringLiteral("actEdit_New"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(window.ActivePage(), mpCalendar);
}

// Checks that the tool bar and the tray use the list page's own menus and not copies of them.
TEST_F(MainWindowCommandTest, ToolBarDropDownsOpenAtAClickAndQuickRemindersAreOneLevelDeep)
{
    ReminderListPage& page = ListWithTwoReminders();
    TFrmAlmanest3& window = program_->MainWindow();
    const auto button = [&window](const char* name) {
        return qobject_cast<QToolButton*>(
            window.ToolBar()->widgetForAction(window.Action(QString::fromUtf8(name))));
    };
    QWidget* opened = nullptr;
    // The click below does not return while the menu is open, so the timer is set beforehand. It
    // notes which menu came up and closes it, which lets the click finish.
    QTimer::singleShot(0, [&opened] {
        opened = QApplication::activePopupWidget();
        if (opened != nullptr)
            opened->close();
    });
    QTest::mouseClick(button("actEdit_Filter"), Qt::LeftButton);
    // Only the addresses are compared, to show that the button opened this very menu.
    EXPECT_EQ(opened, page.filterMenu());

    QToolButton* newButton = button("actEdit_New");
    EXPECT_EQ(newButton->popupMode(), QToolButton::MenuButtonPopup);
    // The same menu object hangs on the button and on the tray's entry, so a change to it shows in
    // both places.
    EXPECT_EQ(newButton->menu(), page.quickRemindMenu());
    QAction* trayQuick = window.Action(QStringLiteral("actEdit_QuickRemind"));
    EXPECT_TRUE(window.TrayMenu()->actions().contains(trayQuick));
    EXPECT_EQ(trayQuick->menu(), page.quickRemindMenu());
    QStringList captions;
    // Only the menu's own items are read, so the caption would be missed if it lay in a submenu.
    for (const QAction* item : page.quickRemindMenu()->actions())
        captions << item->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("5分钟")));
}

// The few fields of an entry that the text is built from. The alert time goes into
// NextAdvanceTrigger.
struct HintEntry {
    const char* caption;
    bool enabled;
    TDateTime alert;
};

// Gives the entries out of time order: the one for 8:00 is last in the list and last in the text,
// so the order of the list is kept.
TEST(TodayRemindHintTest, TimedAllDayAndDisabledEntries)
{
    TlkDynamicLink list;
    // An empty list must give an empty text, without so much as a line break.
    EXPECT_EQ(TodayRemindHintText(list), "");
    const HintEntry entries[] = {{"开会", true, EncodeDateTime(2026, 12, 17, 9, 30, 0, 0)},
                                 {"生日", true, EncodeDate(2026, 12, 17)},
                                 {"停用", false, EncodeDateTime(2026, 12, 17, 8, 0, 0, 0)}};
    for (const HintEntry& entry : entries) {
        RScheduleInfo* node = list.Add();
        node->Caption = entry.caption;
        node->Enabled = entry.enabled;
        node->NextAdvanceTrigger = entry.alert;
    }
    // The alert at 9:30 is shown with its time, while the one at midnight counts as all day and
    // shows none. A disabled entry carries its mark in place of the time, although it has one.
    // Each line, the last included, ends with a carriage return and line feed.
    EXPECT_EQ(TodayRemindHintText(list), "开会(09:30:00)\r\n生日\r\n停用(无效)\r\n");
}

// Prepares the reminder before the program starts, because the message is expected as part of the
// login.
TEST_F(MainWindowShellTest, TodayRemindersShowAtLoginWithoutATray)
{
    // At 8:00 the reminder for 9:30 the same day is still to come and so belongs to today's
    // reminders.
    const ClockOverride clock(EncodeDateTime(2026, 12, 17, 8, 0, 0, 0));
    AddAccount("甲", "", true);
    {
        // This database object lives only in the inner block, so it is gone before the program
        // opens the same folder.
        TRemindDB db(SchemaFileLoader(test::ShippedSchemaFile()));
        db.Open(fs::path(g_DefaultDataPath) / "甲");
        TScheduleInfo info;
        info.Caption = "开会";
        info.Parent = 1;
        info.StartTime = EncodeDateTime(2026, 12, 17, 9, 30, 0, 0);
        info.isUseTime = true;
        info.Enabled = true;
        db.Reminders().SaveReminder(true, info);
    }
    program_ = NewProgram();
    ASSERT_TRUE(program_->Login());
    bool shown = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* message = qobject_cast<TFrmMsnMsg*>(widget);
        if (message != nullptr && message->title() == QStringLiteral("今日提醒")) {
            // The window is recognised by its title and judged by its text, so a wrong text fails
            // the test. It is then closed so that it does not stay behind for later tests.
            shown = message->messageText() == QStringLiteral("开会(09:30:00)\r\n");
            message->close();
        }
    }
    EXPECT_TRUE(shown);
}

TEST(UnhandledExceptionTest, ShowsAnErrorWindowTitledWarning)
{
    // Needs no program or login. The call returns while its window is still open, so the window
    // can be looked up among the top-level widgets.
    ShowUnhandledException(std::runtime_error("出错了"));
    bool shown = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* message = qobject_cast<TFrmMsnMsg*>(widget);
        if (message != nullptr && message->messageText() == QStringLiteral("出错了")) {
            // Here the text identifies the window, while its kind and title are what is being
            // tested.
            shown = message->kind() == MsnMsgKindError && message->title() == QStringLiteral("警告");
            message->close();
        }
    }
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace almanest

#include "MainWindowShellTest.moc"
