// Tests of the six weeks a month calendar shows.
#include "ui/monthcalendar/MonthGrid.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

// Checks how a month is laid over the grid's cells, which count from 0 at the first visible
// Sunday. The layout cases fix where the first and last day fall, and the two later tests cover
// the way between dates and cells and the tone of a cell. The 1st lands in cells 1 to 7, so a day
// of the month before is in view in each case.
struct GridCase {
    int year, month;
    TDateTime firstVisible;
    int cellOfFirst;
    int cellOfLast;
};

class MonthGridLayoutTest : public testing::TestWithParam<GridCase> {};

TEST_P(MonthGridLayoutTest, PlacesTheMonthInItsSixWeeks)
{
    const GridCase& c = GetParam();
    const MonthGrid grid(c.year, c.month);
    EXPECT_EQ(grid.FirstVisibleDate(), c.firstVisible);
    EXPECT_EQ(grid.CellOfDate(EncodeDate(c.year, c.month, 1)), c.cellOfFirst);
    EXPECT_EQ(grid.CellOfDate(EncodeDate(c.year, c.month, DaysInAMonth(c.year, c.month))), c.cellOfLast);
    EXPECT_EQ(DayOfWeek(grid.FirstVisibleDate()), 1) << "the view starts on a Sunday";
    // Cell 0 is the lowest cell asked here, for January 2024, whose 1st is in cell 1.
    EXPECT_FALSE(grid.IsInMonth(c.cellOfFirst - 1));
    EXPECT_TRUE(grid.IsInMonth(c.cellOfLast));
    EXPECT_FALSE(grid.IsInMonth(c.cellOfLast + 1));
}

INSTANTIATE_TEST_SUITE_P(
    Months, MonthGridLayoutTest,
    testing::Values(GridCase{2024, 1, EncodeDate(2023, 12, 31), 1, 31},  // the 1st a Monday
                    GridCase{2024, 2, EncodeDate(2024, 1, 28), 4, 32},   // leap February: 29 days
                    GridCase{2023, 2, EncodeDate(2023, 1, 29), 3, 30},   // common February: 28 days
                    GridCase{2024, 9, EncodeDate(2024, 8, 25), 7, 36},   // the 1st a Sunday: a week earlier
                    GridCase{2026, 2, EncodeDate(2026, 1, 25), 7, 34},   // Sunday the 1st, 28 days
                    GridCase{1899, 12, EncodeDate(1899, 11, 26), 5, 35}, // days before the date origin
                    GridCase{2024, 3, EncodeDate(2024, 2, 25), 5, 35})); // 31 days to the last row

TEST(MonthGridTest, CellOfDateIgnoresTheTimeOfDayAndDaysOutOfView)
{
    const MonthGrid grid(2024, 2);
    // The 1st is in cell 4, so the 10th is in 4 + 9 = 13; rounding 23:59 up would give 14.
    EXPECT_EQ(grid.CellOfDate(EncodeDateTime(2024, 2, 10, 23, 59, 0, 0)), 13);
    EXPECT_EQ(grid.CellOfDate(EncodeDate(2024, 1, 27)), std::nullopt);
    // The last cell is 2024-03-09, so this asks for 03-10.
    EXPECT_EQ(grid.CellOfDate(grid.DateOfCell(MonthGrid::kCells - 1) + 1), std::nullopt);
    EXPECT_EQ(grid.DateOfCell(13), EncodeDate(2024, 2, 10));
}

TEST(MonthGridTest, TonesTrailingDaysSundaysAndSaturdays)
{
    const MonthGrid grid(2024, 9); // row 0 is 2024-08-25 .. 08-31
    EXPECT_EQ(grid.ToneOfCell(0), DayTone::Trailing);
    // 08-31 is a Saturday: being outside the month outranks the weekday's tone.
    EXPECT_EQ(grid.ToneOfCell(6), DayTone::Trailing);
    EXPECT_EQ(grid.ToneOfCell(7), DayTone::Sunday); // 09-01
    EXPECT_EQ(grid.ToneOfCell(8), DayTone::Plain);
    EXPECT_EQ(grid.ToneOfCell(13), DayTone::Saturday); // 09-07
    EXPECT_EQ(grid.ToneOfCell(41), DayTone::Trailing); // 10-05
}

} // namespace
} // namespace almanest
