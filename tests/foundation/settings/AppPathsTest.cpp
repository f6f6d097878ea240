// Tests of the program paths, the privacy of the configuration, the log writer and its rotation, the
// registry store and the empty-file helper.
#include "foundation/settings/AppPaths.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/settings/RegistryStore.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"
#include "support/AppPathsSandbox.h"
#include "support/EnvironmentValue.h"
#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace almanest {
namespace {

using test::AppPathsSandbox;
using test::ScratchDir;

// Pins down where the program keeps its files and what it writes there. Path lookup is checked
// first as pure functions over tables, then through InitAppPaths, which sets process-wide globals
// such as g_IniFile, g_LogFile and g_AutoLog. Because later calls read those globals, the fixtures
// redirect them into scratch folders, and the log tests also freeze the clock so that whole lines
// can be compared. This helper decodes a GBK log and splits it at LF only, so the expected lines
// end in a carriage return.
std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::istringstream text(Gb18030ToUtf8(test::ReadFileBytes(file)));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The files of a program folder layout, "" for a folder; "bin/" is where the executable is.
struct LayoutCase {
    const char* name;
    std::vector<std::string> files;
    const char* shippedFolder; // relative to the layout's root
    bool portable;
};

class LocateProgramFoldersTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LocateProgramFoldersTable, FindsTheShippedFilesAndThePortableMarker)
{
    const LayoutCase& c = GetParam();
    const ScratchDir root;
    // Parent folders are made from each file's path, so a layout lists only files. The content
    // does not matter to the lookup, only the presence.
    for (const std::string& name : c.files) {
        std::filesystem::create_directories((root / name).parent_path());
        std::ofstream(root / name) << "x";
    }
    // The second argument is relative to the executable's folder: from bin, ../share/almanest
    // leads to share/almanest under the root.
    const ProgramFolders folders = LocateProgramFolders(root / "bin", "../share/almanest");
    EXPECT_EQ(folders.executableFolder, root / "bin");
    EXPECT_EQ(folders.shippedFolder, (root / c.shippedFolder).lexically_normal());
    EXPECT_EQ(folders.portable, c.portable);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LocateProgramFoldersTable,
    ::testing::Values(
        LayoutCase{"build_tree", {"bin/almanest", "bin/db.dat"}, "bin", false},
        LayoutCase{"installed", {"bin/almanest", "share/almanest/db.dat"}, "share/almanest", false},
        LayoutCase{"files_beside_the_executable_win",
                   {"bin/almanest", "bin/db.dat", "share/almanest/db.dat"},
                   "bin",
                   false},
        LayoutCase{"portable_copy", {"bin/almanest", "bin/db.dat", "bin/portable.ini"}, "bin", true},
        LayoutCase{"portable_installed",
                   {"bin/almanest", "bin/portable.ini", "share/almanest/db.dat"},
                   "share/almanest",
                   true},
        LayoutCase{"nothing_shipped", {"bin/almanest", "share/almanest/Res/x.png"}, "bin", false}),
    [](const auto& info) { return std::string(info.param.name); });

struct PathsCase {
    const char* name;
    // Executable folder, shipped folder and portable flag, in that order.
    ProgramFolders folders;
    std::map<std::string, std::string> environment;
    // Filled by position in the table, so reordering the members of AppPaths would silently shift
    // the expected values.
    AppPaths expected;
};

class ResolveAppPathsTable : public ::testing::TestWithParam<PathsCase> {};

TEST_P(ResolveAppPathsTable, PlacesWrittenFilesInTheXdgFoldersUnlessPortable)
{
    const PathsCase& c = GetParam();
    // Stands in for the process environment, so the outcome does not depend on the machine. An
    // unset variable reads as an empty string.
    const auto environment = [&](const char* name) {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? std::string() : found->second;
    };
    const AppPaths paths = ResolveAppPaths(c.folders, "almanest", environment);
    const AppPaths& e = c.expected;
    // Fields are compared one by one so that a failure names the path that differs.
    EXPECT_EQ(paths.appPath, e.appPath);
    EXPECT_EQ(paths.configPath, e.configPath);
    EXPECT_EQ(paths.iniFile, e.iniFile);
    EXPECT_EQ(paths.logFile, e.logFile);
    EXPECT_EQ(paths.registryFile, e.registryFile);
    EXPECT_EQ(paths.defaultDataPath, e.defaultDataPath);
    EXPECT_EQ(paths.cachePath, e.cachePath);
    EXPECT_EQ(paths.checkUpdateFile, e.checkUpdateFile);
    EXPECT_EQ(paths.weatherZipFile, e.weatherZipFile);
    EXPECT_EQ(paths.programDataPath, e.programDataPath);
}

