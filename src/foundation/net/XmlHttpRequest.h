// The program-wide XMLHTTP request object: plain GET requests whose answer is a page's text, for the weather
// page readers and the weather plug-in scripts (SendURL22), and the page fetch of the pop-up browser window.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace almanest {

// What SendURL22 answers when the request fails.
inline constexpr char kXmlHttpErrorDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?><error/>)";

// A request that receives nothing for this long fails.
inline constexpr std::chrono::seconds kWebPageStallLimit{60};

struct TWebPage {
    std::string text;        // UTF-8, converted from the charset the page declares (GBK when none)
    std::string contentType; // as the server sent it
};

// Fetches a page as a browser does: through the system's proxy settings, following redirects to http and
// https addresses. nullopt when the address is not http or https, the transfer fails, the status is not 2xx,
// `cancel` became true or the transfer has not ended within `timeLimit` (zero: no such limit).
std::optional<TWebPage> FetchWebPage(const std::string& url, const std::atomic<bool>* cancel = nullptr,
                                     std::chrono::seconds stallLimit = kWebPageStallLimit,
                                     std::chrono::milliseconds timeLimit = {});

// One request object shared by every caller: one request runs at a time, the others wait their turn.
class TXmlHttpRequest {
public:
    explicit TXmlHttpRequest(std::chrono::seconds stallLimit = kWebPageStallLimit) : stallLimit_(stallLimit)
    {
    }

    // The page's text as UTF-8; kXmlHttpErrorDocument when the request fails. Blocks the caller.
    std::string Get(const std::string& url);

private:
    std::mutex mutex_;
    std::chrono::seconds stallLimit_;
};

// Creates the program-wide request object (the main window does at its creation); a second call keeps
// the object there is.
void InitXmlHttp();
// Releases it; a request that is running ends first with the object it started with.
void FreeXmlHttp();
// A GET of Value with the program-wide object: the page's text, or kXmlHttpErrorDocument when the request
// fails. Raises ElkError when the object has not been created.
std::string SendURL22(const std::string& Value);

} // namespace almanest
