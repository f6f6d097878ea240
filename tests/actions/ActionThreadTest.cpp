// Tests of running a reminder's actions: the queued run on a copy, the password, the test mode and a chain
// that raises.
#include "actions/ActionFakes.h"
#include "actions/QtCallQueue.h"
#include "actions/ScheduleActionRunner.h"

#include <QCoreApplication>
#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace almanest::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The members are built in the order they are declared, and each takes earlier ones: the services
// write into the event list, the manager works through the services, and the runner posts to the
// queue and runs chains through the manager. Moving a member above one it is built from would hand
// over an object that does not exist yet. The tests read the outcome from the event list after the
// queue has been run by hand.
class ScheduleActionRunnerTest : public ::testing::Test {
protected:
    ScheduleActionRunnerTest()
    {
        record.Caption = "Meeting";
        record.Actions = Params("ActionName=Action_Win_Default");
    }

    Events events;
    FakeActionServices services{events};
    TActionManager manager{services.Services()};
    ManualCallQueue queue;
    TScheduleActionRunner runner{queue, {manager, services, services, services.Log()}};
    TScheduleInfo record;
};

TEST_F(ScheduleActionRunnerTest, RunsLaterOnItsOwnCopyOfTheRecord)
{
    runner.RunScheduleActions(record, false);
    record.Caption = "changed";
    record.Actions.clear();
    // Nothing may have happened yet: the call has just queued the chain. The record is altered in
    // between, so the old caption in the event below can come only from a copy taken at the call.
    EXPECT_THAT(events, IsEmpty());
    queue.RunAll();
    EXPECT_THAT(events, ElementsAre("window Default Meeting ActionName=Action_Win_Default"));
}

TEST_F(ScheduleActionRunnerTest, ATestRunRunsEveryActionAsATest)
{
    // The # separates two actions of one chain. The test mark must reach the parameters of both,
    // not just those of the first.
    record.Actions = Params("ActionName=Action_Win_Default#ActionName=Action_Win_MSN");
    runner.RunScheduleActions(record, true);
    queue.RunAll();
    EXPECT_THAT(events, ElementsAre("window Default Meeting ActionName=Action_Win_Default|isTestAction=1",
                                    "window Msn Meeting ActionName=Action_Win_MSN|isTestAction=1"));
}

struct PasswordCase {
    const char* name;
    std::optional<std::string> typed; // none: cancelled
    bool runs;
};

// Each case differs in what the user types at the prompt, and the reminder stays the same.
class PasswordTest : public ScheduleActionRunnerTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordTest, AProtectedReminderRunsOnlyAfterItsPassword)
{
    record.isSecurity = true;
    record.Password = "secret";
    services.typedPassword = GetParam().typed;
    runner.RunScheduleActions(record, false);
    queue.RunAll();
    // The prompt is recorded whatever the answer is, so this event is expected in all three cases
    // and the window follows it just for the right password.
    Events expected = {"password 请输入提醒的密码： Meeting"};
    if (GetParam().runs) {
        expected.push_back("window Default Meeting ActionName=Action_Win_Default");
    }
    EXPECT_EQ(events, expected);
}

