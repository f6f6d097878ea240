// Tests of the commands of the logged-on main window that hand over to the desktop: the help page in the
// browser (F1, the Help menu and the tray), the desktop's date and time settings, the home page, and the
// update check without an update server.
#include "AlmanestVersion.h"
#include "foundation/net/UpdateCheck.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/settings/RegistryStore.h"
#include "support/EnvironmentValue.h"
#include "ui/ProgramFixture.h"
#include "ui/main/ProgramVersion.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// Stands in for the desktop's browser: records the addresses of the schemes it was given.
class FakeBrowser : public QObject {
    Q_OBJECT

public:
    // The handlers are set in QDesktopServices for the whole process, so every file or https
    // address the program opens through it lands in open() instead of starting a real browser.
    FakeBrowser()
    {
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~FakeBrowser() override
    {
        // QDesktopServices keeps pointing at this object, so the handlers must go before it does,
        // or a later test's address would be sent to a destroyed receiver.
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    // setUrlHandler finds this method by the string "open", so it has to stay a slot of that name,
    // with Q_OBJECT above and the .moc include at the end of the file.
    void open(const QUrl& url) { opened.append(url); }

private:
    inline static const QStringList kSchemes = {QStringLiteral("file"), QStringLiteral("https")};
};

class MainWindowDesktopCommandsTest : public test::ProgramTest {
protected:
    void Run(const char* action) { program_->MainWindow().Action(QString::fromUtf8(action))->trigger(); }

    static bool Lists(const QList<QAction*>& actions, const QAction* action)
    {
        return actions.contains(action);
    }

    // GoogleTest builds a new fixture for each test, so the list of opened addresses starts empty
    // every time.
    FakeBrowser browser_;
};

TEST_F(MainWindowDesktopCommandsTest, HelpOpensTheShippedHelpPageInTheBrowser)
{
    TFrmAlmanest3& window = LogIn();
    QAction* help = window.Action(QStringLiteral("actHelp_Help"));
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(help->isEnabled());
    EXPECT_TRUE(Lists(window.TrayMenu()->actions(), help));

    // The help folder does not exist yet. The same action succeeds further down without a new
    // log-on, so the command has to look for the page at each call.
    Run("actHelp_Help");
    // Plain concatenation: this names the file copied below only while g_AppPath ends in a
    // separator.
    const QString page = QString::fromStdString(g_AppPath + "help/index.html");
    EXPECT_TRUE(MessageShown(QStringLiteral("没有找到帮助文件：") + page))
        << "a folder without the help says so";
    EXPECT_TRUE(browser_.opened.isEmpty());

    fs::create_directories(fs::path(g_AppPath) / "help");
    fs::copy_file(test::ShippedAssetPath("help/index.html"), page.toStdString());
    Run("actHelp_Help");
    ASSERT_EQ(browser_.opened.size(), 1);
    EXPECT_EQ(browser_.opened.front(), QUrl::fromLocalFile(page));
}

// One desktop environment: the value of XDG_CURRENT_DESKTOP, the programs found on PATH, and the
// one expected to start with its single argument.
struct DateTimeCase {
    const char* desktop;
    std::vector<std::string> installed;
    const char* program; // nullptr: none is found
    const char* argument;
};

TEST_F(MainWindowDesktopCommandsTest, DateAndTimeOpensTheDesktopsSettingsOrSaysThereAreNone)
{
    // With both tools installed the desktop's name decides. With one installed, that one is used
    // even on the other desktop, as kcmshell6 under "ubuntu:GNOME". The argument depends on the
    // program: kcmshell6 gets "kcm_clock", kcmshell5 gets "clock".
    const DateTimeCase cases[] = {
        {"GNOME", {"gnome-control-center", "systemsettings"}, "gnome-control-center", "datetime"},
        {"KDE", {"gnome-control-center", "systemsettings"}, "systemsettings", "kcm_clock"},
        {"ubuntu:GNOME", {"kcmshell6"}, "kcmshell6", "kcm_clock"},
        {"", {"kcmshell5"}, "kcmshell5", "clock"},
        {"KDE", {}, nullptr, nullptr},
    };
    LogIn();
    for (const DateTimeCase& c : cases) {
        // A new folder for each row, so no program of an earlier row is left to be found.
        const test::ScratchDir bin;
        for (const std::string& name : c.installed) {
            // The temporary stream is closed at the end of this statement, so the file exists when
            // its permissions are set.
            std::ofstream(bin / name) << "#!/bin/sh\n";
            fs::permissions(bin / name, fs::perms::owner_all);
        }
        // PATH is replaced, not extended, so a settings program installed on the test machine
        // cannot change the result.
        const test::EnvironmentValue path("PATH", bin.path().string());
        const test::EnvironmentValue desktop("XDG_CURRENT_DESKTOP", c.desktop);
        // The launcher and the message list keep growing over the rows, so each row compares with
        // the counts taken just before its command.
        const std::size_t started = launcher_->started().size();
        const std::size_t messages = messages_.requests().size();
        Run("actTools_AdjustDateTime");
        if (c.program == nullptr) {
            EXPECT_EQ(launcher_->started().size(), started) << c.desktop;
            ASSERT_EQ(messages_.requests().size(), messages + 1);
            EXPECT_TRUE(messages_.requests().back().text.startsWith(
                QStringLiteral("没有找到桌面的日期和时间设置程序")));
            continue;
        }
        // Fatal on purpose: back() on an empty list would be undefined.
        ASSERT_EQ(launcher_->started().size(), started + 1) << c.desktop;
        EXPECT_EQ(launcher_->started().back().program, (bin / c.program).string()) << c.desktop;
        EXPECT_EQ(launcher_->started().back().arguments, std::vector<std::string>{c.argument}) << c.desktop;
    }
}

TEST_F(MainWindowDesktopCommandsTest, TheHomePageOpensWhenSetAndOtherwiseSaysSo)
{
    LogIn();
    Run("actHelp_Homepage");
    EXPECT_TRUE(
        MessageShown(QStringLiteral("没有设置 Almanest 主页的地址（程序设置文件 [System] HomePage）。")));
    EXPECT_TRUE(browser_.opened.isEmpty());

    // Set while the user stays logged on: the second trigger must read the address anew to pass.
    IniWriteString("System", "HomePage", "https://almanest.example/home");
    Run("actHelp_Homepage");
    EXPECT_EQ(browser_.opened, QList<QUrl>{QUrl(QStringLiteral("https://almanest.example/home"))});
}

TEST_F(MainWindowDesktopCommandsTest, TheUpdateCheckWithoutAServerSaysSoAndRecordsTheInstalledVersion)
{
    LogIn();
    Run("actTools_CheckUpgrade");
    EXPECT_TRUE(MessageShown(
        QStringLiteral("没有设置更新服务器（程序设置文件 [System] UpdateServer），无法检测新版本。"
                       "\n当前版本：") +
        QString::fromLatin1(kAlmanestVersion)));
    EXPECT_TRUE(launcher_->started().empty()) << "no update program is started";
    // The version has to be recorded although no server could be asked.
    EXPECT_EQ(ReadRegString(kProgramRegistryKey, "Version", 1), kAlmanestVersion);
}

} // namespace
} // namespace almanest

#include "MainWindowDesktopCommandsTest.moc"
