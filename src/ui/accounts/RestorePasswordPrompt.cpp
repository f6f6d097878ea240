// The restore password prompt.
#include "ui/accounts/RestorePasswordPrompt.h"

#include "ui/accounts/PasswordPrompt.h"

namespace almanest {

// Fills in the restore title before calling CheckPassword, because an empty caption there would
// match any open prompt instead of just this one.
bool CheckRestorePassword(const QString& expected, const QString& prompt, const QString& caption,
                          QWidget* owner)
{
    return CheckPassword(expected, prompt, caption.isEmpty() ? QString::fromUtf8(SRestoreCaption) : caption,
                         owner);
}

bool TRestorePasswordPrompt::CheckPassword(const std::string& expected, const std::string& prompt,
                                           const std::string& caption)
{
    // No owner is passed, so the dialog opens without a parent window.
    return CheckRestorePassword(QString::fromStdString(expected), QString::fromStdString(prompt),
                                QString::fromStdString(caption));
}

} // namespace almanest
