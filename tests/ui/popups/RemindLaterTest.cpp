// Tests of the remind-later rule: the delay read from a choice's text, the postponement applied to the stored
// reminder through today's list, test runs, and the remind-later menu.
#include "ui/popups/RemindLater.h"

#include "foundation/calendar/DateTime.h"
#include "ui/popups/FakeTodayListUpdater.h"
#include "ui/popups/RemindLaterMenu.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Follows a remind-later choice from its text to the stored reminder. The text is first turned
// into a snooze kind and count, then RemindLater applies the delay to the reminder held by the
// fake today's list, which records the result in refreshed. The fixture keeps two differing copies
// of one reminder, the stored one and the one the pop-up shows, so the tests can tell which copy a
// value came from. The clock is overridden, which makes the delays exact.
struct TextCase {
    const char* text;
    uint8_t kindBefore;
    uint8_t kind;
    int32_t count;
};

class RemindLaterTextTest : public testing::TestWithParam<TextCase> {};

// Kinds 1 to 5 stand for minutes, hours, days, weeks and months. Two units in one text are not
// added up: 2小时30分钟 ends as kind 1 with count 0.
TEST_P(RemindLaterTextTest, SetsKindAndCount)
{
    const TextCase& c = GetParam();
    TScheduleInfo info;
    info.SnoozeKind = c.kindBefore;
    // No case expects 99, so a count left untouched would show, even where the kind is kept.
    info.SnoozeCount = 99;
    ApplyRemindLaterText(c.text, info);
    EXPECT_EQ(info.SnoozeKind, c.kind);
    EXPECT_EQ(info.SnoozeCount, c.count);
}

INSTANTIATE_TEST_SUITE_P(Choices, RemindLaterTextTest,
                         testing::Values(TextCase{"1分钟", 0, 1, 1}, TextCase{"30分钟", 0, 1, 30},
                                         TextCase{"2小时", 0, 2, 2}, TextCase{"1天", 0, 3, 1},
                                         TextCase{"1星期", 0, 4, 1}, TextCase{"3周", 0, 4, 3},
                                         TextCase{"2月", 0, 5, 2}, TextCase{"10分钟后", 0, 1, 10}));

// A blank text clears the kind; a text without a unit word keeps it; a unit word without a number gives 0.
INSTANTIATE_TEST_SUITE_P(Unusual, RemindLaterTextTest,
                         testing::Values(TextCase{"", 3, 0, 0}, TextCase{"  ", 3, 0, 0},
                                         TextCase{"自定义...", 2, 2, 0}, TextCase{"自定义...", 0, 0, 0},
                                         TextCase{"分钟", 0, 1, 0}, TextCase{"几小时", 0, 2, 0},
                                         TextCase{"2小时30分钟", 0, 1, 0}));

class RemindLaterFixture : public testing::Test {
protected:
    RemindLaterFixture()
    {
        // As stored after the firing: counted, next trigger moved on.
        stored_.ID = 7;
        stored_.Caption = "周会";
        stored_.TriggerCount = 3;
        // One week after now_, so a test can tell the moved trigger from the time of the firing.
        stored_.NextTrigger = EncodeDateTime(2026, 12, 24, 9, 30, 0, 0);
        stored_.NextAdvanceTrigger = stored_.NextTrigger;
        todayList_.Store(stored_);
        // The pop-up's copy, made before the firing was recorded.
        shown_ = stored_;
        // The older count and alert time would show up in the result if the pop-up's copy were
        // written back over the stored reminder.
        shown_.TriggerCount = 2;
        shown_.NextAdvanceTrigger = now_;
    }

    const TDateTime now_ = EncodeDateTime(2026, 12, 17, 9, 30, 0, 0);
    // Declared after now_ because members are initialized in the order of declaration and the
    // override needs its value.
    ClockOverride clock_{now_};
    FakeTodayListUpdater todayList_;
    TScheduleInfo stored_;
    TScheduleInfo shown_;
};

