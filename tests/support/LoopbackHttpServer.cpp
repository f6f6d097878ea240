// A small HTTP server on 127.0.0.1 for tests: answers from scripted responses (status, headers, body, a
// delay, a redirect, a body trickling out, or no answer at all), records every request, and also serves
// requests sent to it as a proxy (absolute addresses), optionally demanding proxy credentials. Each
// connection gets its own thread.
#include "support/LoopbackHttpServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace almanest::test {
namespace {

// Runs one accepting thread and one thread per connection, each of which reads a single request,
// records it, picks a response and sends it before the connection closes. AcceptLoop hands a
// client to Serve, which goes through ReadRequest, ResponseFor and Serialize. The mutex guards the
// scripts, the recorded requests and the stop flag. Stopping uses two signals: the event
// descriptor wakes threads blocked in poll, and the condition variable wakes those waiting out a
// delay. Tests may change responses while the server runs, and each request uses what is set when
// its response is chosen.
constexpr std::size_t kMaxRequestBytes = 1 << 20;

bool SameNameNoCase(std::string_view a, std::string_view b)
{
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 have to
    // pass through unsigned char first.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view TrimBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    // For "  a b " the first non-blank is at 2 and the last at 4, so 3 characters remain: "a b".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

sockaddr_in LoopbackAddress(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// After a bind to port 0 the system has picked the port, and getsockname is how it is learned.
int BoundPort(int socketFd)
{
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// One send may take only part of the bytes, so the loop continues with the rest. MSG_NOSIGNAL
// turns a client that hung up into an error return instead of a SIGPIPE that would end the test
// process; the remaining bytes are then dropped.
void SendAll(int client, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            return;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

std::string Serialize(const ScriptedHttpResponse& response)
{
    std::string text = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason + "\r\n";
    bool hasLength = false;
    for (const HttpHeader& header : response.headers) {
        text += header.name + ": " + header.value + "\r\n";
        hasLength = hasLength || SameNameNoCase(header.name, "Content-Length");
    }
    // A scripted Content-Length wins over the computed one, which lets a test announce a length of
    // its own and lets Serve announce the full length before trickling the body.
    if (!hasLength) {
        text += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    }
    text += "Connection: close\r\n\r\n";
    return text + response.body;
}

// Splits the head, given without its closing blank line. "GET /a HTTP/1.1" has spaces at 3 and 6,
// so the method is "GET" and the target "/a". A request line with fewer than two spaces gives
// nullopt; a header line without a colon is skipped. Order and duplicates of headers are kept.
std::optional<RecordedHttpRequest> ParseHead(std::string_view head)
{
    RecordedHttpRequest request;
    const std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos) {
        return std::nullopt;
    }
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.version = requestLine.substr(secondSpace + 1);
    std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
    while (!rest.empty()) {
        const std::size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            request.headers.push_back({std::string(TrimBlanks(line.substr(0, colon))),
                                       std::string(TrimBlanks(line.substr(colon + 1)))});
        }
    }
    return request;
}

} // namespace

std::string Base64Encode(std::string_view bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    // Each group of 3 bytes fills 24 bits, read out as four 6-bit indexes from the top. A short
    // last group is padded with zero bits, and `j <= count` leaves '=' for the unused places: "Ma"
    // has count 2 and becomes "TWE=".
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - i);
        unsigned value = 0;
        for (std::size_t j = 0; j < 3; ++j) {
            value = (value << 8) | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0U);
        }
        for (std::size_t j = 0; j < 4; ++j) {
            encoded += j <= count ? kAlphabet[(value >> (18 - 6 * j)) & 0x3F] : '=';
        }
    }
    return encoded;
}

std::optional<std::string> RecordedHttpRequest::Header(std::string_view name) const
{
    for (const HttpHeader& header : headers) {
        if (SameNameNoCase(header.name, name)) {
            return header.value;
        }
    }
    return std::nullopt;
}

std::vector<std::string> RecordedHttpRequest::HeaderLines() const
{
    std::vector<std::string> lines;
    for (const HttpHeader& header : headers) {
        lines.push_back(header.name + ": " + header.value);
    }
    return lines;
}

bool RecordedHttpRequest::IsProxyRequest() const
{
    return target.find("://") != std::string::npos;
}

