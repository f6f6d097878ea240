// Tests of the main loop's tick against a fake today's list and the action runner with fake services:
// which entries fire, which are moved on, and what the window is asked to do.
#include "actions/MainLoopTick.h"

#include "actions/ActionFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace almanest::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives a moment on the same date as kToday, so alerts and ticks written with it share one day.
TDateTime At(int hour, int minute, int second, int msec = 0)
{
    return EncodeDateTime(2024, 5, 10, hour, minute, second, msec);
}

const TDateTime kToday = EncodeDate(2024, 5, 10);

// The defaults describe an enabled, unprotected, non-recurring reminder that opens the default
// window, so a case names just the fields up to the last one it changes.
struct EntrySpec {
    const char* caption;
    TDateTime alert;
    bool enabled = true;
    bool overdueRemind = false;
    const char* password = nullptr; // the reminder is protected with it
    const char* actions = "ActionName=Action_Win_Default";
    TScheduleRecurringKind recurring = srkNone;
};

// Deliberately not derived from a GoogleTest class: the plain and the parameterised tests below
// each add their own test base, and a second one here would make that base ambiguous. The members
// are declared in the order they depend on each other, ending with the tick, which is given the
// list, the runner, the window and the log.
class MainLoopFixture {
protected:
    void AddEntries(const std::vector<EntrySpec>& specs)
    {
        for (const EntrySpec& spec : specs) {
            TScheduleInfo info;
            info.Caption = spec.caption;
            info.NextAdvanceTrigger = spec.alert;
            info.Enabled = spec.enabled;
            info.isOverdueRemind = spec.overdueRemind;
            // A null password leaves the reminder unprotected, while an empty string would protect
            // it with an empty password.
            info.isSecurity = spec.password != nullptr;
            info.Password = spec.password ? spec.password : "";
            info.Actions = Params(spec.actions);
            info.RecurringKind = spec.recurring;
            today.Add(info);
        }
    }

    // Each tick, then the actions it queued, as the event loop runs them after the tick.
    void Ticks(const std::vector<TDateTime>& moments)
    {
        for (TDateTime moment : moments) {
            tick.Tick(moment);
            // The queue is emptied after each tick, so in the event list the windows and prompts
            // of a tick follow all that the tick itself wrote.
            queue.RunAll();
        }
    }

    Events events;
    FakeActionServices services{events};
    TActionManager manager{services.Services()};
    ManualCallQueue queue;
    TScheduleActionRunner runner{queue, {manager, services, services, services.Log()}};
    FakeTodayList today{events};
    FakeMainLoopWindow window{events};
    TMainLoopTick tick{today, runner, window, services.Log()};
};

// A case gives the entries, the moments to tick at and the complete list of events expected from
// the run. Left out, the start day is the day of the ticks, so no day change occurs, and the
// missing typed password means a cancelled prompt.
struct TickCase {
    const char* name;
    std::vector<EntrySpec> entries;
    std::vector<TDateTime> ticks;
    Events expected;
    TDateTime startDay = kToday;
    std::optional<std::string> typedPassword = std::nullopt;
};

// GoogleTest finds this by argument lookup and prints the case name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const TickCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainLoopTickTest : public MainLoopFixture, public ::testing::TestWithParam<TickCase> {};

TEST_P(MainLoopTickTest, FiresAndMovesOn)
{
    const TickCase& c = GetParam();
    services.typedPassword = c.typedPassword;
    AddEntries(c.entries);
    // The start day comes before the first tick, since a tick on a later date is taken as a day
    // change and adds refresh events.
    tick.Start(c.startDay);
    Ticks(c.ticks);
    EXPECT_EQ(events, c.expected);
}

// What one firing at `alertedAt` of the entry with that caption writes during the tick.
Events Fired(const std::string& caption, const std::string& alertedAt)
{
    // The index 0 and the count of 1 are fixed, so this fits a first firing of the entry at the
    // head of the list. Cases with two entries spell their lines out.
    return {"log Rrun action thread:" + caption, "log " + caption + "active",
            "refresh[0] " + caption + " count=1 alerted " + alertedAt};
}

