// The main loop's once-a-second work without any window: it fires the due entries of today's list, moves
// them on to their next occurrence, and handles the change of day, the weather redraws and the re-hide of
// the hidden main window. The window's one-second timer calls Tick with the moment of the tick.
#pragma once

#include "actions/ActionServices.h"
#include "actions/MainLoopWindow.h"
#include "actions/ScheduleActionRunner.h"
#include "foundation/calendar/DateTime.h"
#include "store/reminders/TodayListMaintenance.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace almanest {

class TMainLoopTick {
public:
    // An alert second is fired by the first tick at or after it, when that tick comes within this many
    // seconds; a later tick treats it as missed. The first tick after Start looks back to Start's second
    // however long the windows took to build.
    static constexpr int64_t kLookBackSeconds = 60;
    // Every this many ticks the hidden main window is hidden again.
    static constexpr int32_t kRehideTicks = 600;
    // Every this many ticks reminders that could not be stored are written again.
    static constexpr int32_t kRetryStoreTicks = 60;

    TMainLoopTick(ITodayListMaintenance& today, IScheduleActionRunner& runner, IMainLoopWindow& window,
                  ILogSink& log)
        : today_(today), runner_(runner), window_(window), log_(log)
    {
    }

    // The user's data was opened and today's list built at the moment `opened`: the first tick fires every
    // alert from the second of `opened` on.
    void Start(TDateTime opened);
    void Tick(TDateTime moment);

    TDateTime CurrentDay() const { return currentDay_; }

private:
    // The alert seconds a tick fires: after `after`, up to and including `last`.
    struct DueWindow {
        int64_t after;
        int64_t last;
    };

    DueWindow NextDueWindow(TDateTime moment);
    void RedrawWeatherAt(TDateTime moment);
    void RehideMainForm();
    void RetryStoreNowAndThen();
    // Fires the seconds of the window that belong to the day before, with that day's list, and gives the
    // rest of the window, which starts at midnight at the earliest.
    DueWindow FinishPreviousDay(TDateTime moment, DueWindow window);
    void ChangeDay(TDateTime moment, TDateTime rebuildFrom);
    bool IsDue(const TScheduleInfo& entry, TDateTime moment, const DueWindow& window) const;
    // An alert before the window's last second that is not due now: missed, it is moved on unfired.
    static bool IsMissed(const TScheduleInfo& entry, const DueWindow& window);
    void RunDueEntries(TDateTime moment, const DueWindow& window);
    void MoveOnEntries(TDateTime moment, const DueWindow& window, const std::vector<RScheduleInfo*>& alerted,
                       const std::vector<RScheduleInfo*>& due);

    ITodayListMaintenance& today_;
    IScheduleActionRunner& runner_;
    IMainLoopWindow& window_;
    ILogSink& log_;
    TDateTime currentDay_ = 0;
    int32_t tickCount_ = 0;
    int32_t retryCount_ = 0;
    std::optional<int64_t> lastSecond_;
    bool firstTick_ = true;
};

} // namespace almanest
