// The time since the machine started (its uptime), as an interface so tests can set it.
#pragma once

#include <chrono>

namespace almanest {

class BootClock {
public:
    virtual ~BootClock() = default;

    // Time since boot, including time spent suspended.
    virtual std::chrono::milliseconds sinceBoot() const = 0;
};

} // namespace almanest
