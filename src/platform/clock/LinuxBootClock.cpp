// The machine's uptime from CLOCK_BOOTTIME, which keeps counting while the machine is suspended.
#include "platform/clock/LinuxBootClock.h"

#include <ctime>

namespace almanest {

std::chrono::milliseconds LinuxBootClock::sinceBoot() const
{
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::chrono::milliseconds{0};
    return std::chrono::seconds{now.tv_sec} +
           std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds{now.tv_nsec});
}

} // namespace almanest
