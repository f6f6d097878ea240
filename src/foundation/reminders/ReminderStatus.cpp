// The short texts and the image number that show a reminder's state.
#include "foundation/reminders/ReminderStatus.h"

#include "foundation/calendar/DateArithmetic.h"
#include "foundation/text/StringRoutines.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace almanest {

namespace {

// Cuts toward zero, so 45000.75 gives 45000 and -1.25 gives -1.
long long WholeDay(TDateTime value)
{
    return static_cast<long long>(std::trunc(value));
}

// Ranges from 0 to 1439; seconds are dropped, not rounded.
int MinuteOfDay(TDateTime value)
{
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    DecodeTime(value, hour, minute, second, millisecond);
    return hour * 60 + minute;
}

} // namespace

// Compares whole days only, so a trigger at 23:00 today and one at 01:00 today give the same
// result.
std::string GetRemindStatusText(const TScheduleInfo& info, TDateTime day)
{
    const long long today = WholeDay(day == 0 ? Now() : day);
    const long long triggerDay = WholeDay(info.NextTrigger);
    if (triggerDay > today) {
        return fmt::format("离 {} 还有 {} 天！", info.Caption, triggerDay - today);
    }
    // Must come before the overdue test: a trigger of 0 means none, and would otherwise be
    // reported as overdue by the whole day number of today.
    if (info.NextTrigger == 0) {
        return "提醒已经完成！";
    }
    if (triggerDay < today) {
        return fmt::format("提醒：{} 已经过期 {} 天！", info.Caption, today - triggerDay);
    }
    return {};
}

std::string GetPopupNoteText(const TScheduleInfo& info, std::string_view actionParams)
{
    const std::string note = GetStrValue(actionParams, "isCustomNote", kActionParamsSeparator) == "1"
                                 ? GetStrValue(actionParams, "CustomNote", kActionParamsSeparator)
                                 : info.Descript;
    // A test run returns before the status is looked up, so the note being tried is what appears.
    if (GetStrValue(actionParams, "isTestAction", kActionParamsSeparator) == "1") {
        return note;
    }
    std::string status = GetRemindStatusText(info, 0);
    // The status is empty on the day of the trigger, which is when the note itself is shown.
    return IsBlank(status) ? note : status;
}

// The order of the moments does not matter. On one day 10:50 and 11:10 give 20 minutes, and 10:00
// and 11:59 give 1 hour; 23:59 and 00:01 the next day give 1 day.
TimeSpanText GetTimeSpanText(TDateTime a, TDateTime b)
{
    if (WholeDay(a) != WholeDay(b)) {
        return {static_cast<int>(std::llabs(WholeDay(a) - WholeDay(b))), "天"};
    }
    const int minutes = std::abs(MinuteOfDay(a) - MinuteOfDay(b));
    const bool hoursDiffer = MinuteOfDay(a) / 60 != MinuteOfDay(b) / 60;
    if (hoursDiffer && minutes >= 60) {
        return {minutes / 60, "小时"};
    }
    return {minutes, "分钟"};
}

std::string GetCountdownText(const TScheduleInfo& info, TDateTime at)
{
    if (info.NextTrigger == 0) {
        return "过期";
    }
    const TDateTime moment = at == 0 ? Now() : at;
    const int order = CompareDateTimeSec(info.NextTrigger, moment);
    if (order == 0) {
        return {};
    }
    const TimeSpanText span = GetTimeSpanText(moment, info.NextTrigger);
    // Moments some seconds apart within one minute come to 0 minutes, for which no text is shown.
    if (span.number == 0) {
        return {};
    }
    // The span carries no sign, so the comparison chooses the word.
    return fmt::format("{}{}{}", order > 0 ? "还差" : "过期", span.number, span.unit);
}

int GetRemindStateImage(const TScheduleInfo& info)
{
    // 100 is the value the recurrence engine sets when a reminder is finished.
    if (info.Finished == 100) {
        return rsiFinished;
    }
    if (!info.Enabled) {
        return rsiDisabled;
    }
    if (info.NextAdvanceTrigger == 0) {
        return rsiNoFurtherAlert;
    }
    if (info.isSecurity) {
        return rsiProtected;
    }
    if (info.RecurringKind == srkNone) {
        return rsiOnce;
    }
    switch (info.EndKind) {
    case sekDate:
        return rsiRecurringUntilDate;
    case sekTriggerCount:
        return rsiRecurringCount;
    // Also covers an end kind outside the known values.
    default:
        return rsiRecurring;
    }
}

std::string GetWeekdayName(int weekday)
{
    static constexpr std::array<const char*, 7> names = {"一", "二", "三", "四", "五", "六", "天"};
    return weekday >= 1 && weekday <= 7 ? names[static_cast<std::size_t>(weekday - 1)] : "";
}

std::string GetWeekdayNameStr(std::string_view weekday)
{
    // Text that is no number becomes 0, which has no name.
    return GetWeekdayName(StrToIntSafe(weekday, 0));
}

} // namespace almanest
