// Splitting a server text into host and port.
#include "foundation/net/HostPort.h"

#include <charconv>

namespace almanest {
namespace {

// Turns a server text into a host and port by trimming blanks and then choosing a branch by a
// leading bracket and the number of colons; each branch that finds a host ends in Checked, so a
// bad port rejects the whole text instead of falling back to the default.
std::optional<int> PortNumber(std::string_view text)
{
    int port = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    // from_chars stops at the first character that is no digit, so the end test refuses "80x"; an
    // empty text is an error by itself.
    if (error != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) {
        return std::nullopt;
    }
    return port;
}

std::optional<HostPort> Checked(std::string_view host, std::optional<int> port)
{
    if (host.empty() || !port) {
        return std::nullopt;
    }
    return HostPort{std::string(host), *port};
}

} // namespace

std::optional<HostPort> ParseHostPort(std::string_view text, int defaultPort)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.front() == '[') {
        const std::size_t close = text.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') {
            return std::nullopt;
        }
        // For "[::1]:8080", close is 4, the host is the 3 characters "::1" and rest is ":8080".
        return Checked(text.substr(1, close - 1), rest.empty() ? defaultPort : PortNumber(rest.substr(1)));
    }
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos || text.find(':', colon + 1) != std::string_view::npos) {
        return Checked(text, defaultPort); // no port, or a bare IPv6 address
    }
    // "host:" leaves an empty port text, which is refused.
    return Checked(text.substr(0, colon), PortNumber(text.substr(colon + 1)));
}

} // namespace almanest
