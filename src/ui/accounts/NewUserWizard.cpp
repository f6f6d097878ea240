// The new-user wizard.
#include "ui/accounts/NewUserWizard.h"

#include "foundation/settings/AppPaths.h"
#include "store/accounts/UserAccounts.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/MessageBoxService.h"
#include "ui/services/PlainMessage.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <exception>

namespace almanest {

namespace {

// Guides the user through creating an account in up to three pages: a welcome, the folder and
// name, and the password with its hint question. btnNextClick drives the sequence, checking the
// current page before moving on; the password page is skipped when encryption is not ticked. Both
// routes end in CreateAccount, which reads folder and name from the widgets, remembers the new
// account as the default login and closes the dialog either way. confirmedCancel_ is shared by
// CreateAccount, reject and closeEvent and decides whether leaving asks for confirmation.
constexpr int kWelcomePage = 0;
constexpr int kUserPage = 1;
constexpr int kPasswordPage = 2;

struct PageHeader {
    const char* caption;
    const char* comment;
};

// Indexed by page number, so the entries must keep the order of the page constants.
constexpr std::array<PageHeader, 3> kHeaders{{
    {"欢迎", "欢迎使用新建用户向导！"},
    {"目录及用户设置", "请选择数据保存的目录及您的用户名称"},
    {"密码设置", "请输入您的登录密码并设置密码提示问题"},
}};

const char* const kChooseFolder = "请选择或创建数据目录！";

// Adds a missing slash, so "D:/data" gives "D:/data/". An empty folder stays empty and is caught
// by CheckUserPage instead of turning into the root folder "/".
QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace

TFrmWizardNewUser::TFrmWizardNewUser(TUserAccounts& accounts, QWidget* parent)
    : QDialog(parent), accounts_(accounts), lblCaption_(new QLabel(this)), lblComment_(new QLabel(this)),
      pages_(new QStackedWidget(this)), btnPrev_(new QPushButton(QStringLiteral("<- 上一步"), this)),
      btnNext_(new QPushButton(QStringLiteral("下一步 ->"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("新建用户向导"));
    setWindowModality(Qt::WindowModal);

    auto* header = new QWidget(this);
    header->setStyleSheet(QStringLiteral("background:white;"));
    auto* headerLayout = new QVBoxLayout(header);
    QFont bold = lblCaption_->font();
    bold.setBold(true);
    lblCaption_->setFont(bold);
    headerLayout->addWidget(lblCaption_);
    headerLayout->addWidget(lblComment_);

    // The stack numbers pages in the order they are added, which has to agree with kWelcomePage,
    // kUserPage and kPasswordPage.
    pages_->addWidget(CreateWelcomePage());
    pages_->addWidget(CreateUserPage());
    pages_->addWidget(CreatePasswordPage());

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrev_);
    buttons->addWidget(btnNext_);
    buttons->addWidget(btnCancel_);
    btnNext_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 4, 12, 0);
    body->addWidget(pages_, 1);
    body->addLayout(buttons);
    layout->addLayout(body);
    resize(480, 360);

