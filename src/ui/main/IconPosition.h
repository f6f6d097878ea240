// Where the program's icon shows: in the tray, on the taskbar, both or neither.
#pragma once

#include <optional>

class QSystemTrayIcon;
class QWidget;

namespace almanest {

// The icon positions of the user's settings.
enum IconPosition : int { ipTrayOnly = 0, ipTaskbarOnly = 1, ipBoth = 2, ipNeither = 3 };

// What a position asks for; nothing where it leaves a thing as it is (unknown positions change nothing).
struct IconPlacement {
    std::optional<bool> trayIcon;      // shown and enabled, or hidden and disabled
    std::optional<bool> taskbarButton; // the main window listed on the taskbar or kept off it
    bool showMainWindow = false;       // the main window is made visible (and shown at start from now on)
};

// Without a tray on the desktop the main window keeps its taskbar button whatever the position: it is then
// the only way back to a minimised window.
IconPlacement IconPlacementFor(int position, bool trayAvailable = true);

// Applies the position to the tray icon (may be missing) and the main window. A window kept off the taskbar
// becomes a tool window; its visibility stays as it was unless the position shows it.
void ApplyIconPosition(int position, QSystemTrayIcon* trayIcon, QWidget& mainWindow,
                       bool trayAvailable = true);

} // namespace almanest
