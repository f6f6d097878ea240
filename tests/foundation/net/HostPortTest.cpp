// Tests of splitting a server text into host and port.
#include "foundation/net/HostPort.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Runs a table of server texts through ParseHostPort and compares the result with the expected
// host and port, or with nullopt for a text that must be refused.
struct HostPortCase {
    const char* name;
    const char* text;
    std::optional<HostPort> expected;
};

class ParseHostPortTest : public ::testing::TestWithParam<HostPortCase> {};

TEST_P(ParseHostPortTest, SplitsHostAndPort)
{
    // The 25 is the default port, used when the text names none.
    EXPECT_EQ(ParseHostPort(GetParam().text, 25), GetParam().expected);
}

// "::1" is taken whole as a host, so an IPv6 address needs brackets to carry a port: "[::1]:2525"
// gives host "::1" and port 2525. Ports run from 1 to 65535, which rules out 0 and 65536.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseHostPortTest,
    ::testing::Values(HostPortCase{"HostOnly", " smtp.example.cn ", HostPort{"smtp.example.cn", 25}},
                      HostPortCase{"WithPort", "smtp.example.cn:587", HostPort{"smtp.example.cn", 587}},
                      HostPortCase{"BareIpv6", "::1", HostPort{"::1", 25}},
                      HostPortCase{"BracketedIpv6", "[::1]:2525", HostPort{"::1", 2525}},
                      HostPortCase{"BracketedIpv6NoPort", "[fe80::1]", HostPort{"fe80::1", 25}},
                      HostPortCase{"Blank", "  ", std::nullopt}, HostPortCase{"NoHost", ":25", std::nullopt},
                      HostPortCase{"PortZero", "h:0", std::nullopt},
                      HostPortCase{"PortTooLarge", "h:65536", std::nullopt},
                      HostPortCase{"PortNotANumber", "h:smtp", std::nullopt},
                      HostPortCase{"UnclosedBracket", "[::1:25", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
