// One tick of the main loop: redraws, re-hide, change of day, then firing and moving on today's entries.
#include "actions/MainLoopTick.h"

#include "actions/ActionChoices.h"
#include "actions/ActionManager.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

namespace almanest {

namespace {

constexpr TDateTime kOneSecond = 1.0 / 86400.0;
constexpr TDateTime kOneMSec = kOneSecond / 1000.0;

// A missed minute or hourly reminder is recomputed from the next second, all others from the next day.
TDateTime MissedRecomputeBase(const TScheduleInfo& entry, TDateTime moment)
{
    if (entry.RecurringKind == srkMinute || entry.RecurringKind == srkHourly) {
        return moment + kOneSecond;
    }
    return DateOf(moment) + 1;
}

// The actions a firing runs: the reminder's own, or the default actions when it has none.
const std::string& ActionsOf(const TScheduleInfo& entry)
{
    return IsBlank(entry.Actions) ? g_DefaultActions : entry.Actions;
}

} // namespace

void TMainLoopTick::Start(TDateTime opened)
{
    currentDay_ = DateOf(opened);
    tickCount_ = 0;
    retryCount_ = 0;
    lastSecond_ = DateTimeToSeconds(opened) - 1;
    firstTick_ = true;
}

void TMainLoopTick::Tick(TDateTime moment)
{
    RedrawWeatherAt(moment);
    DueWindow window = NextDueWindow(moment);
    RehideMainForm();
    if (DateOf(moment) != currentDay_) {
        window = FinishPreviousDay(moment, window);
        ChangeDay(moment, SecondsToDateTime(window.after + 1));
    }
    RunDueEntries(moment, window);
    RetryStoreNowAndThen();
}

TMainLoopTick::DueWindow TMainLoopTick::NextDueWindow(TDateTime moment)
{
    const int64_t second = DateTimeToSeconds(moment);
    int64_t after = second - 1; // the clock was set back: this second alone
    if (lastSecond_ && *lastSecond_ <= second) {
        after = firstTick_ ? *lastSecond_ : std::max(*lastSecond_, second - kLookBackSeconds);
    }
    lastSecond_ = second;
    firstTick_ = false;
    return {after, second};
}

void TMainLoopTick::RedrawWeatherAt(TDateTime moment)
{
    int hour = 0, minute = 0, second = 0, msec = 0;
    DecodeTime(moment, hour, minute, second, msec);
    if (minute != 0 || second != 0) {
        return;
    }
    if (hour == 5) {
        window_.ShowWeatherForecast(0);
    } else if (hour == 19) {
        window_.ShowWeatherForecast(1);
    }
}

void TMainLoopTick::RehideMainForm()
{
    if (++tickCount_ % kRehideTicks != 0) {
        return;
    }
    if (window_.IsMainFormHidden()) {
        window_.HideMainForm();
    }
    tickCount_ = 0;
}

void TMainLoopTick::RetryStoreNowAndThen()
{
    if (++retryCount_ < kRetryStoreTicks) {
        return;
    }
    retryCount_ = 0;
    today_.RetryUnsavedChanges();
}

TMainLoopTick::DueWindow TMainLoopTick::FinishPreviousDay(TDateTime moment, DueWindow window)
{
    const int64_t lastSecondBefore = DateTimeToSeconds(DateOf(moment)) - 1;
    if (window.after >= lastSecondBefore) {
        return window;
    }
    const TDateTime endOfPreviousDay = SecondsToDateTime(lastSecondBefore + 1) - kOneMSec;
    RunDueEntries(endOfPreviousDay, {window.after, std::min(window.last, lastSecondBefore)});
    return {lastSecondBefore, window.last};
}

void TMainLoopTick::ChangeDay(TDateTime moment, TDateTime rebuildFrom)
{
    currentDay_ = DateOf(moment);
    today_.RefreshToday(std::max(rebuildFrom, DateOf(moment)));
    window_.ShowCalendarDateLabels(moment);
    int year = 0, month = 0, day = 0;
    DecodeDate(moment, year, month, day);
    const int dayIcon = day - 1;
    if (window_.TrayIconType() == 1 && window_.TrayImageIndex() != dayIcon) {
        window_.SetTrayImageIndex(dayIcon);
    }
}

bool TMainLoopTick::IsDue(const TScheduleInfo& entry, TDateTime moment, const DueWindow& window) const
{
    const TDateTime alert = entry.NextAdvanceTrigger;
    const int64_t alertSecond = DateTimeToSeconds(alert);
    // A reminder that needs confirmation, and a remind-later moment that passed while nothing ran, fire late
    // rather than never.
    const bool late = (entry.isOverdueRemind || entry.isSnooze) && alert > 0 && alert < moment;
    return (alertSecond > window.after && alertSecond <= window.last) || alert == DateOf(moment) || late;
}

bool TMainLoopTick::IsMissed(const TScheduleInfo& entry, const DueWindow& window)
{
    return DateTimeToSeconds(entry.NextAdvanceTrigger) < window.last;
}

void TMainLoopTick::RunDueEntries(TDateTime moment, const DueWindow& window)
{
    // Every entry that is due or missed alerts in or before the window's last second.
    const std::vector<RScheduleInfo*> alerted = today_.EntriesAlertingBy(window.last);
    std::vector<RScheduleInfo*> due;
    for (RScheduleInfo* entry : alerted) {
        if (IsDue(*entry, moment, window)) {
            due.push_back(entry);
        }
    }
    // A quiet tick ends here: nothing to run and nothing to move on.
    if (alerted.empty()) {
        return;
    }
    for (RScheduleInfo* entry : due) {
        log_.Info("Rrun action thread:" + entry->Caption);
        entry->isSnooze = false;
        runner_.RunScheduleActions(*entry, false);
        log_.Info(entry->Caption + "active");
    }
    MoveOnEntries(moment, window, alerted, due);
}

void TMainLoopTick::MoveOnEntries(TDateTime moment, const DueWindow& window,
                                  const std::vector<RScheduleInfo*>& alerted,
                                  const std::vector<RScheduleInfo*>& due)
{
    // The actions run later, from the call queue: the list is still as the walk found it. A fired alert is
    // stored only once its actions have run, so that an end of the program before then leaves it to the next
    // start; an alert that would shut down, restart or log off is stored at once and never comes again.
    const std::unordered_set<const RScheduleInfo*> fired(due.begin(), due.end());
    std::vector<TTodayEntryMove> moves;
    bool overdue = false;
    for (RScheduleInfo* entry : alerted) {
        if (fired.contains(entry)) {
            MarkTriggered(*entry, moment);
            moves.push_back({entry, moment, true, !HasPowerAction(ActionsOf(*entry))});
        } else if (IsMissed(*entry, window)) {
            log_.Info("Overdue remind:" + entry->Caption);
            overdue = true;
            moves.push_back({entry, MissedRecomputeBase(*entry, moment)});
        }
    }
    if (moves.empty()) {
        return;
    }
    // One store operation: the changed rows are written in one transaction and the pages hear one batch.
    today_.RefreshTodayEntries(moves);
    if (overdue) {
        window_.GotoCalendarDate(moment);
    }
}

} // namespace almanest
