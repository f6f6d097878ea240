// Tests of the X11 global hot key where no X11 session is reachable.
#include "platform/hotkey/X11GlobalHotKey.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace almanest {
namespace {

// Points $DISPLAY at a display that does not exist while the object lives.
class NoDisplay {
public:
    NoDisplay()
    {
        if (const char* display = std::getenv("DISPLAY")) {
            saved_ = display;
        }
        setenv("DISPLAY", ":4711", 1);
    }
    ~NoDisplay()
    {
        if (saved_) {
            setenv("DISPLAY", saved_->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }

private:
    std::optional<std::string> saved_;
};

TEST(X11GlobalHotKey, WithoutAnX11SessionReportsThatItCouldNotRegister)
{
    const NoDisplay noDisplay;
    X11GlobalHotKey hotKey;
    EXPECT_FALSE(hotKey.Register(scCtrl | scAlt | 'R', [] {}));
    EXPECT_FALSE(hotKey.IsRegistered());
    EXPECT_FALSE(hotKey.Register(scCtrl | scAlt | 'R', [] {})) << "a second attempt fails the same way";
    hotKey.Unregister();
}

TEST(X11GlobalHotKey, UnknownKeyIsRefused)
{
    X11GlobalHotKey hotKey;
    EXPECT_FALSE(hotKey.Register(scCtrl | 0xFF, [] {}));
    EXPECT_FALSE(hotKey.IsRegistered());
}

} // namespace
} // namespace almanest
