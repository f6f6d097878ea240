// Where a month calendar draws its parts.
#include "ui/monthcalendar/MonthCalendarLayout.h"

#include "ui/monthcalendar/MonthGrid.h"

namespace almanest {
namespace {

// Divides the client area into equal whole-pixel cells and derives each rectangle and font box
// from them. A 300 by 210 client gives cells of 42 by 26 and leaves 6 pixels at the right and 2 at
// the bottom unused. Drawing and hit testing share these formulas, so a change to the cell
// arithmetic must keep DayArea, DayCell and CellAt in agreement.
constexpr int kMinFontSize = 5;
constexpr int kMaxFontSize = 72;
constexpr int kButtonWidth = 22;
constexpr int kPrevButtonLeft = 6;
// Measured from the right edge to the button's left side, so a 22-pixel button ends 5 pixels short
// of the edge.
constexpr int kNextButtonFromRight = 27;
constexpr int kTitleAreaLeft = 31;
constexpr int kTitleAreaFromRight = 30;
constexpr int kYearSpinWidth = 50;
constexpr int kYearSpinHeight = 20;

} // namespace

int FitFontSize(const std::function<bool(int size)>& fits)
{
    int size = kMinFontSize;
    // The search stops at the first size that fails, so the test must not succeed again at a
    // larger one. The minimum itself is never tested.
    while (size < kMaxFontSize && fits(size + 1)) {
        ++size;
    }
    return size;
}

MonthCalendarLayout::MonthCalendarLayout(QSize client, TlkCalStyle style)
    : client_(client), style_(style), cellWidth_(client.width() / MonthGrid::kColumns),
      cellHeight_(client.height() / (MonthGrid::kRows + 2))
{
}

QRect MonthCalendarLayout::TitleBand() const
{
    return {0, 0, client_.width(), cellHeight_};
}

QSize MonthCalendarLayout::TitleFitBox() const
{
    // The 61 is the sum of the title area's two margins, 31 and 30; a change to either has to be
    // repeated here.
    return {client_.width() - 61, cellHeight_ * 8 / 10};
}

int MonthCalendarLayout::TitleMiddle() const
{
    // For a width of 300 this is (31 + 300 - 30) / 2 = 150.
    return (kTitleAreaLeft + client_.width() - kTitleAreaFromRight) / 2;
}

QRect MonthCalendarLayout::YearTextRect(int textWidth) const
{
    return {TitleMiddle() - textWidth, 0, textWidth, cellHeight_};
}

QRect MonthCalendarLayout::MonthTextRect(int textWidth) const
{
    return {TitleMiddle(), 0, textWidth, cellHeight_};
}

QRect MonthCalendarLayout::PrevButtonRect() const
{
    return {kPrevButtonLeft, 2, kButtonWidth, cellHeight_ - 4};
}

QRect MonthCalendarLayout::NextButtonRect() const
{
    return {client_.width() - kNextButtonFromRight, 2, kButtonWidth, cellHeight_ - 4};
}

QRect MonthCalendarLayout::YearSpinRect(int yearTextWidth) const
{
    return {TitleMiddle() - yearTextWidth, (cellHeight_ - kYearSpinHeight) / 2, kYearSpinWidth,
            kYearSpinHeight};
}

QRect MonthCalendarLayout::WeekdayCell(int column) const
{
    return {column * cellWidth_, cellHeight_, cellWidth_, cellHeight_};
}

QSize MonthCalendarLayout::WeekdayFitBox() const
{
    return {cellWidth_ * 9 / 10, cellHeight_};
}

QRect MonthCalendarLayout::DayArea() const
{
    return {0, 2 * cellHeight_, MonthGrid::kColumns * cellWidth_, MonthGrid::kRows * cellHeight_};
}

QRect MonthCalendarLayout::DayCell(int cell) const
{
    const int row = cell / MonthGrid::kColumns;
    const int column = cell % MonthGrid::kColumns;
    return {column * cellWidth_, (row + 2) * cellHeight_, cellWidth_, cellHeight_};
}

std::optional<int> MonthCalendarLayout::CellAt(QPoint point) const
{
    // The size check prevents a division by zero in a tiny window. Testing against the day area
    // also excludes the leftover strip at the right, which would yield a column 7.
    if (cellWidth_ <= 0 || cellHeight_ <= 0 || !DayArea().contains(point)) {
        return std::nullopt;
    }
    // Two rows are taken off for the title and weekday names. With 42 by 26 cells, the point (100,
    // 80) gives row 1, column 2 and so cell 9.
    const int row = point.y() / cellHeight_ - 2;
    const int column = point.x() / cellWidth_;
    return row * MonthGrid::kColumns + column;
}

QRect MonthCalendarLayout::DayNumberRect(int cell) const
{
    const QRect box = DayCell(cell);
    switch (style_) {
    case csRight:
        return {box.left(), box.top(), cellWidth_ * 2 / 3, cellHeight_};
    case csBottom:
        return {box.left(), box.top(), cellWidth_, cellHeight_ * 3 / 5};
    case csNone:
        break;
    }
    return box;
}

QRect MonthCalendarLayout::LunarTextRect(int cell) const
{
    const QRect box = DayCell(cell);
    switch (style_) {
    case csRight: {
        // The lunar part takes what the number part leaves, so rounding opens no gap: a width of
        // 42 splits into 28 and 14.
        const int numberWidth = cellWidth_ * 2 / 3;
        return {box.left() + numberWidth, box.top(), cellWidth_ - numberWidth, cellHeight_};
    }
    case csBottom: {
        const int numberHeight = cellHeight_ * 3 / 5;
        return {box.left(), box.top() + numberHeight, cellWidth_, cellHeight_ - numberHeight};
    }
    case csNone:
        break;
    }
    return {};
}

QSize MonthCalendarLayout::DayNumberFitBox() const
{
    // The cells are equal in size, so the first one stands for them all.
    return DayNumberRect(0).size();
}

QSize MonthCalendarLayout::LunarFitBox() const
{
    switch (style_) {
    case csRight:
        // Half the height, because two characters are stacked in the column.
        return {cellWidth_ / 3, cellHeight_ / 2};
    case csBottom:
        return {cellWidth_, cellHeight_ * 2 / 5};
    case csNone:
        break;
    }
    return {};
}

} // namespace almanest
