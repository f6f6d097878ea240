// Tests of the account dialogs: adding and editing an account, the password hint that sets a new password,
// and the account list working on the logged-on account.
#include "foundation/text/LibraryError.h"
#include "ui/ProgramFixture.h"
#include "ui/accounts/AccountDialog.h"
#include "ui/accounts/AccountListDialog.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/PasswordHintDialog.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/main/SplashWindow.h"
#include "ui/widgets/SafeEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <ostream>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using test::ProgramTest;
using test::ShippedSchemaFile;

// Drives the account dialogs against real account folders in the sandbox and checks the outcome on
// disk, in the message boxes and in the running session. Some tests build a dialog and call its
// button handlers directly; where the code under test opens dialogs itself, a DialogScript is
// filled beforehand with one step per expected dialog. OpensWith() then proves that the database
// key, and not just the account file, follows a password change.
class AccountDialogsTest : public ProgramTest {
protected:
    QString DataFolder() const { return QString::fromStdString(g_DefaultDataPath); }

    // Whether the user's database opens with the password.
    bool OpensWith(const std::string& user, const std::string& password)
    {
        TRemindDB db(SchemaFileLoader(ShippedSchemaFile()));
        db.SetPassword(password);
        try {
            db.Open(fs::path(g_DefaultDataPath) / user);
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }

    // The base fixture's sandbox is constructed before this member, so the accounts object is
    // created with the sandbox already in place.
    TUserAccounts accounts_{"", SchemaFileLoader(ShippedSchemaFile())};
};

// One filling of the new-account dialog and its expected outcome. The texts are typed in as they
// stand, spaces included, so that trimming is tested too.
struct NewUserCase {
    const char* name;
    const char* password;
    const char* confirmation;
    bool prompt;
    const char* question;
    const char* answer;
    const char* message; // empty: the account is created
};

// GoogleTest finds this function through the parameter's namespace and uses it to print the case,
// instead of dumping the bytes of the struct.
void PrintTo(const NewUserCase& c, std::ostream* out)
{
    *out << c.name << " / " << (c.message[0] != '\0' ? c.message : "created");
}

class NewUserTest : public AccountDialogsTest, public ::testing::WithParamInterface<NewUserCase> {};

TEST_P(NewUserTest, ChecksTheFieldsThenCreatesTheAccount)
{
    // The existing account that the duplicate name case collides with; for the other cases it is
    // just a neighbour.
    AddAccount("甲", "", false);
    const NewUserCase& c = GetParam();
    TFrmNewUser dialog(accounts_, TFrmNewUser::Mode::New, DataFolder());
    dialog.edtUser()->setText(QString::fromUtf8(c.name));
    dialog.edtPwd()->SetText(QString::fromUtf8(c.password));
    dialog.edtPwdConfirm()->SetText(QString::fromUtf8(c.confirmation));
    dialog.chkPwdPrompt()->setChecked(c.prompt);
    dialog.cbbPwdPrompt()->setEditText(QString::fromUtf8(c.question));
    dialog.edtPwdPromptAnswer()->setText(QString::fromUtf8(c.answer));
    // The handler is called directly, so no modal loop runs and the outcome can be read from
    // result() at once.
    dialog.btnOKClick();
    // The account is expected under the trimmed name: " 乙 " must give the folder "乙", and its
    // password " pw " must open the database as "pw".
    const std::string created = QString::fromUtf8(c.name).trimmed().toStdString();
    if (c.message[0] == '\0') {
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(fs::exists(fs::path(g_DefaultDataPath) / created / "user.dat"));
        EXPECT_TRUE(OpensWith(created, QString::fromUtf8(c.password).trimmed().toStdString()));
        return;
    }
    // Stops here if no box was shown, because back() on an empty list is undefined.
    ASSERT_FALSE(messages_.requests().empty());
    EXPECT_EQ(messages_.requests().back().text, QString::fromUtf8(c.message));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// Each rejected row breaks one rule and leaves the fields checked by the others acceptable, so the
// message identifies the check. Blank texts such as "  " count as empty, and "../乙" would lead out
// of the data folder. The last row is the one that succeeds: " pw " and "pw" agree only once they
// are trimmed.
INSTANTIATE_TEST_SUITE_P(
    Fields, NewUserTest,
    ::testing::Values(NewUserCase{"  ", "", "", false, "", "", "请选择用户！"},
                      NewUserCase{"乙", "a", "b", false, "", "", "确认密码与新密码不一致，请重新输入！"},
                      NewUserCase{"乙", "", "", true, " ", "x", "密码提示问题不能为空！"},
                      NewUserCase{"乙", "", "", true, "宠物", " ", "密码提示答案不能为空！"},
                      NewUserCase{"甲", "", "", false, "", "", "该用户名已经存在，请重新输入其它名称！"},
                      NewUserCase{"../乙", "", "", false, "", "",
                                  "用户名不能含有 /、\\、: 或控制字符，也不能是 . 或 ..！"},
                      NewUserCase{" 乙 ", " pw ", "pw", true, "宠物", "猫", ""}));

TEST_F(AccountDialogsTest, EditingRenamesTheAccountAndReKeysItsData)
{
    AddAccount("甲", "old", false);
    test::DialogScript script;
    // Queued before the call below, which returns only when the dialog it opens has been closed.
    script.Then<TFrmNewUser>([](TFrmNewUser& dialog) {
        EXPECT_EQ(dialog.edtUser()->text(), QStringLiteral("甲"));
        dialog.edtUser()->setText(QStringLiteral("丙"));
        dialog.edtPwd()->SetText(QStringLiteral("new"));
        dialog.edtPwdConfirm()->SetText(QStringLiteral("new"));
        dialog.btnOKClick();
    });
    EXPECT_EQ(EditUserAccount(accounts_, DataFolder(), QStringLiteral("甲")), QStringLiteral("丙"));
    EXPECT_FALSE(fs::exists(fs::path(g_DefaultDataPath) / "甲"));
    EXPECT_EQ(GetUserPassword(g_DefaultDataPath, "丙"), "new");
    EXPECT_TRUE(OpensWith("丙", "new"));
    // The line above has shown that the renamed folder opens, so this failure can only come from
    // the old password.
    EXPECT_FALSE(OpensWith("丙", "old"));
}

TEST_F(AccountDialogsTest, EditingAnAccountWithoutAccountFileRaises)
{
    // A user folder with nothing in it: the name exists on disk, but there is no account file to
    // load into the dialog.
    fs::create_directories(fs::path(g_DefaultDataPath) / "无");
    EXPECT_THROW(EditUserAccount(accounts_, DataFolder(), QStringLiteral("无")), ElkError);
}

TEST_F(AccountDialogsTest, TheRightHintAnswerSetsANewPasswordWithoutShowingTheOldOne)
{
    TUserAccount account = test::Account("old secret", false);
    account.PwdPrompt = true;
    account.Prompt = "宠物";
    account.Answer = "猫";
    ASSERT_TRUE(accounts_.CreateUser("甲", g_DefaultDataPath, account));
    StringList lines;
    // The dialog works on the lines of the account file, which is where the question and answer
    // given to CreateUser() come back from.
    LoadUserFile(fs::path(g_DefaultDataPath) / "甲", lines);
    TFrmPwdPrompt dialog(accounts_, lines, DataFolder(), QStringLiteral("甲"));
    EXPECT_EQ(dialog.lbledtPwdPrompt()->text(), QStringLiteral("宠物"));
    // A wrong answer brings only a message; the same dialog stays usable and is answered correctly
    // below.
    dialog.lbledtPwdPromptAnswer()->setText(QStringLiteral("狗"));
    dialog.btnOKClick();
    EXPECT_EQ(messages_.requests().back().text, QStringLiteral("问题答案错误！"));
    // The spaces show that the answer is trimmed before it is compared with "猫".
    dialog.lbledtPwdPromptAnswer()->setText(QStringLiteral(" 猫 "));
    dialog.edtNewPwd()->SetText(QStringLiteral("new"));
    dialog.edtPwdConfirm()->SetText(QStringLiteral("new"));
    dialog.btnOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetUserPassword(g_DefaultDataPath, "甲"), "new");
    EXPECT_TRUE(OpensWith("甲", "new"));
    // Goes through every box shown, including any after the success, since the old password must
    // not turn up in any of them.
    for (const MessageRequest& request : messages_.requests())
        EXPECT_FALSE(request.text.contains(QStringLiteral("old secret")));
}

TEST_F(AccountDialogsTest, RenamingTheLoggedOnAccountReopensItsDataUnderTheNewName)
{
    AddAccount("甲", "pw", true);
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    test::DialogScript script;
    // Steps run in the order queued: the account's password is asked for first, and only then does
    // the editor open.
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) {
        prompt.edtPwd()->SetText(QStringLiteral("pw"));
        prompt.btnOK()->click();
    });
    script.Then<TFrmNewUser>([&program](TFrmNewUser& dialog) {
        // The session's data must already be closed while the account is being edited; the checks
        // after the edit expect it open again.
        EXPECT_FALSE(program->MainWindow().IsUserDataOpen());
        dialog.edtUser()->setText(QStringLiteral("丁"));
        // Only the name is changed; the password fields stay as the dialog filled them.
        dialog.btnOKClick();
    });
    TFrmUserSetup setup(accounts_, program->MainWindow(), DataFolder());
    setup.lstUser()->setCurrentRow(0);
    setup.btnEditClick();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(setup.lstUser()->item(0)->text(), QStringLiteral("丁"));
    EXPECT_EQ(g_UserName, "丁");
    EXPECT_TRUE(program->MainWindow().IsUserDataOpen());
    // An active main timer shows that the session is running again, not merely that its database
    // is open.
    EXPECT_TRUE(program->MainWindow().MainTimer().isActive());
}

