// The reminder password dialog: protection on or off, the new password and its confirmation.
#pragma once

#include <QDialog>
#include <string>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace almanest {

class TlkSafeEdit;

enum class TReminderPasswordProblem { None, Blank, Mismatch };

// The check at OK: with protection on, the new password must not be blank after trimming and must equal its
// confirmation (both trimmed).
TReminderPasswordProblem CheckReminderPassword(bool protect, const QString& password,
                                               const QString& confirmation);

class TFrmPwdProtect : public QDialog {
    Q_OBJECT

public:
    explicit TFrmPwdProtect(QWidget* owner = nullptr);

    QCheckBox* chkisPwdProtect() const { return chkisPwdProtect_; }
    TlkSafeEdit* edtNew() const { return edtNew_; }
    TlkSafeEdit* edtConfirm() const { return edtConfirm_; }
    QPushButton* btnOK() const { return btnOK_; }

private:
    void checkAndAccept();

    QCheckBox* chkisPwdProtect_;
    QGroupBox* grpPwd_;
    TlkSafeEdit* edtNew_;
    TlkSafeEdit* edtConfirm_;
    QPushButton* btnOK_;
};

// Shows the dialog window-modal to its owner, filled with the password when protection is on. On OK
// `isSecurity` takes the box and, when it is checked, `password` the new password as typed. True on OK.
bool EditReminderPassword(QWidget* owner, bool& isSecurity, std::string& password);

} // namespace almanest
