// Program and user paths of the session.
#include "store/accounts/SessionPaths.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/PrivateFiles.h"
#include "store/accounts/UserSettings.h"

namespace almanest {

// Keeps the session's folder and file names in globals, each built by appending to another: the
// program's from g_AppPath, the user's from the data folder and user name. SetUserPaths also
// prepares the folders on disk, while ClearUserPaths only empties the strings.
std::string g_ResPath;
std::string g_SoundsPath;
std::string g_NumberClockPath;
std::string g_DefaultUser;
std::string g_DownFileVer = "0";
std::string g_DataPath;
std::string g_UserName;
std::string g_UserPath;
std::string g_DaybookPath;
std::string g_DaybookImagePath;
std::string g_SettingFile;

std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

void SetProgramDataPaths()
{
    g_ResPath = g_AppPath + "Res/";
    g_SoundsPath = g_AppPath + "Sounds/";
    g_NumberClockPath = g_AppPath + "NumberClock";
}

void SetUserPaths(const std::filesystem::path& dataFolder, const std::string& userName)
{
    // Order matters, as later lines append to earlier ones: "/d" and "ann" give "/d/ann/" and then
    // "/d/ann/Daybook/image/".
    g_DataPath = WithSlash(dataFolder.string());
    g_UserName = userName;
    g_UserPath = g_DataPath + userName + "/";
    g_DaybookPath = g_UserPath + "Daybook/";
    g_DaybookImagePath = g_DaybookPath + "image/";
    g_SettingFile = g_UserPath + kUserSettingFileName;
    // Creating the deepest folder makes its missing parents too. The globals are already set by
    // now, so they keep the new user's paths if this throws.
    std::filesystem::create_directories(g_DaybookImagePath);
    // The user's folder and the diary's are the owner's alone, whatever the umask made of them.
    for (const std::string& folder : {g_UserPath, g_DaybookPath, g_DaybookImagePath}) {
        std::filesystem::permissions(folder, kPrivateFolderPermissions);
    }
}

void ClearUserPaths()
{
    g_DataPath.clear();
    g_UserName.clear();
    g_UserPath.clear();
    g_DaybookPath.clear();
    g_DaybookImagePath.clear();
    g_SettingFile.clear();
}

} // namespace almanest
