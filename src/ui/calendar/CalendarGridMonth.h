// Which day of a month sits in which cell of the calendar grid: seven weekday columns (1..7) after the week
// label column 0, six week rows (1..6) under the header row 0, the first column being a chosen weekday.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <optional>

namespace almanest {

// The ISO week number (1..53) of the day of a date: weeks run Monday to Sunday, week 1 holds January 4th.
int IsoWeekNumber(TDateTime date);

class CalendarGridMonth {
public:
    static constexpr int kDayColumns = 7;
    static constexpr int kWeekRows = 6;

    // startOfWeek: the weekday of column 1, 0 = Sunday .. 6 = Saturday.
    CalendarGridMonth(int year, int month, int startOfWeek);

    int Year() const { return year_; }
    int Month() const { return month_; }
    int StartOfWeek() const { return startOfWeek_; }
    int DaysInMonth() const { return daysInMonth_; }

    // The day number shown in column 1 of row 1 (1 or less; -5 when the 1st falls in column 7).
    int FirstCellOffset() const { return offset_; }
    // The day number of a cell (column 1..7, row 1..6); outside 1..DaysInMonth the cell is empty.
    int DayNumberOfCell(int column, int row) const { return column + offset_ + 7 * row - 8; }
    // The date of a day cell; nothing for an empty cell or a cell outside the day area.
    std::optional<TDateTime> DateOfCell(int column, int row) const;
    // The cell (column, row) of a day of the month.
    int ColumnOfDay(int day) const { return (day - offset_) % 7 + 1; }
    int RowOfDay(int day) const { return (day - offset_) / 7 + 1; }

    // The weekday shown in a column 1..7: 0 = Sunday .. 6 = Saturday.
    int WeekdayOfColumn(int column) const { return (column + startOfWeek_ + 6) % 7; }
    // The week number of a week row by the ISO count, taken from the day before the row's first day moved
    // by two days plus the first weekday; nothing for a row without days of the month.
    std::optional<int> WeekNumberOfRow(int row) const;

private:
    int year_;
    int month_;
    int startOfWeek_;
    int daysInMonth_;
    int offset_;
    TDateTime first_;
};

} // namespace almanest
