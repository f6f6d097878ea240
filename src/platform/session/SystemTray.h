// Whether the desktop has a system tray (a notification area) that can hold the program's icon. Many Linux
// desktops have none; there a window hidden to the tray could not be reached again.
#pragma once

namespace almanest {

class ISystemTray {
public:
    virtual ~ISystemTray() = default;

    // Asked at each use: a panel with a tray may start after the program or go away while it runs.
    virtual bool IsAvailable() const = 0;
};

} // namespace almanest
