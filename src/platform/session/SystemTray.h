// Whether the desktop has a system tray (a notification area) that can hold the program's icon. Many Linux
// desktops have none; there a window hidden to the tray could not be reached again.
#pragma once

namespace almanest {

class ISystemTray {
public:
    virtual ~ISystemTray() = default;

    // Asked at each use: a panel with a tray may start after the program or go away while it runs.
    virtual bool IsAvailable() const = 0;

    // Whether a tray that starts after the program still finds the icon shown now: on X11 the program is
    // told when a tray appears; elsewhere (Wayland without a StatusNotifier host) nothing would tell it.
    virtual bool CanAppearLater() const = 0;
};

} // namespace almanest
