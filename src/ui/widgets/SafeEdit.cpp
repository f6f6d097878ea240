// The password edit: masks its text and keeps it from everyone but the program's own Text() call (input
// methods and accessibility tools get no text while it is safe).
#include "ui/widgets/SafeEdit.h"

namespace almanest {

TlkSafeEdit::TlkSafeEdit(QWidget* parent) : QLineEdit(parent) {}

void TlkSafeEdit::SetText(const QString& value)
{
    if (value != text())
        setText(value);
}

void TlkSafeEdit::ClearText()
{
    // setText, unlike clear(), also empties the undo history, which would otherwise keep the typed text.
    setText(QString());
}

void TlkSafeEdit::SetPasswordMode(bool on)
{
    // A masked edit also refuses copy, cut and dragging its text out, and accessibility tools see only the
    // mask characters.
    setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
}

QVariant TlkSafeEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (isSafe_) {
        switch (query) {
        case Qt::ImSurroundingText:
        case Qt::ImCurrentSelection:
        case Qt::ImTextBeforeCursor:
        case Qt::ImTextAfterCursor:
            return QString();
        default:
            break;
        }
    }
    return QLineEdit::inputMethodQuery(query);
}

} // namespace almanest
