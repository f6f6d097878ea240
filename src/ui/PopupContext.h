// What the pop-up windows share with the rest of the program: the store side of remind-later, the reminder
// editor, the status text of a reminder, the registry of open pop-ups and the cascade of default windows.
// The program makes one for its whole run; tests make their own with fakes.
#pragma once

#include "foundation/lkSchedule.h"
#include "ui/PopupCascade.h"
#include "ui/PopupRegistry.h"
#include "ui/RemindEditorOpener.h"
#include "ui/TodayListUpdater.h"

#include <functional>
#include <string>

namespace almanest {

// The days until or since a reminder's next trigger as seen on a day (0: today), or empty.
using RemindStatusTextFunction = std::function<std::string(const TScheduleInfo& info, TDateTime day)>;

struct PopupContext {
    TodayListUpdater& todayList;
    RemindEditorOpener& editors;
    RemindStatusTextFunction remindStatusText; // empty: no status text, the note is always shown
    PopupRegistry& openPopups;
    PopupCascade& defaultWindowCascade;
};

} // namespace almanest
