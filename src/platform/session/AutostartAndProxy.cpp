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

// Reads and writes the desktop entry that starts the program with the session, and reads the proxy
// from the environment. The overloads taking currentUser only work out an AutoRunPlace and pass it
// on; those taking the place do the work. SetAutoRun writes the path through QuotedExec and
// IsAutoRunEnabled reads it back through UnquotedExec, so the two must change together. Nothing is
// kept between calls: a changed file or variable shows at the next one.
constexpr int kDefaultProxyPort = 8080;

// An unset variable and an empty one both give "", which the callers take as not set; building a
// string from a null pointer would be undefined.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        // Only A to Z change, whatever the locale, so the bytes of UTF-8 letters in a path stay as
        // they are.
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

bool ValidName(std::string_view name)
{
    // The name becomes one file name inside the folder. With a "/" it could lead into another
    // folder, and an absolute name would replace the folder altogether.
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != "..";
}

std::filesystem::path EntryPath(std::string_view valueName, const AutoRunPlace& place)
{
    return place.folder / (std::string(valueName) + ".desktop");
}

// The Exec value of a desktop entry: the path in double quotes, each reserved character (", `, $, \) behind
// a backslash, and then every backslash doubled once more, as the entry's string values require.
std::string QuotedExec(const std::string& path)
{
    std::string quoted = "\"";
    for (char c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            // The literal is two backslashes. The path /opt/a$b is written as "/opt/a\\$b", and a
            // backslash in the path ends up as four.
            quoted += "\\\\";
        }
        quoted += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return quoted + "\"";
}

// Undoes one level of backslash escapes: "\x" becomes "x".
std::string Unescaped(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
        }
        plain += text[i];
    }
    return plain;
}

// The program an Exec value starts: the quoted first argument, or the value up to the first space.
std::string UnquotedExec(std::string_view value)
{
    const std::string argument = Unescaped(value); // the string level of the entry
    // Without an opening quote the program ends at the first space, or is the whole value when
    // there is none.
    if (argument.size() < 2 || argument.front() != '"') {
        return argument.substr(0, argument.find(' '));
    }
    std::size_t end = 1;
    while (end < argument.size() && argument[end] != '"') {
        // Steps over a backslash together with the character behind it, so an escaped quote does
        // not end the argument.
        end += argument[end] == '\\' ? 2 : 1;
    }
    // A value ending in a backslash can push end one past the size, hence the min; without a
    // closing quote the rest of the value is taken. For "/opt/a b" -x, end is 9 and the 8
    // characters between the quotes remain.
    return Unescaped(std::string_view(argument).substr(1, std::min(end, argument.size()) - 1));
}

std::string ProxyValue()
{
    // An http_proxy that is set but empty counts as unset, so HTTP_PROXY is then asked.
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
    // A missing or unreadable entry gives no lines, so exec stays empty and the answer is false.
    std::ifstream entry(EntryPath(valueName, place));
    std::string line;
    std::string exec;
    bool hidden = false;
    while (std::getline(entry, line)) {
        // Files with CR LF line ends would otherwise leave a CR on the path and on "hidden=true",
        // and neither comparison would match.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.starts_with("Exec=")) {
            // 5 is the length of "Exec="; when several such lines exist, the last one counts.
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
        // The error code overload does not throw on a file system error, and an entry that is
        // already gone is no error.
        std::filesystem::remove(EntryPath(valueName, place), error);
        return;
    }
    try {
        // The folder has to exist before the writer puts a file into it; a new user account may
        // have no autostart folder yet.
        std::filesystem::create_directories(place.folder, error);
        AtomicFileWriter writer(EntryPath(valueName, place));
        const std::string text = "[Desktop Entry]\nType=Application\nName=" + std::string(valueName) +
                                 "\nExec=" + QuotedExec(place.executable.string()) +
                                 "\nX-GNOME-Autostart-enabled=true\n";
        // Commit is reached only after a complete write.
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
    // The last "@" is the divider, so a password may itself contain one.
    if (const auto user = value.rfind('@'); user != std::string_view::npos) {
        value.remove_prefix(user + 1); // the credentials are never handed on
    }
    // A bracketed IPv6 address has colons of its own, so the search starts at "]": "[::1]:3128"
    // gives host "[::1]", brackets included. A "[" that is never closed finds no colon and gives
    // false.
    const std::size_t hostEnd = value.starts_with('[') ? value.find(']') : 0;
    const std::size_t colon = value.find(':', hostEnd == std::string_view::npos ? value.size() : hostEnd);
    if (colon == std::string_view::npos) {
        return false;
    }
    host = std::string(value.substr(0, colon));
    const std::string_view number = value.substr(colon + 1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // The whole rest must be digits: "3128x", an empty port and a number too large for int all
    // give the default.
    port = number.empty() || error != std::errc() || end != number.data() + number.size() ? kDefaultProxyPort
                                                                                          : parsed;
    return !value.empty();
}

} // namespace almanest
