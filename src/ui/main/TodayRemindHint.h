// The text of the "今日提醒" balloon: one line per entry of today's list, with its time of day or "无效".
#pragma once

#include "foundation/reminders/DynamicLink.h"

#include <string>

namespace almanest {

// Per entry, in list order, a line ending in CR LF: an enabled entry whose next alert has a time of day gives
// "Caption(hh:nn:ss)", an enabled all-day entry its caption alone, a disabled entry "Caption(无效)". Empty
// for an empty list.
std::string TodayRemindHintText(const TlkDynamicLink& todayList);

} // namespace almanest