std::string RecordedHttpRequest::Path() const
{
    if (!IsProxyRequest()) {
        return target;
    }
    const std::size_t pathStart = target.find('/', target.find("://") + 3);
    return pathStart == std::string::npos ? "/" : target.substr(pathStart);
}

ScriptedHttpResponse ScriptedHttpResponse::Ok(std::string body, std::string contentType)
{
    ScriptedHttpResponse response;
    response.body = std::move(body);
    response.headers.push_back({"Content-Type", std::move(contentType)});
    return response;
}

ScriptedHttpResponse ScriptedHttpResponse::Status(int status, std::string reason, std::string body)
{
    ScriptedHttpResponse response;
    response.status = status;
    response.reason = std::move(reason);
    response.body = std::move(body);
    return response;
}

ScriptedHttpResponse ScriptedHttpResponse::Redirect(std::string location, int status)
{
    ScriptedHttpResponse response = Status(status, "Found");
    response.headers.push_back({"Location", std::move(location)});
    return response;
}

ScriptedHttpResponse ScriptedHttpResponse::NeverAnswer()
{
    ScriptedHttpResponse response;
    response.neverAnswer = true;
    return response;
}

ScriptedHttpResponse ScriptedHttpResponse::Trickle(std::string body, std::chrono::milliseconds interval)
{
    ScriptedHttpResponse response = Ok(std::move(body), "application/octet-stream");
    response.trickle = interval;
    return response;
}

LoopbackHttpServer::LoopbackHttpServer()
{
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    const sockaddr_in address = LoopbackAddress(0);
    // The destructor does not run when a constructor throws, so the descriptors opened so far are
    // closed here by hand.
    if (listener_ < 0 || wakeFd_ < 0 ||
        ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener_, 64) != 0) {
        if (listener_ >= 0) {
            ::close(listener_);
        }
        if (wakeFd_ >= 0) {
            ::close(wakeFd_);
        }
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    port_ = BoundPort(listener_);
    // Started last, because the new thread uses the listener and the event descriptor at once.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        // The flag changes under the mutex so that a thread in WaitForStop cannot miss it between
        // testing the condition and going to sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    const uint64_t one = 1;
    // Nothing reads this descriptor back, so it stays readable and ends every later poll as well,
    // whichever thread gets there first.
    [[maybe_unused]] const ssize_t written = ::write(wakeFd_, &one, sizeof(one));
    // The acceptor must end first: it is the one that adds to `connections_`, so after this join
    // the vector can be walked without the lock.
    acceptor_.join();
    for (std::thread& connection : connections_) {
        connection.join();
    }
    ::close(listener_);
    ::close(wakeFd_);
}

std::string LoopbackHttpServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LoopbackHttpServer::SetResponse(const std::string& path, ScriptedHttpResponse response)
{
    const std::lock_guard lock(mutex_);
    responses_[path] = std::move(response);
}

void LoopbackHttpServer::SetHandler(Handler handler)
{
    const std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void LoopbackHttpServer::RequireProxyCredentials(const std::string& userName, const std::string& password)
{
    const std::lock_guard lock(mutex_);
    proxyAuthorization_ = "Basic " + Base64Encode(userName + ":" + password);
}

std::vector<RecordedHttpRequest> LoopbackHttpServer::Requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

bool LoopbackHttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
}

// The probe socket is bound but never listens, and the port is free again once it is closed.
// Another process may take it afterwards, so use the number right away.
int LoopbackHttpServer::UnusedPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in address = LoopbackAddress(0);
    ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    const int port = BoundPort(probe);
    ::close(probe);
    return port;
}

void LoopbackHttpServer::AcceptLoop()
{
    while (true) {
        pollfd watched[2] = {{listener_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN) != 0) {
            return;
        }
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // The vector is filled under the lock, while the new thread runs on its own and takes the
        // same mutex later, when it records its request.
        const std::lock_guard lock(mutex_);
        connections_.emplace_back([this, client] {
            Serve(client);
            ::close(client);
        });
    }
}

