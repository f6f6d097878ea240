// How the selected date of a month calendar moves: by keys, by year and month input and by a click on a day.
// Every move keeps the time of day and stays inside the years 1..9999.
#pragma once

#include "foundation/calendar/DateTime.h"

namespace almanest {

enum class CalendarStep {
    PrevMonth,
    NextMonth,
    FirstOfMonth,
    LastOfMonth,
    PrevDay,
    NextDay,
    PrevWeek,
    NextWeek
};

// The date after one step; the date itself when the step would leave the years 1..9999. A month step cuts
// the day to the target month's length (2024-01-31 + one month = 2024-02-29).
TDateTime StepDate(TDateTime date, CalendarStep step);

// The date moved to another whole day, keeping its time of day.
TDateTime MoveToDay(TDateTime date, TDateTime wholeDay);

// The date moved to a year (1..9999) or a month (1..12) with the same month and day, the day cut to the
// target month's length; the date itself for a year or month out of range.
TDateTime WithYear(TDateTime date, int year);
TDateTime WithMonth(TDateTime date, int month);

} // namespace almanest
