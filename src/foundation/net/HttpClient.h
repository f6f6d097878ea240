// One HTTP GET through libcurl: http and https only, no redirect followed unless asked for (and then only
// to http and https), a status other than 2xx is a failure. Each call has its own state, so any thread may
// fetch at any time.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

struct HttpProxy {
    std::string host; // a host name or address, or a full proxy address ("http://host:port")
    int port = 0;     // 0: the port the address names (a failure when it names none)
    std::string userName;
    std::string password; // basic authentication is used only when both are non-empty
};

struct HttpGetOptions {
    std::optional<HttpProxy> proxy;       // none: a direct connection, whatever the environment says
    std::string noProxy;                  // hosts reached directly despite the proxy (curl's "no proxy" list)
    std::vector<std::string> headerLines; // extra "Name: value" lines
    std::string userAgent;
    bool http10 = false;                       // HTTP/1.0 instead of HTTP/1.1
    const std::atomic<bool>* cancel = nullptr; // when it becomes true the transfer stops and fails
    bool followRedirects = false;              // at most kMaxHttpRedirects, to http and https only
    // A transfer that receives nothing for this long (also while connecting) fails; zero: no such limit.
    std::chrono::seconds stallLimit{0};
    // A transfer that has not ended after this long fails, however it is going; zero: no such limit.
    std::chrono::milliseconds timeLimit{0};
    // Told the bytes received so far and the announced length (0 when unknown) whenever more arrived; it
    // runs inside the transfer and must not throw.
    std::function<void(std::int64_t received, std::int64_t total)> progress;
};

inline constexpr long kMaxHttpRedirects = 10;

struct HttpGetResult {
    bool succeeded = false; // transfer complete and status 2xx
    long status = 0;
    std::string contentType;
    std::string error;
};

// Receives the body in pieces; returning false stops the transfer (it then fails).
using HttpBodySink = std::function<bool(std::string_view)>;

bool IsHttpUrl(std::string_view url);

// Fetches the URL. The body reaches the sink whatever the status; the result tells whether to use it.
HttpGetResult HttpGet(const std::string& url, const HttpGetOptions& options, const HttpBodySink& sink);

} // namespace almanest
