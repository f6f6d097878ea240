// The program's own top-level windows, as against those of the user's session.
#include "ui/widgets/ProgramWindow.h"

#include "platform/session/QtSystemTray.h"

#include <QWidget>

namespace almanest {

namespace {

const char* const kProgramWindowProperty = "almanestProgramWindow";

} // namespace

void MarkAsProgramWindow(QWidget& window)
{
    window.setProperty(kProgramWindowProperty, true);
}

bool IsProgramWindow(const QWidget& window)
{
    // Closing the tray icon's window would take the icon off the tray while the program still counts on it.
    return window.property(kProgramWindowProperty).toBool() || IsXEmbedTrayIconWindow(window);
}

} // namespace almanest
