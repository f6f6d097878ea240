// Tests of the desktop folder as the XDG user directories name it.
#include "platform/system/DesktopFolder.h"

#include "support/EnvironmentValue.h"
#include "support/TestData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace almanest {
namespace {

using test::EnvironmentValue;

// Writes a user-dirs.dirs file into a scratch home and checks that the desktop folder is read from
// it, with $HOME expanded and a non-ASCII folder name kept.
TEST(GetDesktopFolder, IsTheFolderTheUserDirectoriesName)
{
    const test::ScratchDir home;
    std::filesystem::create_directories(home / "config");
    std::filesystem::create_directories(home / "桌面");
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n";
    // Both variables are needed: XDG_CONFIG_HOME leads to the file, and HOME replaces the $HOME
    // inside it.
    const EnvironmentValue homeValue("HOME", home.path().string());
    const EnvironmentValue config("XDG_CONFIG_HOME", (home / "config").string());

    EXPECT_EQ(GetDesktopFolder(), (home / "桌面").string());
}

} // namespace
} // namespace almanest
