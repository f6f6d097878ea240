// The reminder password dialog and its check at OK.
#include "ui/editor/ReminderPasswordDialog.h"

#include "ui/services/MessageBoxService.h"
#include "ui/widgets/SafeEdit.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace almanest {

// Decides in a fixed order: no protection passes whatever the fields hold, then a blank password
// is reported, then a difference. An empty password with "x" as confirmation is therefore Blank,
// not Mismatch.
TReminderPasswordProblem CheckReminderPassword(bool protect, const QString& password,
                                               const QString& confirmation)
{
    if (!protect)
        return TReminderPasswordProblem::None;
    if (password.trimmed().isEmpty())
        return TReminderPasswordProblem::Blank;
    // Spaces at either end don't count: "abc " and "abc" match, while "a bc" and "abc" don't.
    if (password.trimmed() != confirmation.trimmed())
        return TReminderPasswordProblem::Mismatch;
    return TReminderPasswordProblem::None;
}

// The two edits take grpPwd_ as parent, so the class must declare grpPwd_ before them: members are
// initialised in declaration order.
TFrmPwdProtect::TFrmPwdProtect(QWidget* owner)
    : QDialog(owner), chkisPwdProtect_(new QCheckBox(QStringLiteral("密码保护"), this)),
      grpPwd_(new QGroupBox(this)), edtNew_(new TlkSafeEdit(grpPwd_)), edtConfirm_(new TlkSafeEdit(grpPwd_))
{
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowModality(Qt::WindowModal);
    chkisPwdProtect_->setChecked(true);
    edtNew_->SetPasswordMode(true);
    edtConfirm_->SetPasswordMode(true);
    auto* fields = new QFormLayout(grpPwd_);
    fields->addRow(QStringLiteral("新密码："), edtNew_);
    fields->addRow(QStringLiteral("确认密码："), edtConfirm_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnOK_ = buttons->button(QDialogButtonBox::Ok);
    btnOK_->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkisPwdProtect_);
    layout->addWidget(grpPwd_);
    layout->addWidget(buttons);
    // Clearing the box disables both password fields. The box was ticked before this connection,
    // which fits because a group box starts enabled.
    connect(chkisPwdProtect_, &QCheckBox::toggled, grpPwd_, &QWidget::setEnabled);
    // OK goes through the check instead of straight to accept(), so a rejected password leaves the
    // dialog open with its input.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmPwdProtect::checkAndAccept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TFrmPwdProtect::checkAndAccept()
{
    const TReminderPasswordProblem problem =
        CheckReminderPassword(chkisPwdProtect_->isChecked(), edtNew_->Text(), edtConfirm_->Text());
    if (problem == TReminderPasswordProblem::None) {
        accept();
        return;
    }
    const bool blank = problem == TReminderPasswordProblem::Blank;
    ShowWarning(this, blank ? QStringLiteral("密码不能为空，请重新输入！")
                            : QStringLiteral("确认密码与新密码不一致，请重新输入！"));
    (blank ? edtNew_ : edtConfirm_)->setFocus();
}

// Both references are input and output. Cancel leaves them untouched; true means OK was accepted,
// even if protection was switched off.
bool EditReminderPassword(QWidget* owner, bool& isSecurity, std::string& password)
{
    TFrmPwdProtect dialog(owner);
    // Filling both fields lets an unchanged password pass the comparison at OK.
    if (isSecurity && !password.empty()) {
        dialog.edtNew()->SetText(QString::fromStdString(password));
        dialog.edtConfirm()->SetText(QString::fromStdString(password));
        dialog.edtNew()->selectAll();
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    isSecurity = dialog.chkisPwdProtect()->isChecked();
    // With protection off, password keeps its earlier value, so callers must go by isSecurity.
    if (isSecurity)
        password = dialog.edtNew()->Text().toStdString();
    return true;
}

} // namespace almanest
