// The plug-in package update against a loopback update server: when it fetches the description, which
// version counts as newer, what each outcome says in its balloon, and that only an installed package is
// recorded in the settings.
#include "weather/update/WeatherPluginUpdate.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/crypto/Sha256.h"
#include "foundation/net/UpdateCheck.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProxyEnvironmentGuard.h"
#include "support/TestData.h"
#include "support/ZipFixture.h"
#include "weather/update/WeatherPackageFolders.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ScriptedHttpResponse;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kDescriptionPath[] = "/download/lumenkai/Almanest/UpdateInfo.ini";
const TDateTime kNow = EncodeDateTime(2026, 12, 17, 9, 0, 0, 0);

class WeatherPluginUpdateTest : public ::testing::Test {
public: // the tables arrange the server through it
    WeatherPluginUpdateTest()
    {
        IniWriteString(kUpdateServerSection, kUpdateServerKey, server_.Url("/"));
        const std::string package = sandbox_.folder() / "package.zip";
        test::WriteZip(package, {{"Plugins/Weather/New.dsf", "{ new script }"}});
        package_ = test::ReadFileBytes(package);
        server_.SetResponse(kWeatherPackagePath, ScriptedHttpResponse::Ok(package_, "application/zip"));
    }

    void PublishVersion(const std::string& version, const std::string& sha256 = "")
    {
        std::string description = "[Software]\r\nVer=3.0\r\n[weather]\r\nver=" + version + "\r\n";
        if (!sha256.empty())
            description += "sha256=" + sha256 + "\r\n";
        server_.SetResponse(kDescriptionPath, ScriptedHttpResponse::Ok(description));
    }

    std::size_t RequestsFor(const std::string& path) const
    {
        std::size_t count = 0;
        for (const auto& request : server_.Requests())
            count += request.Path() == path ? 1 : 0;
        return count;
    }

    static bool NewPluginInstalled()
    {
        return fs::exists(WeatherPackageFolder() + "Plugins/Weather/New.dsf");
    }
    static std::string Recorded(const char* key) { return IniReadString("system", key, "(none)"); }

    test::ProxyEnvironmentGuard environment_;
    test::AppPathsSandbox sandbox_;
    ClockOverride clock_{kNow};
    test::LoopbackHttpServer server_;
    std::string package_;
    bool online_ = true;
    std::vector<std::string> balloons_;
    TDownFile downFile_{{}, 2s};
    TWeatherPluginUpdate update_{downFile_,
                                 [this](const std::string& text) { balloons_.push_back(text); },
                                 {[this] { return online_; }, 2s}};
};

TEST_F(WeatherPluginUpdateTest, ANewerPackageIsInstalledAndRecorded)
{
    PublishVersion("20261217", AsciiLowerCase(Sha256Hex(package_)));

    update_.UpdateWeatherPlugin(true, "20261001");

    EXPECT_THAT(balloons_, ElementsAre(kWeatherUpdateDoneText));
    EXPECT_TRUE(NewPluginInstalled());
    EXPECT_EQ(Recorded("FDownFile_ver"), "20261217");
    EXPECT_EQ(Recorded("FDownFile_weathertime"), "20261217");
    EXPECT_FALSE(fs::exists(g_WeatherZipFile)) << "the package file goes once it is unpacked";
    EXPECT_FALSE(fs::exists(g_CachePath + "UpdateInfo.ini")) << "the description goes once it is read";
}

struct DecisionCase {
    const char* name;
    bool manual;
    const char* published; // nullptr: the description cannot be had
    const char* installed;
    const char* updatedOn; // [system] FDownFile_weathertime before the update
    bool online;
    std::vector<std::string> balloons; // what the user is told
    bool fetchesDescription;
    bool installs;
};

