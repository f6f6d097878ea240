// Tests of the files named by settings files: "\" as a separator, letter case ignored part by part, and
// names that would lead out of their folder refused.
#include "foundation/settings/FolderFile.h"

#include "support/TestData.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;

class FileInFolderTest : public ::testing::Test {
protected:
    FileInFolderTest()
    {
        fs::create_directories(dir / "Skins" / "Sub");
        std::ofstream(dir / "Skins" / "Sub" / "Blue.ini") << "[skin]";
        std::ofstream(dir / "Skins" / "qq.ini") << "[skin]";
        std::ofstream(dir / "outside.ini") << "[skin]";
    }

    fs::path Skins() const { return dir / "Skins"; }

    test::ScratchDir dir;
};

TEST_F(FileInFolderTest, FindsFilesInSubFoldersWithoutRegardToCase)
{
    EXPECT_EQ(FileInFolder(Skins(), "sub\\blue.INI"), Skins() / "Sub" / "Blue.ini");
    EXPECT_EQ(FileInFolder(Skins(), "Sub/Blue.ini"), Skins() / "Sub" / "Blue.ini");
    EXPECT_EQ(FileInFolder(Skins(), ".\\QQ.ini"), Skins() / "qq.ini");
    // A file that does not exist keeps its name inside the folder.
    EXPECT_EQ(FileInFolder(Skins(), "sub\\missing.ini"), Skins() / "Sub" / "missing.ini");
}

TEST_F(FileInFolderTest, RefusesNamesThatLeadOutOfTheFolder)
{
    for (const char* name :
         {"..\\outside.ini", "..\\..\\x", "sub\\..\\..\\outside.ini", "/etc/passwd", "\\outside.ini",
          "C:\\Windows\\win.ini", "c:outside.ini", "", "   ", "sub/../qq.ini"}) {
        EXPECT_EQ(FileInFolder(Skins(), name), std::nullopt) << name;
    }
}

} // namespace
} // namespace almanest
