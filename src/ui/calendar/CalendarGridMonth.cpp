// Which day of a month sits in which cell of the calendar grid.
#include "ui/calendar/CalendarGridMonth.h"

namespace almanest {

// The ISO week number comes from the Thursday of a date's week. The class places a month by one
// number, offset_, which the constructor derives once and every cell, date and row lookup reuses.
int IsoWeekNumber(TDateTime date)
{
    const TDateTime thursday = DateOf(date) - DayOfTheWeek(date) + 4;
    int year = 0, month = 0, day = 0;
    DecodeDate(thursday, year, month, day);
    return static_cast<int>(thursday - EncodeDate(year, 1, 1)) / 7 + 1;
}

CalendarGridMonth::CalendarGridMonth(int year, int month, int startOfWeek)
    : year_(year), month_(month), startOfWeek_(startOfWeek), daysInMonth_(DaysInAMonth(year, month)),
      first_(EncodeDate(year, month, 1))
{
    const int offset = 2 - ((DayOfWeek(first_) - startOfWeek_ + 7) % 7);
    // The 1st sits in column 2 - offset_. With weeks starting on Sunday, a 1st on Wednesday gives
    // 2 - 4 = -2, column 4; on Saturday the remainder is 0, and -5 keeps it in column 7 of row 1.
    offset_ = offset == 2 ? -5 : offset;
}

std::optional<TDateTime> CalendarGridMonth::DateOfCell(int column, int row) const
{
    if (column < 1 || column > kDayColumns || row < 1 || row > kWeekRows) {
        return std::nullopt;
    }
    const int day = DayNumberOfCell(column, row);
    return day >= 1 && day <= daysInMonth_ ? std::optional<TDateTime>(first_ + day - 1) : std::nullopt;
}

std::optional<int> CalendarGridMonth::WeekNumberOfRow(int row) const
{
    const int beforeRow = DayNumberOfCell(0, row);
    if (row < 1 || row > kWeekRows || beforeRow >= daysInMonth_) {
        return std::nullopt;
    }
    return IsoWeekNumber(first_ + beforeRow - 1 + 2 + startOfWeek_);
}

} // namespace almanest
