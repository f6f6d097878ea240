// Where the calendar grid draws its cells at a given size.
#include "ui/calendar/CalendarGridGeometry.h"

#include <algorithm>

namespace almanest {

// The label column and seven grid lines come off the width before it is split: 737 wide gives (737
// - 30 - 7) / 7 = 100 per day column. Division drops the remainder, leaving up to six pixels
// unused at the right; a widget too small gets 0, not a negative size.
CalendarGridGeometry::CalendarGridGeometry(QSize size)
    : size_(size), columnWidth_(std::max(0, (size.width() - kLabelColumnWidth - 7 * kGridLineWidth) / 7)),
      rowHeight_(std::max(0, (size.height() - kHeaderRowHeight - 5 * kGridLineWidth) / 6))
{
}

// With day columns 100 wide, column 3 starts at 30 + 1 + 2 * 101 = 233.
int CalendarGridGeometry::Left(int column) const
{
    return column == 0 ? 0
                       : kLabelColumnWidth + kGridLineWidth + (column - 1) * (columnWidth_ + kGridLineWidth);
}

int CalendarGridGeometry::Top(int row) const
{
    return row == 0 ? 0 : kHeaderRowHeight + kGridLineWidth + (row - 1) * (rowHeight_ + kGridLineWidth);
}

QRect CalendarGridGeometry::CellRect(CalendarCell cell) const
{
    const int width = cell.Column == 0 ? kLabelColumnWidth : columnWidth_;
    const int height = cell.Row == 0 ? kHeaderRowHeight : rowHeight_;
    return {Left(cell.Column), Top(cell.Row), width, height};
}

// Grid lines and the leftover strip lie in no cell's rectangle, so a point there gives nothing.
std::optional<CalendarCell> CalendarGridGeometry::CellAt(QPoint point) const
{
    for (int row = 0; row <= 6; ++row) {
        for (int column = 0; column <= 7; ++column) {
            if (CellRect({column, row}).contains(point)) {
                return CalendarCell{column, row};
            }
        }
    }
    return std::nullopt;
}

// The rectangle is not cut to the cell's height, so a high line number lands below the cell.
QRect CalendarGridGeometry::LineRect(CalendarCell cell, int line, int lineHeight) const
{
    const QRect rect = CellRect(cell);
    return {rect.left() + kCellPadding, rect.top() + kCellPadding + line * lineHeight,
            rect.width() - 2 * kCellPadding, lineHeight};
}

std::optional<int> CalendarGridGeometry::LineAt(CalendarCell cell, QPoint point, int lineHeight) const
{
    const QRect rect = CellRect(cell);
    // The height check also keeps the division below from dividing by zero.
    if (lineHeight <= 0 || !rect.contains(point) || point.y() < rect.top() + kCellPadding) {
        return std::nullopt;
    }
    return (point.y() - rect.top() - kCellPadding) / lineHeight;
}

QPoint CalendarGridGeometry::BackgroundOrigin() const
{
    const int x =
        size_.width() >= kBackgroundSize.width() + 1 ? (size_.width() - kBackgroundSize.width()) / 2 : 0;
    const int y =
        size_.height() > kBackgroundSize.height() ? (size_.height() - kBackgroundSize.height()) / 2 : 0;
    return {x, y};
}

} // namespace almanest
