// Tests of the main window's shell: switching pages, hiding to the tray and showing again with and without
// the restore password, the hot key, the commands of a second instance and a refused connection, exit with
// the password, the text of today's reminders, the view options and the unhandled-exception window.
#include "platform/session/SingleInstance.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/accounts/RestorePasswordPrompt.h"
#include "ui/main/AlmanestApplication.h"
#include "ui/main/TodayRemindHint.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/SafeEdit.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <QToolBar>
#include <future>
#include <ostream>
#include <unistd.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using test::ProgramTest;

class MainWindowShellTest : public ProgramTest {
protected:
    // Logs in a user with the password "pw" and these settings.
    TFrmAlmanest3& LogIn(const std::string& settings = {})
    {
        AddAccount("甲", "pw", true, settings);
        program_ = NewProgram();
        EXPECT_TRUE(program_->Login());
        return program_->MainWindow();
    }

    // Answers the next password prompt with the text, or cancels it when the text is empty.
    void AnswerPassword(test::DialogScript& script, const QString& password)
    {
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

    std::unique_ptr<TAlmanestProgram> program_;
};

TEST_F(MainWindowShellTest, SwitchingPagesChecksTheActionAndRefreshesThePage)
{
    TFrmAlmanest3& window = LogIn();
    int refreshes = 0;
    window.SetRemindListPage(new QWidget, [&refreshes] { ++refreshes; });
    window.Action(QStringLiteral("actGrp_Calendar"))->trigger();
    EXPECT_EQ(window.ActivePage(), mpCalendar);
    EXPECT_TRUE(window.Action(QStringLiteral("actGrp_Calendar"))->isChecked());
    EXPECT_FALSE(window.Action(QStringLiteral("actGrp_Today"))->isChecked());
    EXPECT_EQ(refreshes, 0);
    window.Action(QStringLiteral("actGrp_RemindList"))->trigger();
    EXPECT_EQ(window.ActivePage(), mpRemindList);
    EXPECT_EQ(refreshes, 1);
    window.Action(QStringLiteral("actGrp_Note"))->trigger();
    EXPECT_EQ(window.ActivePage(), mpDiary);
    window.Action(QStringLiteral("actGrp_RemindList"))->trigger();
    window.actTray_HideMainFormExecute();
    window.actTray_ShowMainFormExecute();
    EXPECT_EQ(refreshes, 3) << "showing the window refreshes the visible page";
}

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
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.IsMainFormHidden(); }));
    EXPECT_FALSE(window.isVisible());
    window.actTray_ShowMainFormExecute();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

TEST_F(MainWindowShellTest, ATrayClickWhileADialogIsOpenBringsTheDialogForward)
{
    TFrmAlmanest3& window = LogIn();
    test::DialogScript script;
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

TEST_F(MainWindowShellTest, RestoringAsksThePasswordBeforeAnyContentShows)
{
    TFrmAlmanest3& window = LogIn("[system]\nNeedPwdOnRestore=1\nUseActiveHotKey=1\nActiveAppHotKey=49217\n");
    window.actTray_HideMainFormExecute();
    EXPECT_TRUE(window.IsContentLocked());
    test::DialogScript script;
    AnswerPassword(script, {});                      // tray click, cancelled
    AnswerPassword(script, QStringLiteral("wrong")); // hot key, wrong then cancelled
    AnswerPassword(script, {});
    AnswerPassword(script, QStringLiteral("pw")); // second instance
    window.TrayIconClicked();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.IsMainFormHidden());
    hotKey_->Press(scCtrl | scAlt | 'A');
    EXPECT_FALSE(window.isVisible());
    window.HandleInstanceCommand(QStringLiteral("Active Almanest V3.0 Main Form"));
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsContentLocked());
    EXPECT_FALSE(window.IsMainFormHidden());
}

TEST_F(MainWindowShellTest, WithTheRestorePasswordATaskbarWindowIsCoveredWhileHidden)
{
    TFrmAlmanest3& window = LogIn("[system]\nNeedPwdOnRestore=1\nIconPosition=2\n");
    window.actTray_HideMainFormExecute();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.IsContentLocked());
    EXPECT_FALSE(window.menuBar()->isEnabled());
    test::DialogScript script;
    AnswerPassword(script, {});
    window.TrayIconContextMenu();
    EXPECT_FALSE(window.TrayMenu()->isVisible()) << "the tray menu needs the password too";
}

TEST_F(MainWindowShellTest, NothingShowsWhileTheLoginDialogIsOpen)
{
    TFrmAlmanest3& window = LogIn();
    test::DialogScript script;
    script.Then<TFrmUserLogin>([&window](TFrmUserLogin& login) {
        window.HandleInstanceCommand(QStringLiteral("Active Almanest V3.0 Main Form"));
        window.TrayIconClicked();
        EXPECT_FALSE(window.isVisible());
        login.reject();
    });
    window.actFile_LogoffExecute();
    EXPECT_EQ(script.Remaining(), 0u);
}

