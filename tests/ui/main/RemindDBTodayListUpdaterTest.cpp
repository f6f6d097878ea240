// Tests of remind-later on a real reminder database: the postponement reaches the row and today's list, keeps
// the firing recorded since the pop-up opened, and a reminder deleted meanwhile is not stored again.
#include "ui/main/RemindDBTodayListUpdater.h"

#include "foundation/calendar/DateTime.h"
#include "store/reminders/SchemaFile.h"
#include "support/TestData.h"
#include "ui/popups/RemindLater.h"

#include <gtest/gtest.h>

namespace almanest {
namespace {

TDateTime At(int hour, int minute)
{
    return EncodeDateTime(2024, 5, 10, hour, minute, 0, 0);
}

class RemindDBTodayListUpdaterTest : public testing::Test {
protected:
    RemindDBTodayListUpdaterTest()
    {
        db_.CreateNew(dir_.path());
        db_.Open(dir_.path());
        reminder_.Caption = "交电费";
        reminder_.Parent = 3;
        reminder_.StartTime = At(9, 0);
        reminder_.isUseTime = true;
        reminder_.Enabled = true;
        reminder_.RecurringConfig = kDefaultRecurringConfig;
        reminder_.NextTrigger = reminder_.NextAdvanceTrigger = At(9, 0);
        db_.Reminders().SaveReminder(true, reminder_);
        db_.Today().RefreshToday(At(8, 0));
    }

    TScheduleInfo Row(int32_t id)
    {
        TScheduleInfo info;
        db_.Reminders().ReadReminderById(id, info);
        return info;
    }

    // The program's own schema file, found from this file's place in the source tree.
    static IniFile ShippedSchema() { return ReadSchemaFile(test::ShippedAssetPath(kSchemaFileName)); }

    ClockOverride clock_{At(8, 0)};
    test::ScratchDir dir_;
    TRemindDB db_{&ShippedSchema};
    TRemindDBTodayListUpdater updater_{db_};
    TScheduleInfo reminder_;
};

TEST_F(RemindDBTodayListUpdaterTest, PostponesTheReminderAsTheListHoldsItAfterItsFiring)
{
    ASSERT_EQ(db_.TodayList().Count(), 1);
    const TScheduleInfo shown =
        *db_.TodayList().First(); // the pop-up's copy, made before the firing is recorded
    MarkTriggered(*db_.TodayList().First(), At(9, 0));

    clock_.Set(At(9, 1));
    ASSERT_TRUE(RemindLater(updater_, shown, "10分钟", false));

    const TScheduleInfo row = Row(reminder_.ID);
    EXPECT_DOUBLE_EQ(row.NextAdvanceTrigger, At(9, 11));
    EXPECT_EQ(row.TriggerCount, 1u);
    ASSERT_EQ(db_.TodayList().Count(), 1);
    EXPECT_TRUE(db_.TodayList().First()->isSnooze);
    EXPECT_DOUBLE_EQ(db_.TodayList().First()->NextAdvanceTrigger, At(9, 11));
}

TEST_F(RemindDBTodayListUpdaterTest, AReminderOutsideTodaysListIsReadFromItsRow)
{
    db_.Today().ClearToday();
    const std::optional<TScheduleInfo> stored = updater_.StoredRecord(reminder_.ID);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->Caption, "交电费");
}

TEST_F(RemindDBTodayListUpdaterTest, AReminderDeletedMeanwhileIsNotStoredAgain)
{
    const TScheduleInfo shown = *db_.TodayList().First();
    db_.Reminders().DeleteReminder(reminder_.ID);

    clock_.Set(At(9, 1));
    EXPECT_FALSE(RemindLater(updater_, shown, "10分钟", false));
    EXPECT_THROW(Row(reminder_.ID), ERemindDBError);
    EXPECT_EQ(db_.TodayList().Count(), 0);
}

} // namespace
} // namespace almanest
