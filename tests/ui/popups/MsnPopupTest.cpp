// Offscreen tests of the MSN reminder toast: its texts, sliding in, the countdown, sliding out, the slots of
// several toasts, overdue reminders, the title's editor link, clicks, test runs and bad opacity values.
#include "ui/popups/MsnPopup.h"

#include "foundation/calendar/DateTime.h"
#include "ui/popups/PopupReminderWindows.h"
#include "ui/popups/PopupTestContext.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

namespace almanest {
namespace {

// Destroys the objects whose deleteLater() is still pending. The tests drive the timers by hand
// and don't return to an event loop, so a closed toast is really gone, and its QPointer null, only
// after this call.
void ProcessDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MsnPopupTest : public testing::Test, protected PopupTestContext {
protected:
    MsnPopupTest()
    {
        // The tags in the note are there to prove that it is shown literally. Both triggers lie at
        // now_, so the toast shows the note itself and not a text about the distance in days.
        reminder_.ID = 7;
        reminder_.Caption = "部门周会";
        reminder_.Descript = "带上<b>资料</b>";
        reminder_.NextTrigger = now_;
        reminder_.NextAdvanceTrigger = now_;
        todayList_.Store(reminder_);
    }

    // Runs before the inherited context is destroyed, so the toasts close while context_ is still
    // valid. The slots are reached through a static call and outlive a test: a toast left open
    // would shift the slot numbers in the next one.
    ~MsnPopupTest() override
    {
        for (const QPointer<TFrmAct_Win_Msn>& window : windows_) {
            if (window)
                window->close();
        }
        ProcessDeletions();
    }

    // Opens a toast and remembers it for the destructor. A null result, as for a reminder that is
    // already open, is stored too and skipped there.
    TFrmAct_Win_Msn* Show(const TScheduleInfo& info, const std::string& params = {})
    {
        TFrmAct_Win_Msn* window = ShowActWinMsn(info, params, context_);
        windows_.emplace_back(window);
        return window;
    }

    // Copies the reminder under another ID, because a second toast for the same ID is refused.
    TScheduleInfo Reminder(int32_t id) const
    {
        TScheduleInfo info = reminder_;
        info.ID = id;
        return info;
    }

    static void SlideIn(TFrmAct_Win_Msn& window)
    {
        // Calls the timer handler directly instead of waiting. The limit of 100 ticks turns a
        // toast that never arrives into a failed expectation rather than a hang.
        for (int tick = 0; tick < 100 && window.phase() == MsnMsgSlide::Phase::SlidingIn; ++tick)
            window.tmFadeInTimer();
    }

    // Slides the toast out to its end; true when it closed.
    static bool SlideOut(QPointer<TFrmAct_Win_Msn> window)
    {
        // The QPointer is tested before isVisible(), since the toast may be destroyed between two
        // ticks.
        for (int tick = 0; tick < 100 && window && window->isVisible(); ++tick)
            window->tmFadeOutTimer();
        ProcessDeletions();
        return window.isNull();
    }

    // The full screen area, not the part left free by a taskbar; the start positions are measured
    // against it.
    static QRect Desktop() { return QGuiApplication::primaryScreen()->geometry(); }

    TScheduleInfo reminder_;
    std::vector<QPointer<TFrmAct_Win_Msn>> windows_;
};

TEST_F(MsnPopupTest, ShowsTheTitleAndTheNoteAsPlainTextWithoutTakingTheFocus)
{
    TFrmAct_Win_Msn* window = Show(reminder_);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->caption(), QStringLiteral("提醒:7"));
    EXPECT_EQ(window->lblIcon()->text(), QStringLiteral("部门周会"));
    EXPECT_EQ(window->lblMsg()->text(), QStringLiteral("带上<b>资料</b>"));
    EXPECT_EQ(window->lblMsg()->textFormat(), Qt::PlainText);
    // The countdown label stays hidden until the first tick of the delay timer.
    EXPECT_FALSE(window->lblDelay()->isVisible());
    EXPECT_EQ(window->size(), QSize(TFrmAct_Win_Msn::kClientWidth, TFrmAct_Win_Msn::kClientHeight));

    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(window->background().size(), window->size());
    // White has a red value of 255 and light blue a much lower one, so the red channel alone tells
    // the two ends of the gradient apart.
    const QColor top = window->background().pixelColor(10, 4);
    const QColor bottom = window->background().pixelColor(10, window->height() - 12);
    EXPECT_LT(top.red(), 160) << "light blue at the top";
    EXPECT_GT(bottom.red(), 240) << "white at the bottom";
}

TEST_F(MsnPopupTest, SlidesUpCountsDownAndSlidesAway)
{
    // Each name=value pair in the parameters ends with the character \x01.
    QPointer<TFrmAct_Win_Msn> window = Show(reminder_, "AutoCloseSec=15\x01");
    const QRect desktop = Desktop();
    // The toast starts flush right with its top on the last pixel row. On a desktop 800 high that
    // is y = 799.
    EXPECT_EQ(window->startPosition(), QPoint(desktop.width() - window->width(), desktop.height() - 1));
    EXPECT_EQ(window->pos(), window->startPosition());

    SlideIn(*window);
    EXPECT_EQ(window->phase(), MsnMsgSlide::Phase::Staying);
    // The slide moves in steps and need not land exactly. With a start at y = 799 the bottom edge
    // may end anywhere from 792 to 799.
    EXPECT_LE(window->y() + window->height(), window->startPosition().y());
    EXPECT_GT(window->y() + window->height(), window->startPosition().y() - 8);
    ASSERT_TRUE(window->isCountingDown());

    // Sixteen ticks show 15 down to 0. The phase is checked before each tick, so it must be the
    // tick showing 0 that starts the slide out.
    for (int shown = 15; shown >= 0; --shown) {
        EXPECT_EQ(window->phase(), MsnMsgSlide::Phase::Staying);
        window->tmDelayTimer();
        EXPECT_EQ(window->lblDelay()->text(), QStringLiteral("%1秒后自动关闭窗口").arg(shown));
        EXPECT_TRUE(window->lblDelay()->isVisible());
    }
    EXPECT_EQ(window->phase(), MsnMsgSlide::Phase::SlidingOut);
    EXPECT_FALSE(window->isCountingDown());
    EXPECT_TRUE(SlideOut(window));
    // Closing must release both the slot and the entry in the list of open pop-ups, or later
    // toasts would be placed too high or refused.
    EXPECT_FALSE(TFrmAct_Win_Msn::Slots().isTaken(1));
    EXPECT_EQ(openPopups_.Count(), 0u);
}

TEST_F(MsnPopupTest, ToastsStackInSlotsAndAFreedSlotIsTakenAgain)
{
    QPointer<TFrmAct_Win_Msn> first = Show(Reminder(1));
    TFrmAct_Win_Msn* second = Show(Reminder(2));
    EXPECT_EQ(first->slot(), 1);
    EXPECT_EQ(second->slot(), 2);
    EXPECT_EQ(second->startPosition(), first->startPosition() - QPoint(0, TFrmAct_Win_Msn::kClientHeight));

    // The second toast keeps slot 2, so the third one gets the lowest free slot, 1, and not 3.
    first->close();
    ProcessDeletions();
    TFrmAct_Win_Msn* third = Show(Reminder(3));
    EXPECT_EQ(third->slot(), 1);
}

TEST_F(MsnPopupTest, WithoutAFreeSlotTheToastRisesAtTheBottomRight)
{
    for (int id = 1; id <= MsnMsgSlots::kCount; ++id)
        Show(Reminder(id));
    TFrmAct_Win_Msn* extra = Show(Reminder(99));
    // Slot 0 means that none was free; such a toast starts where the one in slot 1 did and may
    // cover it.
    EXPECT_EQ(extra->slot(), 0);
    EXPECT_EQ(extra->startPosition(), windows_.front()->startPosition());
}

TEST_F(MsnPopupTest, AnOverdueReminderOrNoAutoCloseWaitsForAClick)
{
    TScheduleInfo overdue = Reminder(1);
    overdue.isOverdueRemind = true;
    // Both toasts are open before the loop starts, hence the two different IDs.
    for (TFrmAct_Win_Msn* window : {Show(overdue), Show(Reminder(2), "isAutoClose=0\x01")}) {
        SlideIn(*window);
        EXPECT_EQ(window->phase(), MsnMsgSlide::Phase::Staying);
        EXPECT_FALSE(window->isCountingDown());
        EXPECT_FALSE(window->lblDelay()->isVisible());
    }
}

TEST_F(MsnPopupTest, TheTitleOpensTheEditorAndTheToastStays)
{
    TFrmAct_Win_Msn* window = Show(reminder_);
    SlideIn(*window);
    QTest::mouseClick(window->lblIcon(), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); // the editor opens once the click is over
    EXPECT_EQ(editorsOpened_, std::vector<int32_t>{7});
    EXPECT_EQ(window->phase(), MsnMsgSlide::Phase::Staying);
}

TEST_F(MsnPopupTest, AClickOnTheNoteSlidesTheToastAwayAtOnce)
{
    QPointer<TFrmAct_Win_Msn> window = Show(reminder_);
    // A single tick leaves the toast on its way up, so the click has to break off the slide in.
    window->tmFadeInTimer();
    QTest::mouseClick(window->lblMsg(), Qt::LeftButton);
    EXPECT_EQ(window->phase(), MsnMsgSlide::Phase::SlidingOut);
    EXPECT_TRUE(SlideOut(window));
    EXPECT_TRUE(editorsOpened_.empty());
}

TEST_F(MsnPopupTest, TheStatusTextReplacesTheNoteExceptInATestRun)
{
    TScheduleInfo later = reminder_;
    later.NextTrigger = EncodeDateTime(2026, 12, 20, 9, 0, 0, 0);
    EXPECT_EQ(Show(later)->lblMsg()->text(), QStringLiteral("离 部门周会 还有 3 天！"));
    // The earlier toasts are still open, so each further one needs a new ID.
    later.ID = 8;
    EXPECT_EQ(Show(later, "isTestAction=1\x01")->lblMsg()->text(), QStringLiteral("带上<b>资料</b>"));
    later.ID = 9;
    // The literal is split after \x01 on purpose: C is a hex digit, and \x01C would be read as one
    // character.
    EXPECT_EQ(Show(later, "isTestAction=1\x01isCustomNote=1\x01"
                          "CustomNote=自己的话\x01")
                  ->lblMsg()
                  ->text(),
              QStringLiteral("自己的话"));
}

TEST_F(MsnPopupTest, OpacityComesFromTheParamsAndABadValueLeavesTheToastOpaque)
{
    // 128 of 255 is about 0.502; the tolerance of 0.01 is wider than one step of 1/255.
    EXPECT_NEAR(Show(Reminder(1), "WinBlendValue=128\x01")->windowOpacity(), 128 / 255.0, 0.01);
    TFrmAct_Win_Msn* bad = Show(Reminder(2), "WinBlendValue=半透明\x01");
    EXPECT_TRUE(bad->isVisible());
    EXPECT_DOUBLE_EQ(bad->windowOpacity(), 1.0);
}

TEST_F(MsnPopupTest, OneToastPerReminderAndTheAdapterOpensIt)
{
    TPopupReminderWindows windows(context_);
    EXPECT_TRUE(windows.ShowReminderWindow(TReminderWindowKind::Msn, reminder_, {}));
    EXPECT_TRUE(openPopups_.Contains(TFrmAct_Win_Msn::kWindowKind, "提醒:7"));
    EXPECT_EQ(ShowActWinMsn(reminder_, {}, context_), nullptr);
    EXPECT_EQ(openPopups_.Count(), 1u);

    // The adapter's toast closes with the others at the end of the test.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // ShowReminderWindow returns only a bool, so the toast has to be looked up among the
        // top-level widgets.
        if (auto* toast = qobject_cast<TFrmAct_Win_Msn*>(widget))
            windows_.emplace_back(toast);
    }
}

} // namespace
} // namespace almanest
