// The account list.
#include "ui/accounts/AccountListDialog.h"

#include "foundation/settings/AppPaths.h"
#include "store/accounts/SessionPaths.h"
#include "store/accounts/UserAccounts.h"
#include "ui/accounts/AccountDialog.h"
#include "ui/accounts/PasswordPrompt.h"
#include "ui/accounts/UserSession.h"
#include "ui/services/MessageBoxService.h"
#include "ui/services/PlainMessage.h"
#include "ui/widgets/MsnMsgForm.h"
#include "ui/widgets/ProgramWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace almanest {

namespace {

// Lists the accounts of one data folder and lets the user add, edit or delete them. Edit and
// delete both start from ConfirmedSelection, which asks for the account's password, and then split
// on IsLoggedOn. Another account is changed directly, while the logged-on one has its data closed
// through the session first and opened again after an edit or a refused deletion. Deleting the
// logged-on account ends the dialog, and ShowUserSetup logs off once exec has returned.
const char* const kCurrentUserClosing = "您要修改的用户为当前用户，程序将关闭数据文件！";
const char* const kDeleteFailed = "删除用户失败，请检查此用户的数据文件夹是否可写。";

bool IsLoggedOn(const QString& name)
{
    return name.toStdString() == g_UserName;
}

} // namespace

TFrmUserSetup::TFrmUserSetup(TUserAccounts& accounts, IUserSession& session, QString dataFolder,
                             QWidget* parent)
    : QDialog(parent), accounts_(accounts), session_(session), dataFolder_(std::move(dataFolder)),
      lstUser_(new QListWidget(this)), btnAdd_(new QPushButton(QStringLiteral("添加用户(&A)"), this)),
      btnEdit_(new QPushButton(QStringLiteral("修改用户(&E)"), this)),
      btnDelete_(new QPushButton(QStringLiteral("删除用户(&D)"), this)),
      btnClose_(new QPushButton(QStringLiteral("关闭(&C)"), this))
{
    setWindowTitle(QStringLiteral("帐户设置"));
    setWindowModality(Qt::WindowModal);
    // It closes and opens the logged-on user's data itself and stays open meanwhile.
    MarkAsProgramWindow(*this);
    auto* header = new QLabel(QStringLiteral("<b>帐户设置</b><br>请选择您要进行的操作"), this);
    header->setStyleSheet(QStringLiteral("background:white; padding:8px;"));
    auto* listLabel = new QLabel(QStringLiteral("用户列表(&U)："), this);
    listLabel->setBuddy(lstUser_);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAdd_);
    buttons->addWidget(btnEdit_);
    buttons->addWidget(btnDelete_);
    buttons->addStretch();
    buttons->addWidget(btnClose_);
    auto* body = new QHBoxLayout;
    body->addWidget(lstUser_, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(listLabel);
    layout->addLayout(body);
    btnClose_->setDefault(true);
    btnEdit_->setEnabled(false);
    btnDelete_->setEnabled(false);

    connect(lstUser_, &QListWidget::itemSelectionChanged, this, &TFrmUserSetup::SelectionChanged);
    connect(btnAdd_, &QPushButton::clicked, this, &TFrmUserSetup::btnAddClick);
    connect(btnEdit_, &QPushButton::clicked, this, &TFrmUserSetup::btnEditClick);
    connect(btnDelete_, &QPushButton::clicked, this, &TFrmUserSetup::btnDeleteClick);
    // accept() makes exec return Accepted, which ShowUserSetup reports as true; leaving with Esc
    // rejects the dialog and gives false.
    connect(btnClose_, &QPushButton::clicked, this, &QDialog::accept);
    ListAccounts();
}

// Reads the names from the folder again, which also drops the selection. SelectionChanged is
// called directly so that the buttons fit the new list even if no selection signal arrives.
void TFrmUserSetup::ListAccounts()
{
    lstUser_->clear();
    StringList users;
    ListUsers(dataFolder_.toStdString(), users);
    for (const auto& line : users)
        lstUser_->addItem(QString::fromStdString(line.Text));
    SelectionChanged();
}

void TFrmUserSetup::SelectionChanged()
{
    // The current item need not be selected, for example after Ctrl+click has taken the selection
    // off it, so both are tested.
    const bool selected = lstUser_->currentItem() != nullptr && lstUser_->currentItem()->isSelected();
    btnEdit_->setEnabled(selected);
    btnDelete_->setEnabled(selected);
}

// The new name is appended instead of listing the folder again, which keeps the present selection.
// An empty name means that nothing was added.
void TFrmUserSetup::btnAddClick()
{
    const QString name = NewUserAccount(accounts_, dataFolder_, this);
    if (!name.isEmpty())
        lstUser_->addItem(name);
}

