// The desktop's system tray as Qt finds it (a StatusNotifier host over D-Bus or an X11 tray).
#pragma once

#include "platform/session/SystemTray.h"

class QSystemTrayIcon;
class QWidget;

namespace almanest {

class QtSystemTray : public ISystemTray {
public:
    bool IsAvailable() const override;
    bool CanAppearLater() const override;
};

// Whether the widget is the window Qt makes to hold a tray icon in an X11 tray that embeds icons as windows
// (XEmbed: trayer, stalonetray and panels without the StatusNotifier service).
bool IsXEmbedTrayIconWindow(const QWidget& widget);

// Whether Qt's balloon for the icon would appear beside it: not for an icon that an XEmbed tray has not taken
// in (Qt would put its balloon at the screen's top-left corner). A StatusNotifier host shows the balloon as
// a desktop notification and gives the icon no place, which is fine.
bool BalloonFindsTrayIcon(const QSystemTrayIcon& icon);

} // namespace almanest
