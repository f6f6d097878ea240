// The common frame of the action kinds' settings dialogs: OK and Cancel with an optional test button to
// their left, window-modal running, and the refusal of a field that needs mending.
#pragma once

#include "ui/widgets/OwnedDialog.h"

#include <QDialog>
#include <QString>
#include <string>
#include <utility>

class QBoxLayout;
class QPushButton;

namespace almanest {

class ActionConfigDialog : public QDialog {
    Q_OBJECT
public:
    // The params text the dialog's controls stand for.
    virtual std::string Params() const = 0;

    // Shows the dialog window-modally; on OK replaces `params` by Params() and returns true. False, without
    // touching the dialog again, when its owner took it along while it ran.
    bool Run(std::string& params);

    QPushButton* OkButton() const { return btnOK_; }
    QPushButton* CancelButton() const { return btnCancel_; }

protected:
    ActionConfigDialog(const QString& caption, QWidget* owner);

    // The layout the subclass fills; the OK and Cancel row follows it.
    QBoxLayout* Body() const { return body_; }
    // Adds a button to the left end of the OK and Cancel row.
    void AddLeftButton(QPushButton* button);
    // Adds the "测试" button (btnTest) to the left end of the OK and Cancel row; the caller connects it.
    QPushButton* AddTestButton();
    // Fixes the size once the controls are in.
    void FinishLayout();
    // Shows the message, moves the focus to the field and returns false, so that the dialog stays open.
    bool Refuse(QWidget* field, const QString& message);

    void showEvent(QShowEvent* event) override;

private:
    void FocusFirstField();

    QBoxLayout* body_;
    QPushButton* btnOK_;
    QPushButton* btnCancel_;
    QBoxLayout* buttonRow_;
};

// Runs the settings dialog made from the params and the rest of its constructor's arguments, its owner
// among them, as a child of that owner; true on OK, which replaces the params. Closing the owner meanwhile
// takes the dialog along and counts as Cancel.
template <class Dialog, class... Args> bool RunSettingsDialog(std::string& params, Args&&... args)
{
    OwnedDialog<Dialog> dialog(std::as_const(params), std::forward<Args>(args)...);
    return dialog->Run(params);
}

// The text of a field as UTF-8, and back.
std::string Utf8(const QString& text);
QString FromUtf8(const std::string& text);
// True when the text holds nothing but blanks.
bool IsBlankText(const QString& text);
// An information box titled "提示".
void ShowInformation(QWidget* owner, const QString& text);

} // namespace almanest
