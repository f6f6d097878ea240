// A program started by the benchmark: its environment, what /proc says about its memory and processor time,
// and its end.
#pragma once

#include "X11MapWatcher.h"

#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace almanest::bench {

struct ProcessUsage {
    double peakRssMiB = 0; // the largest resident set so far
    double cpuSeconds = 0; // user and system time so far
};

class ChildProcess {
public:
    // Starts the program with its arguments and the benchmark's environment, `environment` added (or
    // replacing); throws when it cannot be started.
    ChildProcess(const std::vector<std::string>& command,
                 const std::map<std::string, std::string>& environment);
    // Ends the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The moment just before the program was started.
    Clock::time_point StartedAt() const { return startedAt_; }
    ProcessUsage Usage() const;
    // Waits up to `timeout` for the program to end; the moment it was found gone, or none.
    std::optional<Clock::time_point> WaitUntilGone(std::chrono::milliseconds timeout);

private:
    void Kill();

    pid_t pid_ = -1;
    Clock::time_point startedAt_;
};

} // namespace almanest::bench
