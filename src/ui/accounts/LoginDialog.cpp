// The login dialog.
#include "ui/accounts/LoginDialog.h"

#include "foundation/settings/AppPaths.h"
#include "store/accounts/SessionPaths.h"
#include "store/accounts/UserAccounts.h"
#include "ui/accounts/AccountDialog.h"
#include "ui/accounts/LoginChoice.h"
#include "ui/accounts/PasswordHintDialog.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/services/FileDialogService.h"
#include "ui/services/PlainMessage.h"
#include "ui/widgets/OkCancelRow.h"
#include "ui/widgets/SafeEdit.h"
#include "ui/widgets/ToolBarImages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>

namespace almanest {

namespace {

// Lets the user pick a data folder, then an account in it, and checks the typed password against
// that account's lines. A folder change refills the user box, and a user change reloads
// accountLines_, which drives the hint link and the automatic login box. g_UserName carries the
// name to preselect: the constructor sets it from the last login and a newly created account
// replaces it, and LoadUsers reads it. Nothing is written to the account until btnOKClick accepts
// the password. The constructor fills the boxes before connecting their signals, so
// PrepareSelection is needed to bring the links and the check box in step.
const char* const kChooseFolder = "请选择或创建数据目录！";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The "#" target only makes the text a link, so that linkActivated is emitted. The label starts
// disabled; FolderChanged and UserChanged enable the links when they apply.
QLabel* LinkLabel(const QString& text, QWidget* parent)
{
    auto* label =
        new QLabel(QStringLiteral("<a href=\"#\" style=\"color:#0054E3\">%1</a>").arg(text), parent);
    label->setCursor(Qt::PointingHandCursor);
    label->setEnabled(false);
    return label;
}

// An empty folder stays empty, so emptiness tests on the result still work; "D:/data" becomes
// "D:/data/", and a text already ending in a slash is unchanged.
QString WithSlash(QString folder)
{
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Selects the item of that text in a combo box; the text stays when it is not listed.
void SelectText(QComboBox& box, const QString& text)
{
    const int index = box.findText(text);
    if (index >= 0)
        box.setCurrentIndex(index);
}

} // namespace

TFrmUserLogin::TFrmUserLogin(TUserAccounts& accounts, QWidget* parent)
    : QDialog(parent), accounts_(accounts), cbbUserPath_(new QComboBox(this)), cbbUser_(new QComboBox(this)),
      edtPwd_(new TlkSafeEdit(this)), lblNewUser_(LinkLabel(QStringLiteral("新建用户(<u>N</u>)"), this)),
      lblPwdPrompt_(LinkLabel(QStringLiteral("密码提示(<u>P</u>)"), this)),
      chkAutoLogin_(new QCheckBox(QStringLiteral("保存密码并自动登录(&A)"), this)),
      btnSelectPath_(new QToolButton(this)), btnOK_(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowTitle(QStringLiteral("欢迎使用 Almanest"));
    SetOkCancelGlyphs(btnOK_, btnCancel_);
    edtPwd_->SetPasswordMode(true);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    setWindowModality(Qt::WindowModal);

    auto* header = new QLabel(QStringLiteral("<b>用户登录</b><br>请选择或创建数据目录"), this);
    header->setStyleSheet(QStringLiteral("background:white; padding:8px;"));

    btnSelectPath_->setText(QStringLiteral("..."));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(cbbUserPath_, 1);
    folderRow->addWidget(btnSelectPath_);
    auto* links = new QHBoxLayout;
    links->addWidget(lblNewUser_);
    links->addWidget(lblPwdPrompt_);
    links->addStretch();

    auto* group = new QGroupBox(QStringLiteral("用户信息"), this);
    auto* form = new QFormLayout(group);
    form->addRow(QStringLiteral("位置(&P)："), folderRow);
    form->addRow(QStringLiteral("用户(&U)："), cbbUser_);
    form->addRow(QStringLiteral("登录密码："), edtPwd_);
    form->addRow(links);
    form->addRow(chkAutoLogin_);
    cbbUserPath_->setMinimumWidth(260);

    auto* buttons = NewOkCancelRow(btnOK_, btnCancel_);
    btnOK_->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(header);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 0, 10, 0);
    body->addWidget(group);
    body->addLayout(buttons);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnOK_, &QPushButton::clicked, this, &TFrmUserLogin::btnOKClick);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelectPath_, &QToolButton::clicked, this, &TFrmUserLogin::btnSelectPathClick);
    connect(lblNewUser_, &QLabel::linkActivated, this, &TFrmUserLogin::lblNewUserClick);
    connect(lblPwdPrompt_, &QLabel::linkActivated, this, &TFrmUserLogin::lblPwdPromptClick);
    // Connected to clicked rather than toggled, so only the user's click edits the lines.
    // UserChanged sets the box with setChecked, which must not write back. The change stays in
    // memory until btnOKClick saves it.
    connect(chkAutoLogin_, &QCheckBox::clicked, this,
            [this](bool checked) { SetUserFileValue(accountLines_, "isAutoLogin", checked ? "1" : "0"); });

    // Must be set before LoadFolders, because LoadUsers selects this name.
    g_UserName = accounts_.GetDefaultUser();
    LoadFolders(TLoginChoice(accounts_));
    connect(cbbUserPath_, &QComboBox::currentTextChanged, this, &TFrmUserLogin::FolderChanged);
    connect(cbbUser_, &QComboBox::currentTextChanged, this, &TFrmUserLogin::UserChanged);
}

