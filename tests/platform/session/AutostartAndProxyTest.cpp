// Tests of the autostart entry and of reading the environment's proxy.
#include "platform/session/AutostartAndProxy.h"

#include "support/TestData.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Covers two pieces of session code: the autostart entry, a desktop file in a folder that the
// place names, and the proxy taken from environment variables. The fixture points the place into a
// scratch folder, so the entry tests write there and not in the user's own autostart folder. Tests
// either let SetAutoRun write the entry and read it back, or put a handwritten entry there with
// WriteEntry to see how IsAutoRunEnabled judges it. The proxy tests first parse single values and
// then change the process environment itself.
class AutoRun : public testing::Test {
protected:
    // The path holds a space and double quotes, so even the plain round trip goes through the
    // quoting of the Exec line.
    AutoRun() { place = {scratch / "autostart", "/opt/Almanest \"V3\"/almanest"}; }

    void WriteEntry(const std::string& text)
    {
        // An output stream does not create missing folders. The temporary stream closes at the end
        // of its statement, so the text is on disk before the entry is read.
        std::filesystem::create_directories(place.folder);
        std::ofstream(place.folder / "AlmanestV3.desktop") << text;
    }

    test::ScratchDir scratch;
    AutoRunPlace place;
};

TEST(AutoRunPlace, TheEntryStartsTheRunningProgramByItsResolvedPath)
{
    const AutoRunPlace place = DefaultAutoRunPlace(true);
    EXPECT_TRUE(place.executable.is_absolute());
    // On Linux /proc/self/exe links to the running binary, here the test program itself.
    EXPECT_EQ(place.executable, std::filesystem::canonical("/proc/self/exe"));
    EXPECT_EQ(place.folder.filename(), "autostart");
}

TEST_F(AutoRun, ReadingCreatesNothingAndSettingRoundTrips)
{
    EXPECT_FALSE(IsAutoRunEnabled("AlmanestV3", place));
    // Asking whether the entry is set must not create the autostart folder as a side effect.
    EXPECT_FALSE(std::filesystem::exists(place.folder));
    SetAutoRun("AlmanestV3", true, place);
    EXPECT_TRUE(IsAutoRunEnabled("AlmanestV3", place));
    SetAutoRun("AlmanestV3", false, place);
    EXPECT_FALSE(IsAutoRunEnabled("AlmanestV3", place));
    EXPECT_FALSE(std::filesystem::exists(place.folder / "AlmanestV3.desktop"));
}

struct ExecCase {
    const char* executable;
    const char* execLine;
};

class AutoRunExec : public AutoRun, public testing::WithParamInterface<ExecCase> {};

TEST_P(AutoRunExec, TheExecLineQuotesThePathAsDesktopEntriesRequireAndReadsBack)
{
    place.executable = GetParam().executable;
    SetAutoRun("AlmanestV3", true, place);
    std::ifstream entry(place.folder / "AlmanestV3.desktop");
    std::string line;
    // Stops at the first Exec line. If there is none, the text left in line does not start with
    // "Exec=" and the comparison below fails.
    while (std::getline(entry, line) && !line.starts_with("Exec=")) {
    }
    EXPECT_EQ(line, GetParam().execLine);
    EXPECT_TRUE(IsAutoRunEnabled("AlmanestV3", place));
}

// Two escapings are stacked. Quoting puts a backslash before a double quote, dollar sign, backtick
// or backslash, and the string rule of desktop files then doubles each backslash. So a quote ends
// up behind two backslashes, and the single backslash in a\b becomes four.
INSTANTIATE_TEST_SUITE_P(Table, AutoRunExec,
                         testing::Values(ExecCase{"/usr/bin/almanest", R"(Exec="/usr/bin/almanest")"},
                                         ExecCase{"/opt/A \"V3\"/almanest",
                                                  R"(Exec="/opt/A \\"V3\\"/almanest")"},
                                         ExecCase{"/opt/a$b`c/almanest", R"(Exec="/opt/a\\$b\\`c/almanest")"},
                                         ExecCase{"/opt/a\\b/almanest", R"(Exec="/opt/a\\\\b/almanest")"}));

TEST_F(AutoRun, OtherLetterCaseCountsHiddenAndOtherProgramsDoNot)
{
    place.executable = "/opt/almanest/almanest";
    WriteEntry("[Desktop Entry]\nExec=/OPT/Almanest/ALMANEST\n");
    EXPECT_TRUE(IsAutoRunEnabled("AlmanestV3", place));
    // The program matches exactly here, so it is Hidden=true alone that turns the entry off.
    WriteEntry("[Desktop Entry]\nExec=/opt/almanest/almanest\nHidden=true\n");
    EXPECT_FALSE(IsAutoRunEnabled("AlmanestV3", place));
    WriteEntry("[Desktop Entry]\nExec=/usr/bin/other\n");
    EXPECT_FALSE(IsAutoRunEnabled("AlmanestV3", place));
}

TEST_F(AutoRun, NamesThatLeaveTheFolderChangeNothing)
{
    // This name would put the entry beside the autostart folder instead of in it. Both names are
    // dropped before the folder is even created.
    SetAutoRun("../evil", true, place);
    SetAutoRun("", true, place);
    EXPECT_FALSE(std::filesystem::exists(place.folder));
}

struct ProxyCase {
    const char* name;
    const char* value;
    bool answer;
    const char* host;
    int port;
};

class ProxyServer : public testing::TestWithParam<ProxyCase> {};

TEST_P(ProxyServer, GivesHostAndPort)
{
    // Start values that no successful parse in the table gives, so a refused value is seen to
    // leave both outputs alone.
    std::string host = "unchanged";
    int port = -1;
    EXPECT_EQ(ParseProxyServer(GetParam().value, host, port), GetParam().answer);
    EXPECT_EQ(host, GetParam().host);
    EXPECT_EQ(port, GetParam().port);
}

// Scheme, user part and trailing slash are cut off, and an IPv6 host keeps its brackets. A colon
// followed by no number still succeeds with port 8080, whereas a value without a colon is refused.
INSTANTIATE_TEST_SUITE_P(
    Values, ProxyServer,
    testing::Values(ProxyCase{"HostAndPort", "proxy.example:3128", true, "proxy.example", 3128},
                    ProxyCase{"Address", "http://user:pw@10.0.0.1:8000/", true, "10.0.0.1", 8000},
                    ProxyCase{"PortNoNumber", "proxy:abc", true, "proxy", 8080},
                    ProxyCase{"NoColon", "proxy.example", false, "unchanged", -1},
                    ProxyCase{"Ipv6", "http://[::1]:9000", true, "[::1]", 9000},
                    ProxyCase{"Empty", "", false, "unchanged", -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProxyEnvironment, LowerCaseNameFirst)
{
    // The machine running the tests may have a proxy of its own, which would win over the
    // upper-case name.
    unsetenv("http_proxy");
    setenv("HTTP_PROXY", "upper:1", 1);
    std::string host;
    int port = 0;
    EXPECT_TRUE(IsIEProxyEnabled());
    EXPECT_TRUE(GetIEProxyServer(host, port));
    EXPECT_EQ(host, "upper");
    setenv("http_proxy", "lower:2", 1);
    EXPECT_TRUE(GetIEProxyServer(host, port));
    EXPECT_EQ(host, "lower");
    // The environment belongs to the whole process, so values left behind would reach later tests.
    unsetenv("http_proxy");
    unsetenv("HTTP_PROXY");
    EXPECT_FALSE(IsIEProxyEnabled());
}

} // namespace
} // namespace almanest
