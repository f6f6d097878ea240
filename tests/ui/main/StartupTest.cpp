// Tests of start-up and the user's session: the first start with the new-user wizard, automatic login,
// the login dialog with a wrong password, cancelling, the session's settings and the main loop's timer,
// the permissions of what the first start writes, and logging off to another user.
#include "foundation/calendar/DateTime.h"
#include "support/EnvironmentValue.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/NewUserWizard.h"
#include "ui/widgets/SafeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using test::Account;
using test::ProgramTest;
using test::ShippedSchemaFile;

// Starts the assembled program over a data folder and walks it through its dialogs with a script.
// Login() runs the dialogs and returns once they are done, so the steps are queued before it is
// called. Afterwards Remaining() tells of steps that never ran and Unexpected() of dialogs that
// had no step. Successive starts use separate program objects and share the files on disk, which
// is how a later start finds the account of an earlier one. The log-off tests instead keep one
// program and change its user, with a faked clock deciding when a reminder is due. This constant
// is the name the wizard proposes for the first user.
const QString kFirstUser = QStringLiteral("我的Almanest");

class StartupTest : public ProgramTest {
protected:
    // The wizard's steps of a first user with a password and a hint question.
    void ScriptWizardWithPassword(test::DialogScript& script)
    {
        // The first Next leads to the page with the proposed name and folder. With the password
        // box ticked, the second leads to page 2 for the password, and the third finishes the
        // wizard. Without the tick the second Next already finishes it.
        script.Then<TFrmWizardNewUser>([](TFrmWizardNewUser& wizard) {
            wizard.btnNextClick();
            EXPECT_EQ(wizard.edtUser()->text(), kFirstUser);
            EXPECT_EQ(wizard.edtPath()->text().toStdString(), g_DefaultDataPath);
            wizard.chkNeedPwd()->setChecked(true);
            wizard.btnNextClick();
            EXPECT_EQ(wizard.PageIndex(), 2);
            EXPECT_EQ(wizard.lblCaption()->text(), QStringLiteral("密码设置"));
            wizard.edtPwd()->setText(QStringLiteral("secret"));
            wizard.edtPwdConfirm()->setText(QStringLiteral("secret"));
            // Sets free text in the editable combo box, so the question need not be one of its
            // list entries.
            wizard.cbbPwdPrompt()->setEditText(QStringLiteral("最喜欢的动物"));
            wizard.edtPwdPromptAnswer()->setText(QStringLiteral("猫"));
            wizard.btnNextClick();
        });
    }
};

