// Offscreen tests of the shutdown countdown window: the countdown reaches the power control with the right
// action, cancelling stops it, the window waits for the system's answer without blocking, and the modal call
// reports what happened; a refusal is logged and shown once.
#include "ui/shutdown/ShutdownWindow.h"

#include "platform/power/FakePowerControl.h"
#include "ui/shutdown/SystemExitActions.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace almanest {
namespace {

using Request = FakePowerControl::Request;

// Calls the timer handler directly, one call per second of countdown, so the tests need no real
// waiting and can stop at an exact tick.
void RunCountdown(TFrmAct_Sys_Shutdown& window, int seconds)
{
    for (int second = 0; second < seconds; ++second)
        window.tmrTimer();
}

// One row of the exit test: the flag and force setting the window is built with, and the action
// the power control must then receive.
struct ExitCase {
    int exitFlag;
    bool force;
    PowerAction action;
};

class ShutdownWindowExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(ShutdownWindowExitTest, TheEndOfTheCountdownRequestsTheExitAndClosesWithOkWhenTheSystemAnswers)
{
    FakePowerControl power;
    TFrmAct_Sys_Shutdown window(power, GetParam().exitFlag, GetParam().force);
    window.show();
    ASSERT_TRUE(window.isCountingDown());

    // Fourteen ticks are one short of the end. Nothing may be requested yet, and the fifteenth
    // tick below must send the request by itself.
    RunCountdown(window, 14);
    EXPECT_TRUE(power.requests().empty());
    EXPECT_TRUE(window.isVisible());
    window.tmrTimer();

    // The request is recorded within the last tick, while the answer comes later through the event
    // loop. The waiting state therefore has to be checked here, before qWaitFor processes events.
    EXPECT_EQ(power.requests(), (std::vector<Request>{{GetParam().action, GetParam().force}}));
    EXPECT_FALSE(window.isCountingDown());
    EXPECT_TRUE(window.isAwaitingAnswer());
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(window.exitAccepted());
}

// Flags 0 to 3 stand for log off, power off, reboot and suspend. Only the reboot row is forced,
// which shows that the force setting reaches the request unchanged.
INSTANTIATE_TEST_SUITE_P(Flags, ShutdownWindowExitTest,
                         testing::Values(ExitCase{0, false, PowerAction::LogOff},
                                         ExitCase{1, false, PowerAction::PowerOff},
                                         ExitCase{2, true, PowerAction::Reboot},
                                         ExitCase{3, false, PowerAction::Suspend}));

TEST(ShutdownWindowTest, ShowsTheSecondsLeftAndTheVerb)
{
    FakePowerControl power;
    TFrmAct_Sys_Shutdown window(power, 2, true);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("警告"));
    // The label stays empty until the first tick writes it.
    EXPECT_TRUE(window.lblWarning()->text().isEmpty());
    window.tmrTimer();
    // The first tick still announces the full 15 seconds, although the progress bar already stands
    // at 1 of 15. Flag 2 with force set gives the wording for a forced reboot.
    EXPECT_EQ(window.lblWarning()->text(), QStringLiteral("程序将在15秒后自动强行重启，请立即保存数据！"));
    EXPECT_EQ(window.pb()->value(), 1);
    EXPECT_EQ(window.pb()->maximum(), 15);
}

TEST(ShutdownWindowTest, CancelAfterFiveSecondsStopsTheCountdownAndDoesNothing)
{
    FakePowerControl power;
    TFrmAct_Sys_Shutdown window(power, 1, false);
    window.show();
    // Five of the fifteen ticks leave the countdown running, so the cancel button is what ends it.
    RunCountdown(window, 5);
    window.btnCancel()->click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.isCountingDown());
    EXPECT_TRUE(power.requests().empty());
}

