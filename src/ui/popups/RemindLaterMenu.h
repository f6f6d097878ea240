// The remind-later menu of the pop-up windows that offer one (message window, balloon) and the handler of its
// items.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "ui/popups/TodayListUpdater.h"

class QMenu;
class QObject;
class QWidget;

namespace almanest {

// The menu "pmRemindLater" with the eight choices from "1分钟" to "1星期"; the parent owns it.
QMenu* CreateRemindLaterMenu(QWidget* parent);

// Postpones the reminder by the choice named in the menu item that sent the click (see RemindLater). Nothing
// happens when the sender is not a menu item. True when the reminder was postponed.
bool RemindLaterByMenuItem(const QObject* sender, const TScheduleInfo& info, bool isTest,
                           TodayListUpdater& todayList);

} // namespace almanest
