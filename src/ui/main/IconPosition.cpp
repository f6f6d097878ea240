// Where the program's icon shows.
#include "ui/main/IconPosition.h"

#include <QSystemTrayIcon>
#include <QWidget>

namespace almanest {

namespace {

// Works out which changes an icon position asks for, then applies those that carry a value to the
// tray icon and the main window. Taskbar presence is switched through the Qt::Tool flag; a window
// already in the wanted state is left alone, and one that was visible is shown again after the
// switch.
void SetTaskbarButton(QWidget& window, bool listed)
{
    if (window.windowFlags().testFlag(Qt::Tool) == !listed) {
        return;
    }
    const bool visible = window.isVisible();
    window.setWindowFlag(Qt::Tool, !listed); // changing the flags hides the window
    if (visible) {
        window.show();
    }
}

} // namespace

IconPlacement IconPlacementFor(int position, bool trayAvailable)
{
    if (!trayAvailable) {
        // Takes the position's own rule and overrides only the taskbar part: ipNeither gives
        // {false, true, false}, and an unknown position still sets the button.
        IconPlacement placement = IconPlacementFor(position, true);
        placement.taskbarButton = true;
        return placement;
    }
    switch (position) {
    case ipTrayOnly:
    case ipNeither:
        return {position == ipTrayOnly, false, false};
    case ipTaskbarOnly:
        return {false, true, true};
    case ipBoth:
        return {true, true, false};
    default:
        return {};
    }
}

void ApplyIconPosition(int position, QSystemTrayIcon* trayIcon, QWidget& mainWindow, bool trayAvailable)
{
    const IconPlacement placement = IconPlacementFor(position, trayAvailable);
    if (placement.trayIcon && trayIcon != nullptr) {
        trayIcon->setVisible(*placement.trayIcon);
    }
    if (placement.taskbarButton) {
        SetTaskbarButton(mainWindow, *placement.taskbarButton);
    }
    if (placement.showMainWindow) {
        mainWindow.show();
    }
}

} // namespace almanest
