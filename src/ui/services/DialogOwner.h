// The window that dialogs belong to when the code that opens them cannot be handed it: the action manager
// opens the settings dialogs of the action kinds for whichever view asked for them. The view names its
// window for the time of its call; the dialogs opened meanwhile become that window's children.
#pragma once

#include <QPointer>
#include <QWidget>

namespace almanest {

class DialogOwnerScope {
public:
    explicit DialogOwnerScope(QWidget& window);
    ~DialogOwnerScope();
    DialogOwnerScope(const DialogOwnerScope&) = delete;
    DialogOwnerScope& operator=(const DialogOwnerScope&) = delete;

    // The window named by the innermost scope, or `fallback` when no scope is open or its window is gone.
    // Scopes nest as the calls do: a view's dialog may run while another view opens its own.
    static QWidget* Current(QWidget* fallback);

private:
    QPointer<QWidget> window_;
    DialogOwnerScope* outer_;
};

} // namespace almanest
