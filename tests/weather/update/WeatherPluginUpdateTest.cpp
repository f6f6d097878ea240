// The plug-in package update against a loopback update server: when it fetches the description, which
// version counts as newer, what each outcome says in its balloon, that only a package signed with the
// program's key is unpacked, that servers too slow or packages too large end within the limits with nothing
// left behind, and that only an installed package is recorded in the settings.
#include "weather/update/WeatherPluginUpdate.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/net/UpdateCheck.h"
#include "foundation/settings/IniKeys.h"
#include "support/AppPathsSandbox.h"
#include "support/Ed25519Signer.h"
#include "support/LoopbackHttpServer.h"
#include "support/PostedCalls.h"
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
const std::string kSignaturePath = std::string(kWeatherPackagePath) + kWeatherSignatureSuffix;
const TDateTime kNow = EncodeDateTime(2026, 12, 17, 9, 0, 0, 0);

class WeatherPluginUpdateTest : public ::testing::Test {
public: // the tables arrange the server through it
    WeatherPluginUpdateTest()
    {
        IniWriteString(kUpdateServerSection, kUpdateServerKey, server_.Url("/"));
        IniWriteString(kUpdateServerSection, kWeatherPackageKeyKey, key_.publicKeyHex);
        const std::string package = sandbox_.folder() / "package.zip";
        test::WriteZip(package, {{"Plugins/Weather/New.dsf", "{ new script }"}});
        Publish(test::ReadFileBytes(package));
    }

    // The package and its signature made with the program's key.
    void Publish(const std::string& package)
    {
        package_ = package;
        server_.SetResponse(kWeatherPackagePath, ScriptedHttpResponse::Ok(package, "application/zip"));
        server_.SetResponse(kSignaturePath,
                            ScriptedHttpResponse::Ok(test::SignEd25519(package, key_.privateKeyHex)));
    }

    void PublishVersion(const std::string& version)
    {
        server_.SetResponse(
            kDescriptionPath,
            ScriptedHttpResponse::Ok("[Software]\r\nVer=3.0\r\n[weather]\r\nver=" + version + "\r\n"));
    }

    // Starts the update and, when it went to the worker, runs its outcome on this thread.
    void Update(bool manual, const std::string& installedVersion)
    {
        if (update_->UpdateWeatherPlugin(manual, installedVersion)) {
            ASSERT_TRUE(posted_.RunNext()) << "the update never ended";
        }
    }

    // The update's limits with a shorter time and stall limit.
    static TWeatherUpdateLimits Limits(std::chrono::milliseconds timeLimit, std::chrono::seconds stallLimit)
    {
        TWeatherUpdateLimits limits;
        limits.timeLimit = timeLimit;
        limits.stallLimit = stallLimit;
        return limits;
    }

