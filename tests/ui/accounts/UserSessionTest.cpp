// Tests of the user's session in the main window: the settings read at login, what is written back when
// the program ends, the tray image, starting hidden, closing to the tray, exit with the user's password,
// and data that cannot be opened.
#include "AlmanestVersion.h"
#include "foundation/text/TextEncoding.h"
#include "store/accounts/UserSettings.h"
#include "support/LoopbackHttpServer.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/SafeEdit.h"

#include <QPushButton>
#include <QSystemTrayIcon>

namespace almanest {
namespace {

using test::ProgramTest;
namespace fs = std::filesystem;

// Runs the program on account folders below g_DefaultDataPath and looks at the main window and the
// files afterwards. An account and its Setting.ini text are prepared first, because the settings
// are read at login; NewProgram then builds the program and Login opens the user's data. Ending
// the program only raises the fixture's quits_ count, so a test can go on to read what was saved.
// The update check test needs no login and uses a loopback server and a launcher that lists what
// it was asked to start.
fs::path SettingFile(const std::string& user)
{
    return fs::path(g_DefaultDataPath) / user / "Setting.ini";
}

class UserSessionTest : public ProgramTest {};

TEST_F(UserSessionTest, WithoutSettingsFileTheDefaultsApplyAndNothingIsWritten)
{
    AddAccount("甲", "", true);
    fs::remove(SettingFile("甲")); // a user folder that lost its file, or one copied without it
    {
        auto program = NewProgram();
        ASSERT_TRUE(program->Login());
        const TUserSettings& settings = program->MainWindow().UserSettings();
        EXPECT_EQ(program->MainWindow().ActivePage(), mpToday);
        EXPECT_EQ(settings.IconPosition, 0);
        EXPECT_EQ(settings.View, TViewSettings{});
        EXPECT_EQ(settings.View.ListTitles, "Caption=120,Trigger=130,Actions=150");
        EXPECT_EQ(program->MainWindow().TrayImageIndex(), 31);
        program->MainWindow().actFile_ExitExecute();
        EXPECT_EQ(quits_, 1);
        EXPECT_FALSE(program->MainWindow().IsUserDataOpen());
    }
    // Checked after the block has destroyed the program, so a write at exit and one during
    // destruction would both be noticed.
    EXPECT_FALSE(fs::exists(SettingFile("甲")));
}

// Matches only a part of the message, and counts hidden windows as well as visible ones.
int HotKeyNoticesShown()
{
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* message = qobject_cast<TFrmMsnMsg*>(widget);
        if (message != nullptr && message->messageText().contains(QStringLiteral("全局热键不可用")))
            ++count;
    }
    return count;
}

TEST_F(UserSessionTest, WhereTheDesktopHasNoGlobalHotKeyTheStartLoginSaysSo)
{
    AddAccount("甲", "", true);
    for (const bool available : {true, false}) {
        auto program = NewProgram(available);
        ASSERT_TRUE(program->Login());
        EXPECT_EQ(HotKeyNoticesShown(), available ? 0 : 1) << available;
        // Without this a notice from one round would still be counted in the next.
        CloseLeftWindows();
    }
}

struct TrayCase {
    const char* settings;
    int image;
};

class TrayImageTest : public UserSessionTest, public ::testing::WithParamInterface<TrayCase> {};

TEST_P(TrayImageTest, TrayImageFollowsTheSettings)
{
    // The image of TrayIconType 1 depends on the date, so the clock has to be fixed before the
    // login reads it.
    const ClockOverride clock(EncodeDateTime(2026, 12, 17, 10, 0, 0, 0));
    AddAccount("甲", "", true, GetParam().settings);
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    EXPECT_EQ(program->MainWindow().TrayImageIndex(), GetParam().image);
}

// Type 0 adds the index to 31, so index 5 gives 36. Type 1 gives 16 on the 17th, the day less one.
// Type 7 is no known type and falls back to 31, the image also used without a settings file.
INSTANTIATE_TEST_SUITE_P(Settings, TrayImageTest,
                         ::testing::Values(TrayCase{"[system]\nTrayIconType=0\nTrayIconIndex=5\n", 36},
                                           TrayCase{"[system]\nTrayIconType=1\n", 16},
                                           TrayCase{"[system]\nTrayIconType=7\n", 31}));

TEST_F(UserSessionTest, SettingsAreReadAtLoginAndTheViewIsWrittenBackAtExit)
{
    // StartShowGroup=2 opens the reminder list page, and CloseMinimize=0 makes closing the window
    // an exit. The default actions end up in the global g_DefaultActions, not only in the window's
    // settings.
    AddAccount("甲", "", true,
               "[system]\nStartShowGroup=2\nCloseMinimize=0\nIconPosition=2\n[View]\nStatusBar=0\n"
               "SortType=DESC\n[remind]\nDefaultActions=ActionName=Action_Win_Msg\n");
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    TFrmAlmanest3& window = program->MainWindow();
    EXPECT_EQ(window.ActivePage(), mpRemindList);
    EXPECT_EQ(g_DefaultActions, "ActionName=Action_Win_Msg");
    EXPECT_FALSE(window.UserSettings().CloseMinimize);
    // The size is not in the prepared settings, so finding 640 in the file proves that the exit
    // wrote it.
    window.resize(640, 480);
    window.close();
    EXPECT_EQ(quits_, 1);
    const TUserSettings saved = ReadUserSettings(SettingFile("甲").string());
    EXPECT_FALSE(saved.View.StatusBar);
    EXPECT_EQ(saved.View.SortType, "DESC");
    EXPECT_EQ(IniReadInteger("FormState", "Width", 0, SettingFile("甲").string()), 640);
}

TEST_F(UserSessionTest, StartMinimizedKeepsTheWindowHidden)
{
    AddAccount("甲", "", true, "[system]\nStartMinimize=1\n");
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    EXPECT_FALSE(program->MainWindow().isVisible());
    // The running timer shows that the session started although its window was not shown.
    EXPECT_TRUE(program->MainWindow().MainTimer().isActive());
}

TEST_F(UserSessionTest, ClosingWithCloseMinimizeHidesTheWindowAndKeepsTheSession)
{
    AddAccount("甲", "", true);
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    // No settings text was given, so this is the default: closing hides the window, unlike the
    // CloseMinimize=0 case, where it quits.
    program->MainWindow().close();
    EXPECT_FALSE(program->MainWindow().isVisible());
    EXPECT_TRUE(program->MainWindow().MainTimer().isActive());
    EXPECT_EQ(quits_, 0);
}

TEST_F(UserSessionTest, ExitWithAWrongPasswordKeepsTheProgramRunning)
{
    AddAccount("甲", "pw", true, "[system]\nNeedPwdOnExit=1\n");
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    // The prompt blocks the exit call, so its answers have to be queued before that call is made.
    test::DialogScript script;
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) {
        prompt.edtPwd()->SetText(QStringLiteral("wrong"));
        prompt.btnOK()->click();
        EXPECT_TRUE(prompt.isVisible());
        prompt.btnCancel()->click();
    });
    program->MainWindow().actFile_ExitExecute();
    EXPECT_EQ(quits_, 0);
    EXPECT_TRUE(program->MainWindow().IsUserDataOpen());

    // The same program is asked again, which shows that a cancelled exit leaves it able to exit
    // later.
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) {
        prompt.edtPwd()->SetText(QStringLiteral("pw"));
        prompt.btnOK()->click();
    });
    program->MainWindow().actFile_ExitExecute();
    EXPECT_EQ(quits_, 1);
}

