// The program's fixed paths, the log file, the registry-value read and the online test. The paths are set
// once at start-up by InitAppPaths, before anything reads them or logs.
#include "foundation/settings/AppPaths.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/PrivateFiles.h"
#include "foundation/settings/RegistryStore.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fmt/format.h>
#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <pwd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace almanest {

// These globals have no lock of their own: g_LogMutex covers the writing of log lines, not
// SetAppPaths. They must be settled before other threads read them.
std::string g_AppPath;
std::string g_ConfigPath;
std::string g_IniFile;
std::string g_LogFile;
std::string g_RegistryFile;
std::string g_DefaultDataPath;
std::string g_CachePath;
std::string g_CheckUpdateFile;
std::string g_WeatherZipFile;
std::string g_ProgramDataPath;
// Stays false until the last step of InitAppPaths, so log calls made before then return without
// using a path that is still empty.
bool g_AutoLog = false;

namespace {

// The schema file every run reads: a folder holding it holds the shipped files.
constexpr const char* kShippedMarker = "db.dat";

bool HoldsShippedFiles(const std::filesystem::path& folder)
{
    // With the error_code overload, a folder that is missing or cannot be read counts as not
    // holding the files, instead of raising an exception during start-up.
    std::error_code error;
    return std::filesystem::is_regular_file(folder / kShippedMarker, error);
}

// Copies a file an older build wrote beside the executable into the writable folder, unless that has its own.
void AdoptProgramFolderFile(const std::filesystem::path& executableFolder, const std::string& writableFile)
{
    // Only the file name is taken over: for "/home/u/.config/Almanest/almanest.ini" the old file
    // is "almanest.ini" in the executable's folder.
    const std::filesystem::path oldFile = executableFolder / std::filesystem::path(writableFile).filename();
    std::error_code error;
    if (std::filesystem::exists(writableFile, error) || !std::filesystem::is_regular_file(oldFile, error)) {
        return;
    }
    // A failed copy is ignored and the program goes on without the old settings. The old file is
    // left in place either way.
    std::filesystem::copy_file(oldFile, writableFile, error);
}

std::string AsFolder(const std::filesystem::path& folder)
{
    // Normalising first removes "." and ".." parts; the slash is added only when missing, so that
    // file names can be appended directly to the result.
    std::string text = folder.lexically_normal().string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

// An XDG base folder: the variable when it holds an absolute path, else the fallback under HOME.
std::filesystem::path XdgFolder(const std::function<std::string(const char*)>& environment,
                                const char* variable, const char* fallbackUnderHome)
{
    const std::filesystem::path configured = environment(variable);
    // An unset variable arrives as an empty path, which is not absolute, so this one test covers
    // both unset and relative values.
    if (configured.is_absolute()) {
        return configured;
    }
    return std::filesystem::path(environment("HOME")) / fallbackUnderHome;
}

std::string EnvironmentValue(const char* name)
{
    if (const char* value = std::getenv(name)) {
        return value;
    }
    // Only HOME has a second source, the user database, for processes started without it in their
    // environment. A HOME that is set but empty is returned as it is.
    if (std::string_view(name) == "HOME") {
        if (const passwd* user = getpwuid(getuid())) {
            return user->pw_dir;
        }
    }
    return {};
}

const char* LogLevelName(int level)
{
    static constexpr const char* kNames[] = {"Debug", "INFO", "WARNING", "ERROR", "FATAL"};
    // The level is the index into the names, so their order must follow LogLevel. A level outside
    // the enum is shown as INFO.
    return (level >= llDebug && level <= llFatal) ? kNames[level] : "INFO";
}

std::string LogTimeStamp(TDateTime moment)
{
    const DateParts parts = DecodeDateTime(moment);
    return fmt::format("{}-{}-{} {}:{}:{}.{}", parts.year, IntToStrZero(parts.month, 2),
                       IntToStrZero(parts.day, 2), IntToStrZero(parts.hour, 2), IntToStrZero(parts.minute, 2),
                       IntToStrZero(parts.second, 2), IntToStrZero(parts.millisecond, 3));
}

// One writer for every log line of the process, so that lines of different threads never mix.
std::mutex g_LogMutex;

// Opens the log for appending, the owner's alone: a log full at kLogRotateBytes moves to the one old log
// (replacing it) and a new one starts.
int OpenLogForAppending(const std::string& fileName)
{
    // O_APPEND makes the line one write at the end of the file, even when another process appends too.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(fileName.c_str(), kFlags, S_IRUSR | S_IWUSR);
    struct stat opened {};
    // The size is read from the open descriptor, so it belongs to the very file that would be
    // written. As the test comes before the write, a log can end up longer than the limit by its
    // last line.
    if (fd >= 0 && ::fstat(fd, &opened) == 0 && opened.st_size >= kLogRotateBytes) {
        ::close(fd);
        std::rename(fileName.c_str(), OldLogFileName(fileName).c_str());
        // The file must be opened again after the rename, because a descriptor follows the file
        // and not the name. If the rename failed, this opens the same full log and appending goes
        // on there.
        fd = ::open(fileName.c_str(), kFlags, S_IRUSR | S_IWUSR);
    }
    // The umask may have taken more than the group's and others' bits; the owner still writes.
    if (fd >= 0) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    }
    return fd;
}

// Runs under g_LogMutex, which WriteLogLine holds. It raises ElkError when the folder or file
// cannot be made, but a write that fails later only cuts the line short.
void AppendLogLine(const std::string& fileName, const std::string& line)
{
    const std::filesystem::path file(fileName);
    const std::filesystem::path folder = file.parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        // The folder is tested again rather than trusting the result of create_directories, so one
        // that another process made in the meantime is accepted.
        if (!std::filesystem::is_directory(folder, error)) {
            throw ElkError(fmt::format("{} {}!", SCreateDirFailed, AsFolder(folder)));
        }
    }
    const int fd = OpenLogForAppending(fileName);
    if (fd < 0) {
        throw ElkError(fmt::format("{} {}!", SCreateLogFileFailed, fileName));
    }
    const std::string bytes = Utf8ToGb18030(line);
    std::string_view rest = bytes;
    // write may take only part of the bytes, so the loop continues with the rest. An interrupted
    // call is repeated; any other failure, such as a full disk, drops what remains.
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(fd);
}

} // namespace