    connect(btnNext_, &QPushButton::clicked, this, &TFrmWizardNewUser::btnNextClick);
    connect(btnPrev_, &QPushButton::clicked, this, &TFrmWizardNewUser::btnPrevClick);
    connect(btnCancel_, &QPushButton::clicked, this, &TFrmWizardNewUser::btnCancelClick);
    // Comes last because it uses the header labels, the buttons and the finished pages. It also
    // fills in the first caption and disables the back button.
    GoToPage(kWelcomePage);
}

QWidget* TFrmWizardNewUser::CreateWelcomePage()
{
    auto* page = new QLabel(
        QStringLiteral("    欢迎使用新建用户向导，此向导将帮助您创建一个帐户，用来保存您的提醒信息！"),
        pages_);
    page->setWordWrap(true);
    page->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return page;
}

// Creates the folder and name fields but leaves them blank; GoToPage puts in the defaults when the
// page is first shown.
QWidget* TFrmWizardNewUser::CreateUserPage()
{
    auto* page = new QWidget(pages_);
    edtPath_ = new QLineEdit(page);
    btnSelectPath_ = new QToolButton(page);
    btnSelectPath_->setText(QStringLiteral("..."));
    edtUser_ = new QLineEdit(page);
    // Starts unticked, so by default the wizard creates the account straight from this page.
    chkNeedPwd_ = new QCheckBox(QStringLiteral("我的提醒数据要加密"), page);
    // The note names the folder the data really goes to by default.
    lblPathNote_ = new QLabel(QStringLiteral("默认情况下，数据保存在%1目录下\n\n"
                                             "您完全可以使用程序默认的用户名例如：我的Almanest")
                                  .arg(QString::fromStdString(g_DefaultDataPath)),
                              page);
    lblPathNote_->setWordWrap(true);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(edtPath_, 1);
    pathRow->addWidget(btnSelectPath_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("我的提醒数据保存在哪个目录："), page));
    layout->addLayout(pathRow);
    layout->addWidget(new QLabel(QStringLiteral("我登录Almanest时使用的名称："), page));
    layout->addWidget(edtUser_);
    layout->addWidget(lblPathNote_);
    layout->addWidget(chkNeedPwd_);
    layout->addStretch();
    connect(btnSelectPath_, &QToolButton::clicked, this, &TFrmWizardNewUser::btnSelectPathClick);
    return page;
}

QWidget* TFrmWizardNewUser::CreatePasswordPage()
{
    auto* page = new QWidget(pages_);
    edtPwd_ = new QLineEdit(page);
    edtPwdConfirm_ = new QLineEdit(page);
    edtPwd_->setEchoMode(QLineEdit::Password);
    edtPwdConfirm_->setEchoMode(QLineEdit::Password);
    chkAutoLogin_ = new QCheckBox(QStringLiteral("运行Almanest时自动登录"), page);
    chkAutoLogin_->setChecked(true);
    chkPwdPrompt_ = new QCheckBox(QStringLiteral("需要密码提示问题"), page);
    chkPwdPrompt_->setChecked(true);
    // Holds the question and the answer in one container, so that SetPromptEnabled can switch both
    // with a single call.
    promptGroup_ = new QWidget(page);
    cbbPwdPrompt_ = new QComboBox(promptGroup_);
    cbbPwdPrompt_->setEditable(true);
    cbbPwdPrompt_->addItems({QStringLiteral("最喜欢的动物"), QStringLiteral("最爱的运动"),
                             QStringLiteral("我的宠物的名字"), QStringLiteral("最爱看的电影"),
                             QStringLiteral("最喜欢的明星")});
    // Adding items to an empty box makes Qt show the first one. Clearing the text makes the user
    // choose or type a question, since CheckPasswordPage refuses a blank one.
    cbbPwdPrompt_->setEditText({});
    edtPwdPromptAnswer_ = new QLineEdit(promptGroup_);
    auto* promptForm = new QFormLayout(promptGroup_);
    promptForm->addRow(QStringLiteral("提示问题："), cbbPwdPrompt_);
    promptForm->addRow(QStringLiteral("问题答案："), edtPwdPromptAnswer_);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("登录密码："), edtPwd_);
    form->addRow(QStringLiteral("密码确认："), edtPwdConfirm_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(chkAutoLogin_);
    layout->addWidget(chkPwdPrompt_);
    layout->addWidget(promptGroup_);
    layout->addStretch();
    // Connected after the box was ticked, so the slot does not run during construction. No call is
    // needed, because the group is enabled from the start.
    connect(chkPwdPrompt_, &QCheckBox::toggled, this, &TFrmWizardNewUser::SetPromptEnabled);
    return page;
}

int TFrmWizardNewUser::PageIndex() const
{
    return pages_->currentIndex();
}

void TFrmWizardNewUser::SetPromptEnabled(bool enabled)
{
    promptGroup_->setEnabled(enabled);
}