TEST_F(UserSessionTest, DataThatCannotBeOpenedEndsTheProgramWithAMessage)
{
    AddAccount("甲", "", true);
    // Only the database goes; the account itself stays, so the login gets as far as opening the
    // data.
    fs::remove(fs::path(g_DefaultDataPath) / "甲" / "RemindDB.db");
    auto program = NewProgram();
    EXPECT_FALSE(program->Login());
    const fs::path file = fs::path(g_DefaultDataPath) / "甲" / "RemindDB.db";
    EXPECT_TRUE(MessageShown(QStringLiteral("打开数据库失败！\n找不到数据库文件：") +
                             QString::fromStdString(file.string())));
    EXPECT_FALSE(program->MainWindow().MainTimer().isActive());
}

TEST_F(UserSessionTest, TheStartUpdateCheckNeedsADownloadServerAndAVersionNewerThanTheProgramsOwn)
{
    using namespace std::chrono_literals;
    test::LoopbackHttpServer server;
    std::ofstream(g_CheckUpdateFile) << "update program";
    fs::permissions(g_CheckUpdateFile, fs::perms::owner_all);
    auto program = NewProgram();
    const UpdateCheckOptions online{[] { return true; }, 2s};
    program->MainWindow().CheckForUpdateAtStart(online);
    // No server address is set yet, so there is neither a request nor a start.
    EXPECT_TRUE(launcher_->started().empty());
    EXPECT_TRUE(server.Requests().empty());

    IniWriteString(kUpdateServerSection, kUpdateServerKey, server.Url("/"));
    // Built from the program's own version constant, so the equal-version case stays equal when
    // that constant changes.
    const std::string ownVersion = std::string("[Software]\r\nVer=") + kAlmanestVersion + "\r\n";
    server.SetResponse("/download/lumenkai/Almanest/UpdateInfo.ini",
                       test::ScriptedHttpResponse::Ok(ownVersion));
    program->MainWindow().CheckForUpdateAtStart(online);
    EXPECT_TRUE(launcher_->started().empty()) << "the program's own version is up to date";

    server.SetResponse("/download/lumenkai/Almanest/UpdateInfo.ini",
                       test::ScriptedHttpResponse::Ok(Utf8ToGb18030("[Software]\r\nVer=9.0\r\n")));
    program->MainWindow().CheckForUpdateAtStart(online);
    // One start in total also confirms that the two earlier calls started nothing. The assertion
    // stops the test before front() would be called on an empty list.
    ASSERT_EQ(launcher_->started().size(), 1u);
    EXPECT_EQ(launcher_->started().front().program, g_CheckUpdateFile);
}

} // namespace
} // namespace almanest
