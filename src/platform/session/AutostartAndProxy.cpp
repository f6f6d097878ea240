// The autostart entry and the environment's proxy.
#include "platform/session/AutostartAndProxy.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/AtomicFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>

namespace almanest {
namespace {

constexpr int kDefaultProxyPort = 8080;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

bool ValidName(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

std::filesystem::path EntryPath(std::string_view valueName, const AutoRunPlace& place)
{
    return place.folder / (std::string(valueName) + ".desktop");
}

// The Exec value of a desktop entry: the path in double quotes with the reserved characters escaped.
std::string QuotedExec(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += "\\\\";
        }
        quoted += c;
    }
    return quoted + "\"";
}

std::string UnquotedExec(std::string_view value)
{
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::string(value.substr(0, value.find(' ')));
    }
    std::string path;
    value = value.substr(1, value.size() - 2);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value.substr(i, 2) == "\\\\" && i + 2 < value.size()) {
            i += 2;
        }
        path += value[i];
    }
    return path;
}

std::string ProxyValue()
{
    const std::string lower = Environment("http_proxy");
    return lower.empty() ? Environment("HTTP_PROXY") : lower;
}

} // namespace

AutoRunPlace DefaultAutoRunPlace(bool currentUser)
{
    AutoRunPlace place;
    // The program as it is installed (/usr/bin/almanest), with every link resolved.
    place.executable = ExecutablePath();
    if (!currentUser) {
        place.folder = "/etc/xdg/autostart";
    } else if (const std::string config = Environment("XDG_CONFIG_HOME"); !config.empty()) {
        place.folder = std::filesystem::path(config) / "autostart";
    } else {
        place.folder = std::filesystem::path(Environment("HOME")) / ".config" / "autostart";
    }
    return place;
}

bool IsAutoRunEnabled(std::string_view valueName, bool currentUser)
{
    return IsAutoRunEnabled(valueName, DefaultAutoRunPlace(currentUser));
}

bool IsAutoRunEnabled(std::string_view valueName, const AutoRunPlace& place)
{
    if (!ValidName(valueName) || place.executable.empty()) {
        return false;
    }
    std::ifstream entry(EntryPath(valueName, place));
    std::string line;
    std::string exec;
    bool hidden = false;
    while (std::getline(entry, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with("Exec=")) {
            exec = UnquotedExec(std::string_view(line).substr(5));
        } else if (Lower(line) == "hidden=true") {
            hidden = true;
        }
    }
    return !hidden && !exec.empty() && Lower(exec) == Lower(place.executable.string());
}

void SetAutoRun(std::string_view valueName, bool enable, bool currentUser)
{
    SetAutoRun(valueName, enable, DefaultAutoRunPlace(currentUser));
}

void SetAutoRun(std::string_view valueName, bool enable, const AutoRunPlace& place)
{
    if (!ValidName(valueName)) {
        return;
    }
    std::error_code error;
    if (!enable) {
        std::filesystem::remove(EntryPath(valueName, place), error);
        return;
    }
    try {
        std::filesystem::create_directories(place.folder, error);
        AtomicFileWriter writer(EntryPath(valueName, place));
        const std::string text = "[Desktop Entry]\nType=Application\nName=" + std::string(valueName) +
                                 "\nExec=" + QuotedExec(place.executable.string()) +
                                 "\nX-GNOME-Autostart-enabled=true\n";
        if (writer.Write(text)) {
            writer.Commit();
        }
    } catch (const std::exception&) {
        // Failures read as no change.
    }
}

bool IsIEProxyEnabled()
{
    return !ProxyValue().empty();
}

bool GetIEProxyServer(std::string& host, int& port)
{
    return ParseProxyServer(ProxyValue(), host, port);
}

bool ParseProxyServer(std::string_view value, std::string& host, int& port)
{
    if (const auto scheme = value.find("://"); scheme != std::string_view::npos) {
        value.remove_prefix(scheme + 3);
    }
    value = value.substr(0, value.find('/'));
    if (const auto user = value.rfind('@'); user != std::string_view::npos) {
        value.remove_prefix(user + 1); // the credentials are never handed on
    }
    const std::size_t hostEnd = value.starts_with('[') ? value.find(']') : 0;
    const std::size_t colon = value.find(':', hostEnd == std::string_view::npos ? value.size() : hostEnd);
    if (colon == std::string_view::npos) {
        return false;
    }
    host = std::string(value.substr(0, colon));
    const std::string_view number = value.substr(colon + 1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    port = number.empty() || error != std::errc() || end != number.data() + number.size() ? kDefaultProxyPort
                                                                                          : parsed;
    return !value.empty();
}

} // namespace almanest
