// A small HTTP server on 127.0.0.1 for tests: answers from scripted responses (status, headers, body, a
// delay, a redirect, a body trickling out, or no answer at all), records every request, and also serves
// requests sent to it as a proxy (absolute addresses), optionally demanding proxy credentials. Each
// connection gets its own thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace almanest::test {

struct HttpHeader {
    std::string name;
    std::string value;
};

struct RecordedHttpRequest {
    std::string method;
    std::string target; // as sent: "/path?query", or "http://host:port/path" when sent to a proxy
    std::string version;
    std::vector<HttpHeader> headers;
    std::string body;

    // The value of the first header of that name (case ignored).
    std::optional<std::string> Header(std::string_view name) const;
    // Every header line as "Name: value".
    std::vector<std::string> HeaderLines() const;
    // The target without scheme and host: what the scripted responses are looked up by.
    std::string Path() const;
    bool IsProxyRequest() const;
};

struct ScriptedHttpResponse {
    int status = 200;
    std::string reason = "OK";
    std::vector<HttpHeader> headers;
    std::string body;
    std::chrono::milliseconds delay{0};   // waited before anything is sent
    bool neverAnswer = false;             // the connection stays open without a reply until the server stops
    std::chrono::milliseconds trickle{0}; // the body goes out one byte per this interval, after the headers

    static ScriptedHttpResponse Ok(std::string body, std::string contentType = "text/plain");
    static ScriptedHttpResponse Status(int status, std::string reason, std::string body = {});
    static ScriptedHttpResponse Redirect(std::string location, int status = 302);
    static ScriptedHttpResponse NeverAnswer();
    // The headers at once, then the body one byte per `interval` until it is sent or the server stops.
    static ScriptedHttpResponse Trickle(std::string body, std::chrono::milliseconds interval);
};

class LoopbackHttpServer {
public:
    using Handler = std::function<ScriptedHttpResponse(const RecordedHttpRequest&)>;

    // Listens on 127.0.0.1 at a free port chosen by the system. Throws std::runtime_error when it cannot.
    LoopbackHttpServer();
    // Closes every connection (also those left unanswered) and joins the threads.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" + path.
    std::string Url(std::string_view path = "/") const;

    // The response for a path (with its query, compared exactly). Unknown paths get 404.
    void SetResponse(const std::string& path, ScriptedHttpResponse response);
    // Decides every response itself; scripted responses are then not used.
    void SetHandler(Handler handler);
    // Requests sent to this server as a proxy must carry these basic credentials, or get 407.
    void RequireProxyCredentials(const std::string& userName, const std::string& password);

    std::vector<RecordedHttpRequest> Requests() const;
    // Waits until at least `count` requests have arrived; false when the limit passed first.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const;

    // A loopback port on which nothing listens (at the moment of the call).
    static int UnusedPort();

private:
    void AcceptLoop();
    void Serve(int client);
    std::optional<RecordedHttpRequest> ReadRequest(int client);
    ScriptedHttpResponse ResponseFor(const RecordedHttpRequest& request) const;
    // Waits until the server stops or the time has passed; true when the server stops.
    bool WaitForStop(std::chrono::milliseconds limit);

    int listener_ = -1;
    int wakeFd_ = -1; // readable once the server stops
    int port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, ScriptedHttpResponse> responses_;
    Handler handler_;
    std::optional<std::string> proxyAuthorization_;
    std::vector<RecordedHttpRequest> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

// Base64 of the bytes (for basic authentication headers).
std::string Base64Encode(std::string_view bytes);

} // namespace almanest::test
