// How far the local clock is off from a time server, measured in whole milliseconds and told in words.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <cstdint>
#include <string>

namespace almanest {

// Local time minus server time in milliseconds, both rounded to the millisecond as the clock keeps them.
int64_t ClockOffsetMSecs(TDateTime localTime, TDateTime serverTime);

// "非常精确" for no offset; otherwise "快 " (local clock ahead) or "慢 " (behind) and the size, e.g.
// "快 2秒500毫秒", "慢 3秒", "快 250毫秒".
std::string NetTimeDifferenceText(int64_t offsetMSecs);

} // namespace almanest
