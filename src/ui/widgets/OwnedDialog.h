// A modal dialog that belongs to the window it serves: made as that window's child, so that the window
// takes it along when it closes while the dialog is still open.
#pragma once

#include <QDialog>
#include <QPointer>
#include <utility>

namespace almanest {

// Holds a dialog made with its owner as Qt parent (the owner is among the constructor's arguments). A dialog
// on the stack would be deleted twice when its owner went first: once by the owner, once at the end of the
// scope. This holder only watches the dialog; it deletes what is left of it at the end of the scope, and
// nothing once the owner has taken it along.
template <class Dialog> class OwnedDialog {
public:
    template <class... Args>
    explicit OwnedDialog(Args&&... args) : dialog_(new Dialog(std::forward<Args>(args)...))
    {
    }
    ~OwnedDialog() { delete dialog_.data(); }
    OwnedDialog(const OwnedDialog&) = delete;
    OwnedDialog& operator=(const OwnedDialog&) = delete;

    // Runs the dialog modally. When its owner closes meanwhile and takes the dialog along, the run ends as
    // rejected; after that only Alive() may be asked.
    int exec() { return dialog_->exec(); }
    bool Alive() const { return !dialog_.isNull(); }

    Dialog* operator->() const { return dialog_.data(); }
    Dialog& operator*() const { return *dialog_; }

private:
    QPointer<Dialog> dialog_;
};

} // namespace almanest
