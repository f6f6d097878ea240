// Tests of the pop-up windows' logic without widgets: the registry of open pop-ups, the cascade, the
// automatic closing, the action params, the texts of the default window and the shutdown countdown.
#include "foundation/calendar/DateTime.h"
#include "ui/popups/AutoCloseCountdown.h"
#include "ui/popups/PopupActionParams.h"
#include "ui/popups/PopupCascade.h"
#include "ui/popups/PopupRegistry.h"
#include "ui/popups/PopupTexts.h"
#include "ui/shutdown/ShutdownCountdown.h"

#include <gtest/gtest.h>
#include <vector>

namespace almanest {
namespace {

// Checks the pop-up rules on plain values, with no widget created. The registry decides whether a
// window may open, the cascade where it goes, and both countdowns are stepped by hand through
// Tick(). Registry, cascade and countdowns keep state between calls, so the expected values depend
// on the order and number of the calls before them. Action params are parsed from text first, and
// the parsed record then takes part in choosing what the default window shows.
TEST(PopupRegistryTest, KeepsOneWindowPerKindAndCaptionWhileItLives)
{
    PopupRegistry registry;
    {
        // The registration holds its key for this block only and gives it up when it is destroyed.
        PopupRegistration window(registry, "TFrmAct_Win_Default", "提醒:周会(7)");
        EXPECT_FALSE(registry.Add("TFrmAct_Win_Default", "提醒:周会(7)"));
        EXPECT_TRUE(registry.Add("TFrmAct_Win_Msg", "提醒:周会(7)")) << "another kind";
        EXPECT_TRUE(registry.Add("TFrmAct_Win_Default", "提醒:周会(8)")) << "another reminder";
    }
    EXPECT_FALSE(registry.Contains("TFrmAct_Win_Default", "提醒:周会(7)"));
    // The two keys added directly have no registration object to release them, so they remain; the
    // refused Add left no entry behind.
    EXPECT_EQ(registry.Count(), 2u);
}

TEST(PopupCascadeTest, StepsFromTheStartAndWrapsAtTheScreenEdge)
{
    PopupCascade cascade;
    std::vector<PopupPosition> positions;
    // Window n, counted from 0, stands at (209 + 8n, 167 + 6n), so n = 52 gives (625, 479), the
    // last position that fits.
    for (int i = 0; i < 55; ++i)
        positions.push_back(cascade.Next(1024, 768));
    EXPECT_EQ(positions[0], (PopupPosition{209, 167}));
    EXPECT_EQ(positions[1], (PopupPosition{217, 173}));
    EXPECT_EQ(positions[2], (PopupPosition{225, 179}));
    EXPECT_EQ(positions[52], (PopupPosition{625, 479}));
    EXPECT_EQ(positions[53], (PopupPosition{0, 0})) << "the 54th window's X (633) passes 632";
    // After a wrap the cascade goes on from the corner; it does not return to its first position
    // (209, 167).
    EXPECT_EQ(positions[54], (PopupPosition{8, 6}));
}

TEST(PopupCascadeTest, WrapsOnTheHeightOfASmallScreen)
{
    PopupCascade cascade;
    // Y 167 equals the limit 437 - 270 and is still accepted, so only a position beyond the limit
    // wraps. X is well inside its own limit on the next call and is reset together with Y all the
    // same.
    EXPECT_EQ(cascade.Next(1024, 437), (PopupPosition{209, 167}));
    EXPECT_EQ(cascade.Next(1024, 437), (PopupPosition{0, 0})) << "Y 173 passes 437 - 270";
}

TEST(AutoCloseCountdownTest, ShowsEverySecondDownToZeroAndClosesOnTheStepShowingZero)
{
    AutoCloseCountdown countdown(15);
    std::vector<int> shown;
    int steps = 0;
    // The cap of 100 steps makes a countdown that never ends fail the count below instead of
    // hanging the test.
    while (countdown.Running() && steps < 100) {
        const AutoCloseCountdown::Step step = countdown.Tick();
        ++steps;
        shown.push_back(step.secondsShown);
        EXPECT_EQ(step.close, step.secondsShown == 0);
    }
    // Both ends are shown, 15 down to 0, so 15 seconds take 16 steps.
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(shown.front(), 15);
    EXPECT_EQ(shown.back(), 0);
    EXPECT_FALSE(countdown.Tick().close) << "an ended countdown never closes again";
}

TEST(AutoCloseCountdownTest, ZeroOrNegativeClosesAtTheFirstStepAndNoCountdownNeverCloses)
{
    EXPECT_TRUE(AutoCloseCountdown(0).Tick().close);
    EXPECT_TRUE(AutoCloseCountdown(-3).Tick().close);
    // Without a number there is no automatic closing at all, unlike a countdown of 0, which closes
    // on its first step.
    AutoCloseCountdown none;
    EXPECT_FALSE(none.Running());
    EXPECT_FALSE(none.Tick().close);
}

// Joins the items into the text that Parse reads: the character 1 follows each item, the last one
// included.
std::string Params(std::initializer_list<const char*> items)
{
    std::string text;
    for (const char* item : items)
        text += std::string(item) + '\x01';
    return text;
}

TEST(PopupActionParamsTest, ReadsTheSettingsByNameWithoutLetterCase)
{
    const PopupActionParams params =
        PopupActionParams::Parse(Params({"ISTESTACTION=1", "iscustomnote=1", "CustomNote=带上资料",
                                         "isAutoClose=1", "AutoCloseSec=30", "WinBlendValue=200"}));
    EXPECT_TRUE(params.isTest);
    EXPECT_TRUE(params.isCustomNote);
    EXPECT_EQ(params.customNote, "带上资料");
    EXPECT_TRUE(params.isAutoClose);
    EXPECT_EQ(params.autoCloseSec, 30);
    EXPECT_EQ(params.opacity, 200);
}

TEST(PopupActionParamsTest, MissingOrUnreadableValuesGiveTheDefaults)
{
    const PopupActionParams empty = PopupActionParams::Parse("");
    EXPECT_FALSE(empty.isTest);
    EXPECT_FALSE(empty.isCustomNote);
    EXPECT_TRUE(empty.isAutoClose);
    EXPECT_EQ(empty.autoCloseSec, 15);
    EXPECT_FALSE(empty.opacity.has_value());

    // Only isAutoClose=0 is readable here and turns its default around; the other three values
    // fall back.
    const PopupActionParams bad = PopupActionParams::Parse(
        Params({"isTestAction=yes", "isAutoClose=0", "AutoCloseSec=abc", "WinBlendValue=half"}));
    EXPECT_FALSE(bad.isTest);
    EXPECT_FALSE(bad.isAutoClose);
    EXPECT_EQ(bad.autoCloseSec, 15);
    EXPECT_FALSE(bad.opacity.has_value());

    // Numbers out of range are clamped rather than replaced by the default: 300 becomes 255, and
    // -5 seconds becomes 0, not 15.
    EXPECT_EQ(PopupActionParams::Parse(Params({"AutoCloseSec=-5", "WinBlendValue=300"})).opacity, 255);
    EXPECT_EQ(PopupActionParams::Parse(Params({"AutoCloseSec=-5"})).autoCloseSec, 0);
    EXPECT_EQ(PopupActionParams::Parse("", 0).autoCloseSec, 0) << "the floating window's default";
}

TEST(PopupTextsTest, CaptionAndDueTime)
{
    TScheduleInfo info;
    info.ID = 42;
    info.Caption = "交电费";
    // The ID keeps the captions of reminders with the same title apart, which matters because the
    // registry tells windows of one kind apart by caption.
    EXPECT_EQ(DefaultPopupCaption(info), "提醒:交电费(42)");
    EXPECT_EQ(DueTimeText(EncodeDateTime(2026, 12, 17, 9, 5, 7, 0)), "提醒于：2026-12-17 09:05:07");
    // At midnight the time of day is left out.
    EXPECT_EQ(DueTimeText(EncodeDate(2026, 12, 17)), "提醒于：2026-12-17");
}

// The flag in body is true in the rows that expect a note and false in the one that expects the
// status text.
struct BodyCase {
    const char* name;
    const char* params;
    const char* status;
    PopupBody body;
};

class PopupBodyTest : public testing::TestWithParam<BodyCase> {};

TEST_P(PopupBodyTest, ChoosesTheNoteOrTheStatus)
{
    TScheduleInfo info;
    info.Descript = "plain";
    info.DescriptRich = "{\\rtf1 rich}";
    const BodyCase& c = GetParam();
    EXPECT_EQ(DefaultPopupBody(info, PopupActionParams::Parse(c.params), c.status), c.body);
}

// A blank status counts as none, a test run ignores the status, and a custom note counts only
// while its switch is 1. The separator stands in a literal of its own because a hex escape takes
// in all hex digits after it, and the C of CustomNote is one.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupBodyTest,
    testing::Values(BodyCase{"RichNoteWithoutStatus", "", " ", {"{\\rtf1 rich}", true}},
                    BodyCase{"StatusReplacesTheNote", "", "还有3天", {"还有3天", false}},
                    BodyCase{"TestRunShowsTheNote", "isTestAction=1", "还有3天", {"{\\rtf1 rich}", true}},
                    BodyCase{"CustomNote",
                             "isCustomNote=1\x01"
                             "CustomNote=自定义",
                             "",
                             {"自定义", true}},
                    BodyCase{"CustomNoteOff",
                             "isCustomNote=0\x01"
                             "CustomNote=自定义",
                             "",
                             {"{\\rtf1 rich}", true}}),
    [](const testing::TestParamInfo<BodyCase>& info) { return std::string(info.param.name); });

struct VerbCase {
    int flag;
    bool force;
    const char* verb;
};

class ExitVerbTest : public testing::TestWithParam<VerbCase> {};

TEST_P(ExitVerbTest, NamesTheExit)
{
    EXPECT_EQ(SystemExitVerb(GetParam().flag, GetParam().force), GetParam().verb);
}

// An unknown flag has no verb, but the prefix for a forced exit is added regardless, so -1 with
// force gives the prefix alone.
INSTANTIATE_TEST_SUITE_P(Flags, ExitVerbTest,
                         testing::Values(VerbCase{0, false, "注销"}, VerbCase{1, false, "关机"},
                                         VerbCase{2, false, "重启"}, VerbCase{3, false, "待机"},
                                         VerbCase{2, true, "强行重启"}, VerbCase{7, false, ""},
                                         VerbCase{-1, true, "强行"}));

TEST(ShutdownCountdownTest, CountsFifteenSecondsAndFinishesOnce)
{
    ShutdownCountdown countdown(2, true);
    ShutdownCountdown::Step step = countdown.Tick();
    EXPECT_EQ(step.warning, "程序将在15秒后自动强行重启，请立即保存数据！");
    EXPECT_EQ(step.position, 1);
    EXPECT_FALSE(step.finished);
    // Tick n shows 16 - n seconds and position n, so the 15th shows 1 second and finishes. Unlike
    // the automatic closing, this countdown has no step that shows 0.
    for (int second = 2; second <= 15; ++second)
        step = countdown.Tick();
    EXPECT_EQ(step.warning, "程序将在1秒后自动强行重启，请立即保存数据！");
    EXPECT_EQ(step.position, ShutdownCountdown::kMaximum);
    EXPECT_TRUE(step.finished);
    EXPECT_FALSE(countdown.Tick().finished);
}

} // namespace
} // namespace almanest
