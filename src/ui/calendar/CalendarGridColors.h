// The colours of the calendar grid: the day numbers by their tone and the day lines by their source.
#pragma once

#include "ui/calendar/CalendarDayCell.h"

#include <QColor>

namespace almanest {

// The defaults are those a new grid starts with.
struct TlkCalendarColors {
    QColor Today{0xFF, 0x00, 0xFF};
    QColor Saturday{0x00, 0x80, 0x00};
    QColor Sunday{0xFF, 0x00, 0x00};
    QColor Lunar{0x00, 0x80, 0x00}; // lunar holidays and solar terms
    QColor Solar{0x00, 0x00, 0xFF}; // solar holidays
    QColor Other{0xCC, 0x66, 0x00}; // reminders
    QColor DayBook{0x00, 0x80, 0x80};
    QColor Task{0xFF, 0x6F, 0xFC};

    QColor ColorOf(DayLineSource source) const;
    QColor ColorOf(DayNumberTone tone) const;
    bool operator==(const TlkCalendarColors&) const = default;
};

} // namespace almanest
