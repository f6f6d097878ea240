// Message boxes as an interface: windows ask through it, so that tests can answer them in advance.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace almanest {

struct MessageRequest {
    QWidget* owner = nullptr; // the box is window-modal to it
    QString title;
    QString text; // always shown as plain text
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;

    // Shows the box and returns the button that closed it (Escape: the cancelling button, if any).
    virtual QMessageBox::StandardButton show(const MessageRequest& request) = 0;
};

// The service every window uses: the Qt message boxes unless replaced.
MessageBoxService& MessageBoxes();

// The program's confirmation: a Yes/No box titled "警告" with the warning icon; true for Yes. No is the
// default unless `noByDefault` is false (irreversible operations keep No).
bool ConfirmWarning(QWidget* owner, const QString& text, bool noByDefault = true);

// A box titled "警告" with the warning icon and an OK button.
void ShowWarning(QWidget* owner, const QString& text);

// Replaces the service for as long as the object lives (tests), then restores the previous one.
class MessageBoxServiceOverride {
public:
    explicit MessageBoxServiceOverride(MessageBoxService& service);
    ~MessageBoxServiceOverride();
    MessageBoxServiceOverride(const MessageBoxServiceOverride&) = delete;
    MessageBoxServiceOverride& operator=(const MessageBoxServiceOverride&) = delete;

private:
    MessageBoxService* previous_;
};

} // namespace almanest
