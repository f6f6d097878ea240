// The program's fixed paths, the log file, the registry-value read and the online test. The paths are set
// once at start-up by InitAppPaths, before anything reads them or logs.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace almanest {

// The executable's file name; the program-wide settings and log files are named after it.
inline constexpr std::string_view kProgramName = "almanest";

// Folder values end with "/". The shipped read-only files are found beside the executable (the build tree, a
// portable copy) or in the installed data folder. Files that the program writes live in the user's XDG
// folders, or in the executable's folder when a file kPortableMarker lies there (a portable copy).
extern std::string g_AppPath;         // the program folder (shipped data)
extern std::string g_ConfigPath;      // the writable folder of the settings, the log and the registry store
extern std::string g_IniFile;         // the program-wide settings file: the executable's name + ".ini"
extern std::string g_LogFile;         // the log file: the executable's name + ".log"
extern std::string g_RegistryFile;    // the registry store "registry.ini"
extern std::string g_DefaultDataPath; // the default data folder "UserData/"
extern std::string g_CachePath;       // the folder of downloaded caches
extern std::string g_CheckUpdateFile; // the external update program "CheckUpdate.exe" in the program folder
extern std::string g_WeatherZipFile;  // the downloaded weather plug-in package "Weather/weather.zip"
extern std::string g_ProgramDataPath; // "UserData/" beside the executable, where older builds kept accounts
extern bool g_AutoLog;                // [System] AutoLog of g_IniFile: the log is written only when true

// The file beside the executable that keeps every written file in the executable's folder.
inline constexpr std::string_view kPortableMarker = "portable.ini";

struct AppPaths {
    std::string appPath, configPath, iniFile, logFile, registryFile, defaultDataPath, cachePath;
    std::string checkUpdateFile, weatherZipFile, programDataPath;
};

// Where the program's folders are, as found on disk.
struct ProgramFolders {
    std::filesystem::path executableFolder; // the folder of the executable
    std::filesystem::path shippedFolder;    // the folder of the shipped read-only files
    bool portable = false;                  // kPortableMarker lies beside the executable
};

// Finds the shipped files for an executable's folder: the folder itself when it holds the schema file
// "db.dat", else `installedDataFolder` (relative to the executable's folder) when that holds it, else the
// folder itself.
ProgramFolders LocateProgramFolders(const std::filesystem::path& executableFolder,
                                    const std::filesystem::path& installedDataFolder);
// The same with the data folder of this build's install layout ("../share/almanest" by default).
ProgramFolders LocateProgramFolders(const std::filesystem::path& executableFolder);

// Works out the paths for the program's folders. `environment` answers the value of an environment variable
// (empty when unset); HOME is used for XDG folders that are not set or not absolute.
AppPaths ResolveAppPaths(const ProgramFolders& folders, std::string_view programName,
                         const std::function<std::string(const char* name)>& environment);

// The path values now in use, and setting them all at once (tests put them back this way).
AppPaths CurrentAppPaths();
void SetAppPaths(const AppPaths& paths);

// The running executable's full path.
std::filesystem::path ExecutablePath();
// The program's loadable module `fileName` in the module folder, found from the executable's folder
// ("../lib/almanest/modules" by default; the build folder lays the modules out the same way), and the same
// for the running executable.
std::filesystem::path ProgramModuleFile(const std::filesystem::path& executableFolder,
                                        std::string_view fileName);
std::filesystem::path ProgramModuleFile(std::string_view fileName);

// Sets the path values for an executable in the given folder, creates the writable folder when it is missing
// (the owner's alone unless it is a portable program folder), makes the settings file, the registry store and
// the logs the owner's alone, and reads [System] AutoLog. A settings file or registry store that an older
// build wrote beside the executable is copied to the writable folder when that has none yet. Tests point it
// at a scratch folder.
void InitAppPaths(const std::filesystem::path& executableFolder, std::string_view programName = kProgramName);
// The same for the running executable.
void InitAppPaths();

// Log levels of WriteLog.
enum LogLevel { llDebug = 0, llInfo = 1, llWarning = 2, llError = 3, llFatal = 4 };

// The size at which the log moves to its one old file and a new log starts.
inline constexpr long kLogRotateBytes = 1L << 20;
// The one old log kept beside a log: "<log>.1".
std::string OldLogFileName(const std::string& logFileName);

// Appends "yyyy-mm-dd hh:nn:ss.zzz : " + text + CR LF to the log (GB18030), creating its folder and the file
// (the owner's alone) when missing; a log of kLogRotateBytes or more moves to its old file first. Does
// nothing when g_AutoLog is false. An empty file name means g_LogFile. Raises ElkError when the folder or the
// file cannot be created. Safe to call from any thread.
void WriteLogLine(std::string_view text, const std::string& logFileName = "");
// Writes "<level> <thread id> text" (or "<level> [source:line]<thread id> text") through WriteLogLine on
// the calling thread; a failure to write is swallowed. Never pass a password or pass phrase.
void WriteLog(std::string_view text, int level = llInfo, std::string_view sourceName = "", int lineNumber = 0,
              const std::string& logFileName = "");

// Creates a new empty file; raises std::system_error when it exists or cannot be created.
void CreateEmptyFile(const std::string& fileName);

// A string value of the registry store: root 2 is HKEY_LOCAL_MACHINE, anything else HKEY_CURRENT_USER.
// Empty when the key or value does not exist, or when both the key and the value name are empty.
std::string ReadRegString(std::string_view key, std::string_view valueName, int root);

// Whether the machine has a network interface other than loopback that is up and has an address.
// Sends nothing.
bool IsInternetOnline();

} // namespace almanest
