// Opening a reminder in the reminder editor, or bringing its open editor forward.
#include "ui/editor/OpenRemindEditor.h"

#include <QApplication>
#include <QWidget>

namespace almanest {

namespace {

// A second editor for a stored reminder is avoided by searching the application's top-level
// widgets, with no separate list to maintain. OpenRemindEditor looks for a match by ID, otherwise
// has the factory make a window, and in both cases ends by raising it here. OpenRemindEditorLater
// takes the same path from the event loop.
void BringToFront(QWidget& window)
{
    // Clears just the minimised bit, so a maximised window stays maximised.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

QWidget* FindRemindEditor(int32_t reminderId)
{
    if (reminderId == 0) {
        return nullptr;
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const auto* editor = dynamic_cast<const IRemindEditorWindow*>(window);
        // A closed editor can linger until its deferred deletion, hence the visibility test.
        if (editor != nullptr && window->isVisible() && editor->EditedReminderId() == reminderId) {
            return window;
        }
    }
    return nullptr;
}

QWidget* OpenRemindEditor(const TScheduleInfo& info, const RemindEditorFactory& createEditor)
{
    QWidget* editor = FindRemindEditor(info.ID);
    if (editor == nullptr) {
        editor = createEditor(info);
        if (editor == nullptr) {
            return nullptr;
        }
        editor->setAttribute(Qt::WA_DeleteOnClose);
    }
    BringToFront(*editor);
    return editor;
}

void OpenRemindEditorLater(const TScheduleInfo& info, const RemindEditorFactory& createEditor)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [info, createEditor] { OpenRemindEditor(info, createEditor); },
        Qt::QueuedConnection);
}

} // namespace almanest
