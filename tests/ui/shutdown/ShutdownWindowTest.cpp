// Offscreen tests of the shutdown countdown window: the countdown reaches the power control with the right
// action, cancelling stops it, and the modal call reports what happened.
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

namespace almanest {
namespace {

using Request = FakePowerControl::Request;

void RunCountdown(TFrmAct_Sys_Shutdown& window, int seconds)
{
    for (int second = 0; second < seconds; ++second)
        window.tmrTimer();
}

struct ExitCase {
    int exitFlag;
    bool force;
    PowerAction action;
};

class ShutdownWindowExitTest : public testing::TestWithParam<ExitCase> {};

TEST_P(ShutdownWindowExitTest, TheEndOfTheCountdownRequestsTheExitAndClosesWithOk)
{
    FakePowerControl power;
    TFrmAct_Sys_Shutdown window(power, GetParam().exitFlag, GetParam().force);
    window.show();
    ASSERT_TRUE(window.isCountingDown());

    RunCountdown(window, 14);
    EXPECT_TRUE(power.requests().empty());
    EXPECT_TRUE(window.isVisible());
    window.tmrTimer();

    EXPECT_EQ(power.requests(), (std::vector<Request>{{GetParam().action, GetParam().force}}));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isCountingDown());
    EXPECT_TRUE(window.exitAccepted());
}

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
    EXPECT_TRUE(window.lblWarning()->text().isEmpty());
    window.tmrTimer();
    EXPECT_EQ(window.lblWarning()->text(), QStringLiteral("程序将在15秒后自动强行重启，请立即保存数据！"));
    EXPECT_EQ(window.pb()->value(), 1);
    EXPECT_EQ(window.pb()->maximum(), 15);
}

TEST(ShutdownWindowTest, CancelAfterFiveSecondsStopsTheCountdownAndDoesNothing)
{
    FakePowerControl power;
    TFrmAct_Sys_Shutdown window(power, 1, false);
    window.show();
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
    window.btnOK()->click();
    EXPECT_EQ(power.requests(), (std::vector<Request>{{PowerAction::PowerOff, false}}));
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// Answers the modal countdown window once its loop runs.
void WhenTheWindowIsUp(const std::function<void(TFrmAct_Sys_Shutdown&)>& answer)
{
    QTimer::singleShot(0, [answer] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<TFrmAct_Sys_Shutdown*>(widget); window && window->isVisible())
                return answer(*window);
        }
        ADD_FAILURE() << "no countdown window is shown";
    });
}

TEST(ConfirmSystemExitTest, CancelGivesFalseAndNoExit)
{
    FakePowerControl power;
    WhenTheWindowIsUp([](TFrmAct_Sys_Shutdown& window) {
        window.tmrTimer();
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    EXPECT_FALSE(ConfirmSystemExit(power, 2, false));
    EXPECT_TRUE(power.requests().empty());
}

TEST(ConfirmSystemExitTest, TheEndOfTheCountdownGivesTrue)
{
    FakePowerControl power;
    WhenTheWindowIsUp([](TFrmAct_Sys_Shutdown& window) { RunCountdown(window, 15); });
    EXPECT_TRUE(ConfirmSystemExit(power, 3, false));
    EXPECT_EQ(power.requests(), (std::vector<Request>{{PowerAction::Suspend, false}}));
}

TEST(ConfirmSystemExitTest, ARefusedRequestIsNoSuccess)
{
    FakePowerControl power(false);
    WhenTheWindowIsUp([](TFrmAct_Sys_Shutdown& window) { window.btnOK()->click(); });
    EXPECT_FALSE(ConfirmSystemExit(power, 1, true));
    EXPECT_EQ(power.requests().size(), 1u);
}

// Stands in for the system actions not built here.
class OtherSystemActions : public ISystemActions {
public:
    bool ConfirmSystemExit(TSystemExit, bool) override { return false; }
    bool OpenFile(const TOpenFileRequest& request) override
    {
        opened.push_back(request.FileName);
        return true;
    }
    std::vector<std::string> opened;
};

TEST(SystemExitActionsTest, ThePowerActionsCountDownAndExitThroughThePowerControl)
{
    FakePowerControl power;
    OtherSystemActions others;
    TSystemExitActions actions(power, others);

    WhenTheWindowIsUp([](TFrmAct_Sys_Shutdown& window) { RunCountdown(window, 15); });
    EXPECT_TRUE(actions.ConfirmSystemExit(TSystemExit::Reboot, true));
    EXPECT_EQ(power.requests(), (std::vector<Request>{{PowerAction::Reboot, true}}));

    TOpenFileRequest request;
    request.FileName = "notes.txt";
    EXPECT_TRUE(actions.OpenFile(request));
    EXPECT_EQ(others.opened, std::vector<std::string>{"notes.txt"});
}

} // namespace
} // namespace almanest
