// The common frame of the action kinds' settings dialogs.
#include "ui/actionsettings/ActionConfigDialog.h"

#include "ui/services/MessageBoxService.h"
#include "ui/widgets/OkCancelRow.h"
#include "ui/widgets/ToolBarImages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace almanest {

// Gives the settings dialogs their frame and runs them. A subclass fills Body() in its
// constructor, and Run shows the dialog and asks the subclass for Params() after OK. The free
// functions below convert field texts and show the information box that Refuse uses.
ActionConfigDialog::ActionConfigDialog(const QString& caption, QWidget* owner)
    : QDialog(owner), body_(new QVBoxLayout), btnOK_(new QPushButton(QStringLiteral("确定"), this)),
      btnCancel_(new QPushButton(QStringLiteral("取消"), this)),
      buttonRow_(NewOkCancelRow(btnOK_, btnCancel_))
{
    setWindowTitle(caption);
    setWindowModality(Qt::WindowModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnOK_->setDefault(true);
    SetOkCancelGlyphs(btnOK_, btnCancel_);
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // Both layouts were made without a parent; `outer` takes them over and places the body above
    // the buttons, even though the body is still empty now.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body_);
    outer->addLayout(buttonRow_);
}

bool ActionConfigDialog::Run(std::string& params)
{
    // If the owner is destroyed meanwhile, this object is gone too and exec reports a rejection,
    // so this path must not touch any member.
    if (exec() != QDialog::Accepted)
        return false;
    params = Params();
    return true;
}

void ActionConfigDialog::AddLeftButton(QPushButton* button)
{
    // Each new button goes to the far left, before those added earlier.
    buttonRow_->insertWidget(0, button);
}

QPushButton* ActionConfigDialog::AddTestButton()
{
    auto* button = new QPushButton(QStringLiteral("测试"), this);
    button->setObjectName(QStringLiteral("btnTest"));
    AddLeftButton(button);
    return button;
}

void ActionConfigDialog::showEvent(QShowEvent* event)
{
    FocusFirstField();
    QDialog::showEvent(event);
}

// The frame's buttons are made before the subclass's fields, so they come first after the window in the tab
// chain and would take the focus; the dialog opens with its first field focused instead.
void ActionConfigDialog::FocusFirstField()
{
    // A field that the subclass has already focused keeps the focus.
    if (focusWidget() != nullptr)
        return;
    // The focus chain is a ring, so coming back to the dialog itself means that no field
    // qualified.
    for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain()) {
        const bool frameButton = buttonRow_->indexOf(w) >= 0;
        if ((w->focusPolicy() & Qt::TabFocus) != 0 && !frameButton && w->isEnabled()) {
            w->setFocus();
            return;
        }
    }
}

void ActionConfigDialog::FinishLayout()
{
    // The window then follows its layout's size hint, so it grows and shrinks when a hidden panel
    // is shown or hidden.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

bool ActionConfigDialog::Refuse(QWidget* field, const QString& message)
{
    ShowInformation(this, message);
    field->setFocus();
    return false;
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

QString FromUtf8(const std::string& text)
{
    return QString::fromStdString(text);
}

bool IsBlankText(const QString& text)
{
    // trimmed() also removes tabs and line breaks, so a text of these alone counts as blank.
    return text.trimmed().isEmpty();
}

void ShowInformation(QWidget* owner, const QString& text)
{
    MessageRequest request;
    request.owner = owner;
    request.title = QStringLiteral("提示");
    request.text = text;
    request.icon = QMessageBox::Information;
    MessageBoxes().show(request);
}

} // namespace almanest
