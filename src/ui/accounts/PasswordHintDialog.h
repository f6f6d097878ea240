// TFrmPwdPrompt, the password hint dialog: shows the account's question; whoever answers it rightly sets a
// new password, under which the account's data is re-keyed. The old password is never shown.
#pragma once

#include "foundation/text/StringList.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace almanest {

class TUserAccounts;
class TlkSafeEdit;

class TFrmPwdPrompt : public QDialog {
    Q_OBJECT

public:
    // `dataFolder` ends with "/".
    TFrmPwdPrompt(TUserAccounts& accounts, const StringList& accountLines, QString dataFolder,
                  QString userName, QWidget* parent = nullptr);

    QLineEdit* lbledtPwdPrompt() const { return lbledtPwdPrompt_; }
    QLineEdit* lbledtPwdPromptAnswer() const { return lbledtPwdPromptAnswer_; }
    TlkSafeEdit* edtNewPwd() const { return edtNewPwd_; }
    TlkSafeEdit* edtPwdConfirm() const { return edtPwdConfirm_; }

    // "确定": the answer must be right and the new password confirmed; then the account is saved with it.
    void btnOKClick();

private:
    TUserAccounts& accounts_;
    StringList lines_;
    QString dataFolder_;
    QString userName_;
    QLineEdit* lbledtPwdPrompt_;
    QLineEdit* lbledtPwdPromptAnswer_;
    TlkSafeEdit* edtNewPwd_;
    TlkSafeEdit* edtPwdConfirm_;
};

// True when the user answered the question and a new password was set.
bool ShowPasswordHint(TUserAccounts& accounts, const StringList& accountLines, const QString& dataFolder,
                      const QString& userName, QWidget* owner = nullptr);

} // namespace almanest