TEST(ShutdownWindowTest, OkExitsAtOnce)
{
    FakePowerControl power;
    TFrmAct_Sys_Shutdown window(power, 1, false);
    window.show();
    // No tick has run before this click, so the request below can come only from the button.
    window.btnOK()->click();
    EXPECT_EQ(power.requests(), (std::vector<Request>{{PowerAction::PowerOff, false}}));
    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }));
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST(ShutdownWindowTest, WhileTheSystemIsAskedTheWindowWaitsWithItsButtonsOffAndThenTakesTheRefusal)
{
    // The argument false makes the fake refuse requests; its default is to accept them.
    FakePowerControl power(false);
    TFrmAct_Sys_Shutdown window(power, 1, false);
    window.show();
    window.btnOK()->click();

    // The click has sent the request, but no events have been processed since, so the answer is
    // still outstanding. The checks up to qWaitFor depend on this moment.
    EXPECT_TRUE(window.isAwaitingAnswer());
    EXPECT_FALSE(window.btnOK()->isEnabled());
    EXPECT_FALSE(window.btnCancel()->isEnabled());
    // Escape would normally reject a QDialog. While the answer is outstanding it must leave the
    // window open, and the extra tick after it must not send a second request.
    QTest::keyClick(&window, Qt::Key_Escape);
    window.tmrTimer();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(power.requests().size(), 1u);

    ASSERT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }));
    // The dialog result is Accepted even though the system refused: it records that the exit was
    // asked for. The refusal is found in answer() and exitAccepted(), so a caller must not take
    // the dialog code for success.
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.answer(), (PowerAnswer{false, FakePowerControl::kRefusal}));
    EXPECT_FALSE(window.exitAccepted());
    EXPECT_EQ(power.requests().size(), 1u);
}

// Answers the modal countdown window once its loop runs.
void WhenTheWindowIsUp(const std::function<void(TFrmAct_Sys_Shutdown&)>& answer)
{
    // The modal call blocks its caller, so this must be queued before it. A zero timer fires once
    // the modal loop processes events. The callback is captured by copy because it runs after this
    // function has returned.
    QTimer::singleShot(0, [answer] {
        // The code under test creates the window itself and hands out no pointer, so it is looked
        // up among the visible top-level widgets.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<TFrmAct_Sys_Shutdown*>(widget); window && window->isVisible())
                return answer(*window);
        }
        ADD_FAILURE() << "no countdown window is shown";
    });
}

