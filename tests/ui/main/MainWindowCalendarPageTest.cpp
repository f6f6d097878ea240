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
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTest>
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

    // The middle of the line of the grid that links to the reminder with this caption.
    static std::optional<QPoint> LinkPoint(const TlkCalendar& grid, const std::string& caption)
    {
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 7; ++column) {
                const std::optional<CalendarDayCell> cell = grid.DayCell({column, row});
                for (std::size_t line = 0; cell && line < cell->Items.size(); ++line) {
                    if (cell->Items[line].Url && cell->Items[line].Caption.find(caption) != std::string::npos)
                        return grid.Geometry()
                            .LineRect({column, row}, static_cast<int>(line) + 1, grid.LineHeight())
                            .center();
                }
            }
        }
        return std::nullopt;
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
    const CalendarCell day = grid.SelectedCell();
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, grid.Geometry().CellRect(day).center());
    EXPECT_TRUE(QTest::qWaitFor([&script] { return script.Remaining() == 0; }));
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

// A click on a reminder's link in a day cell opens its editor. Ending the program from the tray's menu while
// the editor is open closes the editor and takes the page down; the page's click handler and the editor are
// over by then, so nothing touches them after they have gone.
TEST_F(MainWindowCalendarPageTest, TheProgramEndsFromTheTrayWhileALinksEditorIsOpen)
{
    TFrmAlmanest3& window = LogIn();
    AddReminder("看牙医", EncodeDateTime(2026, 12, 18, 9, 0, 0, 0));
    window.ShowPage(mpCalendar);
    window.GotoCalendarDate(EncodeDate(2026, 12, 18));
    QPointer<CalendarPage> page = window.CalendarPageWidget();
    TlkCalendar& grid = page->Grid();
    const std::optional<QPoint> link = LinkPoint(grid, "看牙医");
    ASSERT_TRUE(link);

    QPointer<TFrmNewRemind> opened;
    test::DialogScript script;
    script.Then<TFrmNewRemind>([&window, &opened](TFrmNewRemind& editor) {
        opened = &editor;
        emit window.TrayIcon()->activated(QSystemTrayIcon::Context);
    });
    script.Then<QMenu>([](QMenu& tray) {
        for (QAction* item : tray.actions()) {
            if (item->objectName() == QLatin1String("actFile_Exit"))
                QTest::mouseClick(&tray, Qt::LeftButton, {}, tray.actionGeometry(item).center());
        }
    });
    QTest::mouseClick(&grid, Qt::LeftButton, {}, *link);
    EXPECT_TRUE(QTest::qWaitFor([this] { return quits_ == 1; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_TRUE(opened.isNull());
    EXPECT_TRUE(page.isNull());
    EXPECT_EQ(window.CalendarPageWidget(), nullptr);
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
