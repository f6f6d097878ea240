// The machine's uptime from CLOCK_BOOTTIME, which keeps counting while the machine is suspended.
#pragma once

#include "platform/clock/BootClock.h"

namespace almanest {

class LinuxBootClock : public BootClock {
public:
    std::chrono::milliseconds sinceBoot() const override;
};

} // namespace almanest