Events Join(std::initializer_list<Events> parts)
{
    Events all;
    for (const Events& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

const std::string kWindowA = "window Default A ActionName=Action_Win_Default";

// An alert at 10:00:00 fires once a tick has reached or passed it: ticks at 9:59:59.900 and
// 10:00:01.100 skip its second and still fire it, as does one 59 s late. At 10:01:30, after a tick
// at 9:58:00, it is 90 s late and is moved on without firing, unless it needs confirmation. The
// one-off is then recomputed from the next midnight, the hourly one from 10:01:31. In the password
// cases the entry is counted and moved on before the prompt, so a refusal stops the actions but
// not the count.
const TickCase kTickCases[] = {
    {"ExactSecond",
     {{"A", At(10, 0, 0)}},
     {At(10, 0, 0, 400)},
     Join({Fired("A", "2024-05-10 10:00:00"), {kWindowA}})},
    {"DateOnlyAlertAtMidnight",
     {{"A", kToday}},
     {At(0, 0, 0, 200)},
     Join({{"refresh today 2024-05-10 00:00:00", "date labels 2024-05-10 00:00:00"},
           Fired("A", "2024-05-10 00:00:00"),
           {kWindowA}}),
     EncodeDate(2024, 5, 9)},
    {"DateOnlyAlertAtTheFirstTickOfTheDay",
     {{"A", kToday}},
     {At(8, 30, 0)},
     Join({Fired("A", "2024-05-10 08:30:00"), {kWindowA}})},
    {"SkippedSecond",
     {{"A", At(10, 0, 0)}},
     {At(9, 59, 59, 900), At(10, 0, 1, 100)},
     Join({Fired("A", "2024-05-10 10:00:01"), {kWindowA}})},
    {"LateTickWithinTheLookBack",
     {{"A", At(10, 0, 0)}},
     {At(9, 59, 50), At(10, 0, 59)},
     Join({Fired("A", "2024-05-10 10:00:59"), {kWindowA}})},
    {"LateTickBeyondTheLookBack",
     {{"A", At(10, 0, 0)}},
     {At(9, 58, 0), At(10, 1, 30)},
     {"log Overdue remind:A", "refresh[0] A count=0 base=2024-05-11 00:00:00",
      "calendar to 2024-05-10 10:01:30"}},
    {"OverdueReminderThatNeedsConfirmation",
     {{"A", At(10, 0, 0), true, true}},
     {At(9, 58, 0), At(10, 1, 30)},
     Join({Fired("A", "2024-05-10 10:01:30"), {kWindowA}})},
    {"DisabledEntry", {{"A", At(10, 0, 0), false}, {"B", At(9, 0, 0), false}}, {At(10, 0, 0)}, {}},
    {"PasswordRight",
     {{"A", At(10, 0, 0), true, false, "pw"}},
     {At(10, 0, 0)},
     Join({Fired("A", "2024-05-10 10:00:00"), {"password 请输入提醒的密码： A", kWindowA}}),
     kToday,
     "pw"},
    {"PasswordWrong",
     {{"A", At(10, 0, 0), true, false, "pw"}},
     {At(10, 0, 0)},
     Join({Fired("A", "2024-05-10 10:00:00"), {"password 请输入提醒的密码： A"}}),
     kToday,
     "Pw"},
    {"PasswordCancelled",
     {{"A", At(10, 0, 0), true, false, "pw"}},
     {At(10, 0, 0)},
     Join({Fired("A", "2024-05-10 10:00:00"), {"password 请输入提醒的密码： A"}})},
    {"ChainStopsAtAFailingAction",
     {{"A", At(10, 0, 0), true, false, nullptr,
       "ActionName=Action_Net_NetSend|Host=#ActionName=Action_Win_Default"}},
     {At(10, 0, 0)},
     Fired("A", "2024-05-10 10:00:00")},
    {"ChainThatRaises",
     {{"A", At(10, 0, 0), true, false, nullptr,
       "ActionName=Action_Win_Msg|Throw=1#ActionName=Action_Win_Default"}},
     {At(10, 0, 0)},
     Join({Fired("A", "2024-05-10 10:00:00"),
           {"window Msg A ActionName=Action_Win_Msg|Throw=1",
            "log error Actions of A ended by an error: skin picture cannot be loaded",
            "error skin picture cannot be loaded"}})},
    {"TwoEntriesInOneSecondBothRemovedWhenMovedOn",
     {{"A", At(10, 0, 0)}, {"B", At(10, 0, 0)}, {"C", At(11, 0, 0)}},
     {At(10, 0, 0)},
     {"log Rrun action thread:A", "log Aactive", "log Rrun action thread:B", "log Bactive",
      "refresh[0] A count=1 alerted 2024-05-10 10:00:00", "refresh[1] B count=1 alerted 2024-05-10 10:00:00",
      kWindowA, "window Default B ActionName=Action_Win_Default"}},
    {"ASecondIsNeverFiredTwice",
     {{"keepA", At(10, 0, 0)}},
     {At(10, 0, 0, 100), At(10, 0, 0, 900)},
     {"log Rrun action thread:keepA", "log keepAactive",
      "refresh[0] keepA count=1 alerted 2024-05-10 10:00:00",
      "window Default keepA ActionName=Action_Win_Default"}},
    {"MissedHourlyReminderRecomputedFromTheNextSecond",
     {{"A", At(10, 0, 0), true, false, nullptr, "ActionName=Action_Win_Default", srkHourly}},
     {At(9, 58, 0), At(10, 1, 30)},
     {"log Overdue remind:A", "refresh[0] A count=0 base=2024-05-10 10:01:31",
      "calendar to 2024-05-10 10:01:30"}},
};

INSTANTIATE_TEST_SUITE_P(Ticks, MainLoopTickTest, ::testing::ValuesIn(kTickCases),
                         [](const auto& info) { return std::string(info.param.name); });

class MainLoopTest : public MainLoopFixture, public ::testing::Test {
protected:
    // Starting on the day of the ticks keeps day-change events out of these tests.
    MainLoopTest() { tick.Start(kToday); }
};

TEST_F(MainLoopTest, TheFiredCopyAndTheEntryLeaveTheRemindLaterState)
{
    TScheduleInfo info;
    info.Caption = "keep";
    info.Enabled = true;
    info.isSnooze = true;
    info.NextAdvanceTrigger = At(10, 0, 0);
    RScheduleInfo& entry = today.Add(info);
    // The tick is called directly and the queue is not run, so the state checked below must be set
    // by the tick itself and not by the actions.
    tick.Tick(At(10, 0, 0));
    EXPECT_FALSE(entry.isSnooze);
    EXPECT_EQ(entry.TriggerCount, 1u);
    EXPECT_EQ(entry.LastTriggered, At(10, 0, 0));
}

TEST_F(MainLoopTest, WeatherIsRedrawnAtFiveAndAtNineteenExactly)
{
    // Five ticks give two redraws. The milliseconds of 5:00:00.700 do not matter, and the ticks
    // one second before or after the hour do nothing. The icons are 0 in the morning and 1 in the
    // evening.
    Ticks({At(4, 59, 59), At(5, 0, 0, 700), At(5, 0, 1), At(19, 0, 0), At(19, 0, 1)});
    EXPECT_THAT(events, ElementsAre("weather icons 0", "weather icons 1"));
}

TEST_F(MainLoopTest, AfterTheClockWasSetBackTheNewSecondFires)
{
    Ticks({At(10, 0, 5)});
    // Added after the tick at 10:00:05, because at that tick the alert would already lie 3 s in
    // the past. The clock then goes back to 10:00:02, and the earlier, higher time must not hold
    // the firing back.
    AddEntries({{"A", At(10, 0, 2)}});
    Ticks({At(10, 0, 2)});
    EXPECT_EQ(events, Join({Fired("A", "2024-05-10 10:00:02"), {kWindowA}}));
}

TEST_F(MainLoopTest, TheHiddenMainWindowIsHiddenAgainEveryTenMinutes)
{
    int ticks = 0;
    // The counter lives outside the lambda, so each call carries on from the tick where the last
    // one stopped.
    const auto tickUntil = [&](int last) {
        while (ticks < last) {
            ++ticks;
            // A TDateTime counts days, so 1/86400 is one second and 600 ticks make ten minutes.
            // The run ends at 10:30:00, clear of midnight and of the weather hours, which leaves
            // the hide requests as the events to compare.
            tick.Tick(At(10, 0, 0) + ticks / 86400.0);
        }
    };
    window.hidden = true;
    tickUntil(599);
    EXPECT_THAT(events, IsEmpty());
    tickUntil(600);
    EXPECT_THAT(events, ElementsAre("hide main form"));
    window.hidden = false;
    // Tick 1200 falls while the window is shown and asks for nothing. Hidden again from tick 1201,
    // the window is next asked to hide at 1800 and not earlier.
    tickUntil(1200);
    window.hidden = true;
    tickUntil(1799);
    EXPECT_THAT(events, ElementsAre("hide main form"));
    tickUntil(1800);
    EXPECT_THAT(events, ElementsAre("hide main form", "hide main form"));
}

struct DayChangeCase {
    int trayIconType;
    int trayImageIndex;
    Events trayEvents;
};

// The rebuild of the list is the same in each case, and the parameters vary just what the tray has
// to do.
class DayChangeTest : public MainLoopFixture, public ::testing::TestWithParam<DayChangeCase> {};

TEST_P(DayChangeTest, TheFirstTickOfANewDayRebuildsTheListAndSetsTheTrayDay)
{
    window.trayIconType = GetParam().trayIconType;
    window.trayImageIndex = GetParam().trayImageIndex;
    tick.Start(EncodeDate(2024, 5, 9));
    // The tick at 23:59:59 still belongs to the start day and writes nothing, the one just after
    // midnight does the whole change, and the third must not repeat it.
    Ticks({EncodeDateTime(2024, 5, 9, 23, 59, 59, 0), At(0, 0, 0, 300), At(0, 0, 1)});
    Events expected = {"refresh today 2024-05-10 00:00:00", "date labels 2024-05-10 00:00:00"};
    expected.insert(expected.end(), GetParam().trayEvents.begin(), GetParam().trayEvents.end());
    EXPECT_EQ(events, expected);
    EXPECT_EQ(tick.CurrentDay(), kToday);
}

// On the 10th the wanted image is 9, one less than the day. Index 8 is therefore replaced, index 9
// is already right and left alone, and icon type 0 gets no day image at all.
INSTANTIATE_TEST_SUITE_P(TrayIcon, DayChangeTest,
                         ::testing::Values(DayChangeCase{1, 8, {"tray image 9"}}, DayChangeCase{1, 9, {}},
                                           DayChangeCase{0, 8, {}}));

} // namespace
} // namespace almanest::test
