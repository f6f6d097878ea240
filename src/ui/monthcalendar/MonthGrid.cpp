// The six weeks a month calendar shows.
#include "ui/monthcalendar/MonthGrid.h"

#include <cmath>

namespace almanest {

// Maps the 42 cells to days by plain arithmetic on one stored start date: adding a cell number
// gives its day, and subtracting the start date gives the cell back. The month test and the tones
// are worked out from that same mapping.
MonthGrid::MonthGrid(int year, int month) : year_(year), month_(month)
{
    const TDateTime first = EncodeDate(year, month, 1);
    const int daysSinceSunday = DayOfWeek(first) - 1;
    firstVisible_ = first - (daysSinceSunday == 0 ? kColumns : daysSinceSunday);
}

TDateTime MonthGrid::DateOfCell(int cell) const
{
    return firstVisible_ + cell;
}

std::optional<int> MonthGrid::CellOfDate(TDateTime date) const
{
    const double offset = DateOf(date) - firstVisible_;
    if (offset < 0 || offset >= kCells) {
        return std::nullopt;
    }
    return static_cast<int>(offset);
}

bool MonthGrid::IsInMonth(int cell) const
{
    int year = 0, month = 0, day = 0;
    DecodeDate(DateOfCell(cell), year, month, day);
    return year == year_ && month == month_;
}

DayTone MonthGrid::ToneOfCell(int cell) const
{
    // Tested before the column, so a Saturday or Sunday of a neighbouring month is Trailing and
    // not weekend-coloured.
    if (!IsInMonth(cell)) {
        return DayTone::Trailing;
    }
    const int column = cell % kColumns;
    if (column == 0) {
        return DayTone::Sunday;
    }
    return column == kColumns - 1 ? DayTone::Saturday : DayTone::Plain;
}

} // namespace almanest
