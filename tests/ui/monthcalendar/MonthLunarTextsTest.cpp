// Tests of the lunar texts of the month calendar's days.
#include "ui/monthcalendar/MonthLunarTexts.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

struct LunarTextCase {
    int year, month, day;
    const char* text;
};

class LunarCellTextTest : public testing::TestWithParam<LunarTextCase> {};

TEST_P(LunarCellTextTest, ShowsTermMonthOrDay)
{
    const LunarTextCase& c = GetParam();
    EXPECT_EQ(LunarCellText(EncodeDate(c.year, c.month, c.day)), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Days, LunarCellTextTest,
    testing::Values(LunarTextCase{2024, 2, 10, "一月"}, // 正月初一: the month calendar's name, not 正月
                    LunarTextCase{2024, 2, 4, "立春"},  // a term day shows the term
                    LunarTextCase{2024, 2, 24, "十五"}, // lunar day 15
                    LunarTextCase{2024, 2, 9, "三十"},  // the last day of 腊月, no festival
                    LunarTextCase{2024, 2, 11, "初二"}, //
                    LunarTextCase{2024, 12, 21, "冬至"},  // the astronomical term day (21 Dec 2024)
                    LunarTextCase{2023, 3, 22, "闰二月"}, // the first day of a leap month
                    LunarTextCase{2023, 3, 21, "春分"})); // 2023-03-21 is both 二月三十 and 春分

TEST(MonthLunarTextsTest, ComputesTheTextsOfItsOwnMonth)
{
    MonthLunarTexts february;
    MonthLunarTexts march;
    const MonthGrid febGrid(2024, 2);
    const MonthGrid marGrid(2024, 3);
    february.Refresh(febGrid);
    march.Refresh(marGrid);
    EXPECT_TRUE(february.IsFor(2024, 2));
    EXPECT_FALSE(february.IsFor(2024, 3));
    EXPECT_EQ(february.Text(*febGrid.CellOfDate(EncodeDate(2024, 2, 10))), "一月");
    EXPECT_EQ(march.Text(*marGrid.CellOfDate(EncodeDate(2024, 3, 10))), "二月");
    for (int cell = 0; cell < MonthGrid::kCells; ++cell) {
        EXPECT_EQ(february.Text(cell), LunarCellText(febGrid.DateOfCell(cell))) << cell;
    }
}

TEST(MonthLunarTextsTest, NewMonthReplacesTheTexts)
{
    MonthLunarTexts texts;
    texts.Refresh(MonthGrid(2024, 2));
    const MonthGrid march(2024, 3);
    texts.Refresh(march);
    EXPECT_TRUE(texts.IsFor(2024, 3));
    EXPECT_EQ(texts.Text(*march.CellOfDate(EncodeDate(2024, 3, 5))), "惊蛰");
}

} // namespace
} // namespace almanest
