// The reminder path of the running program through simulated time: midnight, advance warnings, the start of a
// session, a remind-later across rebuilds and restarts, a store that fails, and finished reminders.
#include "ui/main/RemindDBTodayListUpdater.h"
#include "ui/main/ReminderLoopFixture.h"
#include "ui/popups/RemindLater.h"

#include <gmock/gmock.h>

namespace almanest::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// A moment in March 2026. The fixture's clock starts on day 1 at 21:00, so day 1 is the evening
// before the midnight that many tests cross and day 2 is the morning after it.
TDateTime On(int day, int hour, int minute, int second = 0, int msec = 0)
{
    return EncodeDateTime(2026, 3, day, hour, minute, second, msec);
}

// Every test starts with one user logged on at 21:00 on day 1 and the loop started at that moment,
// so alerts are set later than that.
class ReminderLoopTest : public ::testing::Test, public ReminderLoop {
protected:
    ReminderLoopTest()
    {
        // The user's database has to exist before the log-on opens it; both derive the same
        // password and folder from the name.
        CreateUser("甲");
        LogOn("甲", On(1, 21, 0));
    }

    // Postpones the reminder as its pop-up does.
    void ChooseRemindLater(const TScheduleInfo& shown, const char* choice)
    {
        // The updater works on the same database object as the loop, so the postponement is
        // visible to the next tick. The delay counts from the fixture's clock, which stands at the
        // last tick: after a tick at 22:00:00.200, one day later is 22:00:00.200 on the next day.
        TRemindDBTodayListUpdater updater(db);
        ASSERT_TRUE(RemindLater(updater, shown, choice, false));
    }
};

// The parameter is the millisecond at which each tick falls within its second.
class MidnightTest : public ReminderLoopTest, public ::testing::WithParamInterface<int> {};

TEST_P(MidnightTest, OccurrencesAtMidnightFireWhateverTheMillisecondOfTheTick)
{
    const TScheduleInfo hourly = Add(Reminder("每小时", On(1, 23, 0), srkHourly));
    const TScheduleInfo daily = Add(Reminder("每天零点", On(2, 0, 0), srkDaily));
    // The run crosses midnight and stops just after 01:00. With 999 the tick for the midnight
    // alert comes at 00:00:00.999, almost a second late, and must still find it exactly once.
    TickEverySecond(On(1, 22, 59, 58), On(2, 1, 0, 1), GetParam());
    EXPECT_THAT(FiredAlerts(hourly.ID), ElementsAre(On(1, 23, 0), On(2, 0, 0), On(2, 1, 0)));
    EXPECT_THAT(FiredAlerts(daily.ID), ElementsAre(On(2, 0, 0)));
}

INSTANTIATE_TEST_SUITE_P(TickMillisecond, MidnightTest, ::testing::Values(0, 1, 347, 999));

TEST_F(ReminderLoopTest, ASkippedLastSecondOfTheDayStillFiresWithTheDayBefore)
{
    const TScheduleInfo late = Add(Reminder("日末", On(1, 23, 59, 59), srkDaily));
    // Ticks stop at 23:59:58.500 and resume at 00:00:00.300, so no tick falls in the alert's
    // second and the first chance to fire it belongs to the next day. The ticks after that would
    // expose a second firing.
    TickEverySecond(On(1, 23, 59, 50), On(1, 23, 59, 58), 500);
    Tick(On(2, 0, 0, 0, 300));
    TickEverySecond(On(2, 0, 0, 1), On(2, 0, 0, 5));
    EXPECT_THAT(FiredAlerts(late.ID), ElementsAre(On(1, 23, 59, 59)));
    // The next occurrence is reckoned from the missed second's own day, so the evening of day 2 is
    // not skipped although the alert fired on day 2.
    EXPECT_EQ(Stored(late.ID).NextTrigger, On(2, 23, 59, 59));
}

TEST_F(ReminderLoopTest, AWarningAndItsOccurrenceBothFireEveryDay)
{
    // Added at 21:00 on day 1, this one next occurs at 00:30 on day 2, and two hours' warning puts
    // its first alert at 22:30 on day 1, on the other side of midnight.
    TScheduleInfo overnight = Reminder("两小时前提醒", On(1, 0, 30), srkDaily);
    TScheduleInfo morning = Reminder("一小时前提醒", On(1, 8, 0), srkDaily);
    for (TScheduleInfo* info : {&overnight, &morning}) {
        info->isAdvance = true;
        info->AdvanceKind = srkHourly;
    }
    overnight.AdvanceCount = 2;
    morning.AdvanceCount = 1;
    // The advance fields must be set before this call, because it computes the triggers from them
    // and stores the row.
    overnight = Add(overnight);
    morning = Add(morning);
    TickEverySecond(On(1, 22, 29, 58), On(2, 0, 30, 1), 200);
    TickEverySecond(On(2, 6, 59, 58), On(2, 8, 0, 1), 200);
    // The third window shows that the occurrence at 00:30 led on to the next day's warning, at
    // 22:30 on day 2 for 00:30 on day 3.
    TickEverySecond(On(2, 22, 29, 58), On(2, 22, 30, 1), 200);
    EXPECT_THAT(FiredAlerts(overnight.ID), ElementsAre(On(1, 22, 30), On(2, 0, 30), On(2, 22, 30)));
    EXPECT_THAT(FiredAlerts(morning.ID), ElementsAre(On(2, 7, 0), On(2, 8, 0)));
}

