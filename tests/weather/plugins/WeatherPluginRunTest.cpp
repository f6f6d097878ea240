// Tests of a weather plug-in run: the description files, finding and reading a script (plain or
// enciphered), the option text, the outcome of a run with its balloon texts, the shipped plug-ins on a
// loopback server, and the worker that runs one plug-in at a time.
#include "foundation/calendar/DateTime.h"
#include "foundation/crypto/CipherPassPhrases.h"
#include "foundation/net/HttpFetch.h"
#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniFile.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/TextEncoding.h"
#include "support/AppPathsSandbox.h"
#include "support/FileCipherWriter.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProxyEnvironmentGuard.h"
#include "support/TestData.h"
#include "weather/WeatherComFeed.h"
#include "weather/WeatherInfoFile.h"
#include "weather/plugins/WeatherPlugin.h"
#include "weather/plugins/WeatherScriptLibrary.h"
#include "weather/plugins/WeatherScriptRun.h"
#include "weather/plugins/WeatherScriptRunner.h"

#include <condition_variable>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <mutex>

namespace almanest {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::HasSubstr;

// Base of the plug-in tests: a sandboxed set of program paths with an empty plug-in folder, into
// which each test writes the scripts it needs.
class WeatherPluginTest : public testing::Test {
protected:
    // The members are constructed before this body, so the folder is created below the sandbox and
    // not in a real program folder.
    WeatherPluginTest() { fs::create_directories(WeatherPluginFolder()); }

    // Stores the source in GB18030, as the script reader expects it, and in binary mode so that
    // line ends stay as given. The temporary stream closes at the end of its statement, so the
    // file is complete when the path is returned.
    std::string WriteScript(const std::string& name, const std::string& utf8Source) const
    {
        const std::string file = WeatherPluginFolder() + name;
        std::ofstream(file, std::ios::binary) << Utf8ToGb18030(utf8Source);
        return file;
    }

