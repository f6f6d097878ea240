// UserLogin: the login that opens a user's session, at start-up (an automatic login needs no dialog) and
// after a log-off (always through the dialog). The new-user wizard runs first when no data folder is known
// yet.
#pragma once

class QWidget;

namespace almanest {

class IUserSession;
class TUserAccounts;

// True when a user's settings were loaded and the data opened; false when the user cancelled (or the data
// could not be opened): the program then ends.
bool UserLogin(IUserSession& session, TUserAccounts& accounts, bool allowAutoLogin, QWidget* owner = nullptr);

// True while UserLogin runs (the main window does not show itself meanwhile).
bool LoginRunning();

} // namespace almanest
