// Tests of the reminder editor's action page: the rows of an action list, moving and deleting them with the
// commands enabled to match, and adding a kind whose settings dialog is not available.
#include "ui/editor/ActionListPage.h"

#include "ui/ReminderEditorFixture.h"

#include <QAction>
#include <QLabel>
#include <QSignalSpy>
#include <QTreeWidget>

namespace almanest {
namespace {

// Drives the action page through its own commands: a test fills it from a stored action list,
// selects a row, triggers a command, then reads the list back and checks which commands are
// enabled. The page reaches the reminder through a callback that returns the fixture's record.
const std::string kWindow = "ActionName=Action_Win_Default";
const std::string kSound = "ActionName=Action_Sound_PlaySound";
const std::string kSpeaker = "ActionName=Action_Sound_PCSpeaker";

// Puts the character 0x02 between actions but not before the first, so two actions give one
// separator and an empty list gives an empty string.
std::string List(std::initializer_list<std::string> actions)
{
    std::string list;
    for (const std::string& action : actions)
        list += (list.empty() ? "" : "\x02") + action;
    return list;
}

class ActionListPageTest : public test::ReminderEditorFixture {
protected:
    TScheduleInfo record;
    // Declared after record, so the page is destroyed first and its callback never refers to a
    // dead record.
    TActionListPage page{actions, [this]() -> const TScheduleInfo& { return record; }};
};

TEST_F(ActionListPageTest, MovesAndDeletesRowsWithTheCommandsEnabledToMatch)
{
    page.SetActions(List({kWindow, kSound, kSpeaker}));
    ASSERT_EQ(page.RowCount(), 3);
    // The spy starts after SetActions, so the count of 2 at the end covers just the move and the
    // delete.
    QSignalSpy changes(&page, &TActionListPage::actionsChanged);

    page.SelectRow(0);
    EXPECT_FALSE(page.UpAction()->isEnabled());
    EXPECT_TRUE(page.DownAction()->isEnabled());
    page.DownAction()->trigger();
    EXPECT_EQ(page.Actions(), List({kSound, kWindow, kSpeaker}));

    page.SelectRow(2);
    EXPECT_FALSE(page.DownAction()->isEnabled());
    EXPECT_TRUE(page.UpAction()->isEnabled());
    page.DeleteAction()->trigger();
    EXPECT_EQ(page.Actions(), List({kSound, kWindow}));
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ActionListPageTest, AddingAKindWhoseDialogFailsAddsNothing)
{
    QTreeWidget& tree = *page.ActionTree();
    tree.setCurrentItem(tree.topLevelItem(0));
    EXPECT_FALSE(page.AddAction()->isEnabled()) << "a group heading is no kind";
    tree.setCurrentItem(tree.topLevelItem(0)->child(0));
    EXPECT_TRUE(page.AddAction()->isEnabled());
    EXPECT_FALSE(page.findChild<QLabel*>("lblActionInfo")->text().isEmpty());
    page.AddAction()->trigger();
    EXPECT_EQ(page.RowCount(), 0);
    EXPECT_FALSE(page.DeleteAction()->isEnabled());
    EXPECT_FALSE(page.PropertyAction()->isEnabled());
    EXPECT_FALSE(page.TestAction()->isEnabled());
}

} // namespace
} // namespace almanest
