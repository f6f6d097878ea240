// Tests of where the month calendar draws its parts and of the font fitting.
#include "ui/monthcalendar/MonthCalendarLayout.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Checks the calendar's pixel geometry and font fitting without any widget. A layout is built from
// a client size and a style; it gives the rectangles of the title, the weekdays and the days, and
// CellAt leads back from a point to a cell. Cells have whole-pixel sizes, so the strips left over
// at the right and bottom belong to no cell.
TEST(MonthCalendarLayoutTest, DividesTheClientIntoSevenColumnsAndEightRows)
{
    const MonthCalendarLayout layout(QSize(300, 210), csBottom);
    // 300 / 7 and 210 / 8 are rounded down to 42 and 26. The days start below the title and
    // weekday rows, at 2 * 26 = 52.
    EXPECT_EQ(layout.CellWidth(), 42);
    EXPECT_EQ(layout.CellHeight(), 26);
    EXPECT_EQ(layout.TitleBand(), QRect(0, 0, 300, 26));
    EXPECT_EQ(layout.WeekdayCell(0), QRect(0, 26, 42, 26));
    EXPECT_EQ(layout.DayArea(), QRect(0, 52, 294, 156));
    EXPECT_EQ(layout.DayCell(0), QRect(0, 52, 42, 26));
    // The last cell is in row 5, column 6: x = 6 * 42 = 252 and y = 52 + 5 * 26 = 182.
    EXPECT_EQ(layout.DayCell(41), QRect(252, 182, 42, 26));
    EXPECT_EQ(layout.NextButtonRect(), QRect(273, 2, 22, 22));
    EXPECT_EQ(layout.TitleMiddle(), 150);
    EXPECT_EQ(layout.YearTextRect(40).right(), 149);
    EXPECT_EQ(layout.MonthTextRect(30).left(), 150);
}

TEST(MonthCalendarLayoutTest, FindsTheCellUnderAPoint)
{
    const MonthCalendarLayout layout(QSize(300, 210), csBottom);
    EXPECT_EQ(layout.CellAt(QPoint(0, 52)), 0);
    EXPECT_EQ(layout.CellAt(QPoint(41, 77)), 0);
    // One pixel right of and below the end of cell 0 is row 1, column 1, so the index is 7 + 1 =
    // 8.
    EXPECT_EQ(layout.CellAt(QPoint(42, 78)), 8);
    EXPECT_EQ(layout.CellAt(QPoint(293, 207)), 41);
    EXPECT_EQ(layout.CellAt(QPoint(100, 51)), std::nullopt) << "weekday row";
    EXPECT_EQ(layout.CellAt(QPoint(296, 100)), std::nullopt) << "right of the seventh column";
    EXPECT_EQ(layout.CellAt(QPoint(10, 209)), std::nullopt) << "below the sixth row";
    // Here 5 / 7 and 5 / 8 round down to 0, and an empty cell size must give no cell rather than a
    // division by zero.
    EXPECT_EQ(MonthCalendarLayout(QSize(5, 5), csNone).CellAt(QPoint(0, 0)), std::nullopt);
}

TEST(MonthCalendarLayoutTest, SplitsTheCellByStyle)
{
    const MonthCalendarLayout bottom(QSize(300, 210), csBottom);
    // Number and lunar text fill the cell without a gap: 15 + 11 = 26 pixels in height here, 28 +
    // 14 = 42 in width for csRight.
    EXPECT_EQ(bottom.DayNumberRect(0), QRect(0, 52, 42, 15));
    EXPECT_EQ(bottom.LunarTextRect(0), QRect(0, 67, 42, 11));
    EXPECT_EQ(bottom.LunarFitBox(), QSize(42, 10));
    const MonthCalendarLayout right(QSize(300, 210), csRight);
    EXPECT_EQ(right.DayNumberRect(0), QRect(0, 52, 28, 26));
    EXPECT_EQ(right.LunarTextRect(0), QRect(28, 52, 14, 26));
    EXPECT_EQ(right.LunarFitBox(), QSize(14, 13));
    const MonthCalendarLayout none(QSize(300, 210), csNone);
    EXPECT_EQ(none.DayNumberRect(8), none.DayCell(8));
    EXPECT_TRUE(none.LunarTextRect(8).isNull());
}

TEST(MonthCalendarLayoutTest, FitFontSizeTakesTheLargestFittingSizeFrom5To72)
{
    EXPECT_EQ(FitFontSize([](int size) { return size <= 17; }), 17);
    // When no size fits, the lower limit is still returned, so the result stays within 5 to 72.
    EXPECT_EQ(FitFontSize([](int) { return false; }), 5);
    EXPECT_EQ(FitFontSize([](int) { return true; }), 72);
}

} // namespace
} // namespace almanest