TEST_F(StartupTest, FirstStartRunsTheWizardThenLogsInAutomaticallyThenAsksThePassword)
{
    const fs::path userFolder = fs::path(g_DefaultDataPath) / kFirstUser.toStdString();
    {
        // Each start has its own block, so its program and script are gone before the next start
        // reads the files. The script is declared first and therefore outlives the program.
        test::DialogScript script;
        ScriptWizardWithPassword(script);
        auto program = NewProgram();
        ASSERT_TRUE(program->Login());
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_EQ(script.Unexpected(), 0);
        EXPECT_TRUE(MessageShown(QStringLiteral("新建用户成功！")));
        TFrmAlmanest3& window = program->MainWindow();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Almanest - ") + kFirstUser);
        EXPECT_TRUE(window.MainTimer().isActive());
        EXPECT_EQ(window.MainTimer().interval(), 1000);
        EXPECT_TRUE(fs::exists(userFolder / "user.dat"));
        EXPECT_TRUE(fs::exists(userFolder / "RemindDB.db"));
        EXPECT_EQ(fs::status(userFolder).permissions(), fs::perms::owner_all);
        // The default passed here is 0, so a 1 can come only from a stored entry.
        EXPECT_EQ(IniReadInteger("DataPath", "PathCount", 0), 1);
    }
    {
        // Second start: the account logs in without any dialog.
        test::DialogScript script;
        // The script has no steps, so a dialog opened by this start would be counted as
        // unexpected.
        auto program = NewProgram();
        ASSERT_TRUE(program->Login());
        EXPECT_EQ(script.Unexpected(), 0);
        EXPECT_TRUE(program->MainWindow().IsUserDataOpen());
        EXPECT_EQ(g_UserName, kFirstUser.toStdString());
    }
    // The user switched automatic login off.
    StringList lines;
    // The account file is changed while no program is running, so the third start finds the new
    // value on disk.
    LoadUserFile(userFolder, lines);
    SetUserFileValue(lines, "isAutoLogin", "0");
    SaveUserFile(userFolder, lines);
    {
        // Third start: the login dialog refuses a wrong password and takes the right one.
        test::DialogScript script;
        script.Then<TFrmUserLogin>([](TFrmUserLogin& login) {
            EXPECT_EQ(login.UserText(), kFirstUser);
            EXPECT_FALSE(login.chkAutoLogin()->isChecked());
            EXPECT_TRUE(login.lblPwdPrompt()->isEnabled());
            // The trailing space makes this a different password; a login that trimmed its input
            // would wrongly let it pass. The dialog must stay open after the refusal, and the next
            // step enters the right password.
            login.edtPwd()->SetText(QStringLiteral("secret "));
            login.btnOKClick();
            EXPECT_TRUE(login.isVisible());
        });
        script.Then<TFrmUserLogin>([](TFrmUserLogin& login) {
            login.edtPwd()->SetText(QStringLiteral("secret"));
            login.btnOKClick();
        });
        auto program = NewProgram();
        ASSERT_TRUE(program->Login());
        EXPECT_EQ(script.Remaining(), 0u);
        EXPECT_TRUE(MessageShown(QStringLiteral("密码错误，请重新输入！")));
        EXPECT_TRUE(program->MainWindow().isVisible());
        EXPECT_EQ(g_DefaultUser, kFirstUser.toStdString());
    }
}

// Sets the process's file creation mask while it lives.
class UmaskOverride {
public:
    // umask() returns the mask it replaces, which is the value the destructor puts back. The mask
    // belongs to the whole process, and a copy would restore it a second time, so copying is
    // disabled.
    explicit UmaskOverride(mode_t mask) : saved_(::umask(mask)) {}
    ~UmaskOverride() { ::umask(saved_); }
    UmaskOverride(const UmaskOverride&) = delete;
    UmaskOverride& operator=(const UmaskOverride&) = delete;

private:
    mode_t saved_;
};

// Every folder below and including `folder` that is not 0700, and every file that is not 0600.
std::vector<std::string> NotTheOwnersAlone(const fs::path& folder)
{
    std::vector<std::string> open;
    const auto check = [&](const fs::path& path) {
        // Looks at a link itself and not at its target. On Linux a link has mode 0777, so one
        // found in these folders would be reported.
        const fs::perms mode = fs::symlink_status(path).permissions();
        const fs::perms expected =
            fs::is_directory(path) ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
        if (mode != expected) {
            // The mode is printed in decimal: 0644 appears as 420.
            open.push_back(path.string() + " " + std::to_string(static_cast<int>(mode)));
        }
    };
    // The recursive iterator yields what is inside the folder but not the folder itself.
    check(folder);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        check(entry.path());
    }
    return open;
}

