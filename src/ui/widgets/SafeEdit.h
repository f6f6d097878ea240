// The password edit: masks its text and keeps it from everyone but the program's own Text() call (input
// methods and accessibility tools get no text while it is safe).
#pragma once

#include <QLineEdit>

namespace almanest {

class TlkSafeEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(bool IsSafe READ IsSafe WRITE SetIsSafe)

public:
    explicit TlkSafeEdit(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    // Changes the text only when it differs from the one held.
    void SetText(const QString& value);
    // Empties the edit, its selection and its undo history.
    void ClearText();

    bool IsSafe() const { return isSafe_; }
    void SetIsSafe(bool safe) { isSafe_ = safe; }

    // Masks the text (On) or shows it plainly.
    void SetPasswordMode(bool on);
    bool PasswordMode() const { return echoMode() == QLineEdit::Password; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    bool isSafe_ = true;
};

} // namespace almanest
