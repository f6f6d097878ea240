// The desktop's system tray as Qt finds it.
#include "platform/session/QtSystemTray.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <algorithm>

namespace almanest {

bool QtSystemTray::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool IsXEmbedTrayIconWindow(const QWidget& widget)
{
    return widget.inherits("QSystemTrayIconSys") ||
           widget.objectName() == QLatin1String("QSystemTrayIconSys");
}

bool BalloonFindsTrayIcon(const QSystemTrayIcon& icon)
{
    if (!icon.geometry().isEmpty())
        return true;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::none_of(windows.begin(), windows.end(),
                        [](const QWidget* window) { return IsXEmbedTrayIconWindow(*window); });
}

bool QtSystemTray::CanAppearLater() const
{
    // Qt's X11 tray icon watches for a tray through a signal only its xcb platform has; elsewhere it could
    // only warn that the signal is missing. (The X11 native interface is no answer: the head-less offscreen
    // platform offers it too, for its GLX context.)
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace almanest
