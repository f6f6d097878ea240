// Closing many top-level windows at once.
#include "ui/widgets/WindowClosing.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>
#include <algorithm>

namespace almanest {

// Orders windows by native ID and closes them one at a time; internalWinId, unlike winId, creates
// no native window and gives 0 where there is none.
QWidgetList OldestWindowsFirst(QWidgetList windows)
{
    std::ranges::stable_sort(windows, {}, [](const QWidget* window) { return window->internalWinId(); });
    return windows;
}

void CloseWindow(QWidget& window)
{
    window.close();
    // Still visible means the close event was refused, and then close() has not scheduled the
    // deletion either.
    if (window.isVisible()) {
        window.hide();
        if (window.testAttribute(Qt::WA_DeleteOnClose))
            window.deleteLater();
    }
}

void CloseWindowForProgramEnd(QWidget& window)
{
    QCloseEvent closing;
    QCoreApplication::sendEvent(&window, &closing);
    if (window.testAttribute(Qt::WA_DeleteOnClose))
        window.deleteLater();
}

} // namespace almanest
