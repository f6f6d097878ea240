// Tests of deleting many reminders at once on the logged-on main window, as the user does it: "全选" and
// "删除提醒" of the edit menu, answered Yes. The list, the recycle bin, today's list, the today page and the
// calendar follow; a restart shows the result; a store that refuses the write deletes nothing and says so.
#include "foundation/reminders/ScheduleInfo.h"
#include "store/RefusedRowChanges.h"
#include "store/database/SqlTransaction.h"
#include "store/reminders/GroupRows.h"
#include "store/reminders/RemindDBError.h"
#include "ui/ListPageFixture.h"
#include "ui/ProgramFixture.h"
#include "ui/calendar/CalendarGrid.h"
#include "ui/calendar/CalendarPage.h"
#include "ui/groups/GroupTreeModel.h"
#include "ui/today/TodayPage.h"

#include <gmock/gmock.h>
#include <map>

namespace almanest {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::SizeIs;

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);
// More than the list page follows row by row: it reloads.
constexpr int kReminders = 40;

class MainWindowDeleteRemindersTest : public test::ProgramTest {
protected:
    // The reminders, one a day at 15:00 from today to the end of the month (提醒0 today), stored in one
    // transaction.
    void AddReminders()
    {
        TRemindDB& db = program_->MainWindow().RemindDB();
        SqlTransaction transaction(db.WritableDatabase());
        for (int i = 0; i < kReminders; ++i)
            ids_.push_back(
                AddReminder("提醒" + std::to_string(i), EncodeDateTime(2026, 12, 16 + i % 16, 15, 0, 0, 0))
                    .ID);
        transaction.Commit();
    }

    // "全选" and "删除提醒" from the window's edit menu on the list page, answered Yes.
    ReminderListPage& SelectAllAndDelete()
    {
        TFrmAlmanest3& window = program_->MainWindow();
        window.ShowPage(mpRemindList);
        window.Action(QStringLiteral("actEdit_SelAll"))->trigger();
        EXPECT_THAT(window.RemindListPage()->SelectedReminderIds(), SizeIs(kReminders));
        messages_.answer(QMessageBox::Yes);
        window.Action(QStringLiteral("actEdit_Delete"))->trigger();
        // The today page follows in the next turn of the event loop.
        QCoreApplication::processEvents();
        return *window.RemindListPage();
    }

    // The captions on the calendar's 16th, the day the reminders of today fall on.
    std::vector<std::string> CalendarCaptionsOfToday()
    {
        TFrmAlmanest3& window = program_->MainWindow();
        window.ShowPage(mpCalendar);
        const TlkCalendar& grid = window.CalendarPageWidget()->Grid();
        const std::optional<CalendarDayCell> cell =
            grid.DayCell({grid.Month().ColumnOfDay(16), grid.Month().RowOfDay(16)});
        std::vector<std::string> captions;
        for (const CalendarDayItem& item : cell->Items)
            captions.push_back(item.Caption);
        return captions;
    }

    QStringList TodayPageReminders()
    {
        TFrmAlmanest3& window = program_->MainWindow();
        window.ShowPage(mpToday);
        return window.TodayPageWidget()->Items(TodayPage::Remind);
    }

    // The number of reminders stored in each group, counted in a new session.
    std::map<int32_t, int> StoredAfterRestart()
    {
        CloseLeftWindows();
        program_.reset();
        TRemindDB& db = StartProgram().RemindDB();
        std::map<int32_t, int> stored;
        auto count = db.Database().Prepare("SELECT Parent, COUNT(*) FROM rmdDat GROUP BY Parent");
        while (count.Step())
            stored[static_cast<int32_t>(count.ReadInteger(0))] = static_cast<int>(count.ReadInteger(1));
        return stored;
    }

    ClockOverride clock_{kNow};
    std::vector<int32_t> ids_;
};

struct DeleteCase {
    const char* name;
    const char* settings;
    bool toRecycleBin;
};

class DeleteAll : public MainWindowDeleteRemindersTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteAll, EveryPageFollowsAndARestartShowsThemGone)
{
    LogIn(GetParam().settings);
    AddReminders();
    ASSERT_THAT(TodayPageReminders(), Contains(QStringLiteral("提醒0")));
    ASSERT_THAT(CalendarCaptionsOfToday(), Contains("提醒0"));

    ReminderListPage& page = SelectAllAndDelete();

    EXPECT_EQ(messages_.requests().back().text, QStringLiteral("确认要删除这些提醒！"));
    EXPECT_THAT(Captions(page), IsEmpty());
    EXPECT_EQ(page.groups().Find(kRecycleBinGroupId)->Image, RecycleBinImage(GetParam().toRecycleBin));
    EXPECT_THAT(test::TodayIds(program_->MainWindow().RemindDB()), IsEmpty());
    EXPECT_THAT(TodayPageReminders(), IsEmpty());
    // The calendar shows reminders whatever their group, the recycle bin's too.
    if (GetParam().toRecycleBin)
        EXPECT_THAT(CalendarCaptionsOfToday(), Contains("提醒0"));
    else
        EXPECT_THAT(CalendarCaptionsOfToday(), IsEmpty());
    EXPECT_THAT(ShownMessages(), IsEmpty());

    const std::map<int32_t, int> stored = StoredAfterRestart();
    EXPECT_FALSE(stored.contains(kRootGroupId));
    EXPECT_EQ(stored.contains(kRecycleBinGroupId) ? stored.at(kRecycleBinGroupId) : 0,
              GetParam().toRecycleBin ? kReminders : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteAll,
                         ::testing::Values(DeleteCase{"ToTheRecycleBinByDefault", "", true},
                                           DeleteCase{"ForGoodWhenTheSettingIsOff",
                                                      "[system]\nDeleteToRecyleOnFinished=0\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowDeleteRemindersTest, AStoreThatRefusesTheWriteDeletesNoneAndSaysWhy)
{
    LogIn();
    AddReminders();
    // The last of the selected rows is refused, after the others were changed in the same write.
    test::RefuseChangesOfRow(program_->MainWindow().RemindDB().Database(), ids_.back());

    ReminderListPage& page = SelectAllAndDelete();

    EXPECT_EQ(ShownMessages(),
              QStringList{QString::fromUtf8(SDeleteRecordFailed) + test::kRefusedChangeMessage});
    EXPECT_THAT(Captions(page), SizeIs(kReminders));
    EXPECT_EQ(page.groups().Find(kRecycleBinGroupId)->Image, RecycleBinImage(false));
    EXPECT_THAT(TodayPageReminders(), Contains(QStringLiteral("提醒0")));
    EXPECT_THAT(CalendarCaptionsOfToday(), Contains("提醒0"));

    EXPECT_EQ(StoredAfterRestart(), (std::map<int32_t, int>{{kRootGroupId, kReminders}}));
}

} // namespace
} // namespace almanest
