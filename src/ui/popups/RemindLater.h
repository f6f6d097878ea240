// The remind-later choices of the pop-up windows ("5分钟", "1星期", ...): reading the delay from a choice's
// text and postponing the reminder by it.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/popups/TodayListUpdater.h"

#include <array>
#include <string_view>

namespace almanest {

// The choices of the remind-later menus and of the default window's delay list, shortest first.
inline constexpr std::array<std::string_view, 8> kRemindLaterChoices = {"1分钟", "5分钟", "10分钟", "30分钟",
                                                                        "1小时", "2小时", "1天",    "1星期"};

// Sets SnoozeKind and SnoozeCount from a choice's text. A blank text gives kind 0. Otherwise the kind is that
// of the first unit word found, tried in the order "分钟" (1), "小时" (2), "天" (3), "周" or "星期" (4),
// "月" (5); without a unit word the record keeps its kind. The count is the integer written before the unit
// word, 0 when there is none or the kind is not 1..5.
void ApplyRemindLaterText(std::string_view text, TScheduleInfo& info);

// Postpones the reminder shown by a pop-up by the chosen delay, counted from now. The delay applies to the
// reminder as it is stored now (read by its ID), so the firing recorded since the pop-up opened is kept.
// A test run, or a reminder that no longer exists, changes nothing. True when the reminder was postponed.
bool RemindLater(TodayListUpdater& todayList, const TScheduleInfo& shown, std::string_view choice,
                 bool isTest);

} // namespace almanest
