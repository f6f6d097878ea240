// Tests of the update check: version comparison and the four result codes against a loopback server.
#include "foundation/net/UpdateCheck.h"

#include "foundation/settings/IniKeys.h"
#include "foundation/text/TextEncoding.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"

#include <fstream>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using namespace std::chrono_literals;
using test::AppPathsSandbox;
using test::LoopbackHttpServer;
using test::ScriptedHttpResponse;

// expected is -1, 0 or 1, as seen from left. The test also swaps the sides and negates it, so any
// other magnitude would have to match in both directions.
struct VersionCase {
    const char* left;
    const char* right;
    int expected;
};

class CompareVersionsTable : public ::testing::TestWithParam<VersionCase> {};

TEST_P(CompareVersionsTable, ComparesPartByPartAsNumbers)
{
    const VersionCase& c = GetParam();
    EXPECT_EQ(CompareVersions(c.left, c.right), c.expected) << c.left << " vs " << c.right;
    EXPECT_EQ(CompareVersions(c.right, c.left), -c.expected) << c.right << " vs " << c.left;
}

// Missing parts count as 0, so 3.1 equals 3.1.0, and leading zeros do not matter. Letters after
// the digits only decide between equal numbers: 9b is above 9a, yet 10 is above 9a. The part with
// 21 digits does not fit into 64 bits and must still compare as the larger number.
INSTANTIATE_TEST_SUITE_P(Table, CompareVersionsTable,
                         ::testing::Values(VersionCase{"3.0.10", "3.0.9", 1}, VersionCase{"3.1", "3.1", 0},
                                           VersionCase{"3.2", "3.1", 1}, VersionCase{"3.1", "3.1.0", 0},
                                           VersionCase{"3.1.1", "3.1", 1}, VersionCase{"10.0", "9.9", 1},
                                           VersionCase{"3.01", "3.1", 0}, VersionCase{"3.1", "", 1},
                                           VersionCase{"", "", 0}, VersionCase{"3.0.10", "3.0.9a", 1},
                                           VersionCase{"3.0.9b", "3.0.9a", 1},
                                           VersionCase{"3.123456789012345678901", "3.2", 1}));

class CheckForUpdateTest : public ::testing::Test {
protected:
    // Sets up the case where everything is in place, so that a test only has to take away the one
    // thing it is about.
    void SetUp() override
    {
        IniWriteString(kUpdateServerSection, kUpdateServerKey, server_.Url("/"));
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete on disk before any check looks for it.
        std::ofstream(g_CheckUpdateFile) << "update program";
    }
    // The file is served in GB18030, so the check has to decode it before reading the version.
    void Publish(const std::string& updateInfo)
    {
        server_.SetResponse(kInfoPath, ScriptedHttpResponse::Ok(Utf8ToGb18030(updateInfo)));
    }
    // The online test is passed in as a function, so a test can choose the answer without touching
    // the network. The limit of 2 s bounds the fetch.
    std::string Check(bool online = true, std::string_view installed = "3.1")
    {
        return CheckForUpdate("Almanest", installed, {[online] { return online; }, 2s});
    }

    // The path the check must build from the program name and the server address, to which SetUp
    // gives only the root.
    static constexpr char kInfoPath[] = "/download/lumenkai/Almanest/UpdateInfo.ini";
    AppPathsSandbox sandbox_;
    LoopbackHttpServer server_;
};

// Both conditions fail in the first call, and offline has to win. Once online, the missing program
// is reported before any download starts.
TEST_F(CheckForUpdateTest, OfflineComesFirstThenAMissingUpdateProgram)
{
    std::filesystem::remove(g_CheckUpdateFile);
    EXPECT_EQ(Check(false), kUpdateOffline);
    EXPECT_EQ(Check(true), kUpdateProgramMissing);
    EXPECT_TRUE(server_.Requests().empty()) << "nothing is downloaded without the update program";
}

struct PublishedCase {
    const char* name;
    const char* installed;
    const char* updateInfo;
    const char* expected;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class CheckForUpdateVersions : public CheckForUpdateTest,
                               public ::testing::WithParamInterface<PublishedCase> {};

TEST_P(CheckForUpdateVersions, ComparesThePublishedWithTheInstalledVersion)
{
    const PublishedCase& c = GetParam();
    Publish(c.updateInfo);
    EXPECT_EQ(Check(true, c.installed), c.expected);
    // ASSERT guards the index in the next line and also proves that one check makes a single
    // request.
    ASSERT_EQ(server_.Requests().size(), 1u);
    EXPECT_EQ(server_.Requests()[0].target, kInfoPath);
}

// Section and key are matched without regard to case, and blanks around the equals sign are
// allowed. A file without a version counts as up to date, whereas an empty installed version is
// older than any published one here.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckForUpdateVersions,
    ::testing::Values(PublishedCase{"same", "3.1", "[Software]\r\nVer=3.1\r\n", kUpdateUpToDate},
                      PublishedCase{"newer", "3.1", "[Software]\r\nVer=3.2\r\n", kUpdateAvailable},
                      PublishedCase{"older", "3.2", "[Software]\r\nVer=3.1\r\n", kUpdateUpToDate},
                      PublishedCase{"numeric_parts", "3.0.9", "[software]\r\nver = 3.0.10\r\n",
                                    kUpdateAvailable},
                      PublishedCase{"none_installed", "", "[Software]\r\nVer=3.1\r\n", kUpdateAvailable},
                      PublishedCase{"no_ver", "3.1", "[Software]\r\nName=说明\r\n", kUpdateUpToDate},
                      PublishedCase{"not_ini", "3.1", "<html>404</html>", kUpdateUpToDate}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckForUpdateTest, AFailedFetchCountsAsUpToDate)
{
    // Nothing has been published yet, so the server answers 404.
    EXPECT_EQ(Check(), kUpdateUpToDate) << "404";
    server_.SetResponse(kInfoPath, ScriptedHttpResponse::NeverAnswer());
    // Calls the function directly, since Check waits 2 s and this server never answers. 100 ms
    // keep the test short.
    EXPECT_EQ(CheckForUpdate("Almanest", "3.1", {[] { return true; }, 100ms}), kUpdateUpToDate);
}

TEST_F(CheckForUpdateTest, WithoutADownloadServerNothingIsFetched)
{
    IniWriteString(kUpdateServerSection, kUpdateServerKey, "");
    // The published version is far above the installed one, so a fetch in spite of the empty
    // setting would show up as an available update.
    Publish("[Software]\r\nVer=9.9\r\n");
    EXPECT_EQ(Check(), kUpdateUpToDate);
    EXPECT_TRUE(server_.Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(g_AppPath + "UpdateInfo.ini")) << "parsed in memory";
}

} // namespace
} // namespace almanest