// A portable copy ignores the XDG variables and keeps everything in its own folder. Otherwise
// settings, data and cache go to an Almanest subfolder of their XDG folders; a relative value is
// ignored, so relative/ignored falls back to /home/u/.config. In the installed row the shipped
// folder supplies appPath and CheckUpdate.exe, while programDataPath still follows the executable:
// /usr/bin/UserData/.
INSTANTIATE_TEST_SUITE_P(
    Table, ResolveAppPathsTable,
    ::testing::Values(
        PathsCase{"portable",
                  {"/opt/almanest", "/opt/almanest", true},
                  {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}},
                  {"/opt/almanest/", "/opt/almanest/", "/opt/almanest/almanest.ini",
                   "/opt/almanest/almanest.log", "/opt/almanest/registry.ini", "/opt/almanest/UserData/",
                   "/opt/almanest/", "/opt/almanest/CheckUpdate.exe", "/opt/almanest/Weather/weather.zip",
                   "/opt/almanest/UserData/"}},
        PathsCase{"build_tree_with_xdg_folders",
                  {"/src/build/bin", "/src/build/bin", false},
                  {{"HOME", "/home/u"},
                   {"XDG_CONFIG_HOME", "/cfg"},
                   {"XDG_DATA_HOME", "/data"},
                   {"XDG_CACHE_HOME", "/cache"}},
                  {"/src/build/bin/", "/cfg/Almanest/", "/cfg/Almanest/almanest.ini",
                   "/cfg/Almanest/almanest.log", "/cfg/Almanest/registry.ini", "/data/Almanest/UserData/",
                   "/cache/Almanest/", "/src/build/bin/CheckUpdate.exe", "/cfg/Almanest/Weather/weather.zip",
                   "/src/build/bin/UserData/"}},
        PathsCase{"installed_with_home_fallbacks",
                  {"/usr/bin", "/usr/share/almanest", false},
                  {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "relative/ignored"}},
                  {"/usr/share/almanest/", "/home/u/.config/Almanest/",
                   "/home/u/.config/Almanest/almanest.ini", "/home/u/.config/Almanest/almanest.log",
                   "/home/u/.config/Almanest/registry.ini", "/home/u/.local/share/Almanest/UserData/",
                   "/home/u/.cache/Almanest/", "/usr/share/almanest/CheckUpdate.exe",
                   "/home/u/.config/Almanest/Weather/weather.zip", "/usr/bin/UserData/"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An executable's folder with fresh XDG folders around it.
class InitAppPathsTest : public ::testing::Test {
protected:
    // Puts the globals back before the members are destroyed, so they no longer point into the
    // scratch folder when it goes away.
    ~InitAppPathsTest() override
    {
        SetAppPaths(savedPaths_);
        g_AutoLog = savedAutoLog_;
    }

    // Only names the folder; a test that puts files in it has to create it first.
    std::filesystem::path Bin() const { return root_ / "bin"; }
    // Must agree with the XDG_CONFIG_HOME value set below plus the program's Almanest subfolder.
    std::filesystem::path ConfigFile(const std::string& name) const { return root_ / "cfg/Almanest" / name; }

    // Member order matters: the globals are saved before a test body can change them, and root_
    // has to come before the environment values, whose initialisers use it.
    AppPaths savedPaths_ = CurrentAppPaths();
    bool savedAutoLog_ = g_AutoLog;
    ScratchDir root_;
    // HOME is redirected along with the XDG folders, so a fallback to it would also stay inside
    // the scratch folder.
    test::EnvironmentValue home_{"HOME", (root_ / "home").string()};
    test::EnvironmentValue config_{"XDG_CONFIG_HOME", (root_ / "cfg").string()};
    test::EnvironmentValue data_{"XDG_DATA_HOME", (root_ / "data").string()};
    test::EnvironmentValue cache_{"XDG_CACHE_HOME", (root_ / "cache").string()};
};

TEST_F(InitAppPathsTest, TakesOverTheSettingsAnOlderBuildWroteBesideTheExecutable)
{
    std::filesystem::create_directories(Bin());
    // Each temporary stream closes at the end of its statement, so InitAppPaths finds the complete
    // file.
    std::ofstream(Bin() / "almanest.ini") << "[System]\r\nAutoLog=1\r\n[DataPath]\r\nPathCount=1\r\n";
    std::ofstream(Bin() / "registry.ini") << "old registry";
    InitAppPaths(Bin());
    EXPECT_EQ(g_IniFile, ConfigFile("almanest.ini").string());
    // The settings are copied byte for byte, and AutoLog is then already in force after this first
    // start.
    EXPECT_EQ(test::ReadFileBytes(g_IniFile), test::ReadFileBytes(Bin() / "almanest.ini"));
    EXPECT_EQ(test::ReadFileBytes(g_RegistryFile), "old registry");
    EXPECT_TRUE(g_AutoLog);
    // The program's data folder stays beside the executable, while the default for new data moves
    // to the XDG data folder.
    EXPECT_EQ(g_ProgramDataPath, (Bin() / "UserData/").string());
    EXPECT_EQ(g_DefaultDataPath, (root_ / "data/Almanest/UserData/").string());

    // Once the writable copy exists, the old file is left alone and no longer read.
    std::ofstream(Bin() / "almanest.ini") << "[System]\r\nAutoLog=0\r\n";
    // The two files now disagree on AutoLog, so a second copy from the old place would show up as
    // AutoLog=0.
    std::ofstream(g_IniFile) << "[System]\r\nAutoLog=1\r\n";
    InitAppPaths(Bin());
    EXPECT_EQ(test::ReadFileBytes(g_IniFile), "[System]\r\nAutoLog=1\r\n");
}

TEST_F(InitAppPathsTest, APortableCopyKeepsItsFilesAndCopiesNothing)
{
    std::filesystem::create_directories(Bin());
    // The marker is an empty file: its presence alone makes the copy portable.
    std::ofstream(Bin() / "portable.ini");
    std::ofstream(Bin() / "almanest.ini") << "[System]\r\nAutoLog=1\r\n";
    InitAppPaths(Bin());
    EXPECT_EQ(g_IniFile, (Bin() / "almanest.ini").string());
    EXPECT_TRUE(g_AutoLog);
    // Not even an empty configuration folder may appear in the user's XDG folder.
    EXPECT_FALSE(std::filesystem::exists(root_ / "cfg"));
}

TEST_F(InitAppPathsTest, MakesTheConfigurationAnOlderVersionLeftOpenTheOwnersAlone)
{
    namespace fs = std::filesystem;
    fs::create_directories(root_ / "cfg/Almanest");
    // Starts from rwxr-xr-x on the folder and rw-r--r-- on the files; afterwards they must be
    // rwx------ and rw-------. The bin folder is not created here, so InitAppPaths also has to
    // cope with an executable folder that does not exist.
    fs::permissions(root_ / "cfg/Almanest", fs::perms::owner_all | fs::perms::group_read |
                                                fs::perms::group_exec | fs::perms::others_read |
                                                fs::perms::others_exec);
    const fs::perms readableByAll =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read;
    // The rotated log, almanest.log.1, is tightened along with the current one.
    for (const char* name : {"almanest.ini", "registry.ini", "almanest.log", "almanest.log.1"}) {
        std::ofstream(ConfigFile(name)) << "x";
        fs::permissions(ConfigFile(name), readableByAll);
    }
    InitAppPaths(Bin());
    EXPECT_EQ(fs::status(root_ / "cfg/Almanest").permissions(), fs::perms::owner_all);
    for (const char* name : {"almanest.ini", "registry.ini", "almanest.log", "almanest.log.1"}) {
        EXPECT_EQ(fs::status(ConfigFile(name)).permissions(), fs::perms::owner_read | fs::perms::owner_write)
            << name;
    }
}

// The inner block ends the first sandbox before the second is set up, because both act on the same
// globals. The argument true switches AutoLog on; without it AutoLog is off.
TEST(InitAppPaths, ReadsAutoLogFromTheProgramSettings)
{
    {
        const AppPathsSandbox sandbox(true);
        EXPECT_EQ(g_AppPath, sandbox.folder().path().string() + "/");
        EXPECT_EQ(g_IniFile, g_AppPath + "almanest.ini");
        EXPECT_TRUE(g_AutoLog);
    }
    const AppPathsSandbox withoutLog;
    EXPECT_FALSE(g_AutoLog);
}

// Makes each log line predictable: logging is on, the clock stands at 2009-03-07 08:05:09.042, and
// the thread number is the kernel's id of the thread that runs the test body.
class LogTest : public ::testing::Test {
protected:
    AppPathsSandbox sandbox_{true};
    ClockOverride clock_{EncodeDateTime(2009, 3, 7, 8, 5, 9, 42)};
    const std::string threadId_ = std::to_string(::gettid());
};

TEST_F(LogTest, WritesTheTimeStampLevelAndThreadOfEachEntry)
{
    WriteLog("Start program", 1);
    EXPECT_EQ(test::ReadFileBytes(g_LogFile),
              "2009-03-07 08:05:09.042 : INFO <" + threadId_ + "> Start program\r\n");
}

TEST_F(LogTest, NamesEveryLevelAndTheSourceWhenGiven)
{
    // Levels 0 to 4 have names of their own; values outside that range, here 7 and -1, are logged
    // as INFO.
    const std::pair<int, const char*> levels[] = {{0, "Debug"}, {1, "INFO"}, {2, "WARNING"}, {3, "ERROR"},
                                                  {4, "FATAL"}, {7, "INFO"}, {-1, "INFO"}};
    for (const auto& [level, name] : levels) {
        WriteLog("m", level);
    }
    WriteLog("with source", 3, "Unit.cpp", 12);
    // The source is shown only with a line number above 0, so a file name alone is dropped.
    WriteLog("line 0 hides the source", 3, "Unit.cpp", 0);
    // WriteLogLine puts only the time stamp before the text, without level or thread.
    WriteLogLine("Refresh Today All Remind");
    const std::vector<std::string> lines = ReadLines(g_LogFile);
    // Seven levels plus the three extra entries make ten lines. It is an ASSERT because the checks
    // below index into the vector.
    ASSERT_EQ(lines.size(), std::size(levels) + 3);
    const std::string stamp = "2009-03-07 08:05:09.042 : ";
    for (std::size_t i = 0; i < std::size(levels); ++i) {
        EXPECT_EQ(lines[i], stamp + levels[i].second + " <" + threadId_ + "> m\r");
    }
    EXPECT_EQ(lines[7], stamp + "ERROR [Unit.cpp:12]<" + threadId_ + "> with source\r");
    EXPECT_EQ(lines[8], stamp + "ERROR <" + threadId_ + "> line 0 hides the source\r");
    EXPECT_EQ(lines[9], stamp + "Refresh Today All Remind\r");
}

TEST_F(LogTest, CreatesAMissingFolderAndAppendsWithoutTruncating)
{
    // Neither logs nor deeper exists yet, so both levels have to be created by the first write;
    // the second write must keep the first line.
    const auto file = sandbox_.folder() / "logs/deeper/run.log";
    WriteLogLine("第一行", file.string());
    WriteLogLine("second", file.string());
    EXPECT_EQ(test::ReadFileBytes(file), Utf8ToGb18030("2009-03-07 08:05:09.042 : 第一行\r\n"
                                                       "2009-03-07 08:05:09.042 : second\r\n"));
}

TEST_F(LogTest, AFolderThatCannotBeCreatedRaisesFromWriteLogLineOnly)
{
    // A regular file takes the place of a parent folder, which makes creation fail whatever rights
    // the user running the tests has.
    std::ofstream(sandbox_.folder() / "blocker") << "a file where a folder should be";
    const std::string file = (sandbox_.folder() / "blocker/sub/run.log").string();
    try {
        WriteLogLine("x", file);
        FAIL() << "no exception";
    } catch (const ElkError& error) {
        // The message names the folder with its trailing slash, not the log file.
        EXPECT_EQ(std::string(error.what()),
                  std::string(SCreateDirFailed) + " " + g_AppPath + "blocker/sub/!");
    }
    // WriteLog absorbs the same failure, so code that logs through it is not interrupted by an
    // unwritable log.
    EXPECT_NO_THROW(WriteLog("x", 1, "", 0, file));
}

TEST_F(LogTest, WritesNothingWhenAutoLogIsOff)
{
    // Both entry points must honour the switch: the file is not even created.
    g_AutoLog = false;
    WriteLog("Start program");
    WriteLogLine("direct");
    EXPECT_FALSE(std::filesystem::exists(g_LogFile));
}

// Each thread writes 300 numbered lines, padded with 200 copies of its letter so that a mixed line
// would be visible. Order between the threads is free, but within one thread the numbers must run
// 0, 1, 2 and so on, which shows lost, repeated and reordered lines alike.
TEST_F(LogTest, LinesOfTwoThreadsNeitherMixNorGetLost)
{
    constexpr int kLinesPerThread = 300;
    const auto writer = [](const std::string& tag) {
        for (int i = 0; i < kLinesPerThread; ++i) {
            WriteLog(tag + std::to_string(i) + std::string(200, tag[0]));
        }
    };
    std::thread first(writer, "a");
    std::thread second(writer, "b");
    // Both threads must have finished before the file is read, and a std::thread has to be joined
    // before it is destroyed.
    first.join();
    second.join();
    const std::vector<std::string> lines = ReadLines(g_LogFile);
    ASSERT_EQ(lines.size(), 2u * kLinesPerThread);
    // The number expected next from each thread.
    std::map<char, int> next{{'a', 0}, {'b', 0}};
    for (const std::string& line : lines) {
        // The text begins after the "> " that closes the thread number, and its first letter tells
        // which thread wrote it.
        const std::size_t start = line.find("> ") + 2;
        const char tag = line[start];
        ASSERT_TRUE(tag == 'a' || tag == 'b') << line;
        EXPECT_EQ(line.substr(start), tag + std::to_string(next[tag]++) + std::string(200, tag) + "\r");
    }
}

TEST_F(LogTest, AFullLogMovesToItsOneOldFileAndTheNewLogIsTheOwnersAlone)
{
    // Exactly kLogRotateBytes is already full. The check comes before the write, so the new line
    // opens the new log and the old file keeps precisely these bytes.
    const std::string full(static_cast<std::size_t>(kLogRotateBytes), 'x');
    test::WriteFileBytes(g_LogFile, full);
    WriteLogLine("first of the new log");
    EXPECT_EQ(test::ReadFileBytes(OldLogFileName(g_LogFile)), full);
    EXPECT_EQ(ReadLines(g_LogFile),
              std::vector<std::string>{"2009-03-07 08:05:09.042 : first of the new log\r"});
    // The log is created anew after a rotation, so its owner-only rights have to be set again.
    EXPECT_EQ(std::filesystem::status(g_LogFile).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // The next full log replaces the old one: one old file is kept.
    test::WriteFileBytes(g_LogFile, std::string(static_cast<std::size_t>(kLogRotateBytes), 'y'));
    WriteLogLine("second");
    // The first byte is enough to tell the two full logs apart: y replaced x.
    EXPECT_EQ(test::ReadFileBytes(OldLogFileName(g_LogFile)).front(), 'y');
    EXPECT_EQ(ReadLines(g_LogFile).size(), 1u);
}

// An existing file raises instead of being emptied, and so does a path whose folder does not
// exist. Both arrive as std::system_error.
TEST(CreateEmptyFile, CreatesANewFileAndRefusesAnExistingOne)
{
    ScratchDir dir;
    const std::string file = (dir / "empty.txt").string();
    CreateEmptyFile(file);
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    EXPECT_THROW(CreateEmptyFile(file), std::system_error);
    EXPECT_THROW(CreateEmptyFile((dir / "missing/x").string()), std::system_error);
}

// Writes through RegistryStore and reads through ReadRegString, which meet only in the file named
// by g_RegistryFile. A value must therefore be readable right after the write, while the store
// object still exists.
TEST(RegistryStore, ReadingNeverCreatesAndKeysAreFoundHoweverSpelled)
{
    const AppPathsSandbox sandbox;
    // The last argument selects the root by number: 1 is the current user, 2 the local machine,
    // and a number such as 9 falls back to the current user. An absent value reads as an empty
    // string.
    EXPECT_EQ(ReadRegString("\\Software\\Lumenkai\\Almanest", "Version", 1), "");
    EXPECT_FALSE(std::filesystem::exists(g_RegistryFile));

    RegistryStore store(g_RegistryFile);
    // Written with forward slashes and a trailing one, then read with backslashes, a leading one
    // and other letter case: the spellings must lead to the same key.
    ASSERT_TRUE(
        store.WriteString(RegistryRoot::CurrentUser, "Software/Lumenkai/Almanest/", "Version", "3.0.1"));
    EXPECT_EQ(ReadRegString("\\software\\lumenkai\\almanest", "version", 1), "3.0.1");
    EXPECT_EQ(ReadRegString("\\Software\\Lumenkai\\Almanest", "Version", 9), "3.0.1")
        << "other roots: current user";
    EXPECT_EQ(ReadRegString("\\Software\\Lumenkai\\Almanest", "Version", 2), "") << "local machine is apart";
    EXPECT_EQ(ReadRegString("", "", 1), "");
    EXPECT_TRUE(store.DeleteValue(RegistryRoot::CurrentUser, "Software\\Lumenkai\\Almanest", "Version"));
    EXPECT_EQ(ReadRegString("\\Software\\Lumenkai\\Almanest", "Version", 1), "");
}

} // namespace
} // namespace almanest