// An empty result covers both a missing selection and a refused password, so callers need a single
// test. The selection is checked here although the buttons are disabled without one, because the
// click handlers are public.
QString TFrmUserSetup::ConfirmedSelection()
{
    QListWidgetItem* item = lstUser_->currentItem();
    if (item == nullptr || !item->isSelected()) {
        ShowPlainMessage(this, QStringLiteral("请选择用户！"));
        lstUser_->setFocus();
        return {};
    }
    const QString name = item->text();
    std::string password;
    try {
        password = GetUserPassword(dataFolder_.toStdString(), name.toStdString());
    } catch (const std::exception& error) {
        WriteLog(std::string("Load account failed: ") + error.what(), llError);
    }
    if (!CheckPassword(QString::fromStdString(password), QStringLiteral("请输入此帐户的密码："), {}, this))
        return {};
    return name;
}

void TFrmUserSetup::btnEditClick()
{
    const QString name = ConfirmedSelection();
    if (name.isEmpty())
        return;
    // The block spans both branches, so an error that EditLoggedOnAccount throws on is shown here
    // as well.
    try {
        if (IsLoggedOn(name)) {
            EditLoggedOnAccount(name);
            return;
        }
        const QString newName = EditUserAccount(accounts_, dataFolder_, name, this);
        // The list is not refilled since ConfirmedSelection, so the current item is still the one
        // that was edited.
        if (!newName.isEmpty())
            lstUser_->currentItem()->setText(newName);
    } catch (const std::exception& error) {
        MsnMsgError(QString::fromStdString(error.what()), QStringLiteral("警告"));
    }
}

void TFrmUserSetup::EditLoggedOnAccount(const QString& name)
{
    ShowPlainMessage(this, QString::fromUtf8(kCurrentUserClosing));
    session_.CloseUserData();
    // Tracks the name under which the data is reopened. Renaming A to B makes it B; after a
    // cancelled edit, or an error before the rename is known, it stays A.
    QString current = name;
    try {
        const QString newName = EditUserAccount(accounts_, dataFolder_, name, this);
        if (!newName.isEmpty()) {
            lstUser_->currentItem()->setText(newName);
            current = newName;
        }
    } catch (...) {
        // The data is opened again under the name it has; the error is shown by the caller.
        ReopenUserData(current);
        throw;
    }
    ReopenUserData(current);
}

// Only the first call receives the folder and the name. The other two take no arguments and rely
// on what the session holds by then, so the order matters.
void TFrmUserSetup::ReopenUserData(const QString& name)
{
    session_.LoadUserSettings(dataFolder_.toStdString(), name.toStdString());
    session_.OpenUserData();
    session_.ApplyIconPosition();
}

void TFrmUserSetup::btnDeleteClick()
{
    const QString name = ConfirmedSelection();
    if (name.isEmpty())
        return;
    // The question comes after the password check and before any data is closed, so answering no
    // leaves everything as it was.
    if (!ConfirmWarning(this, QStringLiteral("确认要删除此用户？")))
        return;
    try {
        if (IsLoggedOn(name)) {
            DeleteLoggedOnAccount(name);
            return;
        }
        if (accounts_.DeleteUser(dataFolder_.toStdString(), name.toStdString()))
            ListAccounts();
    } catch (const std::exception& error) {
        MsnMsgError(QString::fromStdString(error.what()), QStringLiteral("警告"));
    }
}

void TFrmUserSetup::DeleteLoggedOnAccount(const QString& name)
{
    ShowPlainMessage(this, QString::fromUtf8(kCurrentUserClosing));
    session_.CloseUserData();
    if (accounts_.DeleteUser(dataFolder_.toStdString(), name.toStdString())) {
        // From here IsLoggedOn no longer matches the deleted name.
        g_UserName.clear();
        // The dialog is still running inside exec, so it only leaves a flag; ShowUserSetup reads
        // it afterwards and calls LogOff.
        logOffRequested_ = true;
        accept();
        return;
    }
    // The user stays logged on: the list stays open and their data is opened again.
    ShowPlainMessage(this, QString::fromUtf8(kDeleteFailed));
    ReopenUserData(name);
}

bool ShowUserSetup(TUserAccounts& accounts, IUserSession& session, const QString& dataFolder, QWidget* owner)
{
    TFrmUserSetup dialog(accounts, session, dataFolder, owner);
    // Also true after the logged-on account was deleted, since that path ends with accept() too.
    const bool closed = dialog.exec() == QDialog::Accepted;
    if (dialog.LogOffRequested())
        session.LogOff();
    return closed;
}

} // namespace almanest