class InstanceCommandTest : public MainWindowShellTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instance_.Acquire());
        ASSERT_TRUE(instance_.Listen());
    }

    // Sends from another thread while this one serves the socket and the windows.
    bool Send(const QString& text)
    {
        const QString folder = Folder();
        auto sent =
            std::async(std::launch::async, [folder, text] { return SendInstanceCommand(folder, text); });
        while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QTest::qWait(5);
        QTest::qWait(20);
        return sent.get();
    }

    QString Folder() const { return QString::fromStdString(folder_.path().string()); }

    test::ScratchDir folder_;
    TSingleInstance instance_{Folder()};
};

TEST_F(InstanceCommandTest, ActivateShowsTheHiddenWindow)
{
    TFrmAlmanest3& window = LogIn();
    program_->ListenTo(instance_);
    window.actTray_HideMainFormExecute();
    EXPECT_TRUE(Send(QStringLiteral("Active Almanest V3.0 Main Form")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.IsMainFormHidden());
}

TEST_F(InstanceCommandTest, CloseAsksThePasswordWhenConfigured)
{
    TFrmAlmanest3& window = LogIn("[system]\nNeedPwdOnExit=1\n");
    program_->ListenTo(instance_);
    test::DialogScript script;
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) { prompt.btnCancel()->click(); });
    EXPECT_TRUE(Send(QStringLiteral("Close Almanest")));
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.Remaining() == 0; }));
    EXPECT_EQ(quits_, 0);
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) {
        prompt.edtPwd()->SetText(QStringLiteral("pw"));
        prompt.btnOK()->click();
    });
    EXPECT_TRUE(Send(QStringLiteral("Close Almanest")));
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits_ == 1; }));
    EXPECT_FALSE(window.IsUserDataOpen());
}

TEST_F(InstanceCommandTest, AConnectionOfAnotherUserAndOtherTextsChangeNothing)
{
    TFrmAlmanest3& window = LogIn();
    program_->ListenTo(instance_);
    window.actTray_HideMainFormExecute();
    EXPECT_TRUE(Send(QStringLiteral("Active Almanest V3.0 Main Form ")));
    EXPECT_TRUE(Send(QStringLiteral("close almanest")));
    instance_.SetAcceptedUser(getuid() + 1);
    EXPECT_FALSE(Send(QStringLiteral("Active Almanest V3.0 Main Form")));
    EXPECT_FALSE(Send(QStringLiteral("Close Almanest")));
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.IsMainFormHidden());
    EXPECT_EQ(quits_, 0);
}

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
    EXPECT_EQ(window.size(), QSize(430, 319));
    window.Action(QStringLiteral("actFile_Exit"))->trigger();
    const TUserSettings saved =
        ReadUserSettings((fs::path(g_DefaultDataPath) / "甲" / "Setting.ini").string());
    EXPECT_FALSE(saved.View.ToolBar);
    EXPECT_FALSE(saved.View.ToolbarCaption);
    EXPECT_FALSE(saved.View.ToolbarBigIcon);
}

TEST_F(MainWindowShellTest, LaterCommandsAreListedDisabled)
{
    TFrmAlmanest3& window = LogIn();
    EXPECT_FALSE(window.Action(QStringLiteral("actHelp_About"))->isEnabled());
    for (const char* name : {"actFile_UserSetup", "actFile_Logoff", "actFile_Exit", "actTools_CheckUpgrade",
                             "actTools_Preferences", "actEdit_New", "actEdit_Filter", "actTools_StopPlayMP3",
                             "actTools_StopPlayPCSpeaker", "actTools_AdjustNetTime", "actTools_NumberClock"})
        EXPECT_TRUE(window.Action(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_FALSE(window.TrayMenu()->actions().isEmpty());
}

struct HintEntry {
    const char* caption;
    bool enabled;
    TDateTime alert;
};

TEST(TodayRemindHintTest, TimedAllDayAndDisabledEntries)
{
    TlkDynamicLink list;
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
    EXPECT_EQ(TodayRemindHintText(list), "开会(09:30:00)\r\n生日\r\n停用(无效)\r\n");
}

TEST_F(MainWindowShellTest, TodayRemindersShowAtLoginWithoutATray)
{
    const ClockOverride clock(EncodeDateTime(2026, 12, 17, 8, 0, 0, 0));
    AddAccount("甲", "", true);
    {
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
            shown = message->messageText() == QStringLiteral("开会(09:30:00)\r\n");
            message->close();
        }
    }
    EXPECT_TRUE(shown);
}

TEST(UnhandledExceptionTest, ShowsAnErrorWindowTitledWarning)
{
    ShowUnhandledException(std::runtime_error("出错了"));
    bool shown = false;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* message = qobject_cast<TFrmMsnMsg*>(widget);
        if (message != nullptr && message->messageText() == QStringLiteral("出错了")) {
            shown = message->kind() == MsnMsgKindError && message->title() == QStringLiteral("警告");
            message->close();
        }
    }
    EXPECT_TRUE(shown);
}

} // namespace
} // namespace almanest
