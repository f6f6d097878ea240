// Offscreen tests of the default reminder window: its texts, the countdown, the cascade, one window per
// reminder, the remind-later choices, test runs, the editor link, the pin and the window's styles.
#include "ui/popups/DefaultPopup.h"

#include "foundation/calendar/DateTime.h"
#include "ui/popups/PopupCaptionBar.h"
#include "ui/popups/PopupReminderWindows.h"
#include "ui/popups/PopupTestContext.h"
#include "ui/widgets/MsnMsgForm.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <vector>

namespace almanest {
namespace {

// "带上资料" in a note as the editor writes it: GBK escapes.
constexpr char kRichNote[] = "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0\\fs18 "
                             "\\'b4\\'f8\\'c9\\'cf\\'d7\\'ca\\'c1\\'cf\\par}";

// Joins the items into one parameter string in which each item, the last one included, is followed
// by the character \x01. For example {"a=1", "b=2"} becomes a=1\x01b=2\x01, and an empty list
// gives an empty string.
std::string Params(std::initializer_list<const char*> items)
{
    std::string text;
    for (const char* item : items)
        text += std::string(item) + '\x01';
    return text;
}

// Delivers the deletions that closing a window has posted. Until this runs, a QPointer to a closed
// window is still set, so tests call it before checking isNull().
void ProcessDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts whole minutes by integer division, so a remainder is dropped: 300,000 ms give 5. Working
// in milliseconds avoids comparing TDateTime values, whose fractions of a day cannot hold most
// minutes exactly.
long long MinutesLater(TDateTime later, TDateTime earlier)
{
    return (DateTimeToMSecs(later) - DateTimeToMSecs(earlier)) / 60'000;
}

// Holds one reminder, number 7, which is due now and also stored in the fake today's list. Tests
// change their copy in reminder_ and call Store() again when the list should know about it. The
// destructor closes leftover windows while the context from the base class still exists, since
// base classes are destroyed after its body has run.
class DefaultPopupTest : public testing::Test, protected PopupTestContext {
protected:
    DefaultPopupTest()
    {
        reminder_.ID = 7;
        reminder_.Caption = "部门周会";
        reminder_.DescriptRich = kRichNote;
        reminder_.NextTrigger = now_;
        // Both times are equal, so this is the reminder itself and not an advance warning. That is
        // why the window shows the note; a later NextTrigger would bring up the status text
        // instead.
        reminder_.NextAdvanceTrigger = now_;
        reminder_.TriggerCount = 1;
        todayList_.Store(reminder_);
    }

    ~DefaultPopupTest() override
    {
        for (const QPointer<TFrmAct_Win_Default>& window : windows_) {
            if (window)
                window->close();
        }
        ProcessDeletions();
    }

    // Opens a window and remembers it for the destructor. The result is null when the reminder
    // already has a window; the null entry this leaves in windows_ is skipped on cleanup, as are
    // windows that have deleted themselves.
    TFrmAct_Win_Default* Show(const TScheduleInfo& info, const std::string& params = {})
    {
        TFrmAct_Win_Default* window = ShowActWinDefault(info, params, context_);
        windows_.emplace_back(window);
        return window;
    }

    TScheduleInfo reminder_;
    std::vector<QPointer<TFrmAct_Win_Default>> windows_;
};

TEST_F(DefaultPopupTest, ShowsCaptionDueTimeAndNote)
{
    TFrmAct_Win_Default* window = Show(reminder_);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("提醒:部门周会(7)"));
    EXPECT_EQ(window->captionBar()->caption(), QStringLiteral("提醒:部门周会(7)"));
    EXPECT_EQ(window->lblDate()->text(), QStringLiteral("提醒于：2026-12-17 09:30:00"));
    EXPECT_EQ(window->redt()->toPlainText(), QStringLiteral("带上资料"));
    EXPECT_TRUE(window->redt()->isReadOnly());
    EXPECT_TRUE(window->rbAccept()->isChecked());
    EXPECT_EQ(window->cbbLaterCount()->count(), 9);
    EXPECT_EQ(window->cbbLaterCount()->currentText(), QStringLiteral("5分钟"));
    EXPECT_FALSE(window->lblDelay()->isVisible());
}

TEST_F(DefaultPopupTest, IsAFramelessToolWindowOnTopThatShowsWithoutTakingTheFocus)
{
    TFrmAct_Win_Default* window = Show(reminder_);
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->isStayingOnTop());
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window->parentWidget(), nullptr);
}