    test::AppPathsSandbox sandbox_;
    test::ProxyEnvironmentGuard proxyEnvironment_;
};

TEST_F(WeatherPluginTest, LoadsTheDescriptionOfAPlugin)
{
    std::ofstream(WeatherPluginFolder() + "Mine.ini", std::ios::binary)
        << Utf8ToGb18030("[system]\r\nCaption=我的\r\nAuthor=甲\r\nCodeType=weathercomcn\r\n");
    // Starting from "old" in each field shows two rules: a failed load leaves the structure alone,
    // and a successful one overwrites even the fields the file does not mention, as with the empty
    // Desc below.
    TWeatherPlugin plugin{"old", "old", "old", "old", "old"};
    EXPECT_FALSE(LoadWeatherPluginInfo("None", plugin));
    EXPECT_EQ(plugin.Caption, "old");
    ASSERT_TRUE(LoadWeatherPluginInfo("Mine", plugin));
    EXPECT_EQ(plugin.Caption, "我的");
    EXPECT_EQ(plugin.Author, "甲");
    EXPECT_EQ(plugin.Desc, "");
    EXPECT_EQ(plugin.CodeType, "weathercomcn");
    // The file name is the name asked for, without the extension.
    EXPECT_EQ(plugin.FileName, "Mine");
}

TEST_F(WeatherPluginTest, FindsTheScriptByFullPathNameOrNameWithExtension)
{
    // The order matters: with only the .dsf file present the bare name finds it, and once a file
    // with exactly that name exists, that one is preferred.
    const std::string dsf = WriteScript("Weathercomcn.dsf", "{}");
    EXPECT_EQ(FindWeatherScript("Weathercomcn"), fs::path(dsf));
    const std::string bare = WriteScript("Weathercomcn", "{}");
    EXPECT_EQ(FindWeatherScript("Weathercomcn"), fs::path(bare));
    // A full path is taken as it stands, even while the file without extension exists next to it.
    EXPECT_EQ(FindWeatherScript(dsf), fs::path(dsf));
    EXPECT_FALSE(FindWeatherScript("Missing"));
    EXPECT_FALSE(FindWeatherScript(""));
}

TEST_F(WeatherPluginTest, AScriptNotBeginningWithABraceIsDeciphered)
{
    const std::string plain = WriteScript("Plain.dsf", "{ 天气 }\r\nbegin end.");
    // The text stays in GB18030 after reading; it is not turned into UTF-8 at this stage.
    EXPECT_EQ(ReadWeatherScriptSource(plain), Utf8ToGb18030("{ 天气 }\r\nbegin end."));
    const std::string enciphered = WeatherPluginFolder() + "Secret.dsf";
    // The deciphered text begins with "//", which shows that the brace is looked for only in the
    // stored bytes and not required of the result.
    test::WriteEncipheredFile(enciphered, "// 天气\r\nbegin end.", CipherPassPhrases().File);
    EXPECT_EQ(ReadWeatherScriptSource(enciphered), Utf8ToGb18030("// 天气\r\nbegin end."));
}

struct ParamsCase {
    const char* name;
    const char* settings; // the [system] lines of the settings file
    const char* environmentProxy;
    const char* expectedProxy; // what comes before WeatherInfoFile=
};

class WeatherParamsTest : public WeatherPluginTest, public testing::WithParamInterface<ParamsCase> {};

TEST_P(WeatherParamsTest, BuildsTheOptionTextWithoutTheProxyLogin)
{
    // The settings must be on disk before the option text is built below, because the proxy part
    // is derived from them.
    std::ofstream(g_IniFile) << "[system]\n" << GetParam().settings;
    // An empty string in the row means that no variable is set, rather than one set to an empty
    // value.
    if (*GetParam().environmentProxy) {
        setenv("http_proxy", GetParam().environmentProxy, 1);
    }
    // The builder returns an optional, and an empty one never equals a string, so a refused city
    // would fail here as well. The order is fixed: the proxy options, the cache file, the city,
    // the code.
    EXPECT_EQ(WeatherScriptParams("北京", "101010100"), std::string(GetParam().expectedProxy) +
                                                            "WeatherInfoFile=" + WeatherInfoFile() +
                                                            ";City=北京;CityCode=101010100");
}

// Mode 0 ignores both the server in the settings and the environment. Mode 2 takes the settings,
// with port 8080 when none is given. Mode 1 and an absent setting take the environment, and
// "u:pw@" is cut from its address. The unknown mode 7 still says UseProxySet=1 but names no
// server. The option text has only that one value for a proxy, whatever the mode number was.
INSTANTIATE_TEST_SUITE_P(
    Modes, WeatherParamsTest,
    testing::Values(
        ParamsCase{"no_proxy", "UseProxySet=0\nProxyServer=p\n", "http://env:3128", ""},
        ParamsCase{"settings_proxy_without_server", "UseProxySet=2\n", "", "UseProxySet=1;ProxyPort=8080;"},
        ParamsCase{"settings_proxy_never_with_login",
                   "UseProxySet=2\nProxyServer=p.example\nProxyPort=3128\nProxyUserName=u\nProxyPwd=secret\n",
                   "", "UseProxySet=1;ProxyServer=p.example;ProxyPort=3128;"},
        ParamsCase{"environment_proxy_off", "UseProxySet=1\n", "", "UseProxySet=1;"},
        ParamsCase{"environment_proxy", "", "http://u:pw@env.example:3128/",
                   "UseProxySet=1;ProxyServer=env.example;ProxyPort=3128;"},
        ParamsCase{"other_mode", "UseProxySet=7\nProxyServer=p\n", "", "UseProxySet=1;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeatherPluginTest, ACityOrCodeThatWouldChangeTheOptionsIsRefused)
{
    // Semicolons separate options and equals signs separate names from values.
    // "北京;WeatherInfoFile=/etc/x" would therefore add a second cache file option, and the whole
    // text is refused instead of being escaped.
    for (const auto& [city, code] : std::vector<std::pair<std::string, std::string>>{
             {"北京;WeatherInfoFile=/etc/x", "1"}, {"北京", "1;SaveFileName=x"}, {"a=b", "1"}}) {
        EXPECT_FALSE(WeatherScriptParams(city, code)) << city << " " << code;
    }
}

struct OutcomeCase {
    const char* name;
    const char* source;
    TWeatherScriptOutcome::Kind kind;
    const char* title;
    const char* text; // contained in the balloon text
};

// Combines the sandboxed plug-in folder with the table of runs, so each row writes and runs its
// own Case.dsf.
class WeatherOutcomeTest : public WeatherPluginTest, public testing::WithParamInterface<OutcomeCase> {};

TEST_P(WeatherOutcomeTest, TellsWhatTheWindowShows)
{
    const std::string file = WriteScript("Case.dsf", GetParam().source);
    script::ScriptLimits limits;
    // Short enough for the endless loop row to end quickly, yet it applies to each row, so the
    // ordinary scripts must finish within it too.
    limits.maxTime = 300ms;
    const TWeatherScriptOutcome outcome = RunWeatherScriptFile(file, "City=北京", limits);
    EXPECT_EQ(outcome.kind, GetParam().kind);
    EXPECT_EQ(outcome.title, GetParam().title);
    // An empty expected text is contained in any text, so those rows check only the kind and the
    // title.
    EXPECT_THAT(outcome.text, HasSubstr(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WeatherOutcomeTest,
    testing::Values(
        OutcomeCase{
            "success",
            "{}\nfunction Get(Params: string): Boolean; begin Result := Pos('北京', Params) > 0; end;",
            TWeatherScriptOutcome::Updated, "", ""},
        OutcomeCase{"get_false", "{}\nfunction Get(Params: string): Boolean; begin Result := False; end;",
                    TWeatherScriptOutcome::NotRead, "警告", "读取天气预报失败"},
        OutcomeCase{"compile_error_with_position",
                    "{}\nfunction Get(Params: string): Boolean;\nbegin\n  Result := Nope;\nend;",
                    TWeatherScriptOutcome::CompileError, "Complie Error!", ":4:13"},
        OutcomeCase{"forms_are_not_provided", "{}\nvar F: TForm;\nbegin end.",
                    TWeatherScriptOutcome::CompileError, "Complie Error!", ":2:"},
        OutcomeCase{"enciphered_with_the_wrong_phrase", "garbage that is no script",
                    TWeatherScriptOutcome::CompileError, "Complie Error!", ""},
        OutcomeCase{"no_get", "{}\nbegin end.", TWeatherScriptOutcome::Failed, "Weather Script Except",
                    "Get"},
        OutcomeCase{
            "exception",
            "{}\nfunction Get(Params: string): Boolean; begin raise Exception.Create('页面坏了'); end;",
            TWeatherScriptOutcome::Failed, "Weather Script Except", "页面坏了"},
        OutcomeCase{"error_in_the_main_block", "{}\nvar L: TStringList;\nbegin L := nil; L.Add('x'); end.",
                    TWeatherScriptOutcome::Failed, "Weather Script Except", ""},
        OutcomeCase{"no_boolean", "{}\nfunction Get(Params: string): string; begin Result := 'yes'; end;",
                    TWeatherScriptOutcome::Failed, "Weather Script Except", "Boolean"},
        OutcomeCase{"runaway", "{}\nfunction Get(Params: string): Boolean; begin while True do ; end;",
                    TWeatherScriptOutcome::Failed, "Weather Script Except", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped plug-ins, run from a copy of the program folder against the loopback server.
class ShippedPluginTest : public WeatherPluginTest {
protected:
    ShippedPluginTest()
    {
        // The base constructor has already created the target folder, so the copy merges into it
        // and may overwrite.
        fs::copy(test::ShippedAssetPath("Plugins/Weather"), WeatherPluginFolder(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // The plug-in takes its server address from this setting, which sends its requests to the
        // loopback server. Proxy mode 0 keeps proxy options out of the text passed to Get.
        IniWriteString("WeatherInfo", "WeathercomcnServer", server_.Url(""));
        IniWriteString("system", "UseProxySet", "0");
    }

    // Both calls return optionals that are dereferenced directly, so the name must be that of a
    // shipped plug-in and the city and code must hold no separator. The empty braces choose the
    // default limits.
    TWeatherScriptOutcome RunPlugin(const std::string& name) const
    {
        return RunWeatherScriptFile(*FindWeatherScript(name), *WeatherScriptParams("北京", "101010100"), {},
                                    library_);
    }

    ClockOverride clock_{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
    test::LoopbackHttpServer server_;
    // Its constants name this test's folders.
    std::shared_ptr<const script::ScriptLibrary> library_ = [] {
        // The base class with its sandbox is constructed before this member, so registration sees
        // the sandbox paths.
        auto library = std::make_shared<script::ScriptLibrary>();
        AddWeatherScriptLibrary(*library);
        return library;
    }();
};

TEST_F(ShippedPluginTest, WeathercomcnWritesThreeDaysOfTheCityPage)
{
    // The page address is built from the city code, 101010100, that RunPlugin passes in the option
    // text.
    server_.SetResponse(
        "/weather/101010100.shtml",
        test::ScriptedHttpResponse::Ok(
            test::ReadFileBytes(test::TestDataPath("weather/weathercomcn_city.html")), "text/html"));
    const TWeatherScriptOutcome outcome = RunPlugin("Weathercomcn");
    ASSERT_EQ(outcome.kind, TWeatherScriptOutcome::Updated) << outcome.text;
    const IniFile cache(WeatherInfoFile());
    EXPECT_EQ(cache.ReadString("system", "DayNums", ""), "3");
    // The overridden clock stands still, so the time written by the script equals the time read
    // here.
    EXPECT_EQ(cache.ReadString("system", "LastUpdate", ""), FloatToText(Now()));
    EXPECT_EQ(cache.ReadString("Day0", "hi", ""), "8");
    EXPECT_EQ(cache.ReadString("Day0", "low", ""), "-3");
    // "晴转多云" is a turning text: the day name comes from its first half, while the description
    // keeps the whole text.
    EXPECT_EQ(cache.ReadString("Day0", "am_wType", ""), "Sunny");
    EXPECT_EQ(cache.ReadString("Day0", "am_Desc", ""), "晴转多云");
    EXPECT_EQ(cache.ReadString("Day0", "am_Wind_Direction", ""), "北风");
    EXPECT_EQ(cache.ReadString("Day0", "am_Wind_Level", ""), "3-4级");
    EXPECT_EQ(cache.ReadString("Day2", "hi", ""), "1");
    EXPECT_EQ(cache.ReadString("Day2", "am_Desc", ""), "小雪");
    // The absent fourth section, together with the count of 3, shows that the script stops after
    // the third day.
    EXPECT_FALSE(cache.SectionExists("Day3"));
}

TEST_F(ShippedPluginTest, APageThatIsNotTheCityPageChangesNothing)
{
    server_.SetResponse("/weather/101010100.shtml", test::ScriptedHttpResponse::Ok("<html>维护中</html>"));
    const TWeatherScriptOutcome outcome = RunPlugin("Weathercomcn");
    EXPECT_EQ(outcome.kind, TWeatherScriptOutcome::NotRead);
    EXPECT_EQ(outcome.title, "警告");
    // The cache file did not exist before the run, so its absence shows that the script opened
    // nothing for writing.
    EXPECT_FALSE(fs::exists(WeatherInfoFile()));
}

TEST_F(ShippedPluginTest, TheFeedWrapperHandsTheRunToTheBuiltInReader)
{
    // The feed host is shared by the whole process, so it is saved here and put back below. The
    // checks in between do not leave the test when they fail, so the restoring line is still
    // reached.
    const std::string savedHost = WeatherFeedHost();
    SetWeatherFeedHost(server_.Url(""));
    // Answers whatever address the reader asks for with the same feed, so the test does not depend
    // on the form of the request.
    server_.SetHandler([](const test::RecordedHttpRequest&) {
        return test::ScriptedHttpResponse::Ok(
            test::ReadFileBytes(test::TestDataPath("weather/feed_city.xml")), "text/xml");
    });
    EXPECT_EQ(RunPlugin("WeatherCom").kind, TWeatherScriptOutcome::Updated);
    EXPECT_EQ(IniFile(WeatherInfoFile()).ReadString("system", "DayNums", ""), "10");
    SetWeatherFeedHost(savedHost);
    EXPECT_EQ(RunPlugin("WeatherOnline").kind, TWeatherScriptOutcome::NotRead) << "the site is not reachable";
}

// Collects the outcomes the worker delivers.
class Deliveries {
public:
    // The returned function keeps a pointer to this object, so the object must outlive the runner;
    // the tests declare it first for that reason. It is called on the worker's thread, hence the
    // lock.
    TWeatherScriptRunner::Delivery Sink()
    {
        return [this](const TWeatherScriptOutcome& outcome) {
            const std::lock_guard lock(mutex_);
            kinds_.push_back(outcome.kind);
            changed_.notify_all();
        };
    }
    // Waits until at least this many outcomes have arrived, at most ten seconds. The condition is
    // also checked before waiting, so an outcome delivered earlier is not missed.
    bool WaitFor(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return kinds_.size() >= count; });
    }
    // Returns a copy made under the lock, which stays valid while the worker goes on adding.
    std::vector<TWeatherScriptOutcome::Kind> Kinds()
    {
        const std::lock_guard lock(mutex_);
        return kinds_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<TWeatherScriptOutcome::Kind> kinds_;
};

TEST_F(WeatherPluginTest, ARequestDuringARunWaitsAndOnlyTheNewestWaits)
{
    test::LoopbackHttpServer server;
    server.SetResponse("/slow", [] {
        auto response = test::ScriptedHttpResponse::Ok("x");
        // The delay keeps the first run busy while the test makes its further requests.
        response.delay = 300ms;
        return response;
    }());
    const std::string slow =
        WriteScript("Slow.dsf", "{}\nfunction Get(P: string): Boolean; begin Result := GetIDHTTPStr('" +
                                    server.Url("/slow") + "') = 'x'; end;");
    const std::string fails =
        WriteScript("Fails.dsf", "{}\nfunction Get(P: string): Boolean; begin Result := False; end;");
    Deliveries deliveries;
    TWeatherScriptRunner runner(deliveries.Sink());
    runner.Start(slow, "");
    // The request at the server proves that the first run is under way. Without this wait the
    // later calls could come before the worker has taken up the first script.
    ASSERT_TRUE(server.WaitForRequests(1, 5s));
    // Of the three calls made during the run only the last may survive. Had one of the failing
    // scripts been kept, a NotRead would appear among the outcomes.
    runner.Start(fails, "");
    runner.Start(fails, "");
    runner.Start(slow, "");
    ASSERT_TRUE(deliveries.WaitFor(2));
    // Longer than the 300 ms of one slow run, so a third run kept by mistake would have time to
    // deliver.
    std::this_thread::sleep_for(400ms);
    EXPECT_EQ(deliveries.Kinds(),
              (std::vector{TWeatherScriptOutcome::Updated, TWeatherScriptOutcome::Updated}));
    // Each slow run makes one request, so two requests confirm two runs independently of the
    // outcomes.
    EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(WeatherPluginTest, ARunawayScriptEndsWithAnErrorAndNeverHoldsUpTheProgram)
{
    const std::string endless =
        WriteScript("Endless.dsf", "{}\nfunction Get(P: string): Boolean; begin repeat until False; end;");
    Deliveries deliveries;
    {
        script::ScriptLimits limits;
        // With this limit the script is ended by its own budget, and the runner still reports the
        // run as failed.
        limits.maxTime = 200ms;
        TWeatherScriptRunner runner(deliveries.Sink(), limits);
        runner.Start(endless, "");
        ASSERT_TRUE(deliveries.WaitFor(1));
        EXPECT_EQ(deliveries.Kinds().front(), TWeatherScriptOutcome::Failed);
    }
    Deliveries none;
    const auto before = std::chrono::steady_clock::now();
    {
        // Here the default limits apply, so the script is still looping when the block ends and
        // the runner is destroyed.
        TWeatherScriptRunner runner(none.Sink());
        runner.Start(endless, "");
        // Gives the worker time to enter the loop, so that destruction meets a running script.
        std::this_thread::sleep_for(50ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "the runner did not wait for the script";
    // Leaves time for a late outcome to arrive before the list is checked. The list outlives the
    // runner, so such an outcome would be recorded.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(none.Kinds().empty()) << "nothing is delivered after the runner is gone";
}

} // namespace
} // namespace almanest
