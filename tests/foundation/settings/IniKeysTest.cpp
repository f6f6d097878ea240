// Tests of the one-call settings routines: the default file, blank keys, formats and concurrent writes.
#include "foundation/settings/IniKeys.h"

#include "foundation/settings/AppPaths.h"
#include "support/AppPathsSandbox.h"
#include "support/TestData.h"

#include <gtest/gtest.h>
#include <thread>

namespace almanest {
namespace {

using test::AppPathsSandbox;

// Runs the one-call read and write routines on real files, with an AppPathsSandbox made before the
// first call and kept to the end of each test. Calls without a file argument go to g_IniFile, the
// others to a path inside the sandbox folder. Results are checked by reading back through the same
// routines or, where the exact content matters, from the bytes on disk.
TEST(IniKeys, AnEmptyFileNameMeansTheProgramSettingsFile)
{
    const AppPathsSandbox sandbox;
    EXPECT_TRUE(IniWriteString("System", "AutoCheckUpgrade", "1"));
    EXPECT_TRUE(std::filesystem::exists(g_IniFile));
    EXPECT_TRUE(IniReadBool("system", "autocheckupgrade", false));
    // Naming g_IniFile outright must give the same answer as leaving the file out.
    EXPECT_TRUE(IniReadBool("System", "AutoCheckUpgrade", false, g_IniFile));
}

TEST(IniKeys, ABlankKeyReadsTheDefaultAndWritesNothing)
{
    const AppPathsSandbox sandbox;
    EXPECT_EQ(IniReadString("system", "  ", "x"), "x");
    EXPECT_EQ(IniReadInteger("system", "", 5), 5);
    EXPECT_FALSE(IniWriteString("system", " ", "v"));
    // The refused write must not create the file either.
    EXPECT_FALSE(std::filesystem::exists(g_IniFile));
}

TEST(IniKeys, WritesIntegersInDecimalAndBooleansAsOneAndZero)
{
    const AppPathsSandbox sandbox;
    const std::string file = (sandbox.folder() / "Setting.ini").string();
    IniWriteInteger("Window", "Left", -12, file);
    IniWriteBool("Window", "Max", true, file);
    IniWriteBool("Window", "Min", false, file);
    // Reading the values as strings shows the stored form, which the typed readers would hide.
    EXPECT_EQ(IniReadString("Window", "Left", "", file), "-12");
    EXPECT_EQ(IniReadString("Window", "Max", "", file), "1");
    EXPECT_EQ(IniReadString("Window", "Min", "", file), "0");
    EXPECT_EQ(IniReadInteger("Window", "Left", 0, file), -12);
}

TEST(IniKeys, AReadSeesAChangeMadeOnDiskByAnotherWriter)
{
    const AppPathsSandbox sandbox;
    EXPECT_TRUE(IniWriteString("System", "Skin", "默认"));
    // This read has to come before the outside change: a routine that went on using its result
    // would still answer with the old skin below.
    EXPECT_EQ(IniReadString("System", "Skin", ""), "默认");
    test::WriteFileBytes(g_IniFile, "[System]\r\nSkin=\xC0\xB6\r\n"); // "蓝", written by someone else
    EXPECT_EQ(IniReadString("System", "Skin", ""), "蓝");
    EXPECT_TRUE(IniWriteString("System", "Other", "1"));
    // The write must build on the outside change; starting from older content would bring the
    // first skin back.
    EXPECT_EQ(test::ReadFileBytes(g_IniFile), "[System]\r\nSkin=\xC0\xB6\r\nOther=1\r\n");
}

TEST(IniKeys, AFileThatCannotBeWrittenFailsQuietly)
{
    const AppPathsSandbox sandbox;
    const std::string file = (sandbox.folder() / "missing/Setting.ini").string();
    EXPECT_FALSE(IniWriteString("S", "k", "v", file));
    EXPECT_EQ(IniReadString("S", "k", "default", file), "default");
}

TEST(IniKeys, WritesFromSeveralThreadsAllArrive)
{
    const AppPathsSandbox sandbox;
    std::vector<std::thread> writers;
    // Each thread has its own section, but all share one file. If a thread saved content it had
    // read before another's write, that other key would be lost and read as -1 below.
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t] {
            for (int i = 0; i < 25; ++i) {
                IniWriteInteger("T" + std::to_string(t), "k" + std::to_string(i), i);
            }
        });
    }
    // Joining comes before the reads so that all 100 writes are done, and a thread destroyed while
    // joinable would end the program.
    for (std::thread& writer : writers) {
        writer.join();
    }
    for (int t = 0; t < 4; ++t) {
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(IniReadInteger("T" + std::to_string(t), "k" + std::to_string(i), -1), i);
        }
    }
}

} // namespace
} // namespace almanest
