// Tests of the program paths, the log writer, the registry store and the empty-file helper.
#include "foundation/settings/AppPaths.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/settings/RegistryStore.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"
#include "support/AppPathsSandbox.h"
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

std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::istringstream text(Gb18030ToUtf8(test::ReadFileBytes(file)));
    for (std::string line; std::getline(text, line);) {
        lines.push_back(line);
    }
    return lines;
}

struct PathsCase {
    const char* name;
    bool writable;
    std::map<std::string, std::string> environment;
    AppPaths expected;
};

class ResolveAppPathsTable : public ::testing::TestWithParam<PathsCase> {};

TEST_P(ResolveAppPathsTable, PlacesWritableFilesByTheProgramFolder)
{
    const PathsCase& c = GetParam();
    const auto environment = [&](const char* name) {
        const auto found = c.environment.find(name);
        return found == c.environment.end() ? std::string() : found->second;
    };
    const AppPaths paths = ResolveAppPaths("/opt/almanest", "almanest", c.writable, environment);
    const AppPaths& e = c.expected;
    EXPECT_EQ(paths.appPath, e.appPath);
    EXPECT_EQ(paths.configPath, e.configPath);
    EXPECT_EQ(paths.iniFile, e.iniFile);
    EXPECT_EQ(paths.logFile, e.logFile);
    EXPECT_EQ(paths.registryFile, e.registryFile);
    EXPECT_EQ(paths.defaultDataPath, e.defaultDataPath);
    EXPECT_EQ(paths.cachePath, e.cachePath);
    EXPECT_EQ(paths.checkUpdateFile, e.checkUpdateFile);
    EXPECT_EQ(paths.weatherZipFile, e.weatherZipFile);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResolveAppPathsTable,
    ::testing::Values(
        PathsCase{"portable",
                  true,
                  {{"HOME", "/home/u"}},
                  {"/opt/almanest/", "/opt/almanest/", "/opt/almanest/almanest.ini",
                   "/opt/almanest/almanest.log", "/opt/almanest/registry.ini", "/opt/almanest/UserData/",
                   "/home/u/.cache/Almanest/", "/opt/almanest/CheckUpdate.exe",
                   "/opt/almanest/Weather/weather.zip"}},
        PathsCase{"xdg_folders",
                  false,
                  {{"HOME", "/home/u"},
                   {"XDG_CONFIG_HOME", "/cfg"},
                   {"XDG_DATA_HOME", "/data"},
                   {"XDG_CACHE_HOME", "/cache"}},
                  {"/opt/almanest/", "/cfg/Almanest/", "/cfg/Almanest/almanest.ini",
                   "/cfg/Almanest/almanest.log", "/cfg/Almanest/registry.ini", "/data/Almanest/UserData/",
                   "/cache/Almanest/", "/opt/almanest/CheckUpdate.exe", "/cfg/Almanest/Weather/weather.zip"}},
        PathsCase{"home_fallbacks",
                  false,
                  {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "relative/ignored"}},
                  {"/opt/almanest/", "/home/u/.config/Almanest/", "/home/u/.config/Almanest/almanest.ini",
                   "/home/u/.config/Almanest/almanest.log", "/home/u/.config/Almanest/registry.ini",
                   "/home/u/.local/share/Almanest/UserData/", "/home/u/.cache/Almanest/",
                   "/opt/almanest/CheckUpdate.exe", "/home/u/.config/Almanest/Weather/weather.zip"}}),
    [](const auto& info) { return std::string(info.param.name); });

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
    const std::pair<int, const char*> levels[] = {{0, "Debug"}, {1, "INFO"}, {2, "WARNING"}, {3, "ERROR"},
                                                  {4, "FATAL"}, {7, "INFO"}, {-1, "INFO"}};
    for (const auto& [level, name] : levels) {
        WriteLog("m", level);
    }
    WriteLog("with source", 3, "Unit.cpp", 12);
    WriteLog("line 0 hides the source", 3, "Unit.cpp", 0);
    WriteLogLine("Refresh Today All Remind");
    const std::vector<std::string> lines = ReadLines(g_LogFile);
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
    const auto file = sandbox_.folder() / "logs/deeper/run.log";
    WriteLogLine("第一行", file.string());
    WriteLogLine("second", file.string());
    EXPECT_EQ(test::ReadFileBytes(file), Utf8ToGb18030("2009-03-07 08:05:09.042 : 第一行\r\n"
                                                       "2009-03-07 08:05:09.042 : second\r\n"));
}

TEST_F(LogTest, AFolderThatCannotBeCreatedRaisesFromWriteLogLineOnly)
{
    std::ofstream(sandbox_.folder() / "blocker") << "a file where a folder should be";
    const std::string file = (sandbox_.folder() / "blocker/sub/run.log").string();
    try {
        WriteLogLine("x", file);
        FAIL() << "no exception";
    } catch (const ElkError& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string(SCreateDirFailed) + " " + g_AppPath + "blocker/sub/!");
    }
    EXPECT_NO_THROW(WriteLog("x", 1, "", 0, file));
}

TEST_F(LogTest, WritesNothingWhenAutoLogIsOff)
{
    g_AutoLog = false;
    WriteLog("Start program");
    WriteLogLine("direct");
    EXPECT_FALSE(std::filesystem::exists(g_LogFile));
}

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
    first.join();
    second.join();
    const std::vector<std::string> lines = ReadLines(g_LogFile);
    ASSERT_EQ(lines.size(), 2u * kLinesPerThread);
    std::map<char, int> next{{'a', 0}, {'b', 0}};
    for (const std::string& line : lines) {
        const std::size_t start = line.find("> ") + 2;
        const char tag = line[start];
        ASSERT_TRUE(tag == 'a' || tag == 'b') << line;
        EXPECT_EQ(line.substr(start), tag + std::to_string(next[tag]++) + std::string(200, tag) + "\r");
    }
}

TEST(CreateEmptyFile, CreatesANewFileAndRefusesAnExistingOne)
{
    ScratchDir dir;
    const std::string file = (dir / "empty.txt").string();
    CreateEmptyFile(file);
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
    EXPECT_THROW(CreateEmptyFile(file), std::system_error);
    EXPECT_THROW(CreateEmptyFile((dir / "missing/x").string()), std::system_error);
}

TEST(RegistryStore, ReadingNeverCreatesAndKeysAreFoundHoweverSpelled)
{
    const AppPathsSandbox sandbox;
    EXPECT_EQ(ReadRegString("\\Software\\Lumenkai\\Almanest", "Version", 1), "");
    EXPECT_FALSE(std::filesystem::exists(g_RegistryFile));

    RegistryStore store(g_RegistryFile);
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
