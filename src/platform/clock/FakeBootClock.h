// A boot clock for tests: answers the uptime it was given.
#pragma once

#include "platform/clock/BootClock.h"

namespace almanest {

class FakeBootClock : public BootClock {
public:
    explicit FakeBootClock(std::chrono::milliseconds uptime = {}) : uptime_(uptime) {}

    std::chrono::milliseconds sinceBoot() const override { return uptime_; }
    void set(std::chrono::milliseconds uptime) { uptime_ = uptime; }

private:
    std::chrono::milliseconds uptime_;
};

} // namespace almanest
