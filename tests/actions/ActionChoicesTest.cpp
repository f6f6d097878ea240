// Tests of the contents of the action views: kind tree, combo box items and selection, list rows.
#include "actions/ActionChoices.h"

#include "actions/ActionFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest::test {
namespace {

using ::testing::ElementsAre;

// Checks the data that fills the action views: the grouped tree of kinds, the flat combo box list,
// the choice of a combo item for a stored action list, and the rows of a list. NamesOf reduces a
// tree group to its kind names, so that a group is matched as a whole and in order. The lists go
// through Params before use, and the indexes in the combo cases rest on the item order that the
// combo test fixes.
std::vector<std::string_view> NamesOf(const TActionTreeGroup& group)
{
    std::vector<std::string_view> names;
    for (const TActionKind* kind : group.Kinds) {
        names.push_back(kind->Name);
    }
    return names;
}

TEST(ActionChoicesTest, TheTreeShowsTheVisibleKindsByGroup)
{
    const std::vector<TActionTreeGroup> groups = ActionTreeGroups();
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[0].Heading, "提醒窗口");
    EXPECT_THAT(NamesOf(groups[0]),
                ElementsAre("Action_Win_Default", "Action_Win_Msg", "Action_Win_Note", "Action_Win_MSN",
                            "Action_Win_Flat", "Action_Win_MagicFlash"));
    EXPECT_THAT(NamesOf(groups[2]), ElementsAre("Action_Net_NetTimeAdjust", "Action_Net_NetWeather",
                                                "Action_Net_NetSend", "Action_Net_Mail"));
    EXPECT_EQ(groups[4].Heading, "其它动作");
    EXPECT_EQ(groups[4].ImageIndex, 24);
    EXPECT_TRUE(groups[4].Kinds.empty());
}

TEST(ActionChoicesTest, TheComboStartsWithDefaultAndMultipleThenGroups)
{
    const std::vector<TActionComboItem> items = ActionComboItems();
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items[0].Text, "默认提醒动作");
    EXPECT_EQ(items[1].Text, "<多个提醒动作...>");
    EXPECT_EQ(items[2].Text, "提醒窗口");
    EXPECT_EQ(items[2].KindName, "");
    EXPECT_EQ(items[3].KindName, "Action_Win_Default");
    EXPECT_EQ(items[3].Indent, 1);
    EXPECT_EQ(items[3].ImageIndex, 1);
    // 2 fixed items, 5 headings and 18 kinds make 25, so a kind added to the views or hidden from
    // them changes the last number.
    EXPECT_EQ(items.size(), 2u + 5u + 18u);
    EXPECT_EQ(items.back().Text, "其它动作");
}

struct ComboCase {
    const char* list;
    int index; // with 5 as the current selection
};

class ComboSelectionTest : public ::testing::TestWithParam<ComboCase> {};

TEST_P(ComboSelectionTest, SelectsTheItemOfTheList)
{
    EXPECT_EQ(ActionComboIndexFor(ActionComboItems(), Params(GetParam().list), 5), GetParam().index);
}

// Items 0 and 1 are fixed and 2 is the first heading, which puts Action_Win_Default at 3 and
// Action_Win_Msg at 4, whatever other params follow the name. Two actions select item 1. A hidden
// kind or an unknown name has no item, so the current selection 5 comes back.
INSTANTIATE_TEST_SUITE_P(
    Lists, ComboSelectionTest,
    ::testing::Values(ComboCase{"", 0}, ComboCase{"ActionName=Action_Win_Default", 3},
                      ComboCase{"ActionName=Action_Win_Msg|SkinFile=qq", 4},
                      ComboCase{"ActionName=Action_Win_Msg#ActionName=Action_Win_Note", 1},
                      ComboCase{"ActionName=Action_Win_Calendar", 5}, ComboCase{"ActionName=Unknown", 5}));

TEST(ActionChoicesTest, ListRowsAndBack)
{
    const std::string list = Params("ActionName=Action_Win_Msg|SkinFile=qq#ActionName=Action_Sys_Logoff");
    std::vector<TActionListRow> rows = ActionListRows(list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Caption, "信息窗口");
    EXPECT_EQ(rows[0].ImageIndex, 27);
    EXPECT_EQ(Readable(rows[0].Action), "ActionName=Action_Win_Msg|SkinFile=qq");
    EXPECT_EQ(JoinActionRows(rows), list);
    // A row without an action must leave neither text nor a separator in the joined list.
    rows.insert(rows.begin(), TActionListRow{"", -1, ""});
    EXPECT_EQ(JoinActionRows(rows), list);
    EXPECT_TRUE(ActionListRows("").empty());
    EXPECT_EQ(JoinActionRows({}), "");
}

} // namespace
} // namespace almanest::test
