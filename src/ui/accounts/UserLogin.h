// UserLogin: the login that opens a user's session, at start-up (automatic login allowed) and after a
// log-off (always through the dialog). The new-user wizard runs first when no data folder is known yet.
#pragma once

class QWidget;

namespace almanest {

class IUserSession;
class TFrmUserLogin;
class TUserAccounts;

// True when a user's settings were loaded and the data opened; false when the user cancelled (or the data
// could not be opened): the program then ends.
bool UserLogin(IUserSession& session, TUserAccounts& accounts, bool allowAutoLogin, QWidget* owner = nullptr);

// The login dialog while UserLogin runs, null otherwise (the main window does not show itself meanwhile).
TFrmUserLogin* ActiveLoginDialog();

} // namespace almanest
