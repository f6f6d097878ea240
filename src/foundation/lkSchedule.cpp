// The reminder record TScheduleInfo, its list node RScheduleInfo and the small operations on a record:
// resetting it for a new reminder, the bookkeeping after a firing and the remind-later postponement.
#include "foundation/lkSchedule.h"

namespace almanest {
namespace {

// Shifts a moment by going through whole milliseconds, which the fixed-length snooze steps below
// rely on; months go through IncMonth instead. The functions here change the caller's record in
// place and store nothing themselves.
TDateTime AddMSecs(TDateTime moment, long long msecs)
{
    return MSecsToDateTime(DateTimeToMSecs(moment) + msecs);
}

} // namespace

void InitScheduleInfo(TScheduleInfo& Info)
{
    const TDateTime now = Now();
    // Starting from a new record drops all earlier state; only ID, Parent and DescriptRich are
    // carried over.
    TScheduleInfo fresh;
    fresh.ID = Info.ID;
    fresh.Parent = Info.Parent;
    fresh.DescriptRich = std::move(Info.DescriptRich);
    fresh.Kind = skRemind;
    fresh.StartTime = now;
    fresh.EndTime = IncYear(now, 1);
    fresh.EndKind = sekNone;
    fresh.Enabled = true;
    fresh.ShowInCalendar = true;
    fresh.RecurringKind = srkNone;
    fresh.RecurringCount = 1;
    fresh.RecurringConfig = kDefaultRecurringConfig;
    Info = std::move(fresh);
}

void MarkTriggered(TScheduleInfo& Info, TDateTime Moment)
{
    ++Info.TriggerCount;
    Info.LastTriggered = Moment;
    // Keeps the planned time beside the actual one, so this must run before NextTrigger is moved
    // on.
    Info.LastTriggeredBase = Info.NextTrigger;
}

void SnoozeSchedule(TScheduleInfo& Info, TDateTime Moment)
{
    constexpr long long kMSecsPerMinute = 60 * 1000;
    // A zero moment stands for the current time.
    if (Moment == 0) {
        Moment = Now();
    }
    const long long count = Info.SnoozeCount;
    switch (Info.SnoozeKind) {
    case 1:
        // A count of 10 gives 10 * 60000 = 600000 milliseconds.
        Info.NextAdvanceTrigger = AddMSecs(Moment, count * kMSecsPerMinute);
        break;
    case 2:
        Info.NextAdvanceTrigger = AddMSecs(Moment, count * 60 * kMSecsPerMinute);
        break;
    case 3:
        Info.NextAdvanceTrigger = AddMSecs(Moment, count * kMSecsPerDay);
        break;
    case 4:
        Info.NextAdvanceTrigger = AddMSecs(Moment, count * 7 * kMSecsPerDay);
        break;
    case 5:
        Info.NextAdvanceTrigger = IncMonth(Moment, Info.SnoozeCount);
        break;
    default:
        // An unknown kind leaves NextAdvanceTrigger as it was, yet LastTriggered is still set
        // below.
        break;
    }
    Info.LastTriggered = Moment;
}

} // namespace almanest
