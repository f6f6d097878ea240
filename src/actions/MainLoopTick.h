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

namespace almanest {

class TMainLoopTick {
public:
    // An alert second is fired by the first tick at or after it, when that tick comes within this many
    // seconds; a later tick treats it as missed.
    static constexpr int64_t kLookBackSeconds = 60;
    // Every this many ticks the hidden main window is hidden again.
    static constexpr int32_t kRehideTicks = 600;

    TMainLoopTick(ITodayListMaintenance& today, IScheduleActionRunner& runner, IMainLoopWindow& window,
                  ILogSink& log)
        : today_(today), runner_(runner), window_(window), log_(log)
    {
    }

    // The user's data was opened and today's list built for `today`; no second has been looked at yet.
    void Start(TDateTime today);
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
    void ChangeDay(TDateTime moment);
    bool IsDue(const TScheduleInfo& entry, TDateTime moment, const DueWindow& window) const;
    void FireDueEntries(TDateTime moment, const DueWindow& window);
    void MoveOnEntries(TDateTime moment, const DueWindow& window);

    ITodayListMaintenance& today_;
    IScheduleActionRunner& runner_;
    IMainLoopWindow& window_;
    ILogSink& log_;
    TDateTime currentDay_ = 0;
    int32_t tickCount_ = 0;
    std::optional<int64_t> lastSecond_;
};

} // namespace almanest
