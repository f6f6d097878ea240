// A server given as text: a host name or address with an optional port ("host", "host:port",
// "[v6 address]:port" or a bare IPv6 address).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace almanest {

struct HostPort {
    std::string host; // without brackets
    int port = 0;
    bool operator==(const HostPort&) const = default;
};

// The host and port of the text, blanks around it ignored; `defaultPort` when it names none. Nullopt when the
// host is empty or the port is not a number in 1..65535.
std::optional<HostPort> ParseHostPort(std::string_view text, int defaultPort);

} // namespace almanest