    void LimitTo(const TWeatherUpdateLimits& limits)
    {
        options_.limits = limits;
        update_ = NewUpdate();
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

    std::unique_ptr<TWeatherPluginUpdate> NewUpdate()
    {
        return std::make_unique<TWeatherPluginUpdate>(
            [this](const std::string& text) { balloons_.push_back(text); },
            [this](std::function<void()> call) { posted_.Post(std::move(call)); }, options_);
    }

    test::ProxyEnvironmentGuard environment_;
    test::AppPathsSandbox sandbox_;
    ClockOverride clock_{kNow};
    test::LoopbackHttpServer server_;
    const test::Ed25519KeyPair key_ = test::MakeEd25519KeyPair();
    std::string package_;
    bool online_ = true;
    std::vector<std::string> balloons_;
    test::PostedCalls posted_;
    TWeatherPluginUpdate::Options options_{[this] { return online_; }, Limits(3min, 2s), {}};
    std::unique_ptr<TWeatherPluginUpdate> update_ = NewUpdate();
};

TEST_F(WeatherPluginUpdateTest, ANewerSignedPackageIsInstalledAndRecorded)
{
    PublishVersion("20261217");

    Update(true, "20261001");

    EXPECT_THAT(balloons_, ElementsAre(kWeatherUpdateDoneText));
    EXPECT_TRUE(NewPluginInstalled());
    EXPECT_EQ(Recorded("FDownFile_ver"), "20261217");
    EXPECT_EQ(Recorded("FDownFile_weathertime"), "20261217");
    EXPECT_FALSE(fs::exists(g_WeatherZipFile)) << "the package file goes once it is unpacked";
    EXPECT_FALSE(fs::exists(WeatherPackageStagingFolder()));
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

    Update(c.manual, c.installed);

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
    Update(false, "0");
    EXPECT_THAT(balloons_, IsEmpty());
    Update(true, "0");
    EXPECT_THAT(balloons_, ElementsAre(kWeatherUpdateNoServerText));
}

TEST_F(WeatherPluginUpdateTest, AnUnreachableServerIsANetworkProblem)
{
    IniWriteString(kUpdateServerSection, kUpdateServerKey,
                   "http://127.0.0.1:" + std::to_string(test::LoopbackHttpServer::UnusedPort()));
    Update(true, "0");
    EXPECT_THAT(balloons_, ElementsAre(kWeatherUpdateOfflineText));
}

struct FailedPackageCase {
    const char* name;
    std::function<void(WeatherPluginUpdateTest&, test::LoopbackHttpServer&)> arrange;
    const char* balloon;
};

class FailedPackageTest : public WeatherPluginUpdateTest,
                          public ::testing::WithParamInterface<FailedPackageCase> {};

TEST_P(FailedPackageTest, KeepsTheInstalledPluginsLeavesNothingBehindAndRecordsNothing)
{
    fs::create_directories(WeatherPackageFolder());
    std::ofstream(WeatherPackageFolder() + "Old.dsf") << "old";
    PublishVersion("20261217");
    GetParam().arrange(*this, server_);

    Update(true, "0");

    EXPECT_THAT(balloons_, ElementsAre(GetParam().balloon));
    EXPECT_EQ(test::ReadFileBytes(WeatherPackageFolder() + "Old.dsf"), "old");
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(WeatherPackageFolder()), {}), 1);
    EXPECT_FALSE(fs::exists(WeatherPackageStagingFolder())) << "nothing of the package is left behind";
    EXPECT_FALSE(fs::exists(g_WeatherZipFile));
    EXPECT_EQ(Recorded("FDownFile_ver"), "(none)") << "a failed update is tried again";
    EXPECT_EQ(Recorded("FDownFile_weathertime"), "(none)");
}

// A package signed with the program's key.
std::function<void(WeatherPluginUpdateTest&, test::LoopbackHttpServer&)>
SignedPackage(std::function<void(const fs::path&)> write)
{
    return [write](WeatherPluginUpdateTest& test, test::LoopbackHttpServer&) {
        const fs::path package = test.sandbox_.folder() / "signed.zip";
        write(package);
        test.Publish(test::ReadFileBytes(package));
    };
}

