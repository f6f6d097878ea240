// Tests of the desktop folder as the XDG user directories name it.
#include "platform/system/DesktopFolder.h"

#include "support/TestData.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace almanest {
namespace {

// Sets an environment variable while the object lives.
class EnvironmentValue {
public:
    EnvironmentValue(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentValue()
    {
        if (saved_) {
            setenv(name_, saved_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(GetDesktopFolder, IsTheFolderTheUserDirectoriesName)
{
    const test::ScratchDir home;
    std::filesystem::create_directories(home / "config");
    std::filesystem::create_directories(home / "桌面");
    std::ofstream(home / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/桌面\"\n";
    const EnvironmentValue homeValue("HOME", home.path().string());
    const EnvironmentValue config("XDG_CONFIG_HOME", (home / "config").string());

    EXPECT_EQ(GetDesktopFolder(), (home / "桌面").string());
}

} // namespace
} // namespace almanest
