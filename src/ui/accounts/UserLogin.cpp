// The login sequence.
#include "ui/accounts/UserLogin.h"

#include "foundation/settings/IniKeys.h"
#include "store/accounts/UserAccounts.h"
#include "ui/accounts/LoginChoice.h"
#include "ui/accounts/LoginDialog.h"
#include "ui/accounts/NewUserWizard.h"
#include "ui/accounts/UserSession.h"
#include "ui/widgets/SafeEdit.h"

namespace almanest {

namespace {

bool g_LoginRunning = false;

// Tells that a login runs while it exists.
class LoginScope {
public:
    LoginScope() { g_LoginRunning = true; }
    ~LoginScope() { g_LoginRunning = false; }
    LoginScope(const LoginScope&) = delete;
    LoginScope& operator=(const LoginScope&) = delete;
};

// A data folder is known from the settings, or as the folder beside the executable where an older build kept
// its accounts.
bool DataFolderKnown()
{
    return !IniReadString("DataPath", "PathCount", "").empty() || !ProgramFolderDataPathWithUsers().empty();
}

} // namespace

bool LoginRunning()
{
    return g_LoginRunning;
}

bool UserLogin(IUserSession& session, TUserAccounts& accounts, bool allowAutoLogin, QWidget* owner)
{
    if (!DataFolderKnown())
        RunNewUserWizard(accounts, owner);
    const LoginScope scope;
    std::string folder;
    std::string user;
    // An automatic login is decided without the dialog.
    if (const TLoginChoice choice(accounts); allowAutoLogin && choice.IsAutoLogin()) {
        StoreDataFolders(accounts, choice.Folders());
        folder = choice.Folder();
        user = choice.User();
    } else {
        TFrmUserLogin dialog(accounts, owner);
        dialog.PrepareSelection();
        dialog.raise();
        dialog.activateWindow();
        if (dialog.exec() != QDialog::Accepted)
            return false;
        folder = dialog.FolderText().toStdString();
        user = dialog.UserText().toStdString();
    }
    session.LoadUserSettings(folder, user);
    session.ApplyIconPosition();
    return session.OpenUserData();
}

} // namespace almanest
