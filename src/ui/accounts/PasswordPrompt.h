// The password prompt: a small window-modal dialog that asks for one password and compares it with the
// expected one; CheckPassword is the one call through which the program asks for a password.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace almanest {

class TlkSafeEdit;

// Whether the typed password equals the expected one byte for byte (UTF-8, case-sensitive). The time taken
// does not depend on where the texts first differ.
bool PasswordsMatch(const QString& typed, const QString& expected);

class TFrmInputPwd : public QDialog {
    Q_OBJECT

public:
    explicit TFrmInputPwd(QWidget* owner = nullptr);
    ~TFrmInputPwd() override;

    void SetPrompt(const QString& prompt);
    void SetExpected(const QString& expected) { expected_ = expected; }

    QLabel* lblCaption() const { return lblCaption_; }
    TlkSafeEdit* edtPwd() const { return edtPwd_; }
    QPushButton* btnOK() const { return btnOK_; }
    QPushButton* btnCancel() const { return btnCancel_; }

    // Closes the dialog: the typed text and the expected password are cleared first.
    void done(int result) override;

private:
    // "确定": closes with OK on the right password; otherwise shows "密码错误！" and selects the typed text.
    void checkAndAccept();
    void forgetPasswords();

    QLabel* lblCaption_;
    TlkSafeEdit* edtPwd_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    QString expected_;
};

// True when no password is expected, or the user typed the expected one and confirmed; false when the user
// cancelled, or when a prompt with this caption (an empty caption: any prompt) is already open, which is
// brought to the front instead. An empty prompt or caption keeps the dialog's own text.
bool CheckPassword(const QString& expected, const QString& prompt, const QString& caption,
                   QWidget* owner = nullptr);

} // namespace almanest