TEST_F(DefaultPopupTest, TheStatusTextReplacesTheNoteExceptInATestRun)
{
    reminder_.NextTrigger = now_ + 3; // an advance warning three days before
    // Each window gets its own ID because all three stay open at once. With a repeated ID, Show()
    // would return null and the chained call would crash.
    reminder_.ID = 1;
    EXPECT_EQ(Show(reminder_)->redt()->toPlainText(), QStringLiteral("离 部门周会 还有 3 天！"));
    reminder_.ID = 2;
    EXPECT_EQ(Show(reminder_, Params({"isTestAction=1"}))->redt()->toPlainText(), QStringLiteral("带上资料"));
    reminder_.ID = 3;
    EXPECT_EQ(Show(reminder_, Params({"isTestAction=1", "isCustomNote=1", "CustomNote=自己写的"}))
                  ->redt()
                  ->toPlainText(),
              QStringLiteral("自己写的"));
}

TEST_F(DefaultPopupTest, CountsDownAndClosesItselfWithoutPostponing)
{
    QPointer<TFrmAct_Win_Default> window = Show(reminder_, Params({"AutoCloseSec=2"}));
    ASSERT_TRUE(window->isCountingDown());
    // The timer step is called by hand, so the test does not have to wait. With AutoCloseSec=2 the
    // first step shows 2, the second shows 1, and the third reaches 0 and closes the window.
    window->tmrTimer();
    EXPECT_TRUE(window->lblDelay()->isVisible());
    EXPECT_EQ(window->lblDelay()->text(), QStringLiteral("2秒后自动关闭窗口"));
    window->tmrTimer();
    EXPECT_EQ(window->lblDelay()->text(), QStringLiteral("1秒后自动关闭窗口"));
    window->tmrTimer();
    ProcessDeletions();
    EXPECT_TRUE(window.isNull()) << "closed on the step showing 0";
    EXPECT_TRUE(todayList_.refreshed.empty());
    EXPECT_EQ(openPopups_.Count(), 0u);
}

TEST_F(DefaultPopupTest, CascadesSeveralWindows)
{
    std::vector<QPoint> positions;
    for (int id = 1; id <= 3; ++id) {
        reminder_.ID = id;
        positions.push_back(Show(reminder_)->pos());
    }
    // Each further window is moved 8 pixels right and 6 down: 209 + 8 = 217 and 167 + 6 = 173,
    // then 225 and 179.
    EXPECT_EQ(positions, (std::vector<QPoint>{{209, 167}, {217, 173}, {225, 179}}));
}

TEST_F(DefaultPopupTest, OneWindowPerReminderUntilItCloses)
{
    QPointer<TFrmAct_Win_Default> first = Show(reminder_);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Show(reminder_), nullptr);
    first->close();
    ProcessDeletions();
    EXPECT_NE(Show(reminder_), nullptr);
}

TEST_F(DefaultPopupTest, AnOverdueReminderWaitsAndEnterPostponesItByFiveMinutes)
{
    // An overdue reminder must not vanish unseen. Even with isAutoClose=1 no countdown starts, and
    // remind-later is preselected, so pressing Enter postpones by the preset 5 minutes.
    reminder_.isOverdueRemind = true;
    QPointer<TFrmAct_Win_Default> window = Show(reminder_, Params({"isAutoClose=1"}));
    EXPECT_TRUE(window->rbRemindLater()->isChecked());
    EXPECT_FALSE(window->isCountingDown());

    QTest::keyClick(window.data(), Qt::Key_Return);
    ProcessDeletions();
    EXPECT_TRUE(window.isNull());
    ASSERT_EQ(todayList_.refreshed.size(), 1u);
    EXPECT_EQ(MinutesLater(todayList_.refreshed[0].NextAdvanceTrigger, now_), 5);
}

TEST_F(DefaultPopupTest, WithoutAutomaticClosingTheWindowWaitsWithRemindLaterPreselected)
{
    // isAutoClose=0 wins over the given seconds: AutoCloseSec=3 alone must not start a countdown.
    TFrmAct_Win_Default* window = Show(reminder_, Params({"isAutoClose=0", "AutoCloseSec=3"}));
    EXPECT_TRUE(window->rbRemindLater()->isChecked());
    EXPECT_FALSE(window->isCountingDown());
}

