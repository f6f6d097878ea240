// What the message and MSN reminder toasts have in common as windows: a frameless tool window on top of the
// others that never takes the focus, frees itself when it closes, writes in SongTi and waits off-screen,
// captioned after its reminder, until it is placed.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <Qt>

class QWidget;

namespace almanest {

inline constexpr Qt::WindowFlags kToastWindowFlags =
    Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;

// Sets up a toast created with kToastWindowFlags for the reminder.
void SetUpToastWindow(QWidget& window, const TScheduleInfo& info);

} // namespace almanest
