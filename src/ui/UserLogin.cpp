// The login sequence.
#include "ui/UserLogin.h"

#include "foundation/lkIniFiles.h"
#include "store/unt_User.h"
#include "ui/FormUserLogin.h"
#include "ui/FormWizardNewUser.h"
#include "ui/UserSession.h"
#include "ui/lkSafeEdit.h"

namespace almanest {

namespace {

// Takes a user from program start or log-off to an open session. Without a configured data folder
// the new user wizard runs first; then the login dialog either logs in automatically or asks. Only
// a successful login touches the session. While the dialog exists, this pointer lets other code
// find it through ActiveLoginDialog, which otherwise gives nullptr.
TFrmUserLogin* g_FrmUserLogin = nullptr;

// Clears the login dialog's global while it exists.
class ActiveDialogScope {
public:
    explicit ActiveDialogScope(TFrmUserLogin& dialog) { g_FrmUserLogin = &dialog; }
    ~ActiveDialogScope() { g_FrmUserLogin = nullptr; }
    // A copy's destructor would clear the pointer while the dialog is still there.
    ActiveDialogScope(const ActiveDialogScope&) = delete;
    ActiveDialogScope& operator=(const ActiveDialogScope&) = delete;
};

bool DataFolderKnown()
{
    return !IniReadString("DataPath", "PathCount", "").empty();
}

} // namespace

TFrmUserLogin* ActiveLoginDialog()
{
    return g_FrmUserLogin;
}

bool UserLogin(IUserSession& session, TUserAccounts& accounts, bool allowAutoLogin, QWidget* owner)
{
    // The wizard's outcome is not looked at: the login dialog follows even when it was cancelled.
    if (!DataFolderKnown())
        RunNewUserWizard(accounts, owner);
    TFrmUserLogin dialog(accounts, owner);
    // Declared after the dialog and so destroyed before it: the global never points to a destroyed
    // dialog.
    const ActiveDialogScope scope(dialog);
    dialog.PrepareSelection();
    // With automatic login the dialog is never shown and only supplies the folder and user name.
    // After a log-off the caller can pass false to make it ask.
    bool success = allowAutoLogin && dialog.IsAutoLogin();
    if (!success) {
        dialog.raise();
        dialog.activateWindow();
        success = dialog.exec() == QDialog::Accepted;
    }
    if (!success)
        return false;
    session.LoadUserSettings(dialog.FolderText().toStdString(), dialog.UserText().toStdString());
    session.ApplyIconPosition();
    return session.OpenUserData();
}

} // namespace almanest
