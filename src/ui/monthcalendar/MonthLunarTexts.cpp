// The lunar texts of a month calendar, from the program's one lunar conversion and the astronomical term
// days.
#include "ui/monthcalendar/MonthLunarTexts.h"

#include "foundation/calendar/LunarCalendar.h"
#include "foundation/calendar/SolarTerms.h"

namespace almanest {

std::string LunarCellText(TDateTime day)
{
    const std::optional<LunarDate> lunar = SolarToLunar(day);
    if (!lunar) {
        return {};
    }
    std::string term = SolarTermName(day);
    if (!term.empty()) {
        return term;
    }
    if (lunar->day == 1) {
        return LunarMonthName(lunar->month, lunar->isLeap);
    }
    return LunarDayName(lunar->day);
}

void MonthLunarTexts::Refresh(const MonthGrid& grid)
{
    if (IsFor(grid.Year(), grid.Month())) {
        return;
    }
    for (int cell = 0; cell < MonthGrid::kCells; ++cell) {
        texts_[cell] = LunarCellText(grid.DateOfCell(cell));
    }
    yearMonth_ = std::pair{grid.Year(), grid.Month()};
}

bool MonthLunarTexts::IsFor(int year, int month) const
{
    return yearMonth_ == std::pair{year, month};
}

} // namespace almanest
