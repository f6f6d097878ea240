// Tests of the new-reminder wizard's page navigation, header and Cancel.
#include "ui/editor/NewReminderWizard.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Clicks through the wizard by its named buttons and checks the page index, the header texts and
// which buttons are enabled. Pages count from 0 to 3, and the header changes with the page except
// on the last one.
class WizardTest : public testing::Test {
protected:
    QPushButton* Button(const char* name) const { return wizard.findChild<QPushButton*>(name); }

    TFrmWizardNewRemind wizard;
};

TEST_F(WizardTest, StartsOnTheWelcomePageWithPriorDisabled)
{
    EXPECT_EQ(wizard.windowTitle(), "新建提醒向导");
    EXPECT_EQ(wizard.PageIndex(), 0);
    EXPECT_FALSE(Button("actPrior")->isEnabled());
    EXPECT_TRUE(Button("actNext")->isEnabled());
    EXPECT_EQ(wizard.HeaderCaption(), "欢迎");
    EXPECT_EQ(wizard.HeaderComment(), "欢迎使用Lumenkai提醒向导！");
    EXPECT_EQ(wizard.RecurrenceKind(), 6) << "the year radio is checked";
}

TEST_F(WizardTest, NextGoesOnToTheLastPageAndPriorComesBack)
{
    Button("actNext")->click();
    EXPECT_EQ(wizard.HeaderCaption(), "请输入提醒标题和内容");
    Button("actNext")->click();
    EXPECT_EQ(wizard.HeaderCaption(), "提醒类型");
    Button("actNext")->click();
    EXPECT_EQ(wizard.PageIndex(), 3);
    EXPECT_FALSE(Button("actNext")->isEnabled());
    EXPECT_EQ(wizard.HeaderCaption(), "提醒类型") << "the last page has no header text of its own";
    // Next is called directly because a disabled button ignores click(); this checks that the
    // method itself stops at page 3.
    wizard.Next();
    EXPECT_EQ(wizard.PageIndex(), 3);
    Button("actPrior")->click();
    EXPECT_EQ(wizard.PageIndex(), 2);
    EXPECT_TRUE(Button("actNext")->isEnabled());
    EXPECT_EQ(wizard.HeaderComment(), "请选择提醒类型，是仅提醒一次还是循环提醒多次");
}

TEST_F(WizardTest, CancelClosesTheWizard)
{
    // The wizard has to be visible first, otherwise the check after Cancel would pass without
    // anything having closed.
    wizard.show();
    Button("actCancel")->click();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
}

} // namespace
} // namespace almanest
