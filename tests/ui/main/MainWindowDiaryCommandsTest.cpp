// Tests of the diary page's "创建日记" with its date dialog and of the calendar's roll-up panel, given as the
// user's gestures on the logged-on main window.
#include "ui/ProgramFixture.h"
#include "ui/diary/DiaryHtmlEditor.h"
#include "ui/diary/DiaryPage.h"
#include "ui/diary/SelectDiaryDateDialog.h"
#include "ui/monthcalendar/MonthCalendar.h"
#include "ui/widgets/RollUpPanel.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

namespace almanest {
namespace {

class MainWindowDiaryCommandsTest : public test::ProgramTest {
protected:
    // Logs in and turns to the diary, whose first visit opens today's page. The page belongs to
    // the session, so the reference must not be used after a log-off.
    DiaryPage& ShownDiary()
    {
        TFrmAlmanest3& window = LogIn();
        window.ShowPage(mpDiary);
        return *window.DaybookPage();
    }

    // Today is 16 December 2026 for the whole test, set before the log-in, so the dialog's preset
    // date and the day names below are fixed.
    ClockOverride clock_{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
};

TEST_F(MainWindowDiaryCommandsTest, CreateAsksForTheDayAndOpensItsNewPage)
{
    DiaryPage& page = ShownDiary();
    test::DialogScript script;
    // The answer is queued before the command is triggered, because the dialog is modal and
    // trigger() returns only once it has closed.
    script.Then<TFrmSelectDayBookTime>([](TFrmSelectDayBookTime& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("选择日期"));
        EXPECT_DOUBLE_EQ(dialog.lkdtpDate()->Date(), EncodeDate(2026, 12, 16));
        // Each Right key moves the date on by one day: four presses lead from the 16th to the
        // 20th.
        for (int day = 0; day < 4; ++day)
            QTest::keyClick(dialog.lkdtpDate(), Qt::Key_Right);
        QTest::mouseClick(dialog.btnOK(), Qt::LeftButton);
    });
    page.action(QStringLiteral("ActCreateDaybook"))->trigger();

    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(page.CurrentDay(), QStringLiteral("20261220"));
    EXPECT_EQ(page.Title(), QStringLiteral("20261220日记"));
    EXPECT_FALSE(page.Editor().isReadOnly());
    const std::vector<std::string> listed = page.Store().Index().ListedDays();
    EXPECT_NE(std::find(listed.begin(), listed.end(), "20261220"), listed.end());
}

TEST_F(MainWindowDiaryCommandsTest, CancellingTheDateCreatesNothing)
{
    DiaryPage& page = ShownDiary();
    // Taken after the first visit, which itself adds today's page.
    const QString shown = page.CurrentDay();
    const std::vector<std::string> listed = page.Store().Index().ListedDays();
    test::DialogScript script;
    script.Then<TFrmSelectDayBookTime>([](TFrmSelectDayBookTime& dialog) {
        // The date is moved to the 17th first, so a cancel taken for OK would show up as a new
        // day.
        QTest::keyClick(dialog.lkdtpDate(), Qt::Key_Right);
        QTest::mouseClick(dialog.btnCancel(), Qt::LeftButton);
    });
    page.action(QStringLiteral("ActCreateDaybook"))->trigger();

    // Without this, the checks below would also pass if the dialog had never appeared.
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(page.CurrentDay(), shown);
    EXPECT_EQ(page.Store().Index().ListedDays(), listed);
}

TEST_F(MainWindowDiaryCommandsTest, TheCalendarRollsUpAndDownUnderItsCaption)
{
    DiaryPage& page = ShownDiary();
    auto* panel = page.findChild<RollUpPanel*>(QStringLiteral("bsSkinExPanel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CaptionBar()->text(), QStringLiteral("日历"));
    // isVisibleTo() asks about the calendar within the page, whether or not the window itself is
    // on the screen.
    EXPECT_TRUE(page.Calendar().isVisibleTo(&page));

    QTest::mouseClick(panel->CaptionBar(), Qt::LeftButton);
    EXPECT_EQ(panel->CaptionBar()->text(), QStringLiteral("树状列表"));
    EXPECT_FALSE(page.Calendar().isVisibleTo(&page));

    // Rolled down again, the caption reads "日历列表", not the "日历" it started with.
    QTest::mouseClick(panel->CaptionBar(), Qt::LeftButton);
    EXPECT_EQ(panel->CaptionBar()->text(), QStringLiteral("日历列表"));
    EXPECT_TRUE(page.Calendar().isVisibleTo(&page));
}

} // namespace
} // namespace almanest
