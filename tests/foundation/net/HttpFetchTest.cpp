// Tests of the HTTP fetch routines against loopback servers: direct and proxied requests, options, failures,
// time limits, the message pump of the waiting main thread, and file downloads.
#include "foundation/net/HttpFetch.h"

#include "foundation/settings/AppPaths.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/TextEncoding.h"
#include "foundation/threads/MessagePump.h"
#include "support/AppPathsSandbox.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProxyEnvironmentGuard.h"
#include "support/TestData.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <thread>

namespace almanest {
namespace {

using namespace std::chrono_literals;
using test::AppPathsSandbox;
using test::Base64Encode;
using test::LoopbackHttpServer;
using test::ProxyEnvironmentGuard;
using test::ScriptedHttpResponse;
using ::testing::Contains;
using ::testing::Not;

// Runs the fetch routines against two loopback servers, one in the part of the web server and one
// in that of the proxy. The tests judge the returned text or the stored file, and also the
// requests each server recorded. A failed fetch gives only an empty string or false, so the
// recorded requests are what tells a refusal before sending from a transfer that went wrong. The
// file tests build on the same fixture and also count the entries of the target folder to find
// leftovers.
std::size_t FileCount(const std::filesystem::path& folder)
{
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Waits for a condition that another thread makes true, at most the limit.
bool EventuallyTrue(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    // The steady clock keeps the limit right even if the system time is changed during the wait.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asked once more, so a condition that came true during the last sleep still counts. It
    // therefore runs at least twice and must be repeatable without side effects.
    return condition();
}

// Gives each test a web server and a separate proxy. Because both record their requests, a test
// can see which way a request went and not only what came back.
class HttpFetchTest : public ::testing::Test {
protected:
    // An address nothing listens on: reached only when a proxied request wrongly goes direct.
    std::string UnreachableUrl(const std::string& path) const
    {
        return "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + path;
    }
    // Options are name=value pairs joined by ';', so extra has to begin with a ';' of its own, as
    // in ";ProxyUserName=user".
    std::string ProxyParams(const std::string& extra = "") const
    {
        return "UseProxySet=1;ProxyServer=127.0.0.1;ProxyPort=" + std::to_string(proxy_.port()) + extra;
    }

    ProxyEnvironmentGuard environment_;
    AppPathsSandbox sandbox_;
    LoopbackHttpServer server_;
    LoopbackHttpServer proxy_;
};

TEST_F(HttpFetchTest, FetchesAPageDirectlyWithTheProgramsRequestSettings)
{
    server_.SetResponse("/page?x=1", ScriptedHttpResponse::Ok("hello"));
    // Both routines get the same address, and the loop below holds both to the same request lines.
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/page?x=1")), "hello");
    EXPECT_EQ(GetIDHTTPStrNoThread(server_.Url("/page?x=1")), "hello");
    ASSERT_EQ(server_.Requests().size(), 2u);
    for (const auto& request : server_.Requests()) {
        EXPECT_EQ(request.method, "GET");
        // A direct request names only path and query; through a proxy the target is the full
        // address.
        EXPECT_EQ(request.target, "/page?x=1");
        EXPECT_EQ(request.version, "HTTP/1.1");
        EXPECT_EQ(request.Header("User-Agent"), "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1");
        EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded..");
        // A login for a proxy must not reach the web server.
        EXPECT_FALSE(request.Header("Proxy-Authorization"));
    }
}

TEST_F(HttpFetchTest, ConvertsThePageToUtf8FromItsCharset)
{
    // This content type names no charset, so the GB18030 bytes have to be converted without a hint
    // from the server. The second page declares UTF-8 and must come through unchanged.
    server_.SetResponse("/gbk", ScriptedHttpResponse::Ok(Utf8ToGb18030("天气晴"), "text/html"));
    server_.SetResponse("/utf8", ScriptedHttpResponse::Ok("天气晴", "text/html; charset=UTF-8"));
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/gbk")), "天气晴");
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/utf8")), "天气晴");
}

// One proxy setup with its outcome. Without requiredLogin the proxy is open, and an empty
// sentAuthorization means that the request must carry no login header at all.
struct ProxyCase {
    const char* name;
    const char* credentials;                  // appended to the proxy options
    std::optional<std::string> requiredLogin; // "user:password" the proxy demands
    bool succeeds;
    std::optional<std::string> sentAuthorization;
};

class ProxyFetchTest : public HttpFetchTest, public ::testing::WithParamInterface<ProxyCase> {};

TEST_P(ProxyFetchTest, SendsTheRequestThroughTheProxy)
{
    const ProxyCase& c = GetParam();
    if (c.requiredLogin) {
        // Splits at the first colon: "user:s3cret" has it at index 4, which gives "user" and
        // "s3cret". A requiredLogin must therefore contain a colon.
        const std::size_t colon = c.requiredLogin->find(':');
        proxy_.RequireProxyCredentials(c.requiredLogin->substr(0, colon), c.requiredLogin->substr(colon + 1));
    }
    proxy_.SetResponse("/via-proxy", ScriptedHttpResponse::Ok("proxied"));
    // Nothing answers at this address, so "proxied" can come only from the proxy, which is handed
    // the full address as the request target.
    const std::string url = UnreachableUrl("/via-proxy");
    EXPECT_EQ(GetIDHTTPStr(url, ProxyParams(c.credentials)), c.succeeds ? "proxied" : "");
    const auto requests = proxy_.Requests();
    ASSERT_FALSE(requests.empty());
    // Only the last request is judged, so the test does not fix how many were sent.
    EXPECT_EQ(requests.back().target, url);
    EXPECT_EQ(requests.back().Header("Proxy-Authorization"), c.sentAuthorization);
}

// A user name without a password sends no login header. The two failing cases both return an empty
// text and differ in the header: none for the missing login, the wrong one in Basic form for the
// other.
INSTANTIATE_TEST_SUITE_P(
    Table, ProxyFetchTest,
    ::testing::Values(ProxyCase{"open_proxy", "", std::nullopt, true, std::nullopt},
                      ProxyCase{"with_login", ";ProxyUserName=user;ProxyPwd=s3cret", "user:s3cret", true,
                                "Basic " + Base64Encode("user:s3cret")},
                      ProxyCase{"user_without_password", ";ProxyUserName=user", std::nullopt, true,
                                std::nullopt},
                      ProxyCase{"login_missing", "", "user:s3cret", false, std::nullopt},
                      ProxyCase{"login_wrong", ";ProxyUserName=user;ProxyPwd=bad", "user:s3cret", false,
                                "Basic " + Base64Encode("user:bad")}),
    [](const auto& info) { return std::string(info.param.name); });

// Option texts handed to plug-in scripts carry no proxy login: a request through the settings' proxy gets
// the login of the settings, a request through any other proxy does not.
TEST_F(HttpFetchTest, TheSettingsProxyGetsTheLoginOfTheSettings)
{
    proxy_.RequireProxyCredentials("user", "s3cret");
    proxy_.SetResponse("/via-proxy", ScriptedHttpResponse::Ok("proxied"));
    const std::string port = std::to_string(proxy_.port());
    // Host and port stored here equal those in the option text below, which is what makes the
    // stored login apply to that request.
    IniWriteString("system", "ProxyServer", "127.0.0.1");
    IniWriteString("system", "ProxyPort", port);
    IniWriteString("system", "ProxyUserName", "user");
    IniWriteString("system", "ProxyPwd", "s3cret");
    const std::string url = UnreachableUrl("/via-proxy");
    EXPECT_EQ(GetIDHTTPStr(url, "UseProxySet=1;ProxyServer=127.0.0.1;ProxyPort=" + port), "proxied");
    // Only the stored host changes. The same option text now names a proxy other than that of the
    // settings, so the login is held back and the proxy refuses the request.
    IniWriteString("system", "ProxyServer", "proxy.example");
    EXPECT_EQ(GetIDHTTPStr(url, "UseProxySet=1;ProxyServer=127.0.0.1;ProxyPort=" + port), "");
    EXPECT_FALSE(proxy_.Requests().back().Header("Proxy-Authorization"));
}

TEST_F(HttpFetchTest, ProxyOptionsAreUsedOnlyWhenUseProxySetIsOne)
{
    server_.SetResponse("/direct", ScriptedHttpResponse::Ok("direct"));
    const std::string proxyOptions = ";ProxyServer=127.0.0.1;ProxyPort=" + std::to_string(proxy_.port());
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/direct"), "UseProxySet=0" + proxyOptions), "direct");
    // Only the exact value 1 switches the proxy on; "true" counts as off, just like 0.
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/direct"), "UseProxySet=true" + proxyOptions), "direct");
    EXPECT_EQ(server_.Requests().size(), 2u);
    EXPECT_TRUE(proxy_.Requests().empty());
}

TEST_F(HttpFetchTest, AProxyWithoutHostOrUsablePortFails)
{
    server_.SetResponse("/direct", ScriptedHttpResponse::Ok("direct"));
    // The port is in turn no number, zero and above 65535; the last text has a good port but no
    // host.
    for (const std::string& params :
         std::vector<std::string>{"UseProxySet=1;ProxyServer=127.0.0.1;ProxyPort=x",
                                  "UseProxySet=1;ProxyServer=127.0.0.1;ProxyPort=0",
                                  "UseProxySet=1;ProxyServer=127.0.0.1;ProxyPort=70000",
                                  "UseProxySet=1;ProxyPort=" + std::to_string(proxy_.port())}) {
        EXPECT_EQ(GetIDHTTPStr(server_.Url("/direct"), params), "") << params;
        EXPECT_EQ(GetIDHTTPStrNoThread(server_.Url("/direct"), params), "") << params;
    }
    // The server would have answered "direct", so an empty list shows that a proxy that cannot be
    // used fails the fetch and is not bypassed by a direct connection.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpFetchTest, CustomHeadersBecomeRequestLinesWithoutLineBreaks)
{
    server_.SetResponse("/h", ScriptedHttpResponse::Ok("ok"));
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/h"), "CustomHeaders=Cookie: SID=1"), "ok");
    // An empty line ends the header block, so sent as it stands this text would make the server
    // read a second request. The parts with a header's form must arrive as lines of their own, and
    // the "GET" part must vanish.
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/h"), "CustomHeaders=X-A: 1\r\n\r\nGET /smuggled HTTP/1.1\nX-B: 2\r"),
              "ok");
    const auto requests = server_.Requests();
    // Two fetches, two requests: a third would mean that part of the header text was read as a
    // request.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_THAT(requests[0].HeaderLines(), Contains("Cookie: SID=1"));
    EXPECT_THAT(requests[1].HeaderLines(), Contains("X-A: 1"));
    EXPECT_THAT(requests[1].HeaderLines(), Contains("X-B: 2"));
    EXPECT_THAT(requests[1].HeaderLines(), Not(Contains(::testing::HasSubstr("smuggled"))));
}

TEST_F(HttpFetchTest, LineBreaksInTheAddressOrTheProxyRefuseTheRequest)
{
    server_.SetResponse("/h", ScriptedHttpResponse::Ok("ok"));
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/h") + " HTTP/1.1\r\nX-Injected: 1\r\n"), "");
    // The line break lies inside the ProxyServer value, which runs on to the next ';', so the host
    // itself is what has to be refused.
    EXPECT_EQ(
        GetIDHTTPStr(server_.Url("/h"), "UseProxySet=1;ProxyServer=127.0.0.1\r\nX-Injected: 1;ProxyPort=" +
                                            std::to_string(proxy_.port())),
        "");
    // The address without its tail would have been answered, so the request must be refused and
    // not sent in a shortened form.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpFetchTest, EveryStatusOtherThan2xxFailsAndRedirectsAreNotFollowed)
{
    server_.SetResponse("/target", ScriptedHttpResponse::Ok("target"));
    server_.SetResponse("/moved", ScriptedHttpResponse::Redirect(server_.Url("/target")));
    server_.SetResponse("/error", ScriptedHttpResponse::Status(500, "Internal Server Error", "oops"));
    server_.SetResponse("/info", ScriptedHttpResponse::Status(304, "Not Modified"));
    // No response is set for "/missing", so it tests what the server answers to an unknown path.
    for (const char* path : {"/moved", "/error", "/missing", "/info"}) {
        EXPECT_EQ(GetIDHTTPStr(server_.Url(path)), "") << path;
    }
    // Four paths give four requests; following the redirect would have made it five.
    EXPECT_EQ(server_.Requests().size(), 4u) << "the redirect target was never asked for";
}

TEST_F(HttpFetchTest, OnlyHttpAndHttpsAddressesAreFetched)
{
    // The file really exists, so an empty result means that the scheme was refused and not that
    // there was nothing to read.
    std::ofstream(sandbox_.folder() / "local.txt") << "local";
    const std::string fileUrl = "file://" + (sandbox_.folder() / "local.txt").string();
    EXPECT_EQ(GetIDHTTPStr(fileUrl), "");
    EXPECT_EQ(GetIDHTTPStrNoThread(fileUrl), "");
    EXPECT_EQ(GetHTTPStrNoThread(fileUrl), "");
    // Uses the port of the running server, so the failure cannot be put down to a closed port.
    EXPECT_EQ(GetIDHTTPStr("ftp://127.0.0.1:" + std::to_string(server_.port()) + "/x"), "");
    EXPECT_FALSE(GetIDHTTPFile(fileUrl, "SaveFileName=" + g_AppPath + "copy.txt"));
    EXPECT_FALSE(std::filesystem::exists(g_AppPath + "copy.txt"));
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpFetchTest, AClosedPortFails)
{
    EXPECT_EQ(GetIDHTTPStr(UnreachableUrl("/x")), "");
    EXPECT_EQ(GetIDHTTPStrNoThread(UnreachableUrl("/x")), "");
}

TEST_F(HttpFetchTest, AServerThatNeverAnswersIsGivenUpAtTheTimeLimit)
{
    server_.SetResponse("/silent", ScriptedHttpResponse::NeverAnswer());
    // The limit is the third argument here, after the options, but the second one for
    // GetHTTPStrNoThread, which takes no options.
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/silent"), "", 200ms), "");
    EXPECT_EQ(GetHTTPStrNoThread(server_.Url("/silent"), 200ms), "");
    // Both requests must have reached the server. Otherwise the empty results could come from a
    // failed connection and would say nothing about the time limit.
    EXPECT_TRUE(server_.WaitForRequests(2, 5s));
}

TEST_F(HttpFetchTest, AGivenUpRequestNeverReachesALaterOne)
{
    ScriptedHttpResponse late = ScriptedHttpResponse::Ok("late");
    // The answer comes after 300 ms, long after the caller has given up at 50 ms, so it arrives
    // while nobody waits for it.
    late.delay = 300ms;
    server_.SetResponse("/late", late);
    server_.SetResponse("/next", ScriptedHttpResponse::Ok("next"));
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/late"), "", 50ms), "");
    // Sent while "/late" is still unanswered; a result kept in a place shared by both requests
    // could surface here or in the fetch after the sleep.
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/next")), "next");
    std::this_thread::sleep_for(400ms); // the given-up request completes meanwhile
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/next")), "next");
}

TEST_F(HttpFetchTest, RequestsOfSeveralThreadsKeepTheirOwnResults)
{
    for (int i = 0; i < 4; ++i) {
        ScriptedHttpResponse response = ScriptedHttpResponse::Ok("body" + std::to_string(i));
        // The delays run from 160 ms for the first path down to 40 ms for the last, so the answers
        // tend to come back in reverse order and a shared result would show up as a swapped body.
        response.delay = std::chrono::milliseconds(40 * (4 - i));
        server_.SetResponse("/p" + std::to_string(i), response);
    }
    std::vector<std::string> results(4);
    std::vector<std::thread> callers;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop goes on changing it. Each thread writes
        // only its own element of a vector that keeps its size, so no lock is needed.
        callers.emplace_back([&, i] { results[i] = GetIDHTTPStr(server_.Url("/p" + std::to_string(i))); });
    }
    for (std::thread& caller : callers) {
        // The results may be read only after all threads have ended.
        caller.join();
    }
    EXPECT_THAT(results, ::testing::ElementsAre("body0", "body1", "body2", "body3"));
}

TEST_F(HttpFetchTest, TheWaitingMainThreadKeepsProcessingMessages)
{
    // A stand-in for a window timer: it fires when the pump runs after its due time.
    const auto due = std::chrono::steady_clock::now() + 50ms;
    bool timerFired = false;
    int pumpCalls = 0;
    // The pump runs on the waiting thread itself, so plain variables are enough for its counters.
    const ScopedMessagePump pump([&] {
        ++pumpCalls;
        timerFired = timerFired || std::chrono::steady_clock::now() >= due;
    });
    ScriptedHttpResponse slow = ScriptedHttpResponse::Ok("slow");
    // The answer takes 300 ms and the timer is due after 50 ms, so a pump that ran only once at
    // the start of the wait would leave timerFired false.
    slow.delay = 300ms;
    server_.SetResponse("/slow", slow);
    EXPECT_EQ(GetIDHTTPStr(server_.Url("/slow")), "slow");
    EXPECT_TRUE(timerFired);
    EXPECT_GT(pumpCalls, 1);
}

TEST_F(HttpFetchTest, AWorkerThreadWaitsWithoutRunningTheMainThreadsPump)
{
    // Atomic because a pump wrongly run by the worker would count from that thread.
    std::atomic<int> pumpCalls{0};
    // The pump is installed by the test's thread while the request is made by the worker. The
    // test's thread only sits in join meanwhile, so a call could come only from the worker's wait.
    const ScopedMessagePump pump([&] { ++pumpCalls; });
    ScriptedHttpResponse slow = ScriptedHttpResponse::Ok("slow");
    slow.delay = 100ms;
    server_.SetResponse("/slow", slow);
    std::string result;
    std::thread worker([&] { result = GetIDHTTPStr(server_.Url("/slow")); });
    worker.join();
    EXPECT_EQ(result, "slow");
    EXPECT_EQ(pumpCalls, 0);
}

TEST_F(HttpFetchTest, SystemSettingsUseTheEnvironmentsProxy)
{
    proxy_.SetResponse("/sys", ScriptedHttpResponse::Ok("via system proxy"));
    // The last argument makes setenv replace a value that is already there. This form carries a
    // scheme, while the upper-case one further down is only host and port; both must be
    // understood.
    setenv("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy_.port())).c_str(), 1);
    const std::string url = UnreachableUrl("/sys");
    EXPECT_EQ(GetHTTPStrNoThread(url), "via system proxy");
    EXPECT_EQ(GetIDHTTPStr(url), "") << "the option-driven routines ignore the environment";
    // A single request proves that the fetch before it failed without asking the proxy.
    ASSERT_EQ(proxy_.Requests().size(), 1u);
    const auto request = proxy_.Requests()[0];
    EXPECT_EQ(request.target, url);
    // GetHTTPStrNoThread speaks HTTP/1.0, unlike the option-driven routines, whose requests say
    // HTTP/1.1.
    EXPECT_EQ(request.version, "HTTP/1.0");
    EXPECT_EQ(request.Header("Accept"), "*/*");
    EXPECT_EQ(request.Header("Pragma"), "no-cache");

    // The lower-case variable has to go first, so that the upper-case one alone decides the next
    // fetch.
    unsetenv("http_proxy");
    setenv("HTTP_PROXY", ("127.0.0.1:" + std::to_string(proxy_.port())).c_str(), 1);
    EXPECT_EQ(GetHTTPStrNoThread(url), "via system proxy");
    unsetenv("HTTP_PROXY");
    // The proxy still answers this path with its own text, so "direct" shows that the request went
    // straight to the server once both variables were gone.
    server_.SetResponse("/sys", ScriptedHttpResponse::Ok("direct"));
    EXPECT_EQ(GetHTTPStrNoThread(server_.Url("/sys")), "direct");
}

// Adds a permitted target file. The base class and its sandbox are built before target_, so
// WeatherWriteFolder is asked only once the sandbox exists.
class HttpFileTest : public HttpFetchTest {
protected:
    std::string FileParams(const std::string& target) const { return "SaveFileName=" + target; }
    const std::string target_ = WeatherWriteFolder() + "city.xml";
};

TEST_F(HttpFileTest, StoresTheBodyByteForByte)
{
    std::string bytes;
    // 768 bytes, every byte value three times. Zero bytes, line breaks and bytes above 127 would
    // expose a store that stops at a zero, changes line ends or converts the text as the page
    // routines do.
    for (int i = 0; i < 3 * 256; ++i) {
        bytes += static_cast<char>(i % 256);
    }
    server_.SetResponse("/weather.zip", ScriptedHttpResponse::Ok(bytes, "application/zip"));
    EXPECT_TRUE(GetIDHTTPFile(server_.Url("/weather.zip"), FileParams(target_)));
    EXPECT_EQ(test::ReadFileBytes(target_), bytes);
    EXPECT_EQ(FileCount(WeatherWriteFolder()), 1u) << "no temporary file left";
}

TEST_F(HttpFileTest, AFailureLeavesTheOldFileAndNoPartialOne)
{
    std::filesystem::create_directories(WeatherWriteFolder());
    std::ofstream(target_) << "old package";
    // The 404 answer has a body of its own, which must not end up in the file.
    server_.SetResponse("/gone", ScriptedHttpResponse::Status(404, "Not Found", "error page"));
    server_.SetResponse("/silent", ScriptedHttpResponse::NeverAnswer());
    EXPECT_FALSE(GetIDHTTPFile(server_.Url("/gone"), FileParams(target_)));
    // The caller returns after 100 ms while the worker may still be busy, which is why the count
    // at the end of the test is allowed time to settle.
    EXPECT_FALSE(GetIDHTTPFile(server_.Url("/silent"), FileParams(target_), 100ms));
    EXPECT_FALSE(GetIDHTTPFile(UnreachableUrl("/x"), FileParams(target_)));
    EXPECT_EQ(test::ReadFileBytes(target_), "old package");
    // The same failure with no earlier file: nothing may be created, not even an empty file.
    const std::string fresh = WeatherWriteFolder() + "fresh.bin";
    EXPECT_FALSE(GetIDHTTPFile(server_.Url("/gone"), FileParams(fresh)));
    EXPECT_FALSE(std::filesystem::exists(fresh));
    // The given-up download removes its temporary file when its worker notices.
    EXPECT_TRUE(EventuallyTrue([&] { return FileCount(WeatherWriteFolder()) == 1; }, 5s));
}

// Scripts name the target, so only the weather folder and the forecast cache file are accepted: not the
// settings file, the program folder, a user's data or a link out of the weather folder.
TEST_F(HttpFileTest, TheTargetMustBeTheCacheFileOrLieInTheWeatherFolder)
{
    server_.SetResponse("/f", ScriptedHttpResponse::Ok("data"));
    const test::ScratchDir elsewhere;
    std::filesystem::create_directories(WeatherWriteFolder());
    // By its text "link/f.bin" lies in the weather folder, but on disk it leads elsewhere, so the
    // check has to follow links and not just compare path texts.
    std::filesystem::create_symlink(elsewhere.path(), WeatherWriteFolder() + "link");
    // The list runs from an empty name to the weather folder itself, which lies in the right place
    // but names no file.
    for (const std::string& target :
         {std::string(), (elsewhere / "f.bin").string(), std::string("../f.bin"), g_IniFile,
          g_AppPath + "almanest", g_ConfigPath + "UserData/RemindDB.db", g_CachePath + "f.bin",
          WeatherWriteFolder() + "../f.bin", WeatherWriteFolder() + "link/f.bin", WeatherWriteFolder()}) {
        EXPECT_FALSE(GetIDHTTPFile(server_.Url("/f"), FileParams(target))) << target;
    }
    EXPECT_EQ(FileCount(elsewhere.path()), 0u);
    // The target is checked before anything is sent, so a refused name costs no request.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(HttpFileTest, AcceptsBackslashesNamesRelativeToTheWeatherFolderAndTheCacheFile)
{
    server_.SetResponse("/f", ScriptedHttpResponse::Ok("data"));
    // The test does not make the "cities" folder, so the download has to. Subfolders are allowed
    // here, unlike in TDownFile, which refuses "Plugins/weather.zip".
    EXPECT_TRUE(GetIDHTTPFile(server_.Url("/f"), FileParams("cities\\city.xml")));
    EXPECT_EQ(test::ReadFileBytes(WeatherWriteFolder() + "cities/city.xml"), "data");
    // The cache file is given by its full path under g_ConfigPath and is accepted by name,
    // although other files there, such as the reminder database, are refused.
    EXPECT_TRUE(GetIDHTTPFile(server_.Url("/f"), FileParams(g_ConfigPath + kWeatherCacheFileName)));
    EXPECT_EQ(test::ReadFileBytes(g_ConfigPath + kWeatherCacheFileName), "data");
}

} // namespace
} // namespace almanest
