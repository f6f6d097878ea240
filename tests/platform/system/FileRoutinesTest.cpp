// Tests of the file routines: deleting by mask, listing a folder tree by extension and the trailing separator
// of a folder path.
#include "platform/system/FileRoutines.h"

#include "support/TestData.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <ostream>

namespace almanest {
namespace {

namespace fs = std::filesystem;

// Exercises the file routines on real files in scratch folders. The deletion tests create files,
// pass a full path whose last part is the pattern, and then look at both the returned flag and
// what is left on disk. The flag alone would not do, since a mask that matches nothing also
// succeeds. The remaining tests cover the separator at the end of a path and the recursive
// listing.
class DeleteFilesTest : public ::testing::Test {
protected:
    void MakeFile(const std::string& name) { std::ofstream(dir / name) << "x"; }
    bool Exists(const std::string& name) const { return fs::exists(dir / name); }
    std::string Mask(const std::string& pattern) const { return (dir.path() / pattern).string(); }

    test::ScratchDir dir;
};

TEST_F(DeleteFilesTest, DeletesOnlyMatchingEntriesWithoutRegardToCase)
{
    MakeFile("a.TMP");
    MakeFile("b.tmp");
    MakeFile("keep.dat");
    // A leading dot gives no protection: the star matches it too, unlike in a shell.
    MakeFile(".hidden.tmp");
    EXPECT_TRUE(DeleteFiles(Mask("*.tmp")));
    EXPECT_FALSE(Exists("a.TMP"));
    EXPECT_FALSE(Exists("b.tmp"));
    EXPECT_FALSE(Exists(".hidden.tmp"));
    EXPECT_TRUE(Exists("keep.dat"));
}

TEST_F(DeleteFilesTest, StarDotStarMatchesNamesWithoutADot)
{
    MakeFile("plain");
    MakeFile("with.ext");
    // Taken as a plain wildcard, this mask would require a dot; here it stands for every name, as
    // on Windows.
    EXPECT_TRUE(DeleteFiles(Mask("*.*")));
    EXPECT_FALSE(Exists("plain"));
    EXPECT_FALSE(Exists("with.ext"));
}

TEST_F(DeleteFilesTest, StopsAtTheFirstEntryThatCannotBeDeleted)
{
    MakeFile("f1.x");
    // A folder that matches the mask is what cannot be deleted. The result expected below relies
    // on name order: f1.x goes, f2.x fails, and f3.x is not reached.
    fs::create_directory(dir / "f2.x");
    MakeFile("f3.x");
    EXPECT_FALSE(DeleteFiles(Mask("f?.x")));
    EXPECT_FALSE(Exists("f1.x"));
    EXPECT_TRUE(Exists("f2.x"));
    EXPECT_TRUE(Exists("f3.x"));
}

TEST_F(DeleteFilesTest, NoMatchAndMissingFolderCountAsSuccess)
{
    MakeFile("keep.dat");
    EXPECT_TRUE(DeleteFiles(Mask("*.tmp")));
    EXPECT_TRUE(DeleteFiles(Mask("missing/*.tmp")));
    EXPECT_TRUE(Exists("keep.dat"));
}

TEST_F(DeleteFilesTest, WildcardsInTheFolderPartAreTakenLiterally)
{
    fs::create_directory(dir / "sub");
    MakeFile("sub/a.tmp");
    // If the star in the folder part were expanded, sub/a.tmp would be deleted. Read literally,
    // the folder "s*" does not exist, which counts as success.
    EXPECT_TRUE(DeleteFiles(Mask("s*/a.tmp")));
    EXPECT_TRUE(Exists("sub/a.tmp"));
}

TEST_F(DeleteFilesTest, RefusesParentElementsAndAMaskWithoutPattern)
{
    fs::create_directory(dir / "sub");
    MakeFile("outside.tmp");
    // Resolved, this mask would reach outside.tmp in the parent folder, so the check after it
    // would fail if the mask were accepted.
    EXPECT_FALSE(DeleteFiles(Mask("sub/../*.tmp")));
    EXPECT_FALSE(DeleteFiles(Mask("sub/..")));
    EXPECT_FALSE(DeleteFiles(Mask("sub/")));
    EXPECT_TRUE(Exists("outside.tmp"));
    EXPECT_TRUE(Exists("sub"));
}

struct TrailingCase {
    const char* path;
    const char* expected;
};

// GoogleTest finds this function by its name and uses it to print the parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const TrailingCase& c, std::ostream* out)
{
    *out << '"' << c.path << '"';
}

class IncludeTrailingBackslashTest : public ::testing::TestWithParam<TrailingCase> {};

TEST_P(IncludeTrailingBackslashTest, AddsOneSeparatorUnlessPresent)
{
    EXPECT_EQ(IncludeTrailingBackslash(GetParam().path), GetParam().expected);
}

// An empty path stays empty, because adding a separator would turn it into the root folder.
INSTANTIATE_TEST_SUITE_P(Paths, IncludeTrailingBackslashTest,
                         ::testing::Values(TrailingCase{"", ""}, TrailingCase{"/x", "/x/"},
                                           TrailingCase{"/x/", "/x/"}, TrailingCase{"/", "/"}));

TEST(ListFilesByExtTest, ListsMatchingFilesOfTheWholeTreeWithoutRegardToCase)
{
    test::ScratchDir dir;
    fs::create_directories(dir / "2006/06");
    std::ofstream(dir / "a.HTML") << "x";
    std::ofstream(dir / "b.txt") << "x";
    std::ofstream(dir / "2006/06/c.html") << "x";
    // Following this link would lead from 2006 back to the top and list the same files again.
    fs::create_directory_symlink(dir.path(), dir / "2006/up"); // a link back up is not entered
    // Sorting keeps the check independent of the order of the listing. In the expected list 2006
    // comes first, as digits sort before letters.
    auto sorted = [](std::vector<std::string> files) {
        std::sort(files.begin(), files.end());
        return files;
    };
    const std::string folder = dir.path().string();
    EXPECT_EQ(sorted(ListFilesByExt(folder, ".html")),
              (std::vector<std::string>{folder + "/2006/06/c.html", folder + "/a.HTML"}));
    // The four are a.HTML, b.txt, c.html and the link 2006/up; the real folders 2006 and 06 are
    // not counted.
    EXPECT_EQ(ListFilesByExt(folder + "/", ".*").size(), 4u) << "every file, and the link as an entry";
    EXPECT_TRUE(ListFilesByExt(folder + "/missing", ".*").empty());
}

} // namespace
} // namespace almanest
