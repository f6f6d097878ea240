// Tests of the choice of the window-system platform from the environment.
#include "platform/session/DisplayPlatform.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Feeds made-up environments to ChooseDisplayPlatform and compares both parts of its answer: the
// platform to set, and whether a global hot key can work. The environment is passed in as a value,
// so no real display or variable is touched. An empty platformToSet means that nothing is to be
// set.
struct PlatformCase {
    const char* name;
    // The three texts are, in order, the platform the user asked for, the Wayland display and the
    // X display.
    DisplayEnvironment environment;
    const char* platformToSet;
    bool hotKeyAvailable;
};

class ChooseDisplayPlatformTable : public ::testing::TestWithParam<PlatformCase> {};

TEST_P(ChooseDisplayPlatformTable, PrefersXWaylandOnWaylandAndKeepsTheUsersChoice)
{
    const PlatformCase& c = GetParam();
    const DisplayPlatformChoice choice = ChooseDisplayPlatform(c.environment);
    EXPECT_EQ(choice.platformToSet, c.platformToSet);
    EXPECT_EQ(choice.globalHotKeyAvailable, c.hotKeyAvailable);
}

// With both displays present and no wish of the user, xcb is chosen and the hot key stays
// available. Once the user names wayland or wayland-egl, nothing is overridden and the hot key is
// lost, although an X display is there.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseDisplayPlatformTable,
    ::testing::Values(PlatformCase{"x11_session", {"", "", ":0"}, "", true},
                      PlatformCase{"wayland_with_xwayland", {"", "wayland-0", ":0"}, "xcb", true},
                      PlatformCase{"wayland_without_x_server", {"", "wayland-0", ""}, "", false},
                      PlatformCase{"user_chose_wayland", {"wayland", "wayland-0", ":0"}, "", false},
                      PlatformCase{"user_chose_wayland_egl", {"wayland-egl", "wayland-0", ":0"}, "", false},
                      PlatformCase{"user_chose_xcb", {"xcb", "wayland-0", ":0"}, "", true},
                      PlatformCase{"user_chose_offscreen", {"offscreen", "", ""}, "", true},
                      PlatformCase{"no_display_at_all", {"", "", ""}, "", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