// Pairs an entry of the delay list with the minutes it must add. Entry 7 is one day, 1440 minutes,
// and entry 8 is a week, 7 * 1440 = 10080.
struct LaterCase {
    int comboIndex;
    long long minutes;
};

class DefaultPopupLaterTest : public DefaultPopupTest, public testing::WithParamInterface<LaterCase> {};

TEST_P(DefaultPopupLaterTest, OkPostponesTheStoredReminderByTheChosenDelay)
{
    // The firing has been recorded in the store since the window opened.
    TScheduleInfo stored = reminder_;
    // The window is opened with the older copy, whose count is 1, while the store already holds 2.
    // The postponed record must carry the 2, so it has to be built from the stored record; using
    // the window's own copy would undo the recorded firing.
    stored.TriggerCount = 2;
    todayList_.Store(stored);

    TFrmAct_Win_Default* window = Show(reminder_);
    window->rbRemindLater()->setChecked(true);
    window->cbbLaterCount()->setCurrentIndex(GetParam().comboIndex);
    window->btnOK()->click();

    ASSERT_EQ(todayList_.refreshed.size(), 1u);
    EXPECT_EQ(MinutesLater(todayList_.refreshed[0].NextAdvanceTrigger, now_), GetParam().minutes);
    EXPECT_EQ(todayList_.refreshed[0].TriggerCount, 2u);
    EXPECT_TRUE(todayList_.refreshed[0].isSnooze);
}

INSTANTIATE_TEST_SUITE_P(Choices, DefaultPopupLaterTest,
                         testing::Values(LaterCase{1, 1}, LaterCase{2, 5}, LaterCase{3, 10}, LaterCase{4, 30},
                                         LaterCase{5, 60}, LaterCase{6, 120}, LaterCase{7, 1440},
                                         LaterCase{8, 7 * 1440}));

TEST_F(DefaultPopupTest, EscapeAndTheCloseBoxCloseWithTheRadioChoice)
{
    reminder_.isOverdueRemind = true;
    // Remind-later is preselected for an overdue reminder, so both ways of closing have to
    // postpone. If either counted as accepting, fewer than two updates would arrive.
    QPointer<TFrmAct_Win_Default> byEscape = Show(reminder_);
    QTest::keyClick(byEscape.data(), Qt::Key_Escape);
    todayList_.Store(reminder_);
    reminder_.ID = 8;
    // The second reminder is stored under its new ID before its window opens, so that a record for
    // 8 can be found when the close box postpones it.
    todayList_.Store(reminder_);
    QPointer<TFrmAct_Win_Default> byCloseBox = Show(reminder_);
    byCloseBox->captionBar()->closeBox()->click();
    ProcessDeletions();

    EXPECT_TRUE(byEscape.isNull());
    EXPECT_TRUE(byCloseBox.isNull());
    ASSERT_EQ(todayList_.refreshed.size(), 2u);
    EXPECT_EQ(todayList_.refreshed[1].ID, 8);
    EXPECT_EQ(MinutesLater(todayList_.refreshed[1].NextAdvanceTrigger, now_), 5);
}

TEST_F(DefaultPopupTest, AStoreFailureIsShownAndTheWindowStillCloses)
{
    todayList_.failure = "数据库已锁定";
    // isAutoClose=0 preselects remind-later, so OK really reaches the store, where the fake
    // throws. The exception must be caught inside the click handler and turned into a message
    // window.
    QPointer<TFrmAct_Win_Default> window = Show(reminder_, Params({"isAutoClose=0"}));
    EXPECT_NO_THROW(window->btnOK()->click());
    ProcessDeletions();
    EXPECT_TRUE(window.isNull());

    QStringList shown;
    // The message window is created by the code under test, which hands out no pointer to it, so
    // it is looked up among the top-level widgets. It is closed here to keep it from showing up in
    // later tests.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* message = qobject_cast<TFrmMsnMsg*>(widget); message && message->isVisible()) {
            shown << message->messageText();
            message->close();
        }
    }
    ProcessDeletions();
    EXPECT_EQ(shown, QStringList{QStringLiteral("数据库已锁定")});
}

