// The folders and files of the program's shipped data and of the logged-in user: set once at the main
// window's creation and at every login, read everywhere else.
#pragma once

#include <filesystem>
#include <string>

namespace almanest {

// Program folders, ending with "/" (g_NumberClockPath without it).
extern std::string g_ResPath;
extern std::string g_SoundsPath;
extern std::string g_NumberClockPath;

// The user of the last login through the dialog ([system] DefaultUser) and the installed version of the
// weather plug-ins ([system] FDownFile_ver).
extern std::string g_DefaultUser;
extern std::string g_DownFileVer;

// The logged-in user: the data folder chosen at login, the user's name, folder, diary folders and settings
// file. Empty while no user is logged in.
extern std::string g_DataPath;
extern std::string g_UserName;
extern std::string g_UserPath;
extern std::string g_DaybookPath;
extern std::string g_DaybookImagePath;
extern std::string g_SettingFile;

// Sets the program folders from g_AppPath.
void SetProgramDataPaths();

// The folder name ending in "/"; an empty one stays empty.
std::string WithSlash(std::string folder);

// Sets the user's paths, creates the diary folders when missing and keeps the user's folder readable by its
// owner only. Raises std::filesystem::filesystem_error when the folders cannot be created.
void SetUserPaths(const std::filesystem::path& dataFolder, const std::string& userName);
// Forgets the user (logged off, or the data was closed for good).
void ClearUserPaths();

} // namespace almanest