// The first start of an installed program under a umask that takes nothing away, on a configuration that an
// older version left open to everyone.
TEST_F(StartupTest, EverythingTheFirstStartWritesIsTheOwnersAloneWhateverTheUmask)
{
    const test::ScratchDir root;
    // The variables must be set before InitAppPaths works out the paths; the assertion on
    // g_ConfigPath below confirms that the scratch folder is in use. These objects are declared
    // before the program, so the old values come back after it has gone.
    const test::EnvironmentValue home("HOME", (root / "home").string());
    const test::EnvironmentValue config("XDG_CONFIG_HOME", (root / "config").string());
    const test::EnvironmentValue data("XDG_DATA_HOME", (root / "data").string());
    const test::EnvironmentValue cache("XDG_CACHE_HOME", (root / "cache").string());
    // With a mask of 0 new files keep all the permissions they are created with, so the program
    // cannot rely on the mask to restrict them. The folders and the two files made next are
    // therefore open to everyone, and the program has to tighten them.
    const UmaskOverride umask(0);
    fs::create_directories(root / "bin");
    fs::create_directories(root / "config/Almanest");
    std::ofstream(root / "config/Almanest/almanest.ini") << "[System]\r\nAutoLog=1\r\n";
    std::ofstream(root / "config/Almanest/almanest.log") << "an older version's log\r\n";
    InitAppPaths(root / "bin");
    ASSERT_EQ(g_ConfigPath, (root / "config/Almanest/").string());

    test::DialogScript script;
    ScriptWizardWithPassword(script);
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    ASSERT_EQ(script.Remaining(), 0u);
    // Closing the program first brings whatever it writes on its way out into the check.
    program.reset();

    const fs::path userFolder = fs::path(g_DefaultDataPath) / kFirstUser.toStdString();
    // The permission check passes over a file that does not exist, so the existence of the
    // expected files is tested separately.
    for (const fs::path& file : {userFolder / "user.dat", userFolder / "Setting.ini",
                                 userFolder / "RemindDB.db", fs::path(g_IniFile), fs::path(g_LogFile)}) {
        EXPECT_TRUE(fs::exists(file)) << file;
    }
    EXPECT_THAT(NotTheOwnersAlone(g_ConfigPath), ::testing::IsEmpty());
    EXPECT_THAT(NotTheOwnersAlone(userFolder), ::testing::IsEmpty());
}

TEST_F(StartupTest, TheWizardsDefaultsMakeAnAccountThatLogsInWithoutADialog)
{
    test::DialogScript script;
    // The password box stays unticked, so the second Next skips the password page and creates the
    // account.
    script.Then<TFrmWizardNewUser>([](TFrmWizardNewUser& wizard) {
        wizard.btnNextClick();
        wizard.btnNextClick();
    });
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);
    const fs::path userFolder = fs::path(g_DefaultDataPath) / kFirstUser.toStdString();
    EXPECT_EQ(GetCurrentUserPassword(userFolder), "");
    StringList lines;
    LoadUserFile(userFolder, lines);
    EXPECT_EQ(UserFileValue(lines, "isAutoLogin"), "1");
    program.reset();
    auto next = NewProgram();
    EXPECT_TRUE(next->Login());
    // The first script is still alive and has no steps left, so a dialog of the second start would
    // be counted here.
    EXPECT_EQ(script.Unexpected(), 0);
}

TEST_F(StartupTest, CancellingTheLoginEndsTheProgramWithoutShowingTheWindow)
{
    AddAccount("张三", "pw", false);
    test::DialogScript script;
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) { login.btnCancel()->click(); });
    auto program = NewProgram();
    EXPECT_FALSE(program->Login());
    EXPECT_FALSE(program->MainWindow().isVisible());
    EXPECT_FALSE(program->MainWindow().IsUserDataOpen());
}

TEST_F(StartupTest, CancellingTheWizardWithNoKeepsItOpen)
{
    test::DialogScript script;
    script.Then<TFrmWizardNewUser>([this](TFrmWizardNewUser& wizard) {
        // The answer is set before the click because the question is asked and answered inside
        // btnCancelClick. No must leave the wizard open, Yes must close it.
        messages_.answer(QMessageBox::No);
        wizard.btnCancelClick();
        EXPECT_TRUE(wizard.isVisible());
        messages_.answer(QMessageBox::Yes);
        wizard.btnCancelClick();
    });
    // Giving up the wizard leads to the login dialog, which has to be rejected too before Login()
    // returns false.
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) { login.reject(); });
    auto program = NewProgram();
    EXPECT_FALSE(program->Login());
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_FALSE(fs::exists(fs::path(g_DefaultDataPath) / kFirstUser.toStdString()));
}

