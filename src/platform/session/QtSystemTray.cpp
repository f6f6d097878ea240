// The desktop's system tray as Qt finds it.
#include "platform/session/QtSystemTray.h"

#include <QSystemTrayIcon>

namespace almanest {

bool QtSystemTray::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace almanest