// The wrong answer differs from the stored password in the case of one letter, which pins a
// case-sensitive comparison. A cancelled prompt counts as a refusal, like a wrong password.
INSTANTIATE_TEST_SUITE_P(Answers, PasswordTest,
                         ::testing::Values(PasswordCase{"Right", "secret", true},
                                           PasswordCase{"Wrong", "Secret", false},
                                           PasswordCase{"Cancelled", std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScheduleActionRunnerTest, AnUnprotectedReminderIsNotAskedForItsPassword)
{
    // A password is stored but the protection flag is not set here, so the flag and not the stored
    // text decides whether the user is asked.
    record.Password = "secret";
    runner.RunScheduleActions(record, false);
    queue.RunAll();
    EXPECT_THAT(events, ElementsAre("window Default Meeting ActionName=Action_Win_Default"));
}

TEST_F(ScheduleActionRunnerTest, AChainThatRaisesEndsAndIsLoggedAndShownOnce)
{
    // The first action records its window and then raises, so the default window behind it must be
    // missing from the events.
    record.Actions = Params("ActionName=Action_Win_Msg|Throw=1#ActionName=Action_Win_Default");
    runner.RunScheduleActions(record, false);
    TScheduleInfo next = record;
    next.Caption = "Next";
    next.Actions = Params("ActionName=Action_Sound_PCSpeaker|MusicString=C");
    // A second chain waits in the queue behind the raising one. Its melody at the end of the
    // events shows that the error stays within its own chain.
    runner.RunScheduleActions(next, false);
    queue.RunAll();
    EXPECT_THAT(events,
                ElementsAre("window Msg Meeting ActionName=Action_Win_Msg|Throw=1",
                            "log error Actions of Meeting ended by an error: skin picture cannot be loaded",
                            "error skin picture cannot be loaded", "melody C"));
}

// The Qt queue runs its calls from the event loop, never at once, and drops them when it goes away.
TEST(QtCallQueueTest, CallsRunFromTheEventLoop)
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // locals are declared before it and outlive it.
    int argc = 1;
    char name[] = "actions_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    std::vector<int> order;
    {
        TQtCallQueue queue;
        queue.Post([&] {
            order.push_back(1);
            // Posted from inside a running call, this one lines up behind the call already
            // waiting, which gives 1, 2, 3 and not 1, 3, 2.
            queue.Post([&] { order.push_back(3); });
        });
        queue.Post([&] { order.push_back(2); });
        EXPECT_THAT(order, IsEmpty());
        QCoreApplication::processEvents();
        // A second pass gives the call posted during the first one its turn, should the first pass
        // not reach it.
        QCoreApplication::processEvents();
        EXPECT_THAT(order, ElementsAre(1, 2, 3));
        // The queue is destroyed at the closing brace before the event loop runs again, so 4 must
        // not appear.
        queue.Post([&] { order.push_back(4); });
    }
    QCoreApplication::processEvents();
    EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

// A burst of slow calls runs a turn's worth at a time: between two of them the event loop handles what else
// came in, such as a call queued by Qt itself.
TEST(QtCallQueueTest, ABurstOfSlowCallsLeavesTheEventLoopTurnsInBetween)
{
    int argc = 1;
    char name[] = "actions_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TQtCallQueue queue;
    QObject receiver;
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        queue.Post([&order, i] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            order.push_back("slow " + std::to_string(i));
        });
    }
    // Qt posts this call behind the three slow ones, which together sleep for about 60 ms.
    QMetaObject::invokeMethod(
        &receiver, [&] { order.push_back("other event"); }, Qt::QueuedConnection);
    // Four entries are awaited, three slow calls and the other event. The limit of ten turns makes
    // a lost call fail the check below instead of looping forever.
    for (int turn = 0; turn < 10 && order.size() < 4; ++turn)
        QCoreApplication::processEvents();
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order.front(), "slow 0");
    // The other event may come after the first or the second slow call; just the last place is
    // ruled out, so the test does not depend on exact timing.
    EXPECT_NE(order.back(), "other event") << "the other event waited for the whole burst";
}

// While one chain waits in a modal window (a nested event loop), a chain queued meanwhile runs inside it.
TEST(QtCallQueueTest, ACallQueuedDuringAModalWaitRunsNested)
{
    int argc = 1;
    char name[] = "actions_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    TQtCallQueue queue;
    std::vector<std::string> order;
    queue.Post([&] {
        order.push_back("first chain opens a modal window");
        queue.Post([&] { order.push_back("second chain"); });
        // This inner pass stands in for the event loop of a modal window, and the second chain has
        // to be recorded before it returns.
        QCoreApplication::processEvents();
        order.push_back("modal window closed");
    });
    QCoreApplication::processEvents();
    EXPECT_THAT(order,
                ElementsAre("first chain opens a modal window", "second chain", "modal window closed"));
}

} // namespace
} // namespace almanest::test