TEST_F(DefaultPopupTest, AcceptingChangesNothing)
{
    QPointer<TFrmAct_Win_Default> window = Show(reminder_);
    // Accept is already checked, so setChecked(true) would change nothing. Only a real click shows
    // that pressing the checked button closes the window.
    QTest::mouseClick(window->rbAccept(), Qt::LeftButton);
    ProcessDeletions();
    EXPECT_TRUE(window.isNull()) << "pressing accept closes the window";
    EXPECT_TRUE(todayList_.refreshed.empty());
}

TEST_F(DefaultPopupTest, ATestRunNeverPostpones)
{
    TFrmAct_Win_Default* window = Show(reminder_, Params({"isTestAction=1", "isAutoClose=0"}));
    ASSERT_TRUE(window->rbRemindLater()->isChecked());
    // The week's delay is selected as well, so the missing update can only come from the test run
    // and not from an unset choice.
    window->cbbLaterCount()->setCurrentIndex(8);
    window->btnOK()->click();
    EXPECT_TRUE(todayList_.refreshed.empty());
}

TEST_F(DefaultPopupTest, ThePictureOpensTheRemindersEditor)
{
    TFrmAct_Win_Default* window = Show(reminder_);
    window->Image1()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // the editor opens once the click is over
    EXPECT_EQ(editorsOpened_, std::vector<int32_t>{7});
    EXPECT_TRUE(window->isVisible());
}

TEST_F(DefaultPopupTest, ThePinSwitchesBetweenStayingOnTopAndANormalWindow)
{
    TFrmAct_Win_Default* window = Show(reminder_);
    EXPECT_TRUE(window->btnNormal()->isVisible());
    EXPECT_FALSE(window->btnStayOnTop()->isVisible());

    window->btnNormal()->click();
    EXPECT_FALSE(window->btnNormal()->isVisible());
    EXPECT_TRUE(window->btnStayOnTop()->isVisible());
    EXPECT_FALSE(window->isStayingOnTop());
    // Changing the window flags hides a Qt widget, so the pin has to show the window again after
    // switching.
    EXPECT_TRUE(window->isVisible());

    window->btnStayOnTop()->click();
    EXPECT_TRUE(window->btnNormal()->isVisible());
    EXPECT_TRUE(window->isStayingOnTop());
}

TEST_F(DefaultPopupTest, OpacityFromTheParamsAndOpaqueWhenTheValueIsNoNumber)
{
    reminder_.ID = 1;
    EXPECT_NEAR(Show(reminder_, Params({"WinBlendValue=128"}))->windowOpacity(), 128 / 255.0, 0.01);
    reminder_.ID = 2;
    EXPECT_DOUBLE_EQ(Show(reminder_, Params({"WinBlendValue=half"}))->windowOpacity(), 1.0);
}

TEST_F(DefaultPopupTest, StaysUsableWhileAModalDialogIsOpen)
{
    QWidget owner;
    owner.show();
    QDialog dialog(&owner);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.show();

    QPointer<TFrmAct_Win_Default> window = Show(reminder_);
    // A click as the window system delivers it, which a blocking modal dialog would swallow.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    QPushButton* ok = window->btnOK();
    // The click is aimed at the native window and not at the button, so the centre of OK is first
    // converted to window coordinates. The window closing proves that the click arrived.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, ok->mapTo(window, ok->rect().center()));
    ProcessDeletions();
    EXPECT_TRUE(window.isNull());
}

TEST_F(DefaultPopupTest, TheActionsOpenTheDefaultWindowOncePerReminder)
{
    TPopupReminderWindows windows(context_);

    EXPECT_TRUE(windows.ShowReminderWindow(TReminderWindowKind::Default, reminder_, {}));
    // Unlike ShowActWinDefault, which returns null for a reminder that is already open, this call
    // still reports success; the count of 1 shows that no second window was made.
    EXPECT_TRUE(windows.ShowReminderWindow(TReminderWindowKind::Default, reminder_, {})) << "already open";
    EXPECT_EQ(openPopups_.Count(), 1u);

    // This window was not opened through the fixture's Show(), so it is searched for and added to
    // windows_; the destructor would otherwise leave it open.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<TFrmAct_Win_Default*>(widget))
            windows_.emplace_back(window);
    }
}

} // namespace
} // namespace almanest
