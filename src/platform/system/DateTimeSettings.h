// The desktop's program for the date and time settings: GNOME's settings or KDE's, whichever is installed,
// those of the desktop in use first.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace almanest {

struct SettingsProgram {
    std::string program; // the full path found on PATH
    std::vector<std::string> arguments;
};

// Looks the candidates up on PATH; nullopt when none is installed. `desktop` is $XDG_CURRENT_DESKTOP.
std::optional<SettingsProgram> FindDateTimeSettingsProgram(const std::string& desktop);

} // namespace almanest
