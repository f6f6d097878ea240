// How the selected date of a month calendar moves.
#include "ui/monthcalendar/CalendarDateSteps.h"

#include <algorithm>
#include <optional>

namespace almanest {
namespace {

// The date at year, month and day (cut to the month), keeping the time of day; nothing out of range.
std::optional<TDateTime> AtDay(TDateTime date, int year, int month, int day)
{
    // Checked before DaysInAMonth is asked. Callers rely on it at the ends of the range: a month
    // back from January of year 1 asks for year 0 and gets nothing.
    if (year < 1 || year > 9999 || month < 1 || month > 12) {
        return std::nullopt;
    }
    // A day past the month's end becomes its last day: 31 March stepped back a month gives 28
    // February, or 29 in a leap year.
    const std::optional<TDateTime> wholeDay =
        TryEncodeDate(year, month, std::clamp(day, 1, DaysInAMonth(year, month)));
    if (!wholeDay) {
        return std::nullopt;
    }
    return MoveToDay(date, *wholeDay);
}

std::optional<TDateTime> DaysLater(TDateTime date, int days)
{
    // The time is dropped before the range check; otherwise 30 December 9999 at 18:00 plus one day
    // would compare as later than the last allowed day.
    const TDateTime target = DateOf(date) + days;
    if (target < EncodeDate(1, 1, 1) || target > EncodeDate(9999, 12, 31)) {
        return std::nullopt;
    }
    int year = 0, month = 0, day = 0;
    DecodeDate(target, year, month, day);
    // Passes the original date, whose time of day AtDay puts back.
    return AtDay(date, year, month, day);
}

std::optional<TDateTime> Stepped(TDateTime date, CalendarStep step)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(date, year, month, day);
    switch (step) {
    case CalendarStep::PrevMonth:
        return month == 1 ? AtDay(date, year - 1, 12, day) : AtDay(date, year, month - 1, day);
    case CalendarStep::NextMonth:
        return month == 12 ? AtDay(date, year + 1, 1, day) : AtDay(date, year, month + 1, day);
    case CalendarStep::FirstOfMonth:
        return AtDay(date, year, month, 1);
    case CalendarStep::LastOfMonth:
        return AtDay(date, year, month, DaysInAMonth(year, month));
    case CalendarStep::PrevDay:
        return DaysLater(date, -1);
    case CalendarStep::NextDay:
        return DaysLater(date, 1);
    case CalendarStep::PrevWeek:
        return DaysLater(date, -7);
    case CalendarStep::NextWeek:
        return DaysLater(date, 7);
    }
    // Reached only by a value that is none of the cases above.
    return std::nullopt;
}

} // namespace

TDateTime StepDate(TDateTime date, CalendarStep step)
{
    // A step that would leave years 1 to 9999 returns the date unchanged.
    return Stepped(date, step).value_or(date);
}

TDateTime MoveToDay(TDateTime date, TDateTime wholeDay)
{
    // Any time of day in `wholeDay` is ignored; the clock time comes from `date`.
    return ComposeDateTime(DateOf(wholeDay), TimeOf(date));
}

TDateTime WithYear(TDateTime date, int year)
{
    int oldYear = 0, month = 0, day = 0;
    DecodeDate(date, oldYear, month, day);
    // 29 February 2024 moved to 2023 becomes 28 February; year 0 or 10000 leaves the date as it
    // was.
    return AtDay(date, year, month, day).value_or(date);
}

TDateTime WithMonth(TDateTime date, int month)
{
    int year = 0, oldMonth = 0, day = 0;
    DecodeDate(date, year, oldMonth, day);
    // Month 0 or 13 does not roll into another year but leaves the date unchanged.
    return AtDay(date, year, month, day).value_or(date);
}

} // namespace almanest
