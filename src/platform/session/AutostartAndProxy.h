// Starting with the desktop session and the Internet proxy, as the program reads and sets them on Linux:
// an XDG autostart entry named after the value ("AlmanestV3.desktop") whose Exec is the program, and the
// proxy of the environment (http_proxy, then HTTP_PROXY). Reading never creates anything; nothing raises.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace almanest {

// Where autostart entries live and which program they start.
struct AutoRunPlace {
    std::filesystem::path folder;     // the autostart folder
    std::filesystem::path executable; // the running program
};

// The user's autostart folder ($XDG_CONFIG_HOME/autostart, else ~/.config/autostart) or the machine's
// (/etc/xdg/autostart), with the running executable.
AutoRunPlace DefaultAutoRunPlace(bool currentUser);

// True when the entry exists, is not hidden, and its Exec names the executable (letter case ignored).
bool IsAutoRunEnabled(std::string_view valueName, bool currentUser);
bool IsAutoRunEnabled(std::string_view valueName, const AutoRunPlace& place);

// Writes the entry (Enable) or removes it. A name that is empty or holds "/" changes nothing.
void SetAutoRun(std::string_view valueName, bool enable, bool currentUser);
void SetAutoRun(std::string_view valueName, bool enable, const AutoRunPlace& place);

// True when the environment names a proxy.
bool IsIEProxyEnabled();
// Host and port of the environment's proxy ("http://user:pw@host:port/" or "host:port"); the answer is
// whether a proxy is set. False, with Host and Port unchanged, when the value has no ":port" part; a port
// that is no number gives 8080.
bool GetIEProxyServer(std::string& host, int& port);
// The same reading of one proxy value.
bool ParseProxyServer(std::string_view value, std::string& host, int& port);

} // namespace almanest
