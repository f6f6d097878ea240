// Tests of where the program's icon shows.
#include "ui/main/IconPosition.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QWidget>
#include <gtest/gtest.h>

namespace almanest {
namespace {

TEST(IconPlacementFor, FollowsTheFourPositions)
{
    EXPECT_EQ(IconPlacementFor(ipTrayOnly).trayIcon, true);
    EXPECT_EQ(IconPlacementFor(ipTrayOnly).taskbarButton, false);
    EXPECT_EQ(IconPlacementFor(ipTaskbarOnly).trayIcon, false);
    EXPECT_TRUE(IconPlacementFor(ipTaskbarOnly).showMainWindow);
    EXPECT_EQ(IconPlacementFor(ipBoth).trayIcon, true);
    EXPECT_EQ(IconPlacementFor(ipBoth).taskbarButton, true);
    EXPECT_FALSE(IconPlacementFor(ipBoth).showMainWindow);
    EXPECT_EQ(IconPlacementFor(ipNeither).trayIcon, false);
    EXPECT_EQ(IconPlacementFor(ipNeither).taskbarButton, false);
    // A value outside the four positions gets neither icon nor button, as ipNeither does.
    EXPECT_FALSE(IconPlacementFor(7).trayIcon);
    EXPECT_FALSE(IconPlacementFor(7).taskbarButton);
}

// The missing tray changes only the button: ipTrayOnly goes from icon without button to icon with
// button, while trayIcon and showMainWindow keep their values. The unknown position 7 gets the
// button too.
TEST(IconPlacementFor, WithoutATrayEveryPositionKeepsTheTaskbarButton)
{
    // The casts give the list one element type, which the loop needs to deduce it.
    for (const int position : {int(ipTrayOnly), int(ipTaskbarOnly), int(ipBoth), int(ipNeither), 7}) {
        const IconPlacement withTray = IconPlacementFor(position);
        const IconPlacement withoutTray = IconPlacementFor(position, false);
        EXPECT_EQ(withoutTray.taskbarButton, true) << position;
        EXPECT_EQ(withoutTray.trayIcon, withTray.trayIcon) << position;
        EXPECT_EQ(withoutTray.showMainWindow, withTray.showMainWindow) << position;
    }
}

TEST(ApplyIconPosition, KeepsAVisibleWindowVisibleWhenItLeavesTheTaskbar)
{
    QWidget window;
    window.show();
    ApplyIconPosition(ipNeither, nullptr, window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    // Qt hides a window when its flags change, so staying visible means it was shown again after
    // the switch to Qt::Tool. The switch back below needs the same.
    EXPECT_TRUE(window.isVisible());
    ApplyIconPosition(ipBoth, nullptr, window);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(window.isVisible());
}

TEST(ApplyIconPosition, TaskbarOnlyShowsTheWindowAndHidesTheTrayIcon)
{
    QWidget window;
    QSystemTrayIcon tray;
    // Shown first so that the later check proves the call hid it. The window, in contrast, is
    // never shown here, so its visibility comes from ApplyIconPosition.
    tray.setVisible(true);
    ApplyIconPosition(ipTaskbarOnly, &tray, window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(tray.isVisible());
    ApplyIconPosition(ipTrayOnly, &tray, window);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
}

} // namespace
} // namespace almanest