TEST(ConfirmSystemExitTest, CancelGivesNoAnswerAndNoExit)
{
    FakePowerControl power;
    WhenTheWindowIsUp([](TFrmAct_Sys_Shutdown& window) {
        // One tick first, so that Escape interrupts a countdown already under way.
        window.tmrTimer();
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    // An empty optional means that the user cancelled and the system was not asked. A refusal
    // comes back as a PowerAnswer instead.
    EXPECT_EQ(ConfirmSystemExit(power, 2, false), std::nullopt);
    EXPECT_TRUE(power.requests().empty());
}

TEST(ConfirmSystemExitTest, TheEndOfTheCountdownGivesTheSystemsAcceptance)
{
    FakePowerControl power;
    // All fifteen ticks run inside one callback of the modal loop. The loop then goes on, receives
    // the system's answer and lets the call return it.
    WhenTheWindowIsUp([](TFrmAct_Sys_Shutdown& window) { RunCountdown(window, 15); });
    EXPECT_EQ(ConfirmSystemExit(power, 3, false), (PowerAnswer{true, {}}));
    EXPECT_EQ(power.requests(), (std::vector<Request>{{PowerAction::Suspend, false}}));
}

TEST(ConfirmSystemExitTest, ARefusedRequestGivesTheRefusal)
{
    FakePowerControl power(false);
    WhenTheWindowIsUp([](TFrmAct_Sys_Shutdown& window) { window.btnOK()->click(); });
    EXPECT_EQ(ConfirmSystemExit(power, 1, true), (PowerAnswer{false, FakePowerControl::kRefusal}));
    EXPECT_EQ(power.requests().size(), 1u);
}

// Stands in for the system actions not built here.
class OtherSystemActions : public ISystemActions {
public:
    // Returns false, so the true result expected in the accepted case cannot have come from here.
    bool ConfirmSystemExit(TSystemExit, bool) override { return false; }
    bool OpenFile(const TOpenFileRequest& request) override
    {
        opened.push_back(request.FileName);
        return true;
    }
    std::vector<std::string> opened;
};

// Records what the power actions write to the log and show.
class Reports final : public ILogSink, public IMessageWindows {
public:
    // The prefixes tell the log and the message windows apart in one shared list, which also keeps
    // the order in which they were written.
    void Info(std::string_view text) override { lines.push_back("log " + std::string(text)); }
    void Error(std::string_view text) override { lines.push_back("log error " + std::string(text)); }
    void MsnMsgInfo(const std::string& text) override { lines.push_back("info " + text); }
    void MsnMsgInfoTitled(const std::string& text) override { lines.push_back("info " + text); }
    void MsnMsgError(const std::string& text) override { lines.push_back("error window " + text); }
    std::vector<std::string> lines;
};

struct SystemExitCase {
    const char* name;
    // Has no effect in the cancelled case, where no request reaches the power control.
    bool systemAccepts;
    bool confirmed; // OK in the countdown, else Cancel
    bool result;
    std::vector<std::string> reports;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the raw bytes.
void PrintTo(const SystemExitCase& c, std::ostream* out)
{
    *out << c.name;
}

class SystemExitActionsTest : public testing::TestWithParam<SystemExitCase> {};

TEST_P(SystemExitActionsTest, ThePowerActionsCountDownExitThroughThePowerControlAndReportARefusalOnce)
{
    const SystemExitCase& c = GetParam();
    FakePowerControl power(c.systemAccepts);
    OtherSystemActions others;
    Reports reports;
    // The same object serves as log and as message windows, so one list shows the order across
    // both.
    TSystemExitActions actions(power, others, reports, reports);

    // The flag is copied into the callback, which runs later inside the modal call.
    WhenTheWindowIsUp([confirmed = c.confirmed](TFrmAct_Sys_Shutdown& window) {
        (confirmed ? window.btnOK() : window.btnCancel())->click();
    });
    EXPECT_EQ(actions.ConfirmSystemExit(TSystemExit::Shutdown, true), c.result);
    const std::vector<Request> expected =
        c.confirmed ? std::vector<Request>{{PowerAction::PowerOff, true}} : std::vector<Request>{};
    EXPECT_EQ(power.requests(), expected);
    // Delivers whatever the call left queued, so that a report posted late, or posted twice, is in
    // the list before the comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports.lines, c.reports);
}

// Only the refusal is reported: first one log line, then one error window, both with the refusal
// text. Acceptance and cancelling leave the list empty, though cancelling also returns false.
INSTANTIATE_TEST_SUITE_P(
    Answers, SystemExitActionsTest,
    testing::Values(SystemExitCase{"accepted", true, true, true, {}},
                    SystemExitCase{
                        "refused",
                        false,
                        true,
                        false,
                        {std::string("log error The system refused the power request (强行关机): ") +
                             FakePowerControl::kRefusal,
                         std::string("error window 强行关机失败！\n") + FakePowerControl::kRefusal}},
                    SystemExitCase{"cancelled", false, false, false, {}}));

TEST(SystemExitActionsTest, OpeningAFileGoesToTheOtherActions)
{
    FakePowerControl power;
    OtherSystemActions others;
    Reports reports;
    TSystemExitActions actions(power, others, reports, reports);

    TOpenFileRequest request;
    request.FileName = "notes.txt";
    EXPECT_TRUE(actions.OpenFile(request));
    // The file name recorded by the other object proves that the request was passed on, not just
    // answered with true.
    EXPECT_EQ(others.opened, std::vector<std::string>{"notes.txt"});
}

} // namespace
} // namespace almanest