// All page changes go through here, which keeps the header text and the back button in step with
// the visible page.
void TFrmWizardNewUser::GoToPage(int page)
{
    pages_->setCurrentIndex(page);
    btnPrev_->setEnabled(page > kWelcomePage);
    // at() throws std::out_of_range for a page without a header instead of reading past the array.
    const PageHeader& header = kHeaders.at(static_cast<std::size_t>(page));
    lblCaption_->setText(QString::fromUtf8(header.caption));
    lblComment_->setText(QString::fromUtf8(header.comment));
    if (page == kUserPage) {
        // Defaults go only into empty fields, so text typed earlier survives going back and
        // forward.
        if (edtPath_->text().isEmpty())
            edtPath_->setText(QString::fromStdString(g_DefaultDataPath));
        if (edtUser_->text().isEmpty())
            edtUser_->setText(QStringLiteral("我的Almanest"));
    } else if (page == kPasswordPage) {
        edtPwd_->setFocus();
    }
}

void TFrmWizardNewUser::btnPrevClick()
{
    // Keeps the index from falling below the welcome page, where GoToPage would look up a header
    // for -1.
    if (PageIndex() > kWelcomePage)
        GoToPage(PageIndex() - 1);
}

// Each click handles just the page being shown. A failed check has already shown its message and
// set the focus, so the wizard simply stays where it is.
void TFrmWizardNewUser::btnNextClick()
{
    switch (PageIndex()) {
    case kWelcomePage:
        GoToPage(kUserPage);
        return;
    case kUserPage:
        if (!CheckUserPage())
            return;
        if (!chkNeedPwd_->isChecked()) {
            // Without encryption the account gets an empty password, automatic login and no hint
            // question.
            CreateAccount({}, true, false, {}, {});
            return;
        }
        GoToPage(kPasswordPage);
        return;
    // Reached from the password page, the last one. The values are trimmed in the same way as in
    // CheckPasswordPage, so what was compared is what is stored.
    default:
        if (CheckPasswordPage()) {
            CreateAccount(edtPwd_->text().trimmed().toStdString(), chkAutoLogin_->isChecked(),
                          chkPwdPrompt_->isChecked(), cbbPwdPrompt_->currentText().trimmed(),
                          edtPwdPromptAnswer_->text().trimmed());
        }
    }
}

// Tests the folder before the name, because the search for an existing account needs a folder that
// exists. The first problem found is shown, its field gets the focus and the remaining tests are
// skipped.
bool TFrmWizardNewUser::CheckUserPage()
{
    const QString folder = WithSlash(edtPath_->text().trimmed());
    // The default data folder is made when it does not exist yet; any other folder must exist.
    if (folder == QString::fromStdString(g_DefaultDataPath))
        QDir().mkpath(folder);
    // The empty test is needed on its own: QDir with an empty path stands for the current
    // directory, which would pass as existing.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        ShowPlainMessage(this, QString::fromUtf8(kChooseFolder));
        edtPath_->setFocus();
        return false;
    }
    const QString name = edtUser_->text().trimmed();
    // Puts the trimmed name back, so the user sees the name that is checked and used.
    edtUser_->setText(name);
    if (name.isEmpty()) {
        ShowPlainMessage(this, QStringLiteral("请输入登录Almanest时使用的名称！"));
        edtUser_->setFocus();
        return false;
    }
    // CheckUserName returns the message to show; an empty string means that the name is
    // acceptable.
    if (const std::string problem = CheckUserName(name.toStdString()); !problem.empty()) {
        ShowPlainMessage(this, QString::fromStdString(problem));
        edtUser_->setFocus();
        return false;
    }
    // Reads the folder's accounts at the time of the click, so the test also fits a folder changed
    // since the page was last shown. Names are compared exactly, including case.
    StringList users;
    ListUsers(folder.toStdString(), users);
    for (const auto& line : users) {
        if (QString::fromStdString(line.Text) == name) {
            ShowPlainMessage(this, QStringLiteral("该用户名已经存在，请重新输入其它名称！"));
            edtUser_->setFocus();
            return false;
        }
    }
    return true;
}