// The two folders are independent findings: the marker decides where files are written, the schema
// file where shipped files are read.
ProgramFolders LocateProgramFolders(const std::filesystem::path& executableFolder,
                                    const std::filesystem::path& installedDataFolder)
{
    ProgramFolders folders;
    folders.executableFolder = std::filesystem::absolute(executableFolder).lexically_normal();
    // From "/opt/x/bin" and "../share/almanest" this gives "/opt/x/share/almanest". An absolute
    // data folder would replace the executable's folder entirely, as the path operator / does.
    const std::filesystem::path installed =
        (folders.executableFolder / installedDataFolder).lexically_normal();
    // The executable's folder wins when both hold the schema file, so a build tree uses its own
    // files even when an installed copy is present.
    const bool installedLayout = !HoldsShippedFiles(folders.executableFolder) && HoldsShippedFiles(installed);
    folders.shippedFolder = installedLayout ? installed : folders.executableFolder;
    std::error_code error;
    folders.portable = std::filesystem::exists(folders.executableFolder / kPortableMarker, error);
    return folders;
}

ProgramFolders LocateProgramFolders(const std::filesystem::path& executableFolder)
{
    return LocateProgramFolders(executableFolder, ALMANEST_INSTALLED_DATA_FOLDER);
}

// Only computes: it creates no folder and leaves the globals alone, which SetAppPaths fills from
// the result. With HOME "/home/u" and no XDG variables, the log of "almanest" is
// "/home/u/.config/Almanest/almanest.log" and the data folder
// "/home/u/.local/share/Almanest/UserData/". A portable copy never consults the environment.
AppPaths ResolveAppPaths(const ProgramFolders& folders, std::string_view programName,
                         const std::function<std::string(const char* name)>& environment)
{
    AppPaths paths;
    paths.appPath = AsFolder(std::filesystem::absolute(folders.shippedFolder));
    // Kept apart from appPath, which names the shipped folder: the two differ in the installed
    // layout.
    const std::string executableFolder = AsFolder(std::filesystem::absolute(folders.executableFolder));
    const std::string writableFolder =
        folders.portable ? executableFolder
                         : AsFolder(XdgFolder(environment, "XDG_CONFIG_HOME", ".config") / "Almanest");
    paths.configPath = writableFolder;
    paths.iniFile = writableFolder + std::string(programName) + ".ini";
    paths.logFile = writableFolder + std::string(programName) + ".log";
    paths.registryFile = writableFolder + "registry.ini";
    // Points beside the executable in both layouts, so that older data can be found there; it
    // equals the default data folder only in a portable copy.
    paths.programDataPath = executableFolder + "UserData/";
    paths.defaultDataPath =
        folders.portable
            ? paths.programDataPath
            : AsFolder(XdgFolder(environment, "XDG_DATA_HOME", ".local/share") / "Almanest" / "UserData");
    paths.cachePath = folders.portable
                          ? executableFolder
                          : AsFolder(XdgFolder(environment, "XDG_CACHE_HOME", ".cache") / "Almanest");
    paths.checkUpdateFile = paths.appPath + "CheckUpdate.exe";
    paths.weatherZipFile = writableFolder + "Weather/weather.zip"; // in the weather plug-ins' folder
    return paths;
}

