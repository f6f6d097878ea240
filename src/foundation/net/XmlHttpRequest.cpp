// The program-wide XMLHTTP request object: plain GET requests whose answer is a page's text, for the weather
// page readers and the weather plug-in scripts (SendURL22), and the page fetch of the pop-up browser window.
#include "foundation/net/XmlHttpRequest.h"

#include "foundation/net/HttpClient.h"
#include "foundation/net/HttpFetch.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/WebPageText.h"

#include <vector>

namespace almanest {
namespace {

constexpr char kBrowserUserAgent[] = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)";
// Of the three content types the request names in turn, the last is the one sent.
constexpr char kXmlHttpContentType[] = "Content-Type: application/x-www-form-urlencoded";

std::mutex g_XmlHttpMutex;
std::shared_ptr<TXmlHttpRequest> g_XmlHttp;

std::optional<TWebPage> FetchPage(const std::string& url, const std::atomic<bool>* cancel,
                                  std::chrono::seconds stallLimit, std::chrono::milliseconds timeLimit,
                                  std::vector<std::string> headerLines)
{
    HttpGetOptions options;
    const HttpGetOptions system = SystemHttpOptions();
    options.proxy = system.proxy;
    options.noProxy = system.noProxy;
    options.userAgent = kBrowserUserAgent;
    options.headerLines = std::move(headerLines);
    options.cancel = cancel;
    options.followRedirects = true;
    options.stallLimit = stallLimit;
    options.timeLimit = timeLimit;
    std::string body;
    const HttpGetResult result = HttpGet(url, options, [&](std::string_view chunk) {
        body.append(chunk);
        return true;
    });
    if (!result.succeeded) {
        return std::nullopt;
    }
    return TWebPage{WebPageToUtf8(body, result.contentType), result.contentType};
}

std::shared_ptr<TXmlHttpRequest> CurrentXmlHttp()
{
    const std::lock_guard lock(g_XmlHttpMutex);
    return g_XmlHttp;
}

} // namespace

std::optional<TWebPage> FetchWebPage(const std::string& url, const std::atomic<bool>* cancel,
                                     std::chrono::seconds stallLimit, std::chrono::milliseconds timeLimit)
{
    return FetchPage(url, cancel, stallLimit, timeLimit, {});
}

std::string TXmlHttpRequest::Get(const std::string& url)
{
    const std::lock_guard lock(mutex_);
    auto page = FetchPage(url, nullptr, stallLimit_, {}, {kXmlHttpContentType});
    return page ? std::move(page->text) : std::string(kXmlHttpErrorDocument);
}

void InitXmlHttp()
{
    const std::lock_guard lock(g_XmlHttpMutex);
    if (!g_XmlHttp) {
        g_XmlHttp = std::make_shared<TXmlHttpRequest>();
    }
}

void FreeXmlHttp()
{
    const std::lock_guard lock(g_XmlHttpMutex);
    g_XmlHttp.reset();
}

std::string SendURL22(const std::string& Value)
{
    const std::shared_ptr<TXmlHttpRequest> request = CurrentXmlHttp();
    if (!request) {
        throw ElkError("The XMLHTTP object has not been created");
    }
    return request->Get(Value);
}

} // namespace almanest
