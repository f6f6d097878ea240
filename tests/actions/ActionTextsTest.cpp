// Tests of what the views show of actions: captions, images, counts and summaries of action lists.
#include "actions/ActionTexts.h"

#include "actions/ActionFakes.h"

#include <gtest/gtest.h>

namespace almanest::test {
namespace {

// Checks the texts and numbers that views take from kind names and from whole action lists.
// Lookups by name are tried with visible, hidden and misspelt names; the parameterized test then
// sends lists through Params and compares count and summary.
TEST(ActionTextsTest, KindsAndUnknownNames)
{
    EXPECT_EQ(GetActionCaption("Action_Win_Msg"), "信息窗口");
    EXPECT_EQ(GetActionCaption("Action_Win_Calendar"), "");
    EXPECT_EQ(GetActionHint("Action_Win_Calendar"), "显示日历式的提醒窗口");
    EXPECT_EQ(GetActionImageIndex("Action_Sys_RunExe"), 7);
    // Names must match exactly: a different case or a trailing blank already makes a name unknown,
    // which gives empty texts and image -1.
    for (const char* name : {"", "action_win_msg", "Action_Win_Msg "}) {
        EXPECT_EQ(GetActionCaption(name), "") << name;
        EXPECT_EQ(GetActionHint(name), "") << name;
        EXPECT_EQ(GetActionImageIndex(name), -1) << name;
    }
}

struct ListCase {
    const char* list;
    int count;
    const char* summary;
};

class ActionListTextTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ActionListTextTest, CountAndSummary)
{
    const std::string list = Params(GetParam().list);
    EXPECT_EQ(GetActionCount(list), GetParam().count);
    EXPECT_EQ(GetActionsSummary(list), GetParam().summary);
}

// A separator at the end adds no action, so the fourth list counts 2. Empty captions keep their
// place in the last list: two of them before 注销 leave both " + " joints in the summary.
INSTANTIATE_TEST_SUITE_P(
    Lists, ActionListTextTest,
    ::testing::Values(ListCase{"", 0, "默认提醒动作"}, ListCase{" \t ", 0, "默认提醒动作"},
                      ListCase{"ActionName=Action_Win_Msg", 1, "信息窗口"},
                      ListCase{"ActionName=Action_Win_Msg|SkinFile=qq#ActionName=Action_Sound_PCSpeaker#", 2,
                               "信息窗口 + PC喇叭"},
                      // A hidden kind and a name that is no kind contribute empty captions.
                      ListCase{
                          "ActionName=Action_Win_Calendar#ActionName=Nothing#ActionName=Action_Sys_Logoff", 3,
                          " +  + 注销"}));

} // namespace
} // namespace almanest::test