AppPaths CurrentAppPaths()
{
    // The values are matched by position with the members of AppPaths. All are strings, so a
    // swapped pair would still compile and put paths in the wrong globals on the next SetAppPaths.
    return {g_AppPath,         g_ConfigPath, g_IniFile,         g_LogFile,        g_RegistryFile,
            g_DefaultDataPath, g_CachePath,  g_CheckUpdateFile, g_WeatherZipFile, g_ProgramDataPath};
}

// A path added to AppPaths must be set here and returned by CurrentAppPaths, or saving and
// restoring the paths would lose it.
void SetAppPaths(const AppPaths& paths)
{
    g_AppPath = paths.appPath;
    g_ConfigPath = paths.configPath;
    g_IniFile = paths.iniFile;
    g_LogFile = paths.logFile;
    g_RegistryFile = paths.registryFile;
    g_DefaultDataPath = paths.defaultDataPath;
    g_CachePath = paths.cachePath;
    g_CheckUpdateFile = paths.checkUpdateFile;
    g_WeatherZipFile = paths.weatherZipFile;
    g_ProgramDataPath = paths.programDataPath;
}

std::filesystem::path ExecutablePath()
{
    std::error_code error;
    // On Linux this link names the running program's file, whatever the current folder or the
    // command line. The path is empty when the link cannot be read.
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

std::filesystem::path ProgramModuleFile(const std::filesystem::path& executableFolder,
                                        std::string_view fileName)
{
    return (executableFolder / ALMANEST_MODULE_FOLDER / fileName).lexically_normal();
}

std::filesystem::path ProgramModuleFile(std::string_view fileName)
{
    return ProgramModuleFile(ExecutablePath().parent_path(), fileName);
}

// The order matters: the paths are set first because the later steps read the globals, the folder
// must exist before old files are copied into it, and the settings file is read last.
void InitAppPaths(const std::filesystem::path& executableFolder, std::string_view programName)
{
    const ProgramFolders folders = LocateProgramFolders(executableFolder);
    SetAppPaths(ResolveAppPaths(folders, programName, EnvironmentValue));
    if (folders.portable) {
        std::error_code ignored;
        std::filesystem::create_directories(g_ConfigPath, ignored);
    } else {
        // The portable program folder is the user's choice; the configuration folder is the program's own.
        MakePrivateFolder(g_ConfigPath);
        // Copied before the loop below, since a copied file can bring along the wider permissions
        // of the old one, which the loop then narrows.
        AdoptProgramFolderFile(folders.executableFolder, g_IniFile);
        AdoptProgramFolderFile(folders.executableFolder, g_RegistryFile);
    }
    for (const std::string& file : {g_IniFile, g_RegistryFile, g_LogFile, OldLogFileName(g_LogFile)}) {
        MakeFilePrivate(file);
    }
    // Read after the adoption above, so an AutoLog setting carried over from an older build
    // already counts in this run.
    g_AutoLog = IniFile(g_IniFile).ReadBool("System", "AutoLog", false);
}

void InitAppPaths()
{
    const std::filesystem::path executable = ExecutablePath();
    // The stem drops the last extension: an executable called "almanest.bin" would use
    // "almanest.ini" and "almanest.log".
    InitAppPaths(executable.parent_path(), executable.stem().string());
}

std::string OldLogFileName(const std::string& logFileName)
{
    return logFileName + ".1";
}

void WriteLogLine(std::string_view text, const std::string& logFileName)
{
    if (!g_AutoLog) {
        return;
    }
    // The time is taken before waiting for the lock, so lines from competing threads can stand
    // slightly out of time order in the log.
    const std::string line = LogTimeStamp(Now()) + " : " + std::string(text) + "\r\n";
    const std::lock_guard lock(g_LogMutex);
    AppendLogLine(logFileName.empty() ? g_LogFile : logFileName, line);
}

void WriteLog(std::string_view text, int level, std::string_view sourceName, int lineNumber,
              const std::string& logFileName)
{
    // WriteLogLine tests the flag too; testing it here saves formatting the entry when the log is
    // off.
    if (!g_AutoLog) {
        return;
    }
    const auto threadId = static_cast<long>(::gettid());
    // The source is shown only when both its name and a line number are given: "ERROR
    // [Main.cpp:42]<1234> text", otherwise "ERROR <1234> text".
    const std::string entry =
        (!sourceName.empty() && lineNumber != 0)
            ? fmt::format("{} [{}:{}]<{}> {}", LogLevelName(level), sourceName, lineNumber, threadId, text)
            : fmt::format("{} <{}> {}", LogLevelName(level), threadId, text);
    try {
        WriteLogLine(entry, logFileName);
    } catch (const std::exception&) {
        // A log that cannot be written never disturbs the program.
    }
}

void CreateEmptyFile(const std::string& fileName)
{
    // O_EXCL makes the test for an existing file and the creation one step, so a file made by
    // another process in between is never taken over. Unlike the log, the permissions are left to
    // the umask.
    const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), fileName);
    }
    ::close(fd);
}