// Compares trimmed texts, so "abc " and "abc" count as equal. Question and answer are required
// only while the hint box is ticked; otherwise whatever they contain is ignored.
bool TFrmWizardNewUser::CheckPasswordPage()
{
    if (edtPwd_->text().trimmed() != edtPwdConfirm_->text().trimmed()) {
        ShowPlainMessage(this, QStringLiteral("确认密码与新密码不一致，请重新输入！"));
        edtPwdConfirm_->setFocus();
        return false;
    }
    if (!chkPwdPrompt_->isChecked())
        return true;
    if (cbbPwdPrompt_->currentText().trimmed().isEmpty()) {
        ShowPlainMessage(this, QStringLiteral("密码提示问题不能为空！"));
        cbbPwdPrompt_->setFocus();
        return false;
    }
    if (edtPwdPromptAnswer_->text().trimmed().isEmpty()) {
        ShowPlainMessage(this, QStringLiteral("密码提示答案不能为空！"));
        edtPwdPromptAnswer_->setFocus();
        return false;
    }
    return true;
}

// Reads folder and name again from the widgets and normalises them as CheckUserPage does, so it
// must run only after that check has passed.
void TFrmWizardNewUser::CreateAccount(const std::string& password, bool autoLogin, bool prompt,
                                      const QString& question, const QString& answer)
{
    const QString name = edtUser_->text().trimmed();
    const QString folder = WithSlash(edtPath_->text().trimmed());
    TUserAccount account;
    account.Password = password;
    account.AutoLogin = autoLogin;
    account.PwdPrompt = prompt;
    // Without a prompt both texts keep their defaults, so a question typed before the box was
    // unticked is not stored.
    if (prompt) {
        account.Prompt = question.toStdString();
        account.Answer = answer.toStdString();
    }
    // Stays false when CreateUser returns false and also when it throws, so both cases share the
    // failure message below.
    bool created = false;
    try {
        created = accounts_.CreateUser(name.toStdString(), folder.toStdString(), account);
    } catch (const std::exception& error) {
        WriteLog(std::string("Create user failed: ") + error.what(), llError);
    }
    if (created) {
        // The login that follows finds the new account in its folder.
        accounts_.SaveDefaultUserAndPath(name.toStdString(), folder.toStdString());
        // Set only on success, so a failed attempt leaves both members as they were.
        createdUser_ = name;
        createdFolder_ = folder;
    }
    ShowPlainMessage(this, created ? QStringLiteral("新建用户成功！") : QStringLiteral("新建用户失败！"));
    // The wizard is finished, so closing it must not bring up the question whether to quit.
    confirmedCancel_ = true;
    created ? accept() : QDialog::reject();
}

// Calls the override below, so the button asks the same question as Esc and the window's close
// button.
void TFrmWizardNewUser::btnCancelClick()
{
    reject();
}

// Answering no returns without calling the base, which leaves the dialog open on its current page.
void TFrmWizardNewUser::reject()
{
    if (!confirmedCancel_) {
        if (!ConfirmWarning(this, QStringLiteral("您确认要退出此向导？")))
            return;
    }
    QDialog::reject();
}

void TFrmWizardNewUser::closeEvent(QCloseEvent* event)
{
    // Only the user's own close asks. A close the program sends as it ends (log-off of the desktop, a signal)
    // must not wait for an answer nobody may give.
    if (!event->spontaneous())
        confirmedCancel_ = true;
    // The base handler calls the virtual reject(), which asks unless confirmedCancel_ is set. If
    // the dialog is still visible afterwards, the close event is ignored.
    QDialog::closeEvent(event);
}

// The dialog starts in the folder typed so far. Cancelling it returns an empty path and leaves the
// field untouched; a chosen folder is checked only on the next click.
void TFrmWizardNewUser::btnSelectPathClick()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::ExistingFolder;
    request.owner = this;
    request.title = QStringLiteral("请选择或新建数据保存的目录！");
    request.folder = edtPath_->text();
    const QString chosen = FileDialogs().choose(request);
    if (!chosen.isEmpty())
        edtPath_->setText(WithSlash(chosen));
}

QString RunNewUserWizard(TUserAccounts& accounts, QWidget* owner)
{
    TFrmWizardNewUser wizard(accounts, owner);
    // The result of exec is not used, since the returned name already tells the caller whether an
    // account was created.
    wizard.exec();
    return wizard.CreatedUser();
}

} // namespace almanest