struct DelayCase {
    const char* choice;
    long long milliseconds;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RemindLaterDelayTest : public RemindLaterFixture, public testing::WithParamInterface<DelayCase> {};

TEST_P(RemindLaterDelayTest, MovesTheNextAlertOfTheStoredReminderFromNow)
{
    ASSERT_TRUE(RemindLater(todayList_, shown_, GetParam().choice, false));

    // The fatal check comes first because front() on an empty list is undefined.
    ASSERT_EQ(todayList_.refreshed.size(), 1u);
    const TScheduleInfo& postponed = todayList_.refreshed.front();
    EXPECT_EQ(DateTimeToMSecs(postponed.NextAdvanceTrigger) - DateTimeToMSecs(now_), GetParam().milliseconds);
    EXPECT_TRUE(postponed.isSnooze);
    EXPECT_EQ(postponed.LastTriggered, now_);
    // The firing recorded since the pop-up opened is kept.
    EXPECT_EQ(postponed.TriggerCount, 3u);
    // Postponing moves the advance alert only; the regular trigger stays at 24 December.
    EXPECT_EQ(postponed.NextTrigger, stored_.NextTrigger);
}

constexpr long long kMinute = 60'000;
// A month is a calendar step, not a fixed length: from 17 December to 17 January is 31 days.
INSTANTIATE_TEST_SUITE_P(EveryChoice, RemindLaterDelayTest,
                         testing::Values(DelayCase{"1分钟", kMinute}, DelayCase{"5分钟", 5 * kMinute},
                                         DelayCase{"10分钟", 10 * kMinute}, DelayCase{"30分钟", 30 * kMinute},
                                         DelayCase{"1小时", 60 * kMinute}, DelayCase{"2小时", 120 * kMinute},
                                         DelayCase{"1天", 1440 * kMinute},
                                         DelayCase{"1星期", 7 * 1440 * kMinute},
                                         DelayCase{"1月", 31 * 1440 * kMinute}));

TEST_F(RemindLaterFixture, ATestRunNeverPostpones)
{
    EXPECT_FALSE(RemindLater(todayList_, shown_, "1星期", true));
    EXPECT_TRUE(todayList_.refreshed.empty());
}

TEST_F(RemindLaterFixture, AReminderDeletedMeanwhileIsNotStoredAgain)
{
    // No reminder with ID 8 was stored, so the list has nothing to postpone, and the pop-up's copy
    // must not bring it back.
    shown_.ID = 8;
    EXPECT_FALSE(RemindLater(todayList_, shown_, "5分钟", false));
    EXPECT_TRUE(todayList_.refreshed.empty());
}

TEST_F(RemindLaterFixture, TheCustomChoiceLeavesTheNextAlertWhereTheFiringPutIt)
{
    // This text has neither a unit word nor a number, so no delay applies. The reminder is still
    // refreshed, with the stored alert of 24 December and not the pop-up's older one.
    ASSERT_TRUE(RemindLater(todayList_, shown_, "自定义...", false));
    EXPECT_EQ(todayList_.refreshed.front().NextAdvanceTrigger, stored_.NextAdvanceTrigger);
}

TEST_F(RemindLaterFixture, TheMenuOffersTheEightChoicesAndPostponesByTheClickedOne)
{
    QWidget owner;
    QMenu* menu = CreateRemindLaterMenu(&owner);
    QStringList captions;
    for (const QAction* item : menu->actions())
        captions << item->text();
    EXPECT_EQ(captions,
              QStringList({"1分钟", "5分钟", "10分钟", "30分钟", "1小时", "2小时", "1天", "1星期"}));

    // The first argument is the object that was triggered; one that is no menu action is turned
    // down before the list is touched.
    EXPECT_FALSE(RemindLaterByMenuItem(&owner, shown_, false, todayList_)) << "not a menu item";
    EXPECT_TRUE(todayList_.refreshed.empty());

    // Index 5 is the sixth choice, 2小时, hence 120 minutes.
    ASSERT_TRUE(RemindLaterByMenuItem(menu->actions().at(5), shown_, false, todayList_));
    EXPECT_EQ(DateTimeToMSecs(todayList_.refreshed.front().NextAdvanceTrigger) - DateTimeToMSecs(now_),
              120 * kMinute);
    EXPECT_FALSE(RemindLaterByMenuItem(menu->actions().at(5), shown_, true, todayList_)) << "test run";
    // The single entry is the one from the successful call above.
    EXPECT_EQ(todayList_.refreshed.size(), 1u);
}

} // namespace
} // namespace almanest
