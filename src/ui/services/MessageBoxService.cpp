// Message boxes as an interface: windows ask through it, so that tests can answer them in advance.
#include "ui/services/MessageBoxService.h"

#include "ui/services/QtMessageBoxService.h"

namespace almanest {

namespace {

// Routes message boxes through one replaceable service pointer, which starts at the Qt
// implementation. The two warning helpers fill in a request and show it through whichever service
// is current, so an override affects them as well.
QtMessageBoxService& QtBoxes()
{
    static QtMessageBoxService service;
    return service;
}

// Returns a reference to the pointer itself, so that the override can reassign it.
MessageBoxService*& CurrentService()
{
    static MessageBoxService* current = &QtBoxes();
    return current;
}

} // namespace

MessageBoxService& MessageBoxes()
{
    return *CurrentService();
}

bool ConfirmWarning(QWidget* owner, const QString& text, bool noByDefault)
{
    MessageRequest question;
    question.owner = owner;
    question.title = QStringLiteral("警告");
    question.text = text;
    question.icon = QMessageBox::Warning;
    question.buttons = QMessageBox::Yes | QMessageBox::No;
    question.defaultButton = noByDefault ? QMessageBox::No : QMessageBox::Yes;
    // Any answer other than Yes, including closing the box, counts as refusal.
    return MessageBoxes().show(question) == QMessageBox::Yes;
}

void ShowWarning(QWidget* owner, const QString& text)
{
    MessageRequest request;
    request.owner = owner;
    request.title = QStringLiteral("警告");
    request.text = text;
    request.icon = QMessageBox::Warning;
    MessageBoxes().show(request);
}

// Overrides must end in reverse order of creation, since each puts back the pointer it found.
MessageBoxServiceOverride::MessageBoxServiceOverride(MessageBoxService& service) : previous_(CurrentService())
{
    CurrentService() = &service;
}

MessageBoxServiceOverride::~MessageBoxServiceOverride()
{
    CurrentService() = previous_;
}

} // namespace almanest