std::string ReadRegString(std::string_view key, std::string_view valueName, int root)
{
    // Only both names empty ends the call early; a lookup with one of them empty still goes to the
    // store.
    if (key.empty() && valueName.empty()) {
        return {};
    }
    const RegistryRoot registryRoot = root == 2 ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
    // A missing value becomes an empty string, so callers cannot tell it from a value stored
    // empty.
    return RegistryStore(g_RegistryFile).ReadString(registryRoot, key, valueName).value_or(std::string());
}

bool IsInternetOnline()
{
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0) {
        return false;
    }
    bool online = false;
    for (const ifaddrs* entry = interfaces; entry != nullptr && !online; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        // The list has an entry for each address of an interface, and an entry may have no address
        // at all, hence the null test before the family is read. Link-layer entries are passed
        // over, as they exist without any IP address.
        const bool hasAddress = entry->ifa_addr != nullptr && (entry->ifa_addr->sa_family == AF_INET ||
                                                               entry->ifa_addr->sa_family == AF_INET6);
        // UP means the interface is enabled and RUNNING that it is operational; an enabled port
        // without a cable usually has only the first. True therefore says that a network is
        // attached, not that any server can be reached.
        online = hasAddress && (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
    }
    ::freeifaddrs(interfaces);
    return online;
}

} // namespace almanest
