// Where the calendar grid draws its cells at a given size: the week label column 30 wide, the header row 20
// high, the seven day columns and six week rows sharing the rest, one-pixel grid lines between them; which
// cell and which line of a cell lies under a point; where the month picture sits.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace almanest {

// A cell of the grid: column 0..7 (0 = week labels), row 0..6 (0 = header).
struct CalendarCell {
    int Column = 0;
    int Row = 0;
    bool operator==(const CalendarCell&) const = default;
};

class CalendarGridGeometry {
public:
    static constexpr int kLabelColumnWidth = 30;
    static constexpr int kHeaderRowHeight = 20;
    static constexpr int kGridLineWidth = 1;
    static constexpr int kCellPadding = 2;
    // The picture area of a month background.
    static constexpr QSize kBackgroundSize{427, 250};

    explicit CalendarGridGeometry(QSize size);

    int DayColumnWidth() const { return columnWidth_; }
    int WeekRowHeight() const { return rowHeight_; }
    QRect CellRect(CalendarCell cell) const;
    std::optional<CalendarCell> CellAt(QPoint point) const;
    // The text line of a cell under a point: 0 the day number line, 1.. the day lines; nothing above them.
    std::optional<int> LineAt(CalendarCell cell, QPoint point, int lineHeight) const;
    QRect LineRect(CalendarCell cell, int line, int lineHeight) const;
    // The top left corner of the month picture: centred when the grid is larger than it, else at 0.
    QPoint BackgroundOrigin() const;

private:
    int Left(int column) const;
    int Top(int row) const;

    QSize size_;
    int columnWidth_;
    int rowHeight_;
};

} // namespace almanest