class WeatherUpdateDecisionTest : public WeatherPluginUpdateTest,
                                  public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(WeatherUpdateDecisionTest, FetchesInstallsAndTellsAsExpected)
{
    const DecisionCase& c = GetParam();
    if (c.published != nullptr)
        PublishVersion(c.published);
    IniWriteString("system", "FDownFile_weathertime", c.updatedOn);
    online_ = c.online;

    update_.UpdateWeatherPlugin(c.manual, c.installed);

    EXPECT_EQ(balloons_, c.balloons);
    EXPECT_EQ(RequestsFor(kDescriptionPath), c.fetchesDescription ? 1u : 0u);
    EXPECT_EQ(RequestsFor(kWeatherPackagePath), c.installs ? 1u : 0u);
    EXPECT_EQ(NewPluginInstalled(), c.installs);
    EXPECT_EQ(Recorded("FDownFile_ver"), c.installs ? std::string(c.published) : "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, WeatherUpdateDecisionTest,
    ::testing::Values(
        DecisionCase{"manual_twice_a_day",
                     true,
                     "20261217",
                     "0",
                     "20261217",
                     true,
                     {kWeatherUpdatedTodayText},
                     false,
                     false},
        DecisionCase{"automatic_on_a_day_already_updated",
                     false,
                     "20261217",
                     "0",
                     "20261217",
                     true,
                     {kWeatherUpdateDoneText},
                     true,
                     true},
        DecisionCase{
            "offline", true, "20261217", "0", "20261216", false, {kWeatherUpdateOfflineText}, false, false},
        DecisionCase{
            "ten_is_not_newer_than_nine", true, "10", "9", "", true, {kWeatherUpToDateText}, true, false},
        DecisionCase{"same_version", true, "9", "9", "", true, {kWeatherUpToDateText}, true, false},
        DecisionCase{"automatic_up_to_date_says_nothing", false, "9", "9", "", true, {}, true, false},
        DecisionCase{"description_missing_is_no_success",
                     true,
                     nullptr,
                     "0",
                     "",
                     true,
                     {kWeatherUpdateOfflineText},
                     true,
                     false},
        DecisionCase{"automatic_description_missing", false, nullptr, "0", "", true, {}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeatherPluginUpdateTest, WithoutAnUpdateServerTheCommandSaysSo)
{
    IniWriteString(kUpdateServerSection, kUpdateServerKey, "");
    update_.UpdateWeatherPlugin(false, "0");
    EXPECT_THAT(balloons_, IsEmpty());
    update_.UpdateWeatherPlugin(true, "0");
    EXPECT_THAT(balloons_, ElementsAre(kWeatherUpdateNoServerText));
}

TEST_F(WeatherPluginUpdateTest, AnUnreachableServerIsANetworkProblem)
{
    IniWriteString(kUpdateServerSection, kUpdateServerKey,
                   "http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::UnusedPort()));
    update_.UpdateWeatherPlugin(true, "0");
    EXPECT_THAT(balloons_, ElementsAre(kWeatherUpdateOfflineText));
}

struct FailedPackageCase {
    const char* name;
    std::function<void(WeatherPluginUpdateTest&, test::LoopbackHttpServer&)> arrange;
    const char* balloon;
};

class FailedPackageTest : public WeatherPluginUpdateTest,
                          public ::testing::WithParamInterface<FailedPackageCase> {};

TEST_P(FailedPackageTest, KeepsTheInstalledPluginsAndRecordsNothing)
{
    fs::create_directories(WeatherPackageFolder());
    std::ofstream(WeatherPackageFolder() + "Old.dsf") << "old";
    PublishVersion("20261217", std::string(64, '0'));
    GetParam().arrange(*this, server_);

    update_.UpdateWeatherPlugin(true, "0");

    EXPECT_THAT(balloons_, ElementsAre(GetParam().balloon));
    EXPECT_EQ(test::ReadFileBytes(WeatherPackageFolder() + "Old.dsf"), "old");
    EXPECT_FALSE(NewPluginInstalled());
    EXPECT_EQ(Recorded("FDownFile_ver"), "(none)") << "a failed update is tried again";
    EXPECT_EQ(Recorded("FDownFile_weathertime"), "(none)");
    EXPECT_FALSE(fs::exists(g_WeatherZipFile));
}

INSTANTIATE_TEST_SUITE_P(
    Packages, FailedPackageTest,
    ::testing::Values(FailedPackageCase{"wrong_sha256", [](auto&, auto&) {}, kWeatherUpdateFailedText},
                      FailedPackageCase{"not_found",
                                        [](auto& test, auto& server) {
                                            test.PublishVersion("20261217");
                                            server.SetResponse(kWeatherPackagePath,
                                                               ScriptedHttpResponse::Status(404, "Gone"));
                                        },
                                        kWeatherDownloadFailedText},
                      FailedPackageCase{"truncated",
                                        [](auto& test, auto& server) {
                                            test.PublishVersion("20261217");
                                            server.SetResponse(
                                                kWeatherPackagePath,
                                                ScriptedHttpResponse::Ok(test.package_.substr(0, 40)));
                                        },
                                        kWeatherUpdateFailedText}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace almanest