// The loop starts at the opening moment, and the first tick may come much later; the alert at
// 10:00 has to fire in either case.
struct StartCase {
    const char* name;
    TDateTime opened;
    TDateTime firstTick;
};

// Built on the loop directly, not on the fixture above, because each case chooses its own log-on
// times.
class SessionStartTest : public ::testing::Test,
                         public ReminderLoop,
                         public ::testing::WithParamInterface<StartCase> {};

TEST_P(SessionStartTest, AnAlertBetweenOpeningTheDataAndTheFirstTickFires)
{
    CreateUser("甲");
    LogOn("甲", On(1, 9, 0));
    const TScheduleInfo info = Add(Reminder("十点", On(1, 10, 0), srkDaily));
    LogOff();
    LogOn("甲", GetParam().opened);
    Tick(GetParam().firstTick);
    EXPECT_THAT(FiredAlerts(info.ID), ElementsAre(On(1, 10, 0)));
    // One second later, as a date value counts in days; the alert must not fire again.
    Tick(GetParam().firstTick + 1.0 / 86400);
    EXPECT_THAT(runner.firings, SizeIs(1));
}

INSTANTIATE_TEST_SUITE_P(
    Opened, SessionStartTest,
    ::testing::Values(StartCase{"JustBefore", On(1, 9, 59, 59, 900), On(1, 10, 0, 1, 200)},
                      StartCase{"InsideTheAlertsSecond", On(1, 10, 0, 0, 400), On(1, 10, 0, 0, 900)},
                      StartCase{"PagesTookTwoMinutes", On(1, 9, 59, 0), On(1, 10, 1, 0, 100)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReminderLoopTest, RemindLaterOnAOneTimeReminderOutlivesTheMidnightRebuild)
{
    const TScheduleInfo once = Add(Reminder("一次", On(1, 22, 0)));
    Tick(On(1, 22, 0, 0, 200));
    ChooseRemindLater(once, "1天");
    TickEverySecond(On(1, 23, 59, 59), On(2, 0, 0, 1), 500);
    TickEverySecond(On(2, 21, 59, 59), On(2, 22, 0, 1), 500);
    // The second alert carries the 200 milliseconds of the tick after which the postponement was
    // chosen.
    EXPECT_THAT(FiredAlerts(once.ID), ElementsAre(On(1, 22, 0), On(2, 22, 0, 0, 200)));
    EXPECT_FALSE(Stored(once.ID).isSnooze);
}

TEST_F(ReminderLoopTest, RemindLaterOnADailyReminderOutlivesARestart)
{
    const TScheduleInfo daily = Add(Reminder("每天", On(1, 21, 30), srkDaily));
    Tick(On(1, 21, 30, 0, 100));
    ChooseRemindLater(daily, "30分钟");
    // Closing the database drops the list in use, so the postponed moment can only come back from
    // the stored row.
    LogOff();
    LogOn("甲", On(1, 21, 40));
    TickEverySecond(On(1, 21, 59, 59), On(1, 22, 0, 2), 100);
    EXPECT_THAT(FiredAlerts(daily.ID), ElementsAre(On(1, 21, 30), On(1, 22, 0, 0, 100)));
    // The reminder goes on with its own days, and the postponement is gone from the store.
    EXPECT_EQ(Stored(daily.ID).NextAdvanceTrigger, On(2, 21, 30));
    EXPECT_FALSE(Stored(daily.ID).isSnooze);
}

TEST_F(ReminderLoopTest, ARemindLaterMomentMissedWhileLoggedOffFiresAtTheNextSession)
{
    const TScheduleInfo once = Add(Reminder("一次", On(1, 21, 5)));
    Tick(On(1, 21, 5));
    ChooseRemindLater(once, "1小时");
    LogOff();
    LogOn("甲", On(2, 8, 0));
    // The alert fires at 08:00 but keeps its own due moment, 22:05 on day 1, which is what the
    // expectation compares.
    Tick(On(2, 8, 0, 1));
    Tick(On(2, 8, 0, 2));
    EXPECT_THAT(FiredAlerts(once.ID), ElementsAre(On(1, 21, 5), On(1, 22, 5)));
}

TEST_F(ReminderLoopTest, AFailedStoreFiresOnceIsReportedOnceAndIsWrittenLater)
{
    const TScheduleInfo hourly = Add(Reminder("每小时", On(1, 22, 0), srkHourly));
    // Only writes are refused; reads still work, so the row can be checked while the firing waits
    // in memory.
    FailWrites(true);
    TickEverySecond(On(1, 21, 59, 59), On(1, 22, 0, 30), 250);
    EXPECT_THAT(FiredAlerts(hourly.ID), ElementsAre(On(1, 22, 0)));
    EXPECT_THAT(writeFailures, SizeIs(1));
    EXPECT_EQ(db.Today().UnsavedChangeCount(), 1u);
    EXPECT_EQ(Stored(hourly.ID).TriggerCount, 0u);

    FailWrites(false);
    // No call asks for the save: ticking on is enough to write the kept change.
    TickEverySecond(On(1, 22, 0, 31), On(1, 22, 2, 0), 250);
    EXPECT_EQ(db.Today().UnsavedChangeCount(), 0u);
    EXPECT_EQ(Stored(hourly.ID).TriggerCount, 1u);
    EXPECT_EQ(Stored(hourly.ID).NextTrigger, On(1, 23, 0));
}

TEST_F(ReminderLoopTest, UnsavedFiringsSurviveTheMidnightRebuild)
{
    TScheduleInfo counted = Reminder("三次", On(1, 23, 0), srkHourly);
    counted.EndKind = sekTriggerCount;
    counted.EndCount = 2;
    counted = Add(counted);
    FailWrites(true);
    TickEverySecond(On(1, 22, 59, 59), On(1, 23, 0, 1), 500);
    TickEverySecond(On(1, 23, 59, 59), On(2, 0, 0, 1), 500);
    // Two firings are allowed, at 23:00 and 00:00, so 01:00 must stay silent. The row still counts
    // none, and a rebuild that trusted it would let the reminder fire a third time.
    TickEverySecond(On(2, 0, 59, 59), On(2, 1, 0, 1), 500);
    EXPECT_THAT(FiredAlerts(counted.ID), ElementsAre(On(1, 23, 0), On(2, 0, 0)));
    EXPECT_THAT(writeFailures, SizeIs(1));
}

// The session ends before the actions of two of three confirmation-needing alerts have run: at the next
// session the alert whose actions never ran fires again, as one missed while the program was off; the one
// whose actions ran, and the one that would shut the machine down, do not.
TEST_F(ReminderLoopTest, AnAlertWhoseActionsNeverRanComesBackAtTheNextSession)
{
    const auto needingConfirmation = [this](const char* caption, const char* actions) {
        TScheduleInfo info = Reminder(caption, On(1, 21, 10));
        info.isOverdueRemind = true;
        info.Actions = actions;
        return Add(info);
    };
    const TScheduleInfo waiting = needingConfirmation("未运行", "ActionName=Action_Win_Default");
    const TScheduleInfo ran = needingConfirmation("已运行", "ActionName=Action_Win_Default");
    const TScheduleInfo power = needingConfirmation("关机", "ActionName=Action_Sys_Shutdown");
    // Decides after each tick which firings report their actions as run; the others stay
    // unreported, as if the session ended first.
    actionsRun = [&ran](int32_t id) { return id == ran.ID; };
    Tick(On(1, 21, 10));
    // Three alerts fired, but only one is held: one was released when its actions ran, and the
    // shutdown one is counted in the store without waiting for that.
    EXPECT_EQ(db.Today().HeldAlertCount(), 1u);
    EXPECT_EQ(Stored(waiting.ID).TriggerCount, 0u) << "not fired for the store before its actions run";
    EXPECT_EQ(Stored(power.ID).TriggerCount, 1u);
    LogOff();

    actionsRun = [](int32_t) { return true; };
    LogOn("甲", On(1, 21, 12));
    Tick(On(1, 21, 12));
    Tick(On(1, 21, 13));
    // The repeat carries the original 21:10, not the time of the new session.
    EXPECT_THAT(FiredAlerts(waiting.ID), ElementsAre(On(1, 21, 10), On(1, 21, 10)));
    EXPECT_THAT(FiredAlerts(ran.ID), SizeIs(1));
    EXPECT_THAT(FiredAlerts(power.ID), SizeIs(1));
    EXPECT_EQ(Stored(waiting.ID).TriggerCount, 1u);
}

TEST_F(ReminderLoopTest, FinishedReminderGoesToTheRecycleBinOnlyAfterItsRemindLaterFired)
{
    db.Reminders().SetDeleteToRecycleOnFinished(true);
    const TScheduleInfo once = Add(Reminder("一次", On(1, 21, 10)));
    Tick(On(1, 21, 10));
    EXPECT_EQ(Stored(once.ID).Parent, 2u);
    ChooseRemindLater(once, "5分钟");
    // Postponing brings the finished reminder back out of the recycle bin; it returns there once
    // the postponed alert, five minutes after 21:10, has fired.
    EXPECT_EQ(Stored(once.ID).Parent, 1u);
    Tick(On(1, 21, 15));
    EXPECT_THAT(FiredAlerts(once.ID), SizeIs(2));
    EXPECT_EQ(Stored(once.ID).Parent, 2u);
}

} // namespace
} // namespace almanest::test
