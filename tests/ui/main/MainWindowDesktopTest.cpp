// Tests of the main window on the desktop: the number clock at log-on and the way back from its mouse
// pass-through through the menus, a desktop without a tray (closing and minimising go to the taskbar; the
// tray icon shown only where a tray can still take it, so that a start there logs no Qt warning), and a
// second start of the program bringing the running window forward.
#include "foundation/settings/IniKeys.h"
#include "platform/session/SingleInstance.h"
#include "store/accounts/SessionPaths.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/numberclock/NumberClockFolder.h"
#include "ui/numberclock/NumberClockSettings.h"
#include "ui/numberclock/NumberClockWindow.h"
#include "ui/widgets/SafeEdit.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>
#include <functional>
#include <future>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using test::ProgramTest;

class MainWindowDesktopTest : public ProgramTest {
protected:
    // Logs in a new user with the password "pw" and these settings, on a desktop with or without a tray (and
    // where a tray can or cannot start later).
    TFrmAlmanest3& LogIn(const std::string& settings = {}, bool trayAvailable = true,
                         bool trayCanAppearLater = true)
    {
        program_.reset();
        AddAccount("甲" + std::to_string(++users_), "pw", true, settings);
        program_ = NewProgram();
        tray_->SetAvailable(trayAvailable);
        tray_->SetCanAppearLater(trayCanAppearLater);
        EXPECT_TRUE(program_->Login());
        return program_->MainWindow();
    }

    // The sub-menu of a menu by its title.
    static QMenu* SubMenu(const QMenu& menu, const QString& title)
    {
        for (const QAction* item : menu.actions()) {
            if (item->menu() != nullptr && item->text() == title)
                return item->menu();
        }
        return nullptr;
    }

    QMenu* ToolsMenu(const TFrmAlmanest3& window) const
    {
        for (const QAction* item : window.menuBar()->actions()) {
            if (item->text() == QStringLiteral("工具(&T)"))
                return item->menu();
        }
        return nullptr;
    }

    int users_ = 0;
};

struct ClockAtLogOn {
    const char* settings;
    bool shown;
};

TEST_F(MainWindowDesktopTest, TheNumberClockShowsAtLogOnAsTheSettingSaysAndClosesAtLogOff)
{
    const ClockAtLogOn cases[] = {
        {"", true},
        {"[View]\nStartShowNumberClock=0\n", false},
    };
    for (const ClockAtLogOn& row : cases) {
        SCOPED_TRACE(row.settings);
        TFrmAlmanest3& window = LogIn(row.settings);
        QAction* command = window.Action(QStringLiteral("actTools_NumberClock"));
        ASSERT_TRUE(ToolsMenu(window)->actions().contains(command));
        EXPECT_EQ(FrmNumberClock() != nullptr && FrmNumberClock()->isVisible(), row.shown);
        EXPECT_EQ(command->isChecked(), row.shown);

        test::DialogScript script;
        script.Then<TFrmUserLogin>([](TFrmUserLogin& login) { login.reject(); });
        window.actFile_LogoffExecute();
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(FrmNumberClock(), nullptr);
        EXPECT_FALSE(command->isChecked());
    }
}

TEST_F(MainWindowDesktopTest, TheTrayMenuSwitchesTheClocksMousePassThroughOff)
{
    // A clock that lets every click through: its own menu cannot be opened.
    SetProgramDataPaths();
    fs::create_directories(g_NumberClockPath);
    const std::string clockSettings = NumberClockFolder(g_NumberClockPath).WritableSettingsFile();
    IniWriteBool(kNumberClockSection, "MousePenetrate", true, clockSettings);
    TFrmAlmanest3& window = LogIn();
    TFrmNumberClock* clock = FrmNumberClock();
    ASSERT_NE(clock, nullptr);
    EXPECT_TRUE(clock->windowFlags().testFlag(Qt::WindowTransparentForInput));

    QMenu* trayTools = SubMenu(*window.TrayMenu(), QStringLiteral("工具"));
    ASSERT_NE(trayTools, nullptr);
    QAction* passThrough = window.Action(QStringLiteral("actTools_NumberClockPenetrate"));
    EXPECT_TRUE(trayTools->actions().contains(passThrough));
    EXPECT_TRUE(ToolsMenu(window)->actions().contains(passThrough)) << "also where there is no tray";
    emit trayTools->aboutToShow();
    EXPECT_TRUE(passThrough->isEnabled());
    EXPECT_TRUE(passThrough->isChecked());

    passThrough->trigger();
    EXPECT_FALSE(clock->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_FALSE(clock->actMousePenetrate()->isChecked());
    EXPECT_FALSE(passThrough->isChecked());
    EXPECT_EQ(IniReadString(kNumberClockSection, "MousePenetrate", "", clockSettings), "0");
    passThrough->trigger();
    EXPECT_TRUE(clock->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_EQ(IniReadString(kNumberClockSection, "MousePenetrate", "", clockSettings), "1");

    window.Action(QStringLiteral("actTools_NumberClock"))->trigger();
    EXPECT_EQ(FrmNumberClock(), nullptr);
    EXPECT_FALSE(passThrough->isEnabled()) << "no clock, nothing to switch";
}

struct LeavingWithoutTray {
    const char* how;
    const char* settings;
    std::function<void(TFrmAlmanest3&)> leave;
};

TEST_F(MainWindowDesktopTest, WithoutATrayTheWindowGoesToTheTaskbarAndComesBack)
{
    const auto close = [](TFrmAlmanest3& window) { window.close(); };
    const LeavingWithoutTray cases[] = {
        {"closing", "", close},
        {"closing, no icon anywhere", "[system]\nIconPosition=3\n", close},
        {"the hide command", "",
         [](TFrmAlmanest3& w) { w.Action(QStringLiteral("actTray_HideMainForm"))->trigger(); }},
        {"minimising", "", [](TFrmAlmanest3& w) { w.showMinimized(); }},
        {"starting minimised", "[system]\nStartMinimize=1\n", [](TFrmAlmanest3&) {}},
    };
    for (const LeavingWithoutTray& row : cases) {
        SCOPED_TRACE(row.how);
        TFrmAlmanest3& window = LogIn(row.settings, false);
        row.leave(window);
        EXPECT_TRUE(QTest::qWaitFor([&window] { return window.IsMainFormHidden(); }));
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.isMinimized());
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool)) << "the taskbar button stays";
        EXPECT_EQ(quits_, 0);

        // The taskbar button restores it.
        window.showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.IsMainFormHidden(); }));
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(window.isMinimized());
    }
}