// Runs however the dialog ended, so a folder added with the "..." button is handed over for
// storing even after a cancelled login. The combo box still exists here, since child widgets are
// destroyed later by the QWidget base.
TFrmUserLogin::~TFrmUserLogin()
{
    std::vector<std::string> folders;
    for (int i = 0; i < cbbUserPath_->count(); ++i)
        folders.push_back(cbbUserPath_->itemText(i).toStdString());
    StoreDataFolders(accounts_, folders);
}

QString TFrmUserLogin::FolderText() const
{
    return cbbUserPath_->currentText().trimmed();
}

QString TFrmUserLogin::UserText() const
{
    return cbbUser_->currentText().trimmed();
}

QString TFrmUserLogin::FolderWithSlash() const
{
    return WithSlash(FolderText());
}

// Reads the lines in memory, so a tick not yet saved already counts.
bool TFrmUserLogin::IsAutoLogin() const
{
    return UserFileValue(accountLines_, "isAutoLogin") == "1";
}

// A new folder is added and the list sorted again, which can move it to any position. It is
// therefore selected by its text and not by an index.
void TFrmUserLogin::SelectFolderItem(const QString& folder)
{
    if (cbbUserPath_->findText(folder) < 0) {
        cbbUserPath_->addItem(folder);
        cbbUserPath_->model()->sort(0);
    }
    SelectText(*cbbUserPath_, folder);
}

void TFrmUserLogin::LoadFolders(const TLoginChoice& choice)
{
    for (const std::string& folder : choice.Folders())
        cbbUserPath_->addItem(Q(folder));
    SelectText(*cbbUserPath_, Q(choice.Folder()));
    LoadUsers();
}

void TFrmUserLogin::LoadUsers()
{
    // Clearing and filling would otherwise emit currentTextChanged for passing states and reload
    // accounts through UserChanged. LoadAccount at the end replaces that signal.
    const QSignalBlocker blocker(cbbUser_);
    cbbUser_->clear();
    if (!FolderText().isEmpty()) {
        StringList users;
        ListUsers(FolderText().toStdString(), users);
        for (const auto& line : users)
            cbbUser_->addItem(Q(line.Text));
    }
    // Qt selects the first item added to an empty combo box. Resetting the index leaves no user
    // chosen unless g_UserName is in the list.
    cbbUser_->setCurrentIndex(-1);
    if (!g_UserName.empty()) {
        SelectText(*cbbUser_, Q(g_UserName));
        // With the user chosen already, the password is typed first.
        edtPwd_->setFocus();
    }
    LoadAccount();
}

