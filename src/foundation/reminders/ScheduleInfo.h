// The reminder record TScheduleInfo, its list node RScheduleInfo and the small operations on a record:
// resetting it for a new reminder, the bookkeeping after a firing and the remind-later postponement; and the
// recurrence engine, which finds when a reminder occurs next, when it must alert and whether it is finished.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <cstdint>
#include <memory>
#include <string>

namespace almanest {

enum TScheduleKind : uint8_t { skRemind = 0, skPlan = 1 };

enum TScheduleEndKind : uint8_t {
    sekNone = 0,        // never ends
    sekDate = 1,        // ends at EndTime
    sekTriggerCount = 2 // ends after EndCount firings
};

// As a recurrence, srkNone means once. The same numbers serve as time units elsewhere:
// 0 second, 1 minute, 2 hour, 3 day, 4 week, 5 month, 6 year.
enum TScheduleRecurringKind : uint8_t {
    srkNone = 0,
    srkMinute = 1,
    srkHourly = 2,
    srkDaily = 3,
    srkWeekly = 4,
    srkMonthly = 5,
    srkYearly = 6
};

// Every weekday and every month on.
inline constexpr char kDefaultRecurringConfig[] = "111111111111111";

// One reminder. A plain value: assignment copies every field. NextTrigger and NextAdvanceTrigger of 0 mean
// none. Kind, isSnooze, SnoozeKind and SnoozeCount live only in memory; the store keeps the rest.
struct TScheduleInfo {
    int32_t ID = 0; // row number in the store; 0 until first saved
    std::string Caption;
    std::string Descript;     // the note as plain text
    std::string DescriptRich; // the same note as rich text
    TScheduleKind Kind = skRemind;
    uint32_t Parent = 0; // the group holding the reminder; 2 is the recycle bin
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    TScheduleEndKind EndKind = sekNone;
    uint32_t EndCount = 0;
    uint32_t TriggerCount = 0;
    TDateTime LastTriggeredBase = 0; // the NextTrigger that was due at the last firing
    TDateTime LastTriggered = 0;     // the last firing or remind-later
    TDateTime NextTrigger = 0;
    TDateTime NextAdvanceTrigger = 0; // the next alert: what today's list and the main loop test
    bool isOverdueRemind = false;
    bool isUseTime = false;
    bool isLunar = false;
    bool ShowInCalendar = false;
    int32_t Finished = 0; // percent done; 100 = no further occurrence
    bool isAdvance = false;
    TScheduleRecurringKind AdvanceKind = srkNone;
    int32_t AdvanceCount = 0;
    TScheduleRecurringKind DurationKind = srkNone;
    int32_t DurationCount = 0;
    std::string Actions; // the reminder's action list; empty = the default actions
    bool isSecurity = false;
    std::string Password;
    bool Enabled = false;
    TScheduleRecurringKind RecurringKind = srkNone;
    int32_t RecurringCount = 0;
    int32_t RecurringItemKind = 0; // monthly and yearly rules: 1 a day number, 2 an n-th weekday
    std::string RecurringConfig;
    bool isSnooze = false;
    uint8_t SnoozeKind = 0; // 1 minute, 2 hour, 3 day, 4 week, 5 month
    int32_t SnoozeCount = 0;

    bool operator==(const TScheduleInfo&) const = default;
};

class TlkDynamicLink;

// A node of today's list: a record and its links. The list owns its nodes and alone changes the links;
// assigning a TScheduleInfo to a node replaces its record and keeps its place in the list.
class RScheduleInfo : public TScheduleInfo {
public:
    RScheduleInfo() = default;
    RScheduleInfo(const RScheduleInfo&) = delete;
    RScheduleInfo& operator=(const RScheduleInfo&) = delete;
    using TScheduleInfo::operator=;

    RScheduleInfo* Prev() const { return prev_; }
    RScheduleInfo* Next() const { return next_.get(); }

private:
    friend class TlkDynamicLink;
    RScheduleInfo* prev_ = nullptr;
    std::unique_ptr<RScheduleInfo> next_;
};

// Resets a record to the defaults of a new reminder, starting now. ID, Parent and DescriptRich are kept.
void InitScheduleInfo(TScheduleInfo& Info);
// Records one firing at `Moment`: counts it and remembers the NextTrigger it was due for.
void MarkTriggered(TScheduleInfo& Info, TDateTime Moment);
// Postpones the next alert by SnoozeCount units of SnoozeKind from `Moment` (0 = now).
void SnoozeSchedule(TScheduleInfo& Info, TDateTime Moment);

// The recurrence engine.

// The moment the main window was created less one second. Minute and hour reminders without a time of day
// count from it (or from their StartTime when that is later). Set once at start-up; tests set it freely.
extern TDateTime g_ProgramStartTime;

// Recomputes NextTrigger, NextAdvanceTrigger and Finished of `Info` for the moment `ANow` (0 = now): the next
// occurrence counted from the last one fired (or from StartTime) that is not before `ANow` and lies after
// LastTriggered, the next alert before it, and whether the reminder is finished (Finished = 100, both
// triggers 0). True when one of the three changed; callers store the record only then. Never throws, for any
// value of any field; unusable settings give no occurrence, and so do a date-time to count from or compare
// with that is no moment of the years 1..9999 and a step that leaves them.
bool UpdateNextTrigger(TScheduleInfo& Info, TDateTime ANow);

// Moves a reminder on after it alerted at `alertedAt` (recorded by MarkTriggered). Minute and hour rules
// count from the next second. The others alert at most once a day and count from the next midnight, unless an
// alert with a time of day still comes before that midnight: the warning of the next occurrence that opens
// that evening, or the occurrence itself after a warning of minutes or hours. True when a trigger changed.
bool MoveOnAfterAlert(TScheduleInfo& Info, TDateTime alertedAt);

} // namespace almanest
