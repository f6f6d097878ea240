// The colours of the calendar grid.
#include "ui/calendar/CalendarGridColors.h"

namespace almanest {

// Lunar holidays and solar terms share one colour, so changing Lunar recolours both kinds of line.
QColor TlkCalendarColors::ColorOf(DayLineSource source) const
{
    switch (source) {
    case DayLineSource::Lunar:
    case DayLineSource::Term:
        return Lunar;
    case DayLineSource::Solar:
        return Solar;
    case DayLineSource::DayBook:
        return DayBook;
    case DayLineSource::Other:
        return Other;
    case DayLineSource::Task:
        return Task;
    }
    // Reached only by a value outside the cases above.
    return Qt::black;
}

// Plain has no field of its own: it leaves the switch for the black below, so no colour setting
// changes it.
QColor TlkCalendarColors::ColorOf(DayNumberTone tone) const
{
    switch (tone) {
    case DayNumberTone::Today:
        return Today;
    case DayNumberTone::Sunday:
        return Sunday;
    case DayNumberTone::Saturday:
        return Saturday;
    case DayNumberTone::Plain:
        break;
    }
    return Qt::black;
}

} // namespace almanest
