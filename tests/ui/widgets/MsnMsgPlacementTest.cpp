// Tests of the message windows' placement logic: slots, the start grid and the slide, without any window.
#include "ui/widgets/MsnMsgPlacement.h"

#include "ui/widgets/MsnMsgSlide.h"

#include <gtest/gtest.h>
#include <ostream>

namespace almanest {
namespace {

TEST(MsnMsgSlots, TakesTheLowestFreeSlotAndRunsOutAfterThirty)
{
    MsnMsgSlots programSlots;
    EXPECT_EQ(programSlots.take(), 1);
    EXPECT_EQ(programSlots.take(), 2);
    EXPECT_EQ(programSlots.take(), 3);
    programSlots.release(2);
    EXPECT_FALSE(programSlots.isTaken(2));
    EXPECT_EQ(programSlots.take(), 2);
    for (int slot = 4; slot <= MsnMsgSlots::kCount; ++slot)
        EXPECT_EQ(programSlots.take(), slot);
    EXPECT_EQ(programSlots.take(), 0);
    programSlots.release(0);
    programSlots.release(31);
    EXPECT_EQ(programSlots.take(), 0);
}

struct StartCase {
    QRect workArea;
    int slot;
    QPoint expected;
};

void PrintTo(const StartCase& c, std::ostream* out)
{
    *out << "area " << c.workArea.x() << "," << c.workArea.y() << " slot " << c.slot;
}

class MsnMsgStartPositionTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(MsnMsgStartPositionTest, FillsColumnsUpwardsFromTheBottomRight)
{
    const auto start = MsnMsgStartPosition(GetParam().workArea, QSize(235, 149), GetParam().slot);
    ASSERT_TRUE(start.has_value());
    EXPECT_EQ(*start, GetParam().expected);
}

// 800 x 600: (600 + 20) / 149 = 4 rows, 800 / 235 = 3 columns.
INSTANTIATE_TEST_SUITE_P(
    Grid, MsnMsgStartPositionTest,
    ::testing::Values(StartCase{QRect(0, 0, 800, 600), 1, QPoint(565, 599)},
                      StartCase{QRect(0, 0, 800, 600), 2, QPoint(565, 450)},
                      StartCase{QRect(0, 0, 800, 600), 4, QPoint(565, 152)},
                      StartCase{QRect(0, 0, 800, 600), 5, QPoint(330, 599)},
                      StartCase{QRect(0, 0, 800, 600), 12, QPoint(95, 152)},
                      // A column beyond the width falls back to the rightmost column.
                      StartCase{QRect(0, 0, 800, 600), 14, QPoint(565, 450)},
                      // No slot: the right edge of the bottom row.
                      StartCase{QRect(0, 0, 800, 600), 0, QPoint(565, 599)},
                      // A work area that does not start at the origin (a panel at the top left).
                      StartCase{QRect(40, 30, 800, 600), 2, QPoint(605, 480)}));

TEST(MsnMsgStartPosition, IsEmptyWhenNoWindowFits)
{
    EXPECT_FALSE(MsnMsgStartPosition(QRect(0, 0, 200, 600), QSize(235, 149), 1));
    EXPECT_FALSE(MsnMsgStartPosition(QRect(0, 0, 800, 100), QSize(235, 149), 1));
}

TEST(MsnMsgSlide, RisesByItsHeightStaysThenSinksBack)
{
    MsnMsgSlide slide(599, 149);
    int ticks = 0;
    while (slide.phase() == MsnMsgSlide::Phase::SlidingIn && ticks < 100) {
        slide.step();
        ++ticks;
    }
    EXPECT_EQ(slide.phase(), MsnMsgSlide::Phase::Staying);
    EXPECT_EQ(slide.top(), 599 - 19 * 8); // the first multiple of 8 at or above the window's height
    slide.step();
    EXPECT_EQ(slide.top(), 599 - 19 * 8);

    slide.slideOut();
    while (slide.phase() == MsnMsgSlide::Phase::SlidingOut && ticks < 200) {
        slide.step();
        ++ticks;
    }
    EXPECT_EQ(slide.phase(), MsnMsgSlide::Phase::Finished);
    EXPECT_GE(slide.top(), 599 - 2);
}

TEST(MsnMsgSlide, AClickWhileSlidingInTurnsItAround)
{
    MsnMsgSlide slide(599, 149);
    slide.step();
    slide.step();
    slide.slideOut();
    EXPECT_EQ(slide.phase(), MsnMsgSlide::Phase::SlidingOut);
    slide.step();
    slide.step();
    EXPECT_EQ(slide.phase(), MsnMsgSlide::Phase::Finished);
    slide.slideOut();
    EXPECT_EQ(slide.phase(), MsnMsgSlide::Phase::Finished);
}

} // namespace
} // namespace almanest
