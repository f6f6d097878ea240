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

} // namespace almanest
