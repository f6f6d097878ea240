// The guard of the files weather plug-in scripts read and write.
#include "weather/plugins/WeatherScriptFiles.h"

#include "foundation/net/HttpFetch.h"
#include "foundation/script/ScriptUsesFolder.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/AtomicFile.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/text/TextEncoding.h"
#include "weather/plugins/WeatherPlugin.h"

#include <algorithm>
#include <sstream>
#include <system_error>

namespace almanest {

namespace {

// Turns the path a script names into a canonical one and checks it against the permitted places
// before any byte moves. Reading accepts what WeatherWriteTarget accepts, plus the settings file
// and the plug-in folder; writing relies on WeatherWriteTarget alone. Backslashes, ".." and
// symbolic links are resolved before the comparisons, so another spelling of a path leads to the
// same answer. A name that cannot be resolved is refused.
std::optional<std::filesystem::path> Canonical(std::string_view fileName)
{
    std::string name(fileName);
    std::replace(name.begin(), name.end(), '\\', '/');
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    return error ? std::nullopt : std::optional(std::move(path));
}

// Expects a path that already went through Canonical; g_IniFile gets the same treatment here,
// otherwise a link or ".." in it would hide a match.
bool IsSettingsFile(const std::filesystem::path& path)
{
    const auto settings = Canonical(g_IniFile);
    return settings && path == *settings;
}

// Whether an INI line sets one of the proxy's login keys.
bool IsProxyLoginLine(std::string_view line)
{
    // The key ends at the first "=", so " ProxyPwd =a=b" is compared as "proxypwd".
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return false;
    }
    std::string key(TrimBlanks(line.substr(0, equals)));
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    return key == "proxyusername" || key == "proxypwd";
}

// The settings file as a script may see it: without the proxy's user name and password, which the HTTP layer
// adds to the requests itself.
std::string WithoutProxyLogin(const std::string& bytes)
{
    std::istringstream lines(bytes);
    std::string kept;
    for (std::string line; std::getline(lines, line);) {
        if (!IsProxyLoginLine(line)) {
            // getline drops the line feed, so it is put back; a last line without one gains it.
            kept += line + '\n';
        }
    }
    return kept;
}

} // namespace

std::optional<std::filesystem::path> WeatherReadTarget(std::string_view fileName)
{
    if (auto target = WeatherWriteTarget(fileName)) {
        return target;
    }
    const auto path = Canonical(fileName);
    // weakly_canonical can leave a name relative when no leading part of it exists.
    if (!path || !path->is_absolute()) {
        return std::nullopt;
    }
    if (IsSettingsFile(*path)) {
        return path;
    }
    const auto folder = Canonical(WeatherPluginFolder());
    if (!folder) {
        return std::nullopt;
    }
    // Against "/p/Plugins/Weather", "/p/Plugins/Weather/a.dsf" gives "a.dsf" and passes, while
    // "/p/x.txt" gives "../../x.txt" and is refused.
    const std::filesystem::path relative = path->lexically_relative(*folder);
    if (relative.empty() || *relative.begin() == "..") {
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> WeatherScriptFileAccess::ReadFile(std::string_view path) const
{
    const auto target = WeatherReadTarget(Gb18030ToUtf8(path));
    if (!target) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = script::ReadWholeFile(*target);
    // Tests the resolved target, not the script's spelling of the name.
    if (bytes && IsSettingsFile(*target)) {
        return WithoutProxyLogin(*bytes);
    }
    return bytes;
}

bool WeatherScriptFileAccess::WriteFile(std::string_view path, std::string_view bytes) const
{
    const auto target = WeatherWriteTarget(Gb18030ToUtf8(path));
    if (!target) {
        return false;
    }
    std::error_code error;
    // The error is not looked at; the caller learns the outcome from the write below.
    std::filesystem::create_directories(target->parent_path(), error);
    return WriteFileAtomically(*target, bytes);
}

} // namespace almanest