// Replaces the lines with those on disk, so an unsaved change made for the previously selected
// account is dropped. Without a folder or a user the result is empty.
void TFrmUserLogin::LoadAccount()
{
    accountLines_ = LoadAccountLines(FolderWithSlash().toStdString(), UserText().toStdString());
}

void TFrmUserLogin::PrepareSelection()
{
    FolderChanged();
    UserChanged();
}

// LoadUsers blocks the user box's signals, so UserChanged is called by hand to update the hint
// link and the check box.
void TFrmUserLogin::FolderChanged()
{
    LoadUsers();
    lblNewUser_->setEnabled(!FolderText().isEmpty());
    UserChanged();
}

// The account is loaded first because both controls below read accountLines_.
void TFrmUserLogin::UserChanged()
{
    LoadAccount();
    lblPwdPrompt_->setEnabled(UserFileValue(accountLines_, "isPwdPrompt") == "1");
    chkAutoLogin_->setChecked(IsAutoLogin());
}

void TFrmUserLogin::btnSelectPathClick()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::ExistingFolder;
    request.owner = this;
    request.title = QString::fromUtf8(kChooseFolder);
    request.folder = FolderText();
    const QString chosen = FileDialogs().choose(request);
    if (chosen.isEmpty())
        return;
    const QString folder = WithSlash(chosen);
    if (cbbUserPath_->findText(folder) >= 0)
        return;
    // Adding, sorting and selecting could each emit currentTextChanged. With the signals blocked,
    // FolderChanged runs once, after the list is final.
    const QSignalBlocker blocker(cbbUserPath_);
    SelectFolderItem(folder);
    FolderChanged();
}

bool TFrmUserLogin::FolderChosen()
{
    if (!FolderText().isEmpty())
        return true;
    ShowPlainMessage(this, QString::fromUtf8(kChooseFolder));
    cbbUserPath_->setFocus();
    return false;
}

// The folder is checked first, so a dialog with both boxes blank shows one message and not two.
bool TFrmUserLogin::FolderAndUserChosen()
{
    if (!FolderChosen())
        return false;
    if (!UserText().isEmpty())
        return true;
    ShowPlainMessage(this, QStringLiteral("请选择用户！"));
    cbbUser_->setFocus();
    return false;
}

void TFrmUserLogin::lblNewUserClick()
{
    if (!FolderChosen())
        return;
    const QString name = NewUserAccount(accounts_, FolderWithSlash(), this);
    if (name.isEmpty())
        return;
    // Makes LoadUsers select the account just created.
    g_UserName = name.toStdString();
    const QSignalBlocker blocker(cbbUser_);
    LoadUsers();
    UserChanged();
}

void TFrmUserLogin::lblPwdPromptClick()
{
    if (!FolderAndUserChosen())
        return;
    ShowPasswordHint(accounts_, accountLines_, FolderWithSlash(), UserText(), this);
    // Takes the lines from disk again, so accountLines_ does not keep a state from before the hint
    // dialog.
    LoadAccount();
}

void TFrmUserLogin::btnOKClick()
{
    if (!FolderAndUserChosen())
        return;
    // Empty lines mean that the account could not be read. They are refused before the comparison,
    // so a blank entry cannot match a missing password.
    if (accountLines_.Empty() || !PasswordsMatch(edtPwd_->Text(), Q(UserFileValue(accountLines_, "pwd")))) {
        ShowPlainMessage(this, QStringLiteral("密码错误，请重新输入！"));
        edtPwd_->setFocus();
        edtPwd_->selectAll();
        return;
    }
    const std::string user = UserText().toStdString();
    const std::string folder = FolderWithSlash().toStdString();
    // Reached only with the right password, so a failed or cancelled attempt does not change the
    // remembered user and folder.
    accounts_.SaveDefaultUserAndPath(user, folder);
    // Saves the automatic login tick held in accountLines_. A failure is only logged, because the
    // password was right and the login can go on.
    try {
        SaveUserFile(folder + user, accountLines_);
    } catch (const std::exception& error) {
        WriteLog(std::string("Save account failed: ") + error.what(), llError);
    }
    g_DefaultUser = user;
    accept();
}

} // namespace almanest
