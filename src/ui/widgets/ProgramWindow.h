// The program's own top-level windows, as against those of the user's session. Closing a session (log-off,
// or the account list closing the logged-on user's data to change it) closes the session's windows: pop-ups,
// editors and the dialogs that work on its data. The program's own stay: the tray icon's window, the slide-in
// messages, and a dialog that closes and opens the user's data itself.
#pragma once

class QWidget;

namespace almanest {

// Marks the window as the program's own.
void MarkAsProgramWindow(QWidget& window);
// Whether the window is the program's own: marked so, or the window Qt made to hold the tray icon.
bool IsProgramWindow(const QWidget& window);

} // namespace almanest
