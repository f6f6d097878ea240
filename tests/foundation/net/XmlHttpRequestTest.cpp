// Tests of the XMLHTTP requests against a loopback server: the page text, the error document for every
// kind of failure, the program-wide object's life, and one request at a time.
#include "foundation/net/XmlHttpRequest.h"

#include "foundation/text/LibraryError.h"
#include "foundation/text/TextEncoding.h"
#include "support/LoopbackHttpServer.h"
#include "support/ProxyEnvironmentGuard.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace almanest {
namespace {

using namespace std::chrono_literals;
using test::LoopbackHttpServer;
using test::ProxyEnvironmentGuard;
using test::ScriptedHttpResponse;
using ::testing::Optional;

// The program-wide object lives as long as the fixture. Members are built before the constructor
// body and destroyed after the destructor body, so the proxy guard and the server are there both
// when the object is created and when it is freed.
class XmlHttpTest : public ::testing::Test {
protected:
    XmlHttpTest() { InitXmlHttp(); }
    ~XmlHttpTest() override { FreeXmlHttp(); }

    ProxyEnvironmentGuard environment_;
    LoopbackHttpServer server_;
};

TEST_F(XmlHttpTest, ReturnsThePageTextAsUtf8)
{
    // The body is not UTF-8 and the header names gb2312, so the text only compares equal if the
    // answer is converted.
    server_.SetResponse("/city?id=101010100",
                        ScriptedHttpResponse::Ok(Utf8ToGb18030("北京 晴"), "text/html; charset=gb2312"));

    EXPECT_EQ(SendURL22(server_.Url("/city?id=101010100")), "北京 晴");

    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_THAT(requests[0].Header("Content-Type"),
                Optional(std::string("application/x-www-form-urlencoded")));
    // Header() shows one value only, so the headers are counted as well, to catch the type being
    // sent twice.
    EXPECT_EQ(std::count_if(requests[0].headers.begin(), requests[0].headers.end(),
                            [](const test::HttpHeader& header) { return header.name == "Content-Type"; }),
              1);
}

TEST_F(XmlHttpTest, FollowsRedirects)
{
    server_.SetResponse("/old", ScriptedHttpResponse::Redirect(server_.Url("/new")));
    server_.SetResponse("/new", ScriptedHttpResponse::Ok("moved here"));

    EXPECT_EQ(SendURL22(server_.Url("/old")), "moved here");
}

// url is a function because the port is known only once the server runs. It can also script the
// answer before it returns the address.
struct FailureCase {
    const char* name;
    std::function<std::string(LoopbackHttpServer&)> url;
};

class XmlHttpFailure : public XmlHttpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(XmlHttpFailure, AnswersTheErrorDocument)
{
    // Uses an object of its own with a limit of 1 s instead of the program-wide one, so that the
    // server that never answers does not hold up the test.
    TXmlHttpRequest request(1s);
    EXPECT_EQ(request.Get(GetParam().url(server_)), R"(<?xml version="1.0" encoding="UTF-8"?><error/>)");
}

// A local file must be refused both when asked for directly and when a web server redirects to it.
// An error status also gives the error document, and the page sent with it is dropped.
INSTANTIATE_TEST_SUITE_P(
    XmlHttpRequest, XmlHttpFailure,
    ::testing::Values(
        FailureCase{"Unreachable",
                    [](LoopbackHttpServer&) {
                        return "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/";
                    }},
        FailureCase{"ServerError",
                    [](LoopbackHttpServer& server) {
                        server.SetResponse("/broken",
                                           ScriptedHttpResponse::Status(500, "Oops", "<html>error</html>"));
                        return server.Url("/broken");
                    }},
        FailureCase{"NeverAnswers",
                    [](LoopbackHttpServer& server) {
                        server.SetResponse("/stuck", ScriptedHttpResponse::NeverAnswer());
                        return server.Url("/stuck");
                    }},
        FailureCase{"RedirectToALocalFile",
                    [](LoopbackHttpServer& server) {
                        server.SetResponse("/jump", ScriptedHttpResponse::Redirect("file:///etc/hostname"));
                        return server.Url("/jump");
                    }},
        FailureCase{"NotHttp", [](LoopbackHttpServer&) { return std::string("file:///etc/hostname"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlHttpTest, TheProgramWideObjectMustExist)
{
    server_.SetResponse("/", ScriptedHttpResponse::Ok("page"));
    InitXmlHttp(); // a second creation keeps the object
    EXPECT_EQ(SendURL22(server_.Url("/")), "page");

    // The fixture's destructor calls this once more afterwards, so freeing must be allowed when no
    // object is left.
    FreeXmlHttp();
    EXPECT_THROW(SendURL22(server_.Url("/")), ElkError);
    // Still only the request from before the object was freed: the exception came without anything
    // being sent.
    EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(XmlHttpTest, OneRequestRunsAtATime)
{
    // The handler may run on several threads at once, so the counters are atomic. mostAtOnce keeps
    // the highest number of requests seen together.
    std::atomic<int> running{0}, mostAtOnce{0};
    server_.SetHandler([&](const test::RecordedHttpRequest&) {
        const int now = ++running;
        mostAtOnce = std::max(mostAtOnce.load(), now);
        // Holds each request open for 50 ms, long enough for the others to overlap with it if
        // nothing kept them apart.
        std::this_thread::sleep_for(50ms);
        --running;
        return ScriptedHttpResponse::Ok("page");
    });

    // Sized before the threads start, so no element moves while they run, and each thread writes
    // to its own string.
    std::vector<std::string> answers(3);
    std::vector<std::thread> callers;
    for (std::string& answer : answers) {
        callers.emplace_back([&] { answer = SendURL22(server_.Url("/")); });
    }
    // All threads must be joined before the answers are read, and a std::thread destroyed while
    // still joinable would end the program.
    for (std::thread& caller : callers) {
        caller.join();
    }

    EXPECT_EQ(answers, std::vector<std::string>(3, "page"));
    EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST(WebPageFetch, KeepsTheContentTypeAndStopsWhenCancelled)
{
    ProxyEnvironmentGuard environment;
    LoopbackHttpServer server;
    server.SetResponse("/page.html", ScriptedHttpResponse::Ok("<p>hi</p>", "text/html"));
    const auto page = FetchWebPage(server.Url("/page.html"));
    ASSERT_TRUE(page.has_value());
    EXPECT_EQ(page->text, "<p>hi</p>");
    EXPECT_EQ(page->contentType, "text/html");

    server.SetResponse("/slow", ScriptedHttpResponse::NeverAnswer());
    // The flag is set before the call starts, so the fetch has to notice it by itself; the server
    // will never send anything that could end the wait.
    const std::atomic<bool> cancelled{true};
    EXPECT_FALSE(FetchWebPage(server.Url("/slow"), &cancelled).has_value());
}

} // namespace
} // namespace almanest
