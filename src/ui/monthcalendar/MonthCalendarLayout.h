// Where a month calendar draws its parts: the title band, the weekday row and the 42 day cells, each day's
// number and lunar text, and the boxes the fonts are fitted into. Computed from the client size alone.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <optional>

namespace almanest {

// Where a month calendar puts the lunar text of a day: under the day number (the default), to its right as
// two stacked characters, or nowhere.
enum TlkCalStyle { csBottom, csRight, csNone };

// The largest font size from 5 to 72 at which a text still fits, trying sizes upward from 5 and keeping the
// last size that fitted; 5 when none does.
int FitFontSize(const std::function<bool(int size)>& fits);

// Cells are (client width div 7) wide and (client height div 8) high: one row for the title band, one for the
// weekday names and six for the days.
class MonthCalendarLayout {
public:
    MonthCalendarLayout(QSize client, TlkCalStyle style);

    int CellWidth() const { return cellWidth_; }
    int CellHeight() const { return cellHeight_; }

    QRect TitleBand() const;
    // The box the title "yyyy年mm月" must fit into.
    QSize TitleFitBox() const;
    // The x at which the year text ends and the month text begins: the middle of the title area between the
    // two month buttons.
    int TitleMiddle() const;
    QRect YearTextRect(int textWidth) const;
    QRect MonthTextRect(int textWidth) const;
    QRect PrevButtonRect() const;
    QRect NextButtonRect() const;
    // The year spin edit: at the start of the year text, centred in the band.
    QRect YearSpinRect(int yearTextWidth) const;

    QRect WeekdayCell(int column) const;
    QSize WeekdayFitBox() const;

    QRect DayArea() const;
    QRect DayCell(int cell) const;
    // The cell under a point of the day area, or nothing.
    std::optional<int> CellAt(QPoint point) const;

    // Where a cell's day number and lunar text go, and the boxes their fonts are fitted into.
    QRect DayNumberRect(int cell) const;
    QRect LunarTextRect(int cell) const;
    QSize DayNumberFitBox() const;
    QSize LunarFitBox() const;

private:
    QSize client_;
    TlkCalStyle style_;
    int cellWidth_;
    int cellHeight_;
};

} // namespace almanest