// A desktop log-off or a signal while the first start's wizard is open ends the program without a question
// nobody may answer.
TEST_F(StartupTest, TheProgramsEndClosesTheWizardWithoutAsking)
{
    test::DialogScript script;
    auto program = NewProgram();
    int quits = 0;
    // Replaces the real quit with a counter, so that the test process goes on and the number of
    // requests can be checked.
    program->MainWindow().SetQuit([&quits] { ++quits; });
    script.Then<TFrmWizardNewUser>([&quits](TFrmWizardNewUser& wizard) {
        std::raise(SIGTERM);
        // The signal takes effect through the event loop, not inside raise(). The limit of 1000
        // turns makes a missing quit fail the next check and not hang the test.
        for (int turn = 0; turn < 1000 && quits == 0; ++turn)
            QCoreApplication::processEvents();
        EXPECT_EQ(quits, 1);
        EXPECT_FALSE(wizard.isVisible());
    });
    // Answers the login dialog if it still opens after the wizard. Remaining() is not checked in
    // this test, so it also passes when the dialog does not appear.
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) { login.reject(); });
    EXPECT_FALSE(program->Login());
    EXPECT_EQ(script.Unexpected(), 0);
    EXPECT_FALSE(MessageShown(QStringLiteral("您确认要退出此向导？")));
    EXPECT_FALSE(fs::exists(fs::path(g_DefaultDataPath) / kFirstUser.toStdString()));
}

// A user whose only reminder is due at 09:30 today, and a second user without reminders.
class LogoffTest : public ProgramTest {
protected:
    void SetUp() override
    {
        AddAccount("乙", "", false);
        AddAccount("甲", "", true);
        // Writes the reminder straight into the database of 甲. The object is destroyed at the end
        // of SetUp, before a program opens the same file.
        TRemindDB db(SchemaFileLoader(ShippedSchemaFile()));
        db.Open(fs::path(g_DefaultDataPath) / "甲");
        TScheduleInfo info;
        info.Caption = "甲的提醒";
        info.Parent = 1;
        info.StartTime = EncodeDateTime(2026, 12, 17, 9, 30, 0, 0);
        info.isUseTime = true;
        info.Enabled = true;
        db.Reminders().SaveReminder(true, info);
    }

    // Moves the clock to the start time stored in SetUp and then ticks by hand. The tick just
    // queues the actions, so without the wait the pop-up would not be there yet when the caller
    // counts.
    void TickAtDueTime(TFrmAlmanest3& window)
    {
        clock_.Set(EncodeDateTime(2026, 12, 17, 9, 30, 0, 0));
        window.MainTimerTick();
        QTest::qWait(50); // the queued action chain runs
    }

    // One minute before the reminder is due, so logging in does not fire it yet.
    ClockOverride clock_{EncodeDateTime(2026, 12, 17, 9, 29, 0, 0)};
};

TEST_F(LogoffTest, TheLoggedInUsersReminderFires)
{
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    EXPECT_EQ(program->MainWindow().RemindDB().TodayList().Count(), 1);
    TickAtDueTime(program->MainWindow());
    EXPECT_EQ(VisibleDefaultPopups(), 1);
    EXPECT_EQ(program->ActionServices().OpenPopups().Count(), 1u);
    CloseLeftWindows();
}

