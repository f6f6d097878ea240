// The reminder editor's record, its rebuilding from the controls' values, the OK checks and summary texts.
#include "ui/editor/ReminderEditModel.h"

#include "actions/ActionTexts.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <fmt/format.h>

namespace almanest {
namespace {

// Moves a reminder between its record and the values shown by the editor, without touching a
// widget. An Init method loads record_, RecordToValues spreads it over the values, and
// ValuesToRecord later builds it anew from them and computes the next trigger. stored_ and isNew_
// decide whether a pending remind-later moment outlives that rebuild, while monthMask_ is held
// beside the record because it has no place in the values. The free functions check the input and
// word the messages and summaries.
constexpr int kMonthMaskLength = 12;

// The mask is the first 12 characters of a monthly configuration. For another kind or a shorter
// text the current mask is returned, so opening a weekly reminder leaves the months as they were.
std::string MonthMaskOf(const TScheduleInfo& info, const std::string& current)
{
    if (info.RecurringKind != srkMonthly || info.RecurringConfig.size() < kMonthMaskLength)
        return current;
    return info.RecurringConfig.substr(0, kMonthMaskLength);
}

} // namespace

// The order of the checks decides which problem is reported when there are several. Without
// recurrence the caption is the sole condition, since the end and weekday controls then have no
// effect.
TReminderInputProblem CheckReminderInput(const TReminderEditorValues& values)
{
    if (IsBlank(values.Caption))
        return TReminderInputProblem::BlankCaption;
    const TRecurrenceValues& recurrence = values.Recurrence;
    if (!recurrence.Recurring)
        return TReminderInputProblem::None;
    if (recurrence.EndKind == sekDate) {
        if (DateOf(recurrence.EndDate) < DateOf(values.Date))
            return TReminderInputProblem::EndDateBeforeStart;
        // Times matter when start and end fall on the same day and the kind uses a time of day.
        // They are compared in whole milliseconds, and equal times are refused: 09:00 to 09:00
        // fails, 08:59 to 09:00 passes.
        if (KindHasTimeOfDay(recurrence.Kind) && DateOf(recurrence.EndDate) == DateOf(values.Date) &&
            DateTimeToMSecs(TimeOf(values.TimeOfDay)) >= DateTimeToMSecs(TimeOf(recurrence.EndTimeOfDay)))
            return TReminderInputProblem::EndTimeNotAfterStart;
    }
    if (recurrence.Kind == srkWeekly &&
        std::none_of(recurrence.Weekdays.begin(), recurrence.Weekdays.end(), [](bool on) { return on; }))
        return TReminderInputProblem::NoWeekday;
    return TReminderInputProblem::None;
}

std::string ReminderInputProblemText(TReminderInputProblem problem)
{
    switch (problem) {
    case TReminderInputProblem::BlankCaption:
        return "提醒名称不能为空!";
    case TReminderInputProblem::EndDateBeforeStart:
        return "结束日期不能小于开始日期！";
    case TReminderInputProblem::EndTimeNotAfterStart:
        return "结束时间不能小于开始时间！";
    case TReminderInputProblem::NoWeekday:
        return "星期不能为空，请至少选择其中的一天！";
    case TReminderInputProblem::None:
        break;
    }
    return {};
}

// Fields that the edited schedule does not use are ignored. With EndKind sekNone, for example, an
// EndCount of 5 against 9 is no change, because leftover values in unused controls must not end a
// pending remind-later moment.
bool ScheduleChanged(const TScheduleInfo& stored, const TScheduleInfo& edited)
{
    if (!SameDateTime(stored.StartTime, edited.StartTime) || stored.isUseTime != edited.isUseTime ||
        stored.RecurringKind != edited.RecurringKind || stored.isLunar != edited.isLunar ||
        stored.EndKind != edited.EndKind)
        return true;
    if (edited.RecurringKind != srkNone && (stored.RecurringCount != edited.RecurringCount ||
                                            stored.RecurringItemKind != edited.RecurringItemKind ||
                                            stored.RecurringConfig != edited.RecurringConfig))
        return true;
    if (edited.EndKind == sekDate && !SameDateTime(stored.EndTime, edited.EndTime))
        return true;
    return edited.EndKind == sekTriggerCount && stored.EndCount != edited.EndCount;
}

std::optional<int> NormalizeCompletion(std::string_view text)
{
    // Marks text that is no number, which a default of 0 could not do because 0 is a valid
    // percentage. "150" becomes 100, "-5" becomes 0 and "abc" gives nothing.
    constexpr int32_t kNoNumber = INT32_MIN;
    const int32_t value = StrToIntSafe(text, kNoNumber);
    if (value == kNoNumber)
        return std::nullopt;
    return std::clamp<int32_t>(value, 0, 100);
}

std::string EditorDateTimeText(TDateTime value)
{
    // In these patterns mm is the month, so the minutes are written nn.
    return FormatDateTime(TimeOf(value) == 0 ? "yyyy-mm-dd" : "yyyy-mm-dd hh:nn:ss", value);
}

std::string RecurrenceSummary(const TScheduleInfo& info, bool built)
{
    if (!built)
        return "过期提醒";
    if (info.RecurringKind != srkNone) {
        const std::string moment =
            info.NextAdvanceTrigger == 0 ? "无" : EditorDateTimeText(info.NextAdvanceTrigger);
        return fmt::format("重复周期： 每 {} {}发生，{}，生效时间:{}", info.RecurringCount,
                           AdvanceUnitWord(info.RecurringKind),
                           info.isUseTime ? "指定时间提醒" : "程序启动后提醒", moment);
    }
    if (info.NextAdvanceTrigger == 0)
        return "指定时间：过期提醒";
    return "指定时间： 提醒于 " + EditorDateTimeText(info.NextAdvanceTrigger);
}

std::string ActionsSummaryLine(std::string_view actions)
{
    return "提醒动作：" + GetActionsSummary(actions);
}

bool HasDefaultReminderWindow(std::string_view actions)
{
    return actions.find("Action_Win_Default") != std::string_view::npos;
}

// Parent is unsigned, so a negative id is raised to 0 first; -1 would otherwise turn into
// 4294967295. stored_ can stay as it is, because ValuesToRecord does not consult it while isNew_
// is set.
void TReminderEditModel::InitNewInGroup(int groupId)
{
    InitScheduleInfo(record_);
    record_.Parent = static_cast<uint32_t>(std::max(groupId, 0));
    record_.Caption = "新提醒";
    isNew_ = true;
}

void TReminderEditModel::InitNewFromRecord(const TScheduleInfo& info)
{
    record_ = info;
    monthMask_ = MonthMaskOf(info, monthMask_);
    isNew_ = true;
}

void TReminderEditModel::InitForEdit(const TScheduleInfo& info)
{
    record_ = info;
    stored_ = info;
    monthMask_ = MonthMaskOf(info, monthMask_);
    isNew_ = false;
}

void TReminderEditModel::MarkSaved(const TScheduleInfo& saved)
{
    record_ = saved;
    stored_ = saved;
    isNew_ = false;
}

void TReminderEditModel::RecordToValues(TReminderEditorValues& values) const
{
    values.Caption = record_.Caption;
    values.ParentGroup = static_cast<int>(record_.Parent);
    values.NoteText = record_.Descript;
    values.NoteRich = record_.DescriptRich;
    values.Date = DateOf(record_.StartTime);
    values.SpecifyTime = record_.isUseTime;
    // A start at midnight leaves TimeOfDay alone, so the time already in the passed values
    // remains. The caller therefore fills the values before this call.
    if (TimeOf(record_.StartTime) != 0)
        values.TimeOfDay = TimeOf(record_.StartTime);
    values.Actions = record_.Actions;
    values.Enabled = record_.Enabled;
    values.ShowInCalendar = record_.ShowInCalendar;
    values.Finished = std::to_string(record_.Finished);
    values.Security = record_.isSecurity;
    values.NeedConfirm = record_.isOverdueRemind;
    // values.Date is an input here and has to be set before.
    ReadRecurrence(record_, values.Date, values.Recurrence);
    ReadAdvance(record_, values.Advance);
}

bool TReminderEditModel::ValuesToRecord(const TReminderEditorValues& values, TDateTime now)
{
    // InitScheduleInfo resets the record, and the values do not carry the password, so it is taken
    // across by hand.
    const std::string password = record_.Password;
    InitScheduleInfo(record_);
    record_.Password = password;
    record_.Caption = values.Caption;
    if (values.ParentGroup > 0)
        record_.Parent = static_cast<uint32_t>(values.ParentGroup);
    record_.Descript = values.NoteText;
    record_.DescriptRich = values.NoteRich;
    record_.Kind = skRemind;
    record_.isUseTime = values.SpecifyTime;
    // The date supplies the whole days and the time the fraction: 06:00 adds 0.25. Without a
    // specified time the start is midnight.
    record_.StartTime = DateOf(values.Date) + (values.SpecifyTime ? TimeOf(values.TimeOfDay) : 0);
    const TRecurrenceValues& recurrence = values.Recurrence;
    WriteAdvance(values.Advance, AdvanceAllowed(recurrence.Recurring, recurrence.Kind, values.SpecifyTime),
                 record_);
    record_.Actions = values.Actions;
    // Protection without a password would lock nothing; it is on only with a password.
    record_.isSecurity = values.Security && !record_.Password.empty();
    record_.Enabled = values.Enabled;
    record_.ShowInCalendar = values.ShowInCalendar;
    record_.Finished = StrToIntSafe(values.Finished, 0);
    record_.isOverdueRemind = values.NeedConfirm;
    // The recurrence must be in the record before the next trigger is computed and before the
    // schedule is compared with stored_.
    WriteRecurrence(recurrence, monthMask_, record_);
    // Every OK starts the series afresh: InitScheduleInfo zeroed the firing count and the last firing.
    const bool changed = UpdateNextTrigger(record_, now);
    // A remind-later moment still pending stays until it fires, unless the schedule was changed.
    const bool sameSchedule = !isNew_ && !ScheduleChanged(stored_, record_);
    if (sameSchedule && stored_.isSnooze && stored_.NextAdvanceTrigger >= now) {
        record_.isSnooze = true;
        record_.NextAdvanceTrigger = stored_.NextAdvanceTrigger;
    }
    return changed;
}

} // namespace almanest
