// Where the small pop-ups of the date controls appear, in screen coordinates.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace almanest {

// The pop-up calendar of a date picker: one pixel right of the picker's left edge and one pixel below it;
// moved left to stay inside the screen's right edge, and above the picker when it would leave the screen at
// the bottom.
QPoint PopupCalendarPosition(const QRect& picker, QSize popup, const QRect& screen);

// A pop-up under a button with its right edge on the button's right edge.
QPoint UnderButtonRightAligned(const QRect& button, QSize popup);

} // namespace almanest
