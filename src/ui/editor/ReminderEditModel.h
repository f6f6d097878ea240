// The reminder editor without its widgets: the record it holds, the values its controls show, the rebuilding
// of the record from those values (keeping the firing history when the schedule did not change), the checks
// made at OK and the texts of its summary line.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/editor/RecurrenceControls.h"

#include <optional>
#include <string>
#include <string_view>

namespace almanest {

// What the editor's controls hold, the recurrence page included.
struct TReminderEditorValues {
    std::string Caption;
    int ParentGroup = 0; // the group of the selected item; 0 when no item with a group is selected
    std::string NoteText;
    std::string NoteRich;
    TDateTime Date = 0; // the reminder date, which is also the start of a series
    bool SpecifyTime = true;
    TDateTime TimeOfDay = 0;
    bool Enabled = true;
    bool NeedConfirm = false;
    bool ShowInCalendar = true;
    bool Security = false;
    std::string Finished = "0";
    std::string Actions; // the action list of the third page
    TAdvanceValues Advance;
    TRecurrenceValues Recurrence;
};

// The first input that keeps OK from saving.
enum class TReminderInputProblem { None, BlankCaption, EndDateBeforeStart, EndTimeNotAfterStart, NoWeekday };

TReminderInputProblem CheckReminderInput(const TReminderEditorValues& values);
// The message of a problem; empty for None.
std::string ReminderInputProblemText(TReminderInputProblem problem);

// Whether the schedule of `edited` differs from `stored`: start, time of day, recurrence, end or calendar.
bool ScheduleChanged(const TScheduleInfo& stored, const TScheduleInfo& edited);

// The completion field's text read as a percentage and kept within 0..100; nothing when it is no integer.
std::optional<int> NormalizeCompletion(std::string_view text);

// A moment as the editor shows it: date and time, the date alone at midnight.
std::string EditorDateTimeText(TDateTime value);
// The summary line of the schedule; `built` is the answer of the last rebuild of the record.
std::string RecurrenceSummary(const TScheduleInfo& info, bool built);
// The summary line of the actions: "提醒动作：" and the captions of the list.
std::string ActionsSummaryLine(std::string_view actions);
// Whether the actions hold the default reminder window, which a reminder needing confirmation must show.
bool HasDefaultReminderWindow(std::string_view actions);

class TReminderEditModel {
public:
    // A new reminder in a group (0: none): a fresh record and the caption "新提醒".
    void InitNewInGroup(int groupId);
    // A new reminder made from a record (a copy, or one prepared for a calendar day).
    void InitNewFromRecord(const TScheduleInfo& info);
    // An existing reminder, saved over its row.
    void InitForEdit(const TScheduleInfo& info);

    const TScheduleInfo& Record() const { return record_; }
    bool IsNew() const { return isNew_; }
    const std::string& MonthMask() const { return monthMask_; }
    void SetMonthMask(const std::string& mask) { monthMask_ = mask; }
    // The password set in the password dialog; kept when protection is switched off.
    void SetPassword(const std::string& password) { record_.Password = password; }
    // The record as the store wrote it: from now on the editor changes that row, so a second OK after a
    // failure further on does not append it twice.
    void MarkSaved(const TScheduleInfo& saved);

    // Shows the held record in the values; values the record does not set stay as they are.
    void RecordToValues(TReminderEditorValues& values) const;
    // Rebuilds the held record from the values and computes its next trigger for `now` (0 = the current
    // moment). A reminder being edited keeps its firing history unless its schedule changed. True when the
    // next trigger, the next alert or the completion changed.
    bool ValuesToRecord(const TReminderEditorValues& values, TDateTime now);

private:
    TScheduleInfo record_;
    TScheduleInfo stored_; // the record as loaded for an edit
    std::string monthMask_ = "111111111111";
    bool isNew_ = true;
};

} // namespace almanest