struct TrayDesktop {
    const char* desktop;
    bool available;
    bool canAppearLater;
    bool iconShown;
};

TEST_F(MainWindowDesktopTest, TheTrayIconIsShownWhereATrayHoldsItOrCanStillAppear)
{
    const TrayDesktop cases[] = {
        {"a desktop with a tray", true, true, true},
        {"X11 before its panel starts", false, true, true},
        {"native Wayland without a tray", false, false, false},
    };
    for (const TrayDesktop& row : cases) {
        SCOPED_TRACE(row.desktop);
        const TFrmAlmanest3& window = LogIn({}, row.available, row.canAppearLater);
        EXPECT_EQ(window.TrayIcon()->isVisible(), row.iconShown);
        EXPECT_TRUE(window.isVisible());
    }
}

// The Qt messages of warning level and above logged while it lives, but for what the head-less test platform
// itself lacks (raising a window, translucency): that is no fault of the program's.
class QtWarningRecorder {
public:
    QtWarningRecorder() { previous_ = qInstallMessageHandler(&Record); }
    ~QtWarningRecorder() { qInstallMessageHandler(previous_); }
    QtWarningRecorder(const QtWarningRecorder&) = delete;
    QtWarningRecorder& operator=(const QtWarningRecorder&) = delete;

    static QStringList& Warnings()
    {
        static QStringList warnings;
        return warnings;
    }

private:
    static void Record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        const bool headlessLimit = QGuiApplication::platformName() == QLatin1String("offscreen") &&
                                   message.startsWith(QLatin1String("This plugin does not support"));
        if (type != QtDebugMsg && type != QtInfoMsg && !headlessLimit)
            Warnings().append(message);
    }

    QtMessageHandler previous_;
};

// Native Wayland without a tray: the main window and the number clock at log-on start without a Qt warning
// (tests/install/check-native-wayland.sh runs this on a head-less Wayland compositor).
TEST_F(MainWindowDesktopTest, StartingWhereNoTrayCanAppearLogsNoQtWarning)
{
    QtWarningRecorder::Warnings().clear();
    {
        const QtWarningRecorder recorder;
        const TFrmAlmanest3& window = LogIn({}, false, false);
        QTest::qWait(50);
        EXPECT_TRUE(window.isVisible());
        ASSERT_NE(FrmNumberClock(), nullptr);
        EXPECT_TRUE(FrmNumberClock()->isVisible());
    }
    EXPECT_EQ(QtWarningRecorder::Warnings().join(QLatin1Char('\n')).toStdString(), "");
}

struct SecondStart {
    const char* settings;
    QStringList passwords; // answers to the restore password prompt; an empty one cancels it
    bool shown;
};

class SecondStartTest : public MainWindowDesktopTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instance_.Acquire());
        ASSERT_TRUE(instance_.Listen());
    }

    // What a second start of the program does, from another thread while this one serves the windows.
    bool StartAgain()
    {
        const QString folder = QString::fromStdString(folder_.path().string());
        auto sent = std::async(std::launch::async, [folder] { return ActivateRunningInstance(folder); });
        while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QTest::qWait(5);
        return sent.get();
    }

    test::ScratchDir folder_;
    TSingleInstance instance_{QString::fromStdString(folder_.path().string())};
};

TEST_F(SecondStartTest, BringsTheMinimisedWindowForwardAfterTheRestorePassword)
{
    const SecondStart cases[] = {
        {"", {}, true},
        {"[system]\nNeedPwdOnRestore=1\n", {QStringLiteral("pw")}, true},
        {"[system]\nNeedPwdOnRestore=1\n", {QStringLiteral("wrong"), QString()}, false},
    };
    for (const SecondStart& row : cases) {
        SCOPED_TRACE(row.settings + row.passwords.join(QLatin1Char(',')).toStdString());
        TFrmAlmanest3& window = LogIn(row.settings, false);
        program_->ListenTo(instance_);
        window.close();
        ASSERT_TRUE(QTest::qWaitFor([&window] { return window.IsMainFormHidden(); }));

        test::DialogScript script;
        for (const QString& password : row.passwords) {
            script.Then<TFrmInputPwd>([password](TFrmInputPwd& prompt) {
                if (password.isEmpty()) {
                    prompt.btnCancel()->click();
                    return;
                }
                prompt.edtPwd()->SetText(password);
                prompt.btnOK()->click();
            });
        }
        EXPECT_TRUE(StartAgain());
        EXPECT_TRUE(QTest::qWaitFor(
            [&script] { return script.Remaining() == 0 && QApplication::activeModalWidget() == nullptr; }));
        QTest::qWait(20);
        EXPECT_EQ(window.IsMainFormHidden(), !row.shown);
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.isMinimized(), !row.shown);
        EXPECT_EQ(window.IsContentLocked(), !row.shown) << "the user's data stays covered";
    }
}

} // namespace
} // namespace almanest