// A damaged picture strip of the program is named in a message; the program starts without its pictures.
TEST_F(StartupTest, ADamagedPictureStripIsNamedAndStartUpGoesOn)
{
    AddAccount("甲", "", true);
    for (const char* strip : {"TB_RLsts.png", "TB_Types.png"}) {
        const fs::path file = fs::path(g_AppPath) / "Res" / strip;
        fs::create_directories(file.parent_path());
        // The file starts with the PNG signature but has no valid picture behind it, so it is
        // present and still cannot be loaded.
        std::ofstream(file, std::ios::binary) << "\x89PNG\r\n\x1a\n broken";
        ASSERT_NO_THROW(StartProgram()) << strip;
        QStringList messages;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* message = qobject_cast<TFrmMsnMsg*>(widget); message != nullptr && message->isVisible())
                messages << message->messageText();
        }
        EXPECT_EQ(messages.filter(QString::fromLatin1(strip)).size(), 1) << messages.join('\n').toStdString();
        EXPECT_TRUE(program_->MainWindow().IsUserDataOpen());
        // Closes this round's program and windows, so that the next strip's messages are counted
        // alone. googletest calls TearDown again after the test, so it must bear being called
        // repeatedly.
        TearDown();
        // Removed so that the next round has one damaged strip and not two.
        fs::remove(file);
    }
}

TEST_F(LogoffTest, NoReminderOfThePreviousUserFiresAfterLoggingOnAsAnother)
{
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    TFrmAlmanest3& window = program->MainWindow();
    test::DialogScript script;
    // This step runs inside actFile_LogoffExecute, between the two sessions. The window is the
    // same object before and after; only its user data is closed and opened again.
    script.Then<TFrmUserLogin>([&window](TFrmUserLogin& login) {
        // While the dialog waits the previous session is closed.
        EXPECT_FALSE(window.MainTimer().isActive());
        EXPECT_FALSE(window.IsUserDataOpen());
        EXPECT_FALSE(window.isVisible());
        login.cbbUser()->setCurrentText(QStringLiteral("乙"));
        login.btnOKClick();
    });
    window.actFile_LogoffExecute();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(g_UserName, "乙");
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.MainTimer().isActive());
    EXPECT_EQ(window.RemindDB().TodayList().Count(), 0);
    // This is the due time of the reminder of 甲. A list or timer state left over from that session
    // would open a pop-up here.
    TickAtDueTime(window);
    EXPECT_EQ(VisibleDefaultPopups(), 0);
    EXPECT_EQ(program->ActionServices().OpenPopups().Count(), 0u);
    EXPECT_EQ(quits_, 0);
}

TEST_F(LogoffTest, LoggingOffClosesThePreviousUsersPopupsBeforeTheLogin)
{
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    TFrmAlmanest3& window = program->MainWindow();
    TickAtDueTime(window);
    ASSERT_EQ(VisibleDefaultPopups(), 1);
    test::DialogScript script;
    script.Then<TFrmUserLogin>([this](TFrmUserLogin& login) {
        // Checked while the dialog is open, since a count after the log-off could not tell whether
        // the pop-ups closed before or after the login.
        EXPECT_EQ(VisibleDefaultPopups(), 0);
        login.cbbUser()->setCurrentText(QStringLiteral("乙"));
        login.btnOKClick();
    });
    window.actFile_LogoffExecute();
    EXPECT_EQ(script.Remaining(), 0u);
    // Qt destroys objects given to deleteLater() when their deferred delete event is handled.
    // Sending those events now lets the count of open pop-ups be read without waiting for the
    // event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(program->ActionServices().OpenPopups().Count(), 0u);
}

TEST_F(LogoffTest, CancellingTheLoginAfterLogoffEndsTheProgram)
{
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    test::DialogScript script;
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) { login.reject(); });
    program->MainWindow().actFile_LogoffExecute();
    // Rejecting the dialog leaves no user to return to, so exactly one quit must be requested; the
    // log-off to another user above expects none.
    EXPECT_EQ(quits_, 1);
    EXPECT_FALSE(program->MainWindow().IsUserDataOpen());
}

} // namespace
} // namespace almanest
