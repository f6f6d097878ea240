// How far the local clock is off from a time server, told in words.
#include "ui/nettime/NetTimeDifference.h"

#include <fmt/format.h>

namespace almanest {

int64_t ClockOffsetMSecs(TDateTime localTime, TDateTime serverTime)
{
    return DateTimeToMSecs(localTime) - DateTimeToMSecs(serverTime);
}

std::string NetTimeDifferenceText(int64_t offsetMSecs)
{
    if (offsetMSecs == 0) {
        return "非常精确";
    }
    const std::string prefix = offsetMSecs > 0 ? "快 " : "慢 ";
    const int64_t m = offsetMSecs > 0 ? offsetMSecs : -offsetMSecs;
    if (m < 1000) {
        return prefix + fmt::format("{}毫秒", m);
    }
    if (m % 1000 != 0) {
        return prefix + fmt::format("{}秒{}毫秒", m / 1000, m % 1000);
    }
    return prefix + fmt::format("{}秒", m / 1000);
}

} // namespace almanest
