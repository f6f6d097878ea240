// The group password dialog.
#include "ui/groups/GroupPasswordDialog.h"

#include "ui/services/MessageBoxService.h"
#include "ui/widgets/SafeEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace almanest {

// Asks for a group's old password, a new one and its confirmation, and hands the new one back to
// the caller. The OK button leads to actOK, which checks the three edits in that order and accepts
// the dialog when all pass. EditGroupPassword wraps this in one call and stores nothing itself;
// the group editor does that with the result.
TFrmEditPwd::TFrmEditPwd(const QString& oldPassword, bool isNew, QWidget* owner)
    : QDialog(owner), oldPassword_(oldPassword), isNew_(isNew), lkedtOld_(new TlkSafeEdit(this)),
      lkedtNew_(new TlkSafeEdit(this)), lkedtConfirm_(new TlkSafeEdit(this))
{
    setWindowTitle(QStringLiteral("修改密码"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("旧密码："), lkedtOld_);
    layout->addRow(QStringLiteral("新密码："), lkedtNew_);
    layout->addRow(QStringLiteral("确认密码："), lkedtConfirm_);
    // A group without a password has no old one to enter, so the edit and its label are greyed
    // out, and actOK skips that check.
    if (isNew) {
        lkedtOld_->setEnabled(false);
        layout->labelForField(lkedtOld_)->setEnabled(false);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TFrmEditPwd::actOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TFrmEditPwd::NewPassword() const
{
    return lkedtNew_->Text();
}

// Shows the message over this dialog and puts the focus on the edit to correct. actOK returns
// right after it without accepting, so the dialog stays open with what was typed.
bool TFrmEditPwd::Refuse(const QString& text, TlkSafeEdit* edit)
{
    MessageRequest request;
    request.owner = this;
    request.text = text;
    MessageBoxes().show(request);
    edit->setFocus();
    return false;
}

void TFrmEditPwd::actOK()
{
    if (!isNew_ && lkedtOld_->Text().trimmed() != oldPassword_) {
        Refuse(QStringLiteral("旧密码无效，请重新输入！"), lkedtOld_);
        return;
    }
    // Blanks alone are refused because the group editor treats such a password as no protection.
    if (lkedtNew_->Text().trimmed().isEmpty()) {
        Refuse(QStringLiteral("密码不能为空，请重新输入！"), lkedtNew_);
        return;
    }
    // Blanks at either end do not count in the comparison: "abc " and "abc" agree.
    if (lkedtNew_->Text().trimmed() != lkedtConfirm_->Text().trimmed()) {
        Refuse(QStringLiteral("确认密码与新密码不一致，请重新输入！"), lkedtConfirm_);
        return;
    }
    accept();
}

bool EditGroupPassword(QString& password, bool isNew, QWidget* owner)
{
    TFrmEditPwd dialog(password, isNew, owner);
    // On cancel the caller's `password` is left untouched.
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    password = dialog.NewPassword();
    return true;
}

} // namespace almanest
