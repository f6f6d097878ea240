// Tests of the pop-up browser window against a loopback server: what it shows, what it never fetches or
// runs, the links it opens only when clicked, and addresses it cannot open.
#include "ui/importexport/WebPopup.h"

#include "support/LoopbackHttpServer.h"
#include "support/ProxyEnvironmentGuard.h"
#include "support/TestData.h"

#include <QPointer>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest {
namespace {

using test::LoopbackHttpServer;
using test::ProxyEnvironmentGuard;
using test::ScriptedHttpResponse;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The temperature is split by a tag, so "北京 晴 25℃" appears in the plain text only if the markup
// was interpreted. The body holds four kinds of link: a server path, a script, a local file and a
// fragment.
constexpr char kPage[] = R"html(<html><head><title>天气预报</title>
<script>document.write('SCRIPT RAN');</script><link rel="stylesheet" href="/style.css"></head>
<body><p>北京 晴 <b>25</b>℃</p><img src="/picture.png"><img src="http://127.0.0.1:1/remote.png">
<a href="/more.html">更多</a> <a href="javascript:alert(1)">脚本</a> <a href="file:///etc/passwd">文件</a>
<a href="#top">顶部</a></body></html>)html";

// Each window from Open() reports clicked links to a callback that records them in opened_, so a
// test compares opened_ with what was clicked and server_.Requests() with what was fetched. The
// callback captures the fixture, which outlives the windows because they are locals of the test
// bodies.
class WebPopupTest : public ::testing::Test {
protected:
    std::unique_ptr<TWebPopupWindow> Open(const std::string& address)
    {
        auto window = std::make_unique<TWebPopupWindow>(address, [this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        // Runs the event loop for up to 10 seconds. A timeout fails the test but still returns the
        // window, so the caller's checks run on an unfinished page.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->finished(); }, 10000));
        return window;
    }

    static std::string Text(const TWebPopupWindow& window)
    {
        return window.browser()->toPlainText().toStdString();
    }

    // Emits the browser's signal directly, so the link needs no position on screen and need not
    // occur in the page at all; "detail.html" below does not.
    static void Click(TWebPopupWindow& window, const char* href)
    {
        emit window.browser()->anchorClicked(QUrl(QString::fromUtf8(href)));
    }

    // Declared first, so it is constructed before the server and destroyed after it.
    ProxyEnvironmentGuard environment_;
    LoopbackHttpServer server_;
    std::vector<std::string> opened_;
};

TEST_F(WebPopupTest, ShowsThePageAsRichTextWithoutRunningOrFetchingAnythingElse)
{
    server_.SetResponse("/page.html", ScriptedHttpResponse::Ok(kPage, "text/html; charset=utf-8"));

    const auto window = Open(server_.Url("/page.html"));

    EXPECT_EQ(window->size(), QSize(470, 410));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("天气预报"));
    EXPECT_THAT(Text(*window), HasSubstr("北京 晴 25℃"));
    EXPECT_THAT(Text(*window), Not(HasSubstr("SCRIPT RAN")));
    EXPECT_THAT(Text(*window), Not(HasSubstr("document.write")));
    // The single request is the page itself; fetching "/style.css" or "/picture.png" would raise
    // the count.
    EXPECT_EQ(server_.Requests().size(), 1u) << "neither the picture nor the style sheet was fetched";
    EXPECT_THAT(opened_, IsEmpty()) << "no link opens by itself";
}

TEST_F(WebPopupTest, ReadsNoLocalFileAPageNames)
{
    const test::ScratchDir folder;
    const auto picture = folder / "secret.png";
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the page that names them is loaded.
    std::ofstream(picture) << "local bytes";
    const QUrl pictureUrl = QUrl::fromLocalFile(QString::fromStdString(picture.string()));
    server_.SetResponse(
        "/page.html",
        ScriptedHttpResponse::Ok("<img src=\"" + pictureUrl.toString().toStdString() + "\"><p>text</p>",
                                 "text/html"));

    const auto window = Open(server_.Url("/page.html"));

    // The lookup uses the same URL as the page's image tag. QTextDocument asks its loader for a
    // resource it does not hold, so a null result means that nothing was stored and nothing could
    // be loaded.
    EXPECT_TRUE(window->browser()->document()->resource(QTextDocument::ImageResource, pictureUrl).isNull());
}

TEST_F(WebPopupTest, OpensOnlyClickedWebLinks)
{
    // The page sits in a subfolder so that the two relative forms resolve differently:
    // "/more.html" drops "/news", while "detail.html" stays inside it.
    server_.SetResponse("/news/page.html", ScriptedHttpResponse::Ok(kPage, "text/html"));
    const auto window = Open(server_.Url("/news/page.html"));

    Click(*window, "/more.html");
    Click(*window, "detail.html?id=3&x=中");
    Click(*window, "javascript:alert(1)");
    Click(*window, "file:///etc/passwd");
    Click(*window, "#top");
    Click(*window, "https://example.org/a b");

    // Six clicks leave exactly three entries, in click order: the script, file and fragment links
    // add none. Recorded addresses are absolute and percent-encoded, so "中" becomes its UTF-8
    // bytes %E4%B8%AD and the space becomes %20.
    EXPECT_THAT(opened_,
                ElementsAre(server_.Url("/more.html"), server_.Url("/news/detail.html?id=3&x=%E4%B8%AD"),
                            "https://example.org/a%20b"));
    EXPECT_EQ(server_.Requests().size(), 1u) << "a clicked link is not fetched by the window";
}

TEST_F(WebPopupTest, ShowsAPlainTextPageAsItIs)
{
    server_.SetResponse("/note.txt",
                        ScriptedHttpResponse::Ok("<b>不是粗体</b>", "text/plain; charset=utf-8"));

    const auto window = Open(server_.Url("/note.txt"));

    // The tags themselves must be visible; read as HTML, the same body would show only "不是粗体".
    EXPECT_EQ(Text(*window), "<b>不是粗体</b>");
}

TEST_F(WebPopupTest, AnAddressWithAQuoteIsFetchedExactly)
{
    server_.SetResponse("/it's.html?q='x'", ScriptedHttpResponse::Ok("quoted", "text/plain"));

    const auto window = Open(server_.Url("/it's.html?q='x'"));

    EXPECT_EQ(Text(*window), "quoted");
    ASSERT_EQ(server_.Requests().size(), 1u);
    // The target must arrive with its apostrophes as typed, not as %27, in both path and query.
    EXPECT_EQ(server_.Requests()[0].target, "/it's.html?q='x'");
}

TEST_F(WebPopupTest, AnAddressThatCannotBeOpenedSaysSo)
{
    server_.SetResponse("/missing", ScriptedHttpResponse::Status(404, "Not Found", "<html>gone</html>"));
    // Covers an HTTP error, two schemes that are not web addresses, and a port from UnusedPort().
    // Each must still reach finished(), because Open() waits for it.
    for (const std::string& address :
         {server_.Url("/missing"), std::string("file:///etc/passwd"), std::string("javascript:alert(1)"),
          "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/"}) {
        SCOPED_TRACE(address);
        const auto window = Open(address);
        // Comparing the whole text also shows that the 404 body, "gone", is not displayed.
        EXPECT_EQ(Text(*window), "无法打开网页：" + address);
    }
}

TEST_F(WebPopupTest, ClosingWhileThePageLoadsStopsTheFetch)
{
    server_.SetResponse("/stuck", ScriptedHttpResponse::NeverAnswer());
    QPointer<TWebPopupWindow> window =
        OpenUrlInPopup(server_.Url("/stuck"), nullptr, [](const std::string&) { return true; });
    // Closing only after the request has arrived makes sure that a fetch is under way.
    ASSERT_TRUE(server_.WaitForRequests(1, std::chrono::seconds(5)));
    EXPECT_THAT(window->browser()->toPlainText().toStdString(), HasSubstr("正在打开网页："));

    window->close();
    // The QPointer turns null when the window is destroyed, which may take further turns of the
    // event loop after close().
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 10000));
}

} // namespace
} // namespace almanest
