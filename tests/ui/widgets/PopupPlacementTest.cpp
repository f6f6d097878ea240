// Tests of where the pop-ups of the date controls appear.
#include "ui/widgets/PopupPlacement.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

const QRect kScreen(0, 0, 1024, 768);
const QSize kPopup(300, 210);

struct PlacementCase {
    QRect picker;
    QPoint expected;
};

class PopupCalendarPositionTest : public testing::TestWithParam<PlacementCase> {};

TEST_P(PopupCalendarPositionTest, StaysInsideTheScreen)
{
    const PlacementCase& c = GetParam();
    const QPoint position = PopupCalendarPosition(c.picker, kPopup, kScreen);
    EXPECT_EQ(position, c.expected);
    EXPECT_TRUE(kScreen.contains(QRect(position, kPopup)));
}

INSTANTIATE_TEST_SUITE_P(
    Pickers, PopupCalendarPositionTest,
    testing::Values(PlacementCase{QRect(100, 100, 120, 22), QPoint(101, 123)},   // below, one pixel in
                    PlacementCase{QRect(900, 100, 120, 22), QPoint(723, 123)},   // pushed in from the right
                    PlacementCase{QRect(100, 700, 120, 22), QPoint(101, 490)},   // above near the bottom
                    PlacementCase{QRect(900, 700, 120, 22), QPoint(723, 490)})); // bottom right corner

TEST(PopupPlacementTest, MonthPopupHangsUnderTheButtonsRightEdge)
{
    EXPECT_EQ(UnderButtonRightAligned(QRect(400, 300, 80, 24), QSize(260, 100)), QPoint(220, 324));
}

} // namespace
} // namespace almanest