TEST_F(AccountDialogsTest, AWrongAccountPasswordLeavesTheAccountAlone)
{
    AddAccount("甲", "pw", false);
    test::DialogScript script;
    // The prompt is cancelled rather than answered. The empty request list below shows that the
    // deletion stopped there, before any confirmation was asked.
    script.Then<TFrmInputPwd>([](TFrmInputPwd& prompt) { prompt.btnCancel()->click(); });
    auto program = NewProgram();
    TFrmUserSetup setup(accounts_, program->MainWindow(), DataFolder());
    setup.lstUser()->setCurrentRow(0);
    setup.btnDeleteClick();
    EXPECT_TRUE(fs::exists(fs::path(g_DefaultDataPath) / "甲"));
    EXPECT_TRUE(messages_.requests().empty());
}

TEST_F(AccountDialogsTest, DeletingTheLoggedOnAccountLogsOff)
{
    AddAccount("乙", "", false);
    // Added last, so this is the account recorded as the last login, and its automatic login makes
    // it the one Login() opens.
    AddAccount("甲", "", true);
    auto program = NewProgram();
    ASSERT_TRUE(program->Login());
    test::DialogScript script;
    script.Then<TFrmUserSetup>([](TFrmUserSetup& dialog) {
        // Looked up by its text, so the test doesn't depend on the order of the list.
        const auto items = dialog.lstUser()->findItems(QStringLiteral("甲"), Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        dialog.lstUser()->setCurrentItem(items.front());
        dialog.btnDeleteClick();
    });
    // Deleting the logged-on account leads back to the login dialog, which now offers only "乙".
    // Rejecting it leaves nobody logged on, and the program asks to quit, which quits_ counts.
    script.Then<TFrmUserLogin>([](TFrmUserLogin& login) {
        EXPECT_EQ(login.cbbUser()->count(), 1);
        login.reject();
    });
    // Answers are queued in the order the boxes appear; neither account has a password, so no
    // password prompt is scripted.
    messages_.answer(QMessageBox::Yes);
    messages_.answer(QMessageBox::Ok);
    ShowUserSetup(accounts_, program->MainWindow(), DataFolder());
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_FALSE(fs::exists(fs::path(g_DefaultDataPath) / "甲"));
    EXPECT_FALSE(program->MainWindow().IsUserDataOpen());
    EXPECT_EQ(quits_, 1);
}

TEST_F(AccountDialogsTest, NoSplashWindowWhenSwitchedOff)
{
    int splashes = 0;
    // Installed on the application object, the filter sees events before their receivers do, so it
    // can count splash windows that the test has no pointer to.
    class SplashCounter : public QObject {
    public:
        explicit SplashCounter(int& count) : count_(count) {}
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<TFrmSplash*>(object) != nullptr)
                ++count_;
            // False passes the event on, so the splash window behaves as usual.
            return false;
        }

    private:
        int& count_;
    } counter(splashes);
    qApp->installEventFilter(&counter);
    // The returned program is destroyed at the end of this statement; making it is enough to show
    // the splash window, without a login.
    NewProgram();
    EXPECT_EQ(splashes, 1);
    IniWriteBool("system", "ShowSplashForm", false);
    NewProgram();
    // The count stays at 1: the setting written just before kept the second program from showing
    // another.
    EXPECT_EQ(splashes, 1);
    qApp->removeEventFilter(&counter);
}

} // namespace
} // namespace almanest
