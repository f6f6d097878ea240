// The six weeks a month calendar shows: which day sits in which of the 42 cells and how each cell is
// coloured.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <optional>

namespace almanest {

// How a cell's day number is coloured.
enum class DayTone { Plain, Sunday, Saturday, Trailing };

// The 42 days (six rows of seven, Sunday first) of a displayed month. The view starts on the Sunday on or
// before the 1st; when the 1st is itself a Sunday it starts a full week earlier, so that the first row always
// shows days of the previous month.
class MonthGrid {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;
    static constexpr int kCells = kColumns * kRows;

    MonthGrid(int year, int month);

    int Year() const { return year_; }
    int Month() const { return month_; }
    TDateTime FirstVisibleDate() const { return firstVisible_; }

    // The whole day shown in a cell (0..41).
    TDateTime DateOfCell(int cell) const;
    // The cell showing the day of a date-time value, or nothing when that day is not visible.
    std::optional<int> CellOfDate(TDateTime date) const;
    bool IsInMonth(int cell) const;
    DayTone ToneOfCell(int cell) const;

private:
    int year_;
    int month_;
    TDateTime firstVisible_;
};

} // namespace almanest
