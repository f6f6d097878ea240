// Which of Qt's window-system platforms the program runs on. Pop-up placement, stay-on-top windows and the
// global hot key need X11, so on a Wayland session with XWayland the program runs on the xcb platform;
// without an X server it runs natively on Wayland, where the hot key does not exist. A platform the user
// chose (QT_QPA_PLATFORM) is always kept.
#pragma once

#include <string>

namespace almanest {

// The variables of the environment the choice depends on; empty when unset.
struct DisplayEnvironment {
    std::string qtPlatform;     // QT_QPA_PLATFORM
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string x11Display;     // DISPLAY
};

struct DisplayPlatformChoice {
    std::string platformToSet; // the QT_QPA_PLATFORM to set before the application starts; empty: none
    bool globalHotKeyAvailable = true; // false on native Wayland
};

DisplayEnvironment ReadDisplayEnvironment();

DisplayPlatformChoice ChooseDisplayPlatform(const DisplayEnvironment& environment);

// Reads the environment, sets QT_QPA_PLATFORM when the choice asks for it and returns the choice. Call before
// the application object is created.
DisplayPlatformChoice ApplyDisplayPlatform();

} // namespace almanest
