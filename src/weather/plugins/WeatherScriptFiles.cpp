// The guard of the files weather plug-in scripts read and write.
#include "weather/plugins/WeatherScriptFiles.h"

#include "foundation/net/HttpFetch.h"
#include "foundation/script/ScriptUsesFolder.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/AtomicFile.h"
#include "weather/plugins/WeatherPlugin.h"

#include <algorithm>
#include <system_error>

namespace almanest {

namespace {

std::optional<std::filesystem::path> Canonical(std::string_view fileName)
{
    std::string name(fileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    return error ? std::nullopt : std::optional(std::move(path));
}

} // namespace

std::optional<std::filesystem::path> WeatherReadTarget(std::string_view fileName)
{
    if (auto target = WeatherWriteTarget(fileName)) {
        return target;
    }
    const auto path = Canonical(fileName);
    if (!path || !path->is_absolute()) {
        return std::nullopt;
    }
    const auto settings = Canonical(g_IniFile);
    if (settings && *path == *settings) {
        return path;
    }
    const auto folder = Canonical(WeatherPluginFolder());
    if (!folder) {
        return std::nullopt;
    }
    const std::filesystem::path relative = path->lexically_relative(*folder);
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> WeatherScriptFileAccess::ReadFile(std::string_view path) const
{
    const auto target = WeatherReadTarget(path);
    return target ? script::ReadWholeFile(*target) : std::nullopt;
}

bool WeatherScriptFileAccess::WriteFile(std::string_view path, std::string_view bytes) const
{
    const auto target = WeatherWriteTarget(path);
    if (!target) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(target->parent_path(), error);
    return WriteFileAtomically(*target, bytes);
}

} // namespace almanest
