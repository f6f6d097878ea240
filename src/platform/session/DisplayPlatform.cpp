// The window-system platform of the program.
#include "platform/session/DisplayPlatform.h"

#include <cstdlib>

namespace almanest {
namespace {

// Picks the Qt platform from three environment variables. The choice itself is a pure function of
// the values read, and only ApplyDisplayPlatform changes the environment.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

DisplayEnvironment ReadDisplayEnvironment()
{
    return {Environment("QT_QPA_PLATFORM"), Environment("WAYLAND_DISPLAY"), Environment("DISPLAY")};
}

DisplayPlatformChoice ChooseDisplayPlatform(const DisplayEnvironment& environment)
{
    // The prefix test also covers variants such as "wayland-egl"; any other platform the user set
    // leaves the hot key available.
    if (!environment.qtPlatform.empty())
        return {"", !environment.qtPlatform.starts_with("wayland")};
    if (environment.waylandDisplay.empty())
        return {"", true};
    // Both displays are set here, which means an X server is reachable beside Wayland.
    if (!environment.x11Display.empty())
        return {"xcb", true};
    return {"", false};
}

DisplayPlatformChoice ApplyDisplayPlatform()
{
    const DisplayPlatformChoice choice = ChooseDisplayPlatform(ReadDisplayEnvironment());
    if (!choice.platformToSet.empty())
        setenv("QT_QPA_PLATFORM", choice.platformToSet.c_str(), 1);
    return choice;
}

} // namespace almanest
