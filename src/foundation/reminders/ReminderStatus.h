// The short texts and the image number that show a reminder's state in the pop-up windows and the
// reminder list: days until or past the next alert, the note a pop-up shows, the remaining or overdue time,
// the state image of a list row, and the Chinese weekday names.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/ScheduleInfo.h"

#include <string>
#include <string_view>

namespace almanest {

// State images of the reminder list (numbers in the reminder list's image strip).
enum RemindStateImage : int {
    rsiOnce = 0,
    rsiDisabled = 1,
    rsiNoFurtherAlert = 2,
    rsiRecurring = 3,
    rsiRecurringUntilDate = 4,
    rsiRecurringCount = 5,
    rsiProtected = 8,
    rsiFinished = 9,
};

// A span of time as a number and its unit: "分钟", "小时" or "天".
struct TimeSpanText {
    int number = 0;
    std::string unit;
    bool operator==(const TimeSpanText&) const = default;
};

// "离 <caption> 还有 n 天！" before the day of the next trigger, "提醒：<caption> 已经过期 n 天！" after it,
// empty on that day, "提醒已经完成！" without a next trigger. `day` 0 means today.
std::string GetRemindStatusText(const TScheduleInfo& info, TDateTime day = 0);

// The note a pop-up window shows: the action's own note (isCustomNote "1": CustomNote) or the reminder's
// plain note. Outside a test run (isTestAction "1") the day-distance text replaces it when there is one.
std::string GetPopupNoteText(const TScheduleInfo& info, std::string_view actionParams);

// The distance of two moments: on one day in minutes (whole hours when the hours differ and it is an hour
// or more), seconds ignored; on different days in whole days, times ignored.
TimeSpanText GetTimeSpanText(TDateTime a, TDateTime b);

// "还差" or "过期" with the distance to the next trigger ("还差5分钟", "过期2天"); "过期" without a next
// trigger; empty when the distance comes to 0. `at` 0 means now.
std::string GetCountdownText(const TScheduleInfo& info, TDateTime at = 0);

// The state image of a reminder's list row; the first rule that applies: finished, disabled, no further
// alert, password protected, recurring until a date, recurring a number of times, recurring, once.
int GetRemindStateImage(const TScheduleInfo& info);

// "一" .. "六" for 1 Monday .. 6 Saturday, "天" for 7 Sunday, empty for any other number.
std::string GetWeekdayName(int weekday);
// GetWeekdayName of the number the text denotes; empty when it is no number.
std::string GetWeekdayNameStr(std::string_view weekday);

} // namespace almanest
