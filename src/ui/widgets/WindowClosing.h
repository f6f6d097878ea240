// Closing many top-level windows at once (a session's pop-ups, editors and dialogs): in the order that spares
// the display server, and at the end of the program without taking each one off the screen.
#pragma once

#include <QWidgetList>

namespace almanest {

// The windows from the oldest native window to the newest; those never shown come first. A window opens on
// top of those open, so this is their stacking from the bottom up (unless the user raised one since). Taken
// off the screen in this order, a window uncovers none of the others, whereas from the top down the display
// server works out anew what shows of each window below, work that grows with the number open. Native
// window IDs grow with their creation on X11, where this counts; elsewhere the order does no harm.
QWidgetList OldestWindowsFirst(QWidgetList windows);

// Closes the window and takes it off the screen. A pop-up that waits for its confirmation refuses to close;
// it goes all the same, unconfirmed.
void CloseWindow(QWidget& window);

// Closes the window for the end of the program: it hears that it closes, so that it stores what it keeps on
// closing (a pop-up's remind-later), and goes with the next deferred deletion when it frees itself on
// closing, but stays on the screen. The process ends right after, and the display server then removes all its
// windows at once; taking thousands of pop-ups off the screen one by one would hold the end up for seconds.
void CloseWindowForProgramEnd(QWidget& window);

} // namespace almanest
