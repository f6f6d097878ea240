// Measures how quickly a running program's event loop answers: every 100 ms it sends a line the program does
// not act on over the program's single-instance socket and times the answer, which the program writes from
// its event loop. A late answer means the loop was busy for that long.
#pragma once

#include "X11MapWatcher.h"

#include <string>
#include <thread>
#include <vector>

namespace almanest::bench {

struct Ping {
    Clock::time_point sent;
    std::chrono::duration<double, std::milli> latency;
};

class InstancePinger {
public:
    static constexpr std::chrono::milliseconds kInterval{100};

    // Starts pinging the socket at once.
    explicit InstancePinger(std::string socketPath);
    ~InstancePinger();
    InstancePinger(const InstancePinger&) = delete;
    InstancePinger& operator=(const InstancePinger&) = delete;

    // Stops pinging (the ping under way is waited for) and gives every answered ping.
    std::vector<Ping> Stop();

private:
    void Run(const std::stop_token& stop);

    std::string socketPath_;
    std::vector<Ping> pings_;
    std::jthread thread_;
};

// Sends one line over the socket and waits up to `timeout` for the answer; false when it was not answered.
bool SendLine(const std::string& socketPath, const std::string& line, std::chrono::milliseconds timeout);

} // namespace almanest::bench
