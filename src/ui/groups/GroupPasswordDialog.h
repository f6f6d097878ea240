// The password dialog of a group ("修改密码"): the old password (unless the group has none), the new one
// and its confirmation.
#pragma once

#include <QDialog>

class QLabel;

namespace almanest {

class TlkSafeEdit;

class TFrmEditPwd : public QDialog {
    Q_OBJECT

public:
    // `oldPassword` is what the old-password edit must hold; with `isNew` it is not asked.
    TFrmEditPwd(const QString& oldPassword, bool isNew, QWidget* owner = nullptr);

    TlkSafeEdit* lkedtOld() const { return lkedtOld_; }
    TlkSafeEdit* lkedtNew() const { return lkedtNew_; }
    TlkSafeEdit* lkedtConfirm() const { return lkedtConfirm_; }
    // The new password as typed.
    QString NewPassword() const;

    // "确定": checks the edits; names the first wrong one in a message box and stays open.
    void actOK();

private:
    bool Refuse(const QString& text, TlkSafeEdit* edit);

    QString oldPassword_;
    bool isNew_;
    TlkSafeEdit* lkedtOld_;
    TlkSafeEdit* lkedtNew_;
    TlkSafeEdit* lkedtConfirm_;
};

// Shows the dialog window-modally; true on OK, and `password` then holds the new password.
bool EditGroupPassword(QString& password, bool isNew, QWidget* owner = nullptr);

} // namespace almanest
