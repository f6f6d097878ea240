// The login sequence.
#include "ui/accounts/UserLogin.h"

#include "foundation/settings/IniKeys.h"
#include "store/accounts/UserAccounts.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/NewUserWizard.h"
#include "ui/accounts/UserSession.h"
#include "ui/widgets/SafeEdit.h"

namespace almanest {

namespace {

TFrmUserLogin* g_FrmUserLogin = nullptr;

// Clears the login dialog's global while it exists.
class ActiveDialogScope {
public:
    explicit ActiveDialogScope(TFrmUserLogin& dialog) { g_FrmUserLogin = &dialog; }
    ~ActiveDialogScope() { g_FrmUserLogin = nullptr; }
    ActiveDialogScope(const ActiveDialogScope&) = delete;
    ActiveDialogScope& operator=(const ActiveDialogScope&) = delete;
};

// A data folder is known from the settings, or as the folder beside the executable where an older build kept
// its accounts.
bool DataFolderKnown()
{
    return !IniReadString("DataPath", "PathCount", "").empty() || !ProgramFolderDataPathWithUsers().empty();
}

} // namespace

TFrmUserLogin* ActiveLoginDialog()
{
    return g_FrmUserLogin;
}

bool UserLogin(IUserSession& session, TUserAccounts& accounts, bool allowAutoLogin, QWidget* owner)
{
    if (!DataFolderKnown())
        RunNewUserWizard(accounts, owner);
    TFrmUserLogin dialog(accounts, owner);
    const ActiveDialogScope scope(dialog);
    dialog.PrepareSelection();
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
