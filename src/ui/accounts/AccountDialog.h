// TFrmNewUser, the dialog that adds an account to a data folder or edits one (name, password, automatic
// login and the password hint question).
#pragma once

#include "foundation/text/StringList.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace almanest {

class TUserAccounts;
class TlkSafeEdit;

class TFrmNewUser : public QDialog {
    Q_OBJECT

public:
    enum class Mode { New, Edit };

    // `dataFolder` ends with "/". In edit mode `oldName` is the edited account.
    TFrmNewUser(TUserAccounts& accounts, Mode mode, QString dataFolder, QString oldName = {},
                QWidget* parent = nullptr);

    // Fills the controls from the account's lines (edit mode).
    void LoadAccount(const StringList& lines);

    QLineEdit* edtUser() const { return edtUser_; }
    TlkSafeEdit* edtPwd() const { return edtPwd_; }
    TlkSafeEdit* edtPwdConfirm() const { return edtPwdConfirm_; }
    QCheckBox* chkAutoLogin() const { return chkAutoLogin_; }
    QCheckBox* chkPwdPrompt() const { return chkPwdPrompt_; }
    QComboBox* cbbPwdPrompt() const { return cbbPwdPrompt_; }
    QLineEdit* edtPwdPromptAnswer() const { return edtPwdPromptAnswer_; }
    QPushButton* btnOK() const { return btnOK_; }

    // "确定": checks the fields, then creates the account or saves the edited one and closes.
    void btnOKClick();

private:
    void SetPromptShown(bool shown);
    bool NameTaken(const QString& name) const;

    TUserAccounts& accounts_;
    Mode mode_;
    QString dataFolder_;
    QString oldName_;
    QLineEdit* edtUser_;
    TlkSafeEdit* edtPwd_;
    TlkSafeEdit* edtPwdConfirm_;
    QCheckBox* chkAutoLogin_;
    QCheckBox* chkPwdPrompt_;
    QWidget* promptRows_;
    QComboBox* cbbPwdPrompt_;
    QLineEdit* edtPwdPromptAnswer_;
    QPushButton* btnOK_;
};

// The new account's name, or empty when cancelled.
QString NewUserAccount(TUserAccounts& accounts, const QString& dataFolder, QWidget* owner = nullptr);
// The (possibly new) name of the edited account, or empty when cancelled. Raises ElkError "无效的用户名！"
// when the account's user.dat yields no line.
QString EditUserAccount(TUserAccounts& accounts, const QString& dataFolder, const QString& userName,
                        QWidget* owner = nullptr);

} // namespace almanest
