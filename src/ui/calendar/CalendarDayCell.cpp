// What one day cell of the calendar grid shows.
#include "ui/calendar/CalendarDayCell.h"

#include "foundation/calendar/LunarCalendar.h"

namespace almanest {

// Composes the content of one day from its date and the day lists. This overload wraps the plain
// reminder lines in a scanning source and passes them to the fuller one, which can also cap the
// number of lines. There the weekday tone is set first, then the lunar text, then the look of
// today, so the later steps override the earlier ones.
CalendarDayCell MakeCalendarDayCell(TDateTime date, TDateTime today, const CalendarDayLists& lists,
                                    const CalendarDayCellOptions& options)
{
    return MakeCalendarDayCell(date, today, lists, ScannedDayLines(lists.Other), options);
}

CalendarDayCell MakeCalendarDayCell(TDateTime date, TDateTime today, const CalendarDayLists& lists,
                                    const CalendarDayLineSource& other, const CalendarDayCellOptions& options,
                                    std::size_t limit)
{
    CalendarDayCell cell;
    cell.Date = DateOf(date);
    int year = 0, month = 0, day = 0;
    DecodeDate(cell.Date, year, month, day);
    cell.Number = std::to_string(day);
    const int dayOfWeek = DayOfWeek(cell.Date);
    cell.Tone = dayOfWeek == 1   ? DayNumberTone::Sunday
                : dayOfWeek == 7 ? DayNumberTone::Saturday
                                 : DayNumberTone::Plain;
    cell.LunarText = GetLunarDayName(cell.Date, false);
    // The first lunar day shows its month's name in place of the day name.
    if (cell.LunarText == "初一") {
        cell.LunarText = GetLunarMonthName(cell.Date);
        cell.Bold = true;
    }
    // Comes after the weekday tone on purpose: a Sunday that is today ends up with the Today tone.
    if (cell.Date == DateOf(today)) {
        cell.Today = true;
        cell.Bold = true;
        cell.Tone = DayNumberTone::Today;
    }
    if (options.ShowLines) {
        cell.Items = CalendarDayItems(lists, other, cell.Date, options.ShowTerms, limit);
    }
    return cell;
}

std::string CalendarDayCellHint(const CalendarDayCell& cell)
{
    std::string hint;
    for (const CalendarDayItem& item : cell.Items) {
        hint += item.Caption + "\r\n";
    }
    return hint;
}

} // namespace almanest
