// What the pop-up windows share with the rest of the program: the store side of remind-later, the maker of
// reminder editors, the registry of open pop-ups and the cascade of default windows. The program makes one
// for its whole run; tests make their own with fakes.
#pragma once

#include "ui/editor/OpenRemindEditor.h"
#include "ui/popups/PopupCascade.h"
#include "ui/popups/PopupRegistry.h"
#include "ui/popups/TodayListUpdater.h"

namespace almanest {

struct PopupContext {
    TodayListUpdater& todayList;
    RemindEditorFactory createEditor; // a reminder's editor, opened from a pop-up
    PopupRegistry& openPopups;
    PopupCascade& defaultWindowCascade;
};

} // namespace almanest
