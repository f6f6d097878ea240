// What one day cell of the calendar grid shows: the day number and its tone, the lunar day (or the lunar
// month on its first day), and the day lines of the holidays, terms, diary pages and reminders of the date.
#pragma once

#include "foundation/calendar/CalendarDayLine.h"

#include <string>
#include <vector>

namespace almanest {

// How the day number is coloured.
enum class DayNumberTone { Plain, Saturday, Sunday, Today };

struct CalendarDayCell {
    TDateTime Date = 0;
    std::string Number;    // "10"
    std::string LunarText; // "初五", or "正月" on the first day of a lunar month
    DayNumberTone Tone = DayNumberTone::Plain;
    bool Bold = false;  // the first day of a lunar month, and today
    bool Today = false; // drawn larger, with the number as a link
    std::vector<CalendarDayItem> Items;
};

// What the grid switches on and off.
struct CalendarDayCellOptions {
    bool ShowLines = true; // the day lines
    bool ShowTerms = true; // the solar terms among them
};

// The cell of a date; `today` decides the today look.
CalendarDayCell MakeCalendarDayCell(TDateTime date, TDateTime today, const CalendarDayLists& lists,
                                    const CalendarDayCellOptions& options);
// The same with the reminder lines from `other` (see CalendarDayItems) and at most `limit` day lines.
CalendarDayCell MakeCalendarDayCell(TDateTime date, TDateTime today, const CalendarDayLists& lists,
                                    const CalendarDayLineSource& other, const CalendarDayCellOptions& options,
                                    std::size_t limit = kAllDayItems);

// The cell's lines in plain form, as the grid's hint shows them: each caption followed by CR LF.
std::string CalendarDayCellHint(const CalendarDayCell& cell);

} // namespace almanest