// Collects bytes until the head and the announced body are complete. Returns nullopt when the
// client closes early, the head cannot be parsed, a size limit is passed or the server stops;
// Serve then closes the connection without a reply or a record.
std::optional<RecordedHttpRequest> LoopbackHttpServer::ReadRequest(int client)
{
    std::string received;
    std::size_t headEnd = std::string::npos;
    std::optional<RecordedHttpRequest> request;
    std::size_t bodyLength = 0;
    while (true) {
        // The head is looked for until it is found once; later rounds only wait for the body.
        // Searching all of `received` also finds a blank line split over two reads.
        if (headEnd == std::string::npos && (headEnd = received.find("\r\n\r\n")) != std::string::npos) {
            request = ParseHead(std::string_view(received).substr(0, headEnd));
            if (!request) {
                return std::nullopt;
            }
            const std::string length = request->Header("Content-Length").value_or("0");
            bodyLength = std::strtoul(length.c_str(), nullptr, 10);
            if (bodyLength > kMaxRequestBytes) {
                return std::nullopt;
            }
        }
        // The 4 is the length of the blank line's CR LF CR LF. With the head ending at 60 and a
        // Content-Length of 5, the request is complete at 69 bytes. Without that header the body
        // counts as empty.
        if (request && received.size() >= headEnd + 4 + bodyLength) {
            request->body = received.substr(headEnd + 4, bodyLength);
            return request;
        }
        pollfd watched[2] = {{client, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0 || (watched[1].revents & POLLIN) != 0) {
            return std::nullopt;
        }
        char buffer[4096];
        const ssize_t count = ::recv(client, buffer, sizeof(buffer), 0);
        if (count <= 0 || received.size() > kMaxRequestBytes) {
            return std::nullopt;
        }
        received.append(buffer, static_cast<std::size_t>(count));
    }
}

ScriptedHttpResponse LoopbackHttpServer::ResponseFor(const RecordedHttpRequest& request) const
{
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        // An absent Proxy-Authorization header is nullopt and therefore differs from the required
        // value, so it gets 407 just like a wrong one. The check comes before handler and scripts,
        // and direct requests skip it.
        if (request.IsProxyRequest() && proxyAuthorization_ &&
            request.Header("Proxy-Authorization") != proxyAuthorization_) {
            ScriptedHttpResponse denied = ScriptedHttpResponse::Status(407, "Proxy Authentication Required");
            denied.headers.push_back({"Proxy-Authenticate", "Basic realm=\"loopback\""});
            return denied;
        }
        if (!handler_) {
            const auto found = responses_.find(request.Path());
            return found != responses_.end() ? found->second : ScriptedHttpResponse::Status(404, "Not Found");
        }
        // The handler is copied and called after the lock is released, so it may itself call
        // Requests or SetResponse; under the lock that would deadlock. Handlers for different
        // connections can run at the same time.
        handler = handler_;
    }
    return handler(request);
}

bool LoopbackHttpServer::WaitForStop(std::chrono::milliseconds limit)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return stopping_; });
}

void LoopbackHttpServer::Serve(int client)
{
    const std::optional<RecordedHttpRequest> request = ReadRequest(client);
    if (!request) {
        return;
    }
    {
        const std::lock_guard lock(mutex_);
        // Recorded before the response is chosen, so a test that has received its answer, or waits
        // on one that never comes, already finds the request in Requests.
        requests_.push_back(*request);
    }
    changed_.notify_all();
    const ScriptedHttpResponse response = ResponseFor(*request);
    if (response.neverAnswer) {
        // The wait ends as soon as the server stops; the long limit merely stands for "until
        // then".
        WaitForStop(std::chrono::hours(24));
        return;
    }
    if (response.delay.count() > 0 && WaitForStop(response.delay)) {
        return;
    }
    if (response.trickle.count() == 0) {
        SendAll(client, Serialize(response));
        return;
    }
    ScriptedHttpResponse headers = response;
    // The length must come from the full body: the copy's body is emptied next, and Serialize
    // would otherwise announce 0.
    headers.headers.push_back({"Content-Length", std::to_string(response.body.size())});
    headers.body.clear();
    SendAll(client, Serialize(headers));
    for (const char byte : response.body) {
        // The interval is waited before each byte, the first included, so 10 bytes at 50 ms take
        // at least half a second. A stop cuts the body short.
        if (WaitForStop(response.trickle)) {
            return;
        }
        SendAll(client, std::string_view(&byte, 1));
    }
}

} // namespace almanest::test
