// The password hint dialog.
#include "ui/accounts/PasswordHintDialog.h"

#include "foundation/settings/AppPaths.h"
#include "store/accounts/UserAccounts.h"
#include "ui/services/PlainMessage.h"
#include "ui/widgets/OkCancelRow.h"
#include "ui/widgets/SafeEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace almanest {

namespace {

// Lets a user who knows the answer to an account's hint question set a new password. The
// constructor copies the account's lines and shows the stored question, and btnOKClick reads the
// same copy for the answer and for the settings it carries over. The checks run in a fixed order,
// the answer first, then the two passwords, then the save, and each failure leaves the dialog open
// for another try. ShowPasswordHint wraps this in one modal call.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TFrmPwdPrompt::TFrmPwdPrompt(TUserAccounts& accounts, const StringList& accountLines, QString dataFolder,
                             QString userName, QWidget* parent)
    : QDialog(parent), accounts_(accounts), dataFolder_(std::move(dataFolder)),
      userName_(std::move(userName)), lbledtPwdPrompt_(new QLineEdit(this)),
      lbledtPwdPromptAnswer_(new QLineEdit(this)), edtNewPwd_(new TlkSafeEdit(this)),
      edtPwdConfirm_(new TlkSafeEdit(this))
{
    // The dialog keeps its own copy of the text, so it does not depend on the caller's list while
    // it is open.
    for (const auto& line : accountLines)
        lines_.Add(line.Text);
    setWindowTitle(QStringLiteral("密码提示"));
    setWindowModality(Qt::WindowModal);
    lbledtPwdPrompt_->setReadOnly(true);
    edtNewPwd_->SetPasswordMode(true);
    edtPwdConfirm_->SetPasswordMode(true);
    lbledtPwdPrompt_->setText(Q(UserFileValue(lines_, "PwdPrompt")));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("密码提示："), lbledtPwdPrompt_);
    form->addRow(QStringLiteral("问题答案："), lbledtPwdPromptAnswer_);
    form->addRow(QStringLiteral("新密码："), edtNewPwd_);
    form->addRow(QStringLiteral("密码确认："), edtPwdConfirm_);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    auto* buttons = NewOkCancelRow(ok, cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TFrmPwdPrompt::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFrmPwdPrompt::btnOKClick()
{
    // The typed answer loses its outer spaces and must then equal the stored value exactly, upper
    // and lower case included.
    if (lbledtPwdPromptAnswer_->text().trimmed() != Q(UserFileValue(lines_, "PwdPromptAnswer"))) {
        ShowPlainMessage(this, QStringLiteral("问题答案错误！"));
        lbledtPwdPromptAnswer_->setFocus();
        return;
    }
    if (edtNewPwd_->Text().trimmed() != edtPwdConfirm_->Text().trimmed()) {
        ShowPlainMessage(this, QStringLiteral("确认密码与新密码不一致，请重新输入！"));
        edtPwdConfirm_->setFocus();
        return;
    }
    // The account is handed over whole, so its other settings are read back from lines_; without
    // that they would go in at their defaults.
    TUserAccount account;
    account.Password = edtNewPwd_->Text().trimmed().toStdString();
    // Only the exact text "1" counts as on.
    account.AutoLogin = UserFileValue(lines_, "isAutoLogin") == "1";
    account.PwdPrompt = UserFileValue(lines_, "isPwdPrompt") == "1";
    account.Prompt = UserFileValue(lines_, "PwdPrompt");
    account.Answer = UserFileValue(lines_, "PwdPromptAnswer");
    bool saved = false;
    try {
        const std::string name = userName_.toStdString();
        // Passing the same name as old and new keeps the user's name while the account gets its
        // new password.
        saved = accounts_.RenameUser(name, name, dataFolder_.toStdString(), account);
    } catch (const std::exception& error) {
        // An exception must not leave a Qt slot; it is logged, and saved stays false, so it ends
        // in the same message as a refused save.
        WriteLog(std::string("Set new password failed: ") + error.what(), llError);
    }
    if (!saved) {
        ShowPlainMessage(this, QStringLiteral("修改密码失败！"));
        return;
    }
    ShowPlainMessage(this, QStringLiteral("新密码已设置！"));
    accept();
}

bool ShowPasswordHint(TUserAccounts& accounts, const StringList& accountLines, const QString& dataFolder,
                      const QString& userName, QWidget* owner)
{
    TFrmPwdPrompt dialog(accounts, accountLines, dataFolder, userName, owner);
    // Accepted comes only from the end of btnOKClick, after a successful save.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace almanest
