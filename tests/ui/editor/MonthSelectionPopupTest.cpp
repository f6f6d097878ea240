// Tests of the month selection pop-up: the boxes of a mask, select all, invert, and the mask written back
// when the pop-up is left.
#include "ui/editor/MonthSelectionPopup.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Opens the month pop-up from a button in a real window, changes its boxes and hides it, since
// hiding is what hands the mask to the callback. The callback stores the text in mask, which the
// tests compare after the hide; character 1 of the text belongs to January and "1" means checked.
class SelectMonthTest : public testing::Test {
protected:
    SelectMonthTest()
    {
        window.resize(500, 300);
        button->setGeometry(300, 40, 90, 24);
        window.show();
    }

    TFrmSelectMonth* Show(const std::string& shown)
    {
        return ShowSelectMonth(button, shown, [this](const std::string& written) { mask = written; });
    }

    QWidget window;
    // The window must be declared first because it is the button's parent; it also deletes the
    // button.
    QPushButton* button = new QPushButton("月份选择", &window);
    std::string mask;
};

TEST_F(SelectMonthTest, InvertAndLeaveWritesTheOtherMonths)
{
    TFrmSelectMonth* popup = Show("101010101010");
    ASSERT_TRUE(popup->isVisible());
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(popup->MonthBox(month)->isChecked(), month % 2 == 1) << month;
    }
    EXPECT_EQ(popup->MonthBox(11)->text(), "十一月");
    popup->findChild<QPushButton*>("btnSelectInvert")->click();
    popup->hide();
    EXPECT_TRUE(popup->Accepted());
    EXPECT_EQ(mask, "010101010101");
}

TEST_F(SelectMonthTest, LeavingWithoutChangesRewritesTheSameMask)
{
    Show("100000000001")->hide();
    EXPECT_EQ(mask, "100000000001");
}

TEST_F(SelectMonthTest, SelectAllAndSingleBoxes)
{
    TFrmSelectMonth* popup = Show("000000000000");
    popup->findChild<QPushButton*>("btnSelectAll")->click();
    // Box numbers start at 1, so clearing box 2 turns the second character of twelve ones into 0.
    popup->MonthBox(2)->setChecked(false);
    popup->hide();
    EXPECT_EQ(mask, "101111111111");
}

TEST_F(SelectMonthTest, OnePopupPerButtonHangingUnderItsRightEdge)
{
    TFrmSelectMonth* first = Show("111111111111");
    const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    EXPECT_EQ(first->geometry().right(), buttonRect.right());
    // QRect::bottom() is the last row inside the button, so the pop-up starts one pixel lower.
    EXPECT_EQ(first->geometry().top(), buttonRect.bottom() + 1);
    first->hide();
    TFrmSelectMonth* second = Show("000000000001");
    EXPECT_EQ(second, first);
    // The reused pop-up starts afresh: the earlier hide no longer counts as accepted and the boxes
    // follow the new mask.
    EXPECT_FALSE(second->Accepted());
    EXPECT_FALSE(second->MonthBox(1)->isChecked());
    second->hide();
    EXPECT_EQ(mask, "000000000001");
}

} // namespace
} // namespace almanest
