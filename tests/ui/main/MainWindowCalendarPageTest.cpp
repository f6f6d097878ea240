// Tests of the session's calendar page in the main window: log-on loads the user's holidays (copied from the
// program folder when the user has none) and embeds the page in the calendar slot, the main loop's calls
// reach it, and closing the data takes it down.
#include "store/holidays/Holidays.h"
#include "store/reminders/RemindType.h"
#include "ui/DialogScript.h"
#include "ui/ProgramFixture.h"
#include "ui/calendar/CalendarGrid.h"
#include "ui/calendar/CalendarPage.h"
#include "ui/editor/ReminderEditor.h"
#include "ui/groups/GroupCombo.h"
#include "ui/holidays/HolidayGroupDialog.h"
#include "ui/holidays/HolidayManagerDialog.h"
#include "ui/today/TodayPage.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <gmock/gmock.h>

namespace almanest {
namespace {

namespace fs = std::filesystem;

class MainWindowCalendarPageTest : public test::ProgramTest {
protected:
    void TearDown() override
    {
        program_.reset();
        g_Holidays.Clear();
        g_HolidayStates.Clear();
        ProgramTest::TearDown();
    }

    ClockOverride clock_{EncodeDateTime(2026, 12, 16, 10, 0, 0, 0)};
};

TEST_F(MainWindowCalendarPageTest, LogOnLoadsTheHolidaysAndEmbedsThePage)
{
    ASSERT_TRUE(
        WriteHolidayFile(fs::path(g_AppPath) / kHolidaysFileName, StringList{"12.24=Caption=平安夜"}));
    AddAccount("甲", "", true);
    program_ = NewProgram();
    ASSERT_TRUE(program_->Login());
    TFrmAlmanest3& window = program_->MainWindow();

    EXPECT_TRUE(fs::exists(fs::path(g_DefaultDataPath) / "甲" / kHolidaysFileName));
    QPointer<CalendarPage> page = window.CalendarPageWidget();
    ASSERT_NE(page, nullptr);
    window.ShowPage(mpCalendar);
    EXPECT_TRUE(page->isVisibleTo(&window));
    EXPECT_TRUE(window.Action(QStringLiteral("actTools_Holidays"))->isEnabled());
    const TlkCalendar& grid = page->Grid();
    EXPECT_EQ(grid.Holiday_Solar().Texts(), std::vector<std::string>{"12.24=Caption=平安夜"});

    window.GotoCalendarDate(EncodeDate(2027, 1, 2));
    EXPECT_EQ(grid.CalYear(), 2027);
    window.ShowCalendarDateLabels(EncodeDate(2027, 1, 2));
    EXPECT_EQ(page->DateLabel()->text(), QStringLiteral("2027年1月2日 星期六"));

    window.CloseUserData();
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(window.CalendarPageWidget(), nullptr);
    EXPECT_FALSE(window.Action(QStringLiteral("actTools_Holidays"))->isEnabled());
}

// A double click on a day starts a reminder of the root group that is switched on and shown in the calendar:
// once saved, the day lists it.
TEST_F(MainWindowCalendarPageTest, ANewReminderOnADayIsOnAndShowsOnThatDay)
{
    AddAccount("甲", "", true);
    program_ = NewProgram();
    ASSERT_TRUE(program_->Login());
    TFrmAlmanest3& window = program_->MainWindow();
    window.ShowPage(mpCalendar);
    window.GotoCalendarDate(EncodeDate(2026, 12, 20));
    TlkCalendar& grid = window.CalendarPageWidget()->Grid();

    test::DialogScript script;
    script.Then<TFrmNewRemind>([](TFrmNewRemind& editor) {
        editor.findChild<QLineEdit*>(QStringLiteral("edtCaption"))->setText(QStringLiteral("圣诞采购"));
        EXPECT_TRUE(editor.ExecuteOK());
    });
    emit grid.cellDoubleClicked(grid.SelectedCell().Column, grid.SelectedCell().Row);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);

    TRemindDB& db = window.RemindDB();
    auto rows = db.Database().Prepare("SELECT ID FROM rmdDat");
    ASSERT_TRUE(rows.Step());
    TScheduleInfo stored;
    db.Reminders().ReadReminderById(static_cast<int32_t>(rows.ReadInteger(0)), stored);
    EXPECT_EQ(stored.Caption, "圣诞采购");
    EXPECT_TRUE(stored.Enabled);
    EXPECT_TRUE(stored.ShowInCalendar);
    EXPECT_EQ(stored.Parent, static_cast<uint32_t>(kRootGroupId));
    EXPECT_EQ(DateOf(stored.StartTime), EncodeDate(2026, 12, 20));
    ASSERT_EQ(grid.Holiday_Other().Count(), 1u);
    EXPECT_NE(grid.Holiday_Other().Texts().front().find("圣诞采购"), std::string::npos);
}

// "加入提醒列表" in the manager asks for the group and makes the holiday a reminder of it; the manager's OK
// shows the changed holidays on the today page at once.
TEST_F(MainWindowCalendarPageTest, TheHolidayManagerAddsHolidaysToTheChosenGroupAndItsOkRefreshesTheTodayPage)
{
    ASSERT_TRUE(
        WriteHolidayFile(fs::path(g_AppPath) / kHolidaysFileName, StringList{"12.16=Caption=测试节"}));
    AddAccount("甲", "", true);
    program_ = NewProgram();
    ASSERT_TRUE(program_->Login());
    TFrmAlmanest3& window = program_->MainWindow();
    window.ShowPage(mpToday);
    ASSERT_EQ(window.TodayPageWidget()->Items(TodayPage::Holiday), QStringList{"测试节"});

    test::DialogScript script;
    script.Then<TFrmHolidayManage>([](TFrmHolidayManage& manager) {
        manager.List()->topLevelItem(0)->setSelected(true);
        // The command opens its own dialog: it runs after this step is done.
        QTimer::singleShot(0, &manager, &TFrmHolidayManage::AddSelectedToReminders);
    });
    script.Then<TFrmSelectHolidayGroup>([](TFrmSelectHolidayGroup& dialog) {
        QComboBox* groups = dialog.GroupCombo();
        groups->setCurrentIndex(groups->findData(kRootGroupId, kGroupIdRole));
        dialog.accept();
    });
    script.Then<TFrmHolidayManage>([](TFrmHolidayManage& manager) {
        manager.List()->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        manager.accept();
    });
    window.Action(QStringLiteral("actTools_Holidays"))->trigger();
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(script.Unexpected(), 0);

    TRemindDB& db = window.RemindDB();
    TScheduleInfo reminder;
    ASSERT_NO_THROW(db.Reminders().ReadReminderByCaption("测试节", reminder));
    EXPECT_EQ(reminder.Parent, static_cast<uint32_t>(kRootGroupId));
    EXPECT_EQ(reminder.RecurringKind, srkYearly);
    EXPECT_TRUE(window.TodayPageWidget()->Items(TodayPage::Holiday).isEmpty());
}

} // namespace
} // namespace almanest