INSTANTIATE_TEST_SUITE_P(
    Packages, FailedPackageTest,
    ::testing::Values(
        FailedPackageCase{"not_found",
                          [](auto&, auto& server) {
                              server.SetResponse(kWeatherPackagePath,
                                                 ScriptedHttpResponse::Status(404, "Gone"));
                          },
                          kWeatherDownloadFailedText},
        FailedPackageCase{"truncated",
                          [](auto& test, auto& server) {
                              server.SetResponse(kWeatherPackagePath,
                                                 ScriptedHttpResponse::Ok(test.package_.substr(0, 40)));
                          },
                          kWeatherPackageNotSignedText},
        FailedPackageCase{"unsigned",
                          [](auto&, auto& server) {
                              server.SetResponse(kSignaturePath,
                                                 ScriptedHttpResponse::Status(404, "Not Found"));
                          },
                          kWeatherPackageNotSignedText},
        FailedPackageCase{"signature_of_other_bytes",
                          [](auto& test, auto& server) {
                              server.SetResponse(kSignaturePath, ScriptedHttpResponse::Ok(test::SignEd25519(
                                                                     "other", test.key_.privateKeyHex)));
                          },
                          kWeatherPackageNotSignedText},
        FailedPackageCase{"re_signed_with_another_key",
                          [](auto& test, auto& server) {
                              server.SetResponse(
                                  kSignaturePath,
                                  ScriptedHttpResponse::Ok(test::SignEd25519(
                                      test.package_, test::MakeEd25519KeyPair().privateKeyHex)));
                          },
                          kWeatherPackageNotSignedText},
        FailedPackageCase{"signature_not_hexadecimal",
                          [](auto&, auto& server) {
                              server.SetResponse(kSignaturePath,
                                                 ScriptedHttpResponse::Ok("<html>moved</html>"));
                          },
                          kWeatherPackageNotSignedText},
        FailedPackageCase{"signed_but_no_zip",
                          SignedPackage([](const fs::path& file) { std::ofstream(file) << "not a zip"; }),
                          kWeatherUpdateFailedText},
        FailedPackageCase{"signed_zip_bomb", SignedPackage([](const fs::path& file) {
                              test::WriteZeroFilledZip(file, 4, 64 << 20);
                          }),
                          kWeatherUpdateFailedText},
        FailedPackageCase{"signed_100000_entries", SignedPackage([](const fs::path& file) {
                              std::vector<test::ZipEntry> entries;
                              for (int i = 0; i < 100000; ++i)
                                  entries.push_back({"Plugins/Weather/" + std::to_string(i), ""});
                              test::WriteZip(file, entries);
                          }),
                          kWeatherUpdateFailedText},
        FailedPackageCase{
            "larger_than_a_package_may_be", SignedPackage([](const fs::path& file) {
                test::WriteZip(file, {{"Plugins/Weather/big.dat", std::string((16 << 20) + 1, 'x')}});
            }),
            kWeatherDownloadFailedText}),
    [](const auto& info) { return std::string(info.param.name); });

struct SlowServerCase {
    const char* name;
    const char* path; // the request that is slow
    ScriptedHttpResponse response;
    const char* balloon;
};

class SlowServerTest : public WeatherPluginUpdateTest,
                       public ::testing::WithParamInterface<SlowServerCase> {};

TEST_P(SlowServerTest, TheUpdateEndsAtItsTimeLimitWithNothingLeftBehind)
{
    LimitTo(Limits(1500ms, 30s));
    PublishVersion("20261217");
    server_.SetResponse(GetParam().path, GetParam().response);

    Update(true, "0");

    EXPECT_THAT(balloons_, ElementsAre(GetParam().balloon));
    EXPECT_FALSE(NewPluginInstalled());
    EXPECT_FALSE(fs::exists(g_WeatherZipFile));
    EXPECT_EQ(Recorded("FDownFile_ver"), "(none)");
}

INSTANTIATE_TEST_SUITE_P(
    Servers, SlowServerTest,
    ::testing::Values(SlowServerCase{"silent_description", kDescriptionPath,
                                     ScriptedHttpResponse::NeverAnswer(), kWeatherUpdateOfflineText},
                      SlowServerCase{"trickling_package", kWeatherPackagePath,
                                     ScriptedHttpResponse::Trickle(std::string(1000, 'z'), 100ms),
                                     kWeatherDownloadFailedText}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeatherPluginUpdateTest, ACancelledUpdateEndsSilentlyAndInstallsNothing)
{
    PublishVersion("20261217");
    server_.SetResponse(kWeatherPackagePath, ScriptedHttpResponse::Trickle(package_, 100ms));
    bool finished = false;
    update_->SetOnFinished([&] { finished = true; });

    ASSERT_TRUE(update_->UpdateWeatherPlugin(true, "0"));
    EXPECT_TRUE(update_->IsRunning());
    EXPECT_FALSE(update_->UpdateWeatherPlugin(true, "0")) << "one update at a time";
    ASSERT_TRUE(server_.WaitForRequests(2, 5s));
    update_->Cancel();
    ASSERT_TRUE(posted_.RunNext());

    EXPECT_TRUE(finished);
    EXPECT_FALSE(update_->IsRunning());
    EXPECT_THAT(balloons_, IsEmpty());
    EXPECT_FALSE(NewPluginInstalled());
    EXPECT_FALSE(fs::exists(g_WeatherZipFile));
}

} // namespace
} // namespace almanest
