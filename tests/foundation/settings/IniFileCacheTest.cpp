// Tests of the settings file cache: a file is parsed once, read again when it changes on disk, and writes
// through the cache update it.
#include "foundation/settings/IniFileCache.h"

#include "support/TestData.h"

#include <chrono>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using test::ScratchDir;

class IniFileCacheTest : public ::testing::Test {
protected:
    // A file last changed an hour ago, so that its stamp tells every later change.
    void WriteSettledFile(std::string_view bytes)
    {
        test::WriteFileBytes(file_, bytes);
        std::filesystem::last_write_time(file_, std::filesystem::file_time_type::clock::now() -
                                                    std::chrono::hours(1));
    }

    ScratchDir dir_;
    std::filesystem::path file_ = dir_ / "settings.ini";
    IniFileCache cache_;
};

TEST_F(IniFileCacheTest, AnUnchangedFileIsParsedOnce)
{
    WriteSettledFile("[S]\r\nk=1\r\n");
    const auto first = cache_.Get(file_);
    EXPECT_EQ(first->ReadString("S", "k", ""), "1");
    EXPECT_EQ(cache_.Get(file_), first) << "the same document, not a new parse";
}

TEST_F(IniFileCacheTest, SeesAChangeOnDisk)
{
    WriteSettledFile("[S]\r\nk=1\r\n");
    EXPECT_EQ(cache_.Get(file_)->ReadString("S", "k", ""), "1");
    test::WriteFileBytes(file_, "[S]\r\nk=2\r\n"); // same size: the modification time tells
    EXPECT_EQ(cache_.Get(file_)->ReadString("S", "k", ""), "2");
    test::WriteFileBytes(file_, "[S]\r\nk=3\r\n"); // within the same tick of the clock: read again anyway
    EXPECT_EQ(cache_.Get(file_)->ReadString("S", "k", ""), "3");
    std::filesystem::remove(file_);
    EXPECT_EQ(cache_.Get(file_)->ReadString("S", "k", "gone"), "gone");
    test::WriteFileBytes(file_, "[S]\r\nk=created\r\n");
    EXPECT_EQ(cache_.Get(file_)->ReadString("S", "k", ""), "created");
}

TEST_F(IniFileCacheTest, AWriteUpdatesTheCacheAndTheFile)
{
    const auto before = cache_.Get(file_);
    EXPECT_TRUE(cache_.Update(file_, [](IniFile& ini) { return ini.WriteString("S", "k", "v"); }));
    EXPECT_EQ(cache_.Get(file_)->ReadString("S", "k", ""), "v");
    EXPECT_EQ(before->ReadString("S", "k", "untouched"), "untouched") << "readers keep their copy";
    EXPECT_EQ(IniFile(file_).ReadString("S", "k", ""), "v");
}

TEST_F(IniFileCacheTest, AWriteThatChangesNothingLeavesTheFileAlone)
{
    WriteSettledFile("[S]\r\nk=1\r\n");
    const auto stamp = std::filesystem::last_write_time(file_);
    EXPECT_TRUE(cache_.Update(file_, [](IniFile& ini) { return ini.WriteString("S", "k", "1"); }));
    EXPECT_EQ(std::filesystem::last_write_time(file_), stamp) << "not replaced";
    EXPECT_TRUE(cache_.Update(file_, [](IniFile& ini) { return ini.WriteString("S", "k", "2"); }));
    EXPECT_EQ(IniFile(file_).ReadString("S", "k", ""), "2");
    // A missing file is still created by a change that adds nothing.
    const std::filesystem::path missing = dir_ / "new.ini";
    EXPECT_TRUE(cache_.Update(missing, [](IniFile&) { return true; }));
    EXPECT_TRUE(std::filesystem::exists(missing));
}

TEST_F(IniFileCacheTest, AFailedWriteChangesNeitherTheCacheNorTheFile)
{
    test::WriteFileBytes(file_, "[S]\r\nk=1\r\n");
    EXPECT_FALSE(cache_.Update(file_, [](IniFile& ini) { return ini.WriteString("S", "k=", "v"); }));
    const std::filesystem::path unwritable = dir_ / "missing" / "settings.ini";
    EXPECT_FALSE(cache_.Update(unwritable, [](IniFile& ini) { return ini.WriteString("S", "k", "v"); }));
    EXPECT_EQ(cache_.Get(unwritable)->ReadString("S", "k", "none"), "none");
    EXPECT_EQ(cache_.Get(file_)->ReadString("S", "k", ""), "1");
}

} // namespace
} // namespace almanest
