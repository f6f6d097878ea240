// Measures how quickly a running program's event loop answers over its single-instance socket.
#include "InstancePinger.h"

#include <algorithm>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace almanest::bench {

namespace {

// A line the program reads and answers but does not act on.
constexpr char kPingLine[] = "benchmark ping\n";
// Longer than any stall the benchmark expects: a ping not answered by then counts as lost.
constexpr std::chrono::seconds kPingTimeout{120};

class UnixSocket {
public:
    UnixSocket() : descriptor_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
    ~UnixSocket()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    UnixSocket(const UnixSocket&) = delete;
    UnixSocket& operator=(const UnixSocket&) = delete;

    bool Connect(const std::string& path) const
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (descriptor_ < 0 || path.size() >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        return ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    bool Write(const std::string& line) const
    {
        return ::send(descriptor_, line.data(), line.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(line.size());
    }

    // True once a whole line came back before the deadline.
    bool ReadLine(Clock::time_point deadline) const
    {
        std::string received;
        while (received.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            pollfd wanted{descriptor_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&wanted, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[64];
            const ssize_t read = ::recv(descriptor_, buffer, sizeof buffer, 0);
            if (read <= 0)
                return false;
            received.append(buffer, static_cast<size_t>(read));
        }
        return true;
    }

private:
    int descriptor_;
};

} // namespace

bool SendLine(const std::string& socketPath, const std::string& line, std::chrono::milliseconds timeout)
{
    const UnixSocket socket;
    return socket.Connect(socketPath) && socket.Write(line) && socket.ReadLine(Clock::now() + timeout);
}

InstancePinger::InstancePinger(std::string socketPath) : socketPath_(std::move(socketPath))
{
    thread_ = std::jthread([this](const std::stop_token& stop) { Run(stop); });
}

InstancePinger::~InstancePinger() = default;

std::vector<Ping> InstancePinger::Stop()
{
    thread_.request_stop();
    if (thread_.joinable())
        thread_.join();
    return pings_;
}

void InstancePinger::Run(const std::stop_token& stop)
{
    auto next = Clock::now();
    while (!stop.stop_requested()) {
        const auto sent = Clock::now();
        const UnixSocket socket;
        // Before the program listens, or after it ended, there is nothing to ping; a ping it reads but never
        // answers counts with the time waited.
        if (socket.Connect(socketPath_) && socket.Write(kPingLine)) {
            socket.ReadLine(sent + kPingTimeout);
            pings_.push_back({sent, Clock::now() - sent});
        }
        // The next ping goes 100 ms after this one was sent, or at once when the answer took longer.
        next = std::max(next + kInterval, Clock::now());
        std::this_thread::sleep_until(next);
    }
}

} // namespace almanest::bench
