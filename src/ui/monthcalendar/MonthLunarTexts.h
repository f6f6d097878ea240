// The lunar text under each day of a month calendar: the solar term of the day, else the lunar month's name
// on its first day, else the lunar day's name.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "ui/monthcalendar/MonthGrid.h"

#include <array>
#include <optional>
#include <string>

namespace almanest {

// The text of one day: "立春" on a term day, "一月" / "闰四月" on a lunar month's first day, else "初二" ..
// "三十"; empty when the day has no lunar date.
std::string LunarCellText(TDateTime day);

// The texts of the 42 visible days, remembered with the month they were computed for, so that a month is
// converted once however often the calendar repaints.
class MonthLunarTexts {
public:
    // Computes the texts of a grid unless they are already those of its month.
    void Refresh(const MonthGrid& grid);
    bool IsFor(int year, int month) const;
    const std::string& Text(int cell) const { return texts_.at(cell); }

private:
    std::array<std::string, MonthGrid::kCells> texts_;
    std::optional<std::pair<int, int>> yearMonth_;
};

} // namespace almanest
