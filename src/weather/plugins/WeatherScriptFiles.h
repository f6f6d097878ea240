// The files a weather plug-in script may touch. Scripts arrive by download, so a script writes only inside
// the weather folder of the writable folder and the forecast cache file, and reads only those, the plug-in
// folder and the program-wide settings file (where plug-ins find their service address).
#pragma once

#include "foundation/script/ScriptStandardLibrary.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace almanest {

// The full path of a file a script may read; nothing for any other file.
std::optional<std::filesystem::path> WeatherReadTarget(std::string_view fileName);

class WeatherScriptFileAccess : public script::ScriptFileAccess {
public:
    std::optional<std::string> ReadFile(std::string_view path) const override;
    // Replaces the file in one step (creating the weather folder when missing).
    bool WriteFile(std::string_view path, std::string_view bytes) const override;
};

} // namespace almanest
