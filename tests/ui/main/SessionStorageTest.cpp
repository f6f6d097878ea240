// Scenario tests of the assembled program when its store cannot be written: the real main window, the real
// encrypted database and the real main loop, with only the clock faked. A store that starts failing in the
// middle of a session and a database opened read-only both keep the reminders firing once per occurrence,
// say so once, and lose nothing that can still be saved.
#include "foundation/reminders/ScheduleInfo.h"
#include "store/reminders/RemindType.h"
#include "ui/ProgramFixture.h"

#include <QStringList>

namespace almanest {
namespace {

namespace fs = std::filesystem;

const TDateTime kNow = EncodeDateTime(2026, 12, 16, 10, 0, 0, 0);
const TDateTime kDue = kNow + EncodeTime(0, 0, 30, 0);
const QString kSaveFailureLead = QStringLiteral("提醒数据保存失败，程序会稍后再试：");

class SessionStorageTest : public test::ProgramTest {
protected:
    TRemindDB& Db() { return program_->MainWindow().RemindDB(); }

    // A daily reminder at the due time with the default pop-up, stored and in today's list.
    int32_t AddDailyReminder()
    {
        TScheduleInfo info = OneTimeReminder("喝水", kDue);
        info.RecurringKind = srkDaily;
        info.RecurringCount = 1;
        return StoreReminder(info).ID;
    }

    // Ticks of the main loop, one a second from `from`, with the events they post handled.
    void TickSeconds(TDateTime from, int count)
    {
        for (int i = 0; i < count; ++i) {
            clock_.Set(from + i / 86400.0);
            program_->MainWindow().MainTimerTick();
            QCoreApplication::processEvents();
        }
    }

    static QStringList MessageWindowTexts()
    {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* message = qobject_cast<TFrmMsnMsg*>(widget))
                texts << message->messageText();
        }
        return texts;
    }

    static int SaveFailureWindows()
    {
        int count = 0;
        for (const QString& text : MessageWindowTexts())
            count += text.startsWith(kSaveFailureLead) ? 1 : 0;
        return count;
    }

    void FailWrites(bool fail)
    {
        Db().Database().Execute(fail ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0");
    }

    TDateTime StoredAlert(int32_t id)
    {
        TScheduleInfo stored;
        Db().Reminders().ReadReminderById(id, stored);
        return stored.NextTrigger;
    }

    ClockOverride clock_{kNow};
};

TEST_F(SessionStorageTest, AStoreThatStartsFailingFiresOnceSaysSoOnceAndSavesOnceItWorksAgain)
{
    AddAccount("甲", "", true);
    StartProgram();
    const int32_t id = AddDailyReminder();
    FailWrites(true);

    TickSeconds(kDue - EncodeTime(0, 0, 2, 0), 10);
    EXPECT_EQ(VisibleDefaultPopups(), 1) << "the occurrence fires once although its move cannot be stored";
    EXPECT_EQ(SaveFailureWindows(), 1) << "one message for the run, not one a second";
    EXPECT_EQ(Db().Today().UnsavedChangeCount(), 1u);
    EXPECT_DOUBLE_EQ(StoredAlert(id), kDue) << "the file still holds the old alert";

    // The retry of the loop stores the moved-on alert once the store works again.
    FailWrites(false);
    TickSeconds(kDue + EncodeTime(0, 0, 8, 0), 61);
    EXPECT_EQ(Db().Today().UnsavedChangeCount(), 0u);
    EXPECT_DOUBLE_EQ(StoredAlert(id), kDue + 1);
    EXPECT_EQ(VisibleDefaultPopups(), 1);
    EXPECT_EQ(SaveFailureWindows(), 1);

    // A restart finds the reminder moved on: nothing fires again today.
    CloseLeftWindows();
    program_.reset();
    StartProgram();
    TickSeconds(kDue + EncodeTime(0, 2, 0, 0), 3);
    EXPECT_EQ(VisibleDefaultPopups(), 0);
}

TEST_F(SessionStorageTest, ChangesKeptWhileTheStoreFailsAreWrittenWhenTheSessionCloses)
{
    AddAccount("甲", "", true);
    StartProgram();
    const int32_t id = AddDailyReminder();
    FailWrites(true);
    TickSeconds(kDue, 2);
    ASSERT_EQ(Db().Today().UnsavedChangeCount(), 1u);

    FailWrites(false);
    CloseLeftWindows();
    program_->MainWindow().CloseUserData();
    program_.reset();
    StartProgram();
    EXPECT_DOUBLE_EQ(StoredAlert(id), kDue + 1);
}

// More firings in one second than a slice of rows: each fires once at once, and the main window stores the
// moved-on rows slice by slice in the following turns of the event loop.
TEST_F(SessionStorageTest, ATickThatMovesOnMoreThanASliceStoresEveryRowInTheFollowingTurns)
{
    AddAccount("甲", "", true);
    StartProgram();
    Db().Today().SetSliceRows(2);
    std::vector<int32_t> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(AddDailyReminder());

    TickSeconds(kDue, 1);
    for (int turn = 0; turn < 50; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(VisibleDefaultPopups(), 5);
    EXPECT_EQ(Db().Today().UnsavedChangeCount(), 0u);
    for (const int32_t id : ids)
        EXPECT_DOUBLE_EQ(StoredAlert(id), kDue + 1);
}

TEST_F(SessionStorageTest, AReadOnlyDatabaseFiresEachOccurrenceOnceWithOnlyItsOpeningWarning)
{
    AddAccount("甲", "", true);
    StartProgram();
    const int32_t id = AddDailyReminder();
    CloseLeftWindows();
    program_.reset();
    const std::size_t earlierMessages = messages_.requests().size();

    program_ = NewProgram();
    Db().SetWriteAccessProbe([](const fs::path&) { return std::string("数据库所在的磁盘是只读的"); });
    ASSERT_TRUE(program_->Login());
    ASSERT_TRUE(Db().IsReadOnly());
    ASSERT_EQ(messages_.requests().size(), earlierMessages + 1) << "the warning of the read-only open";

    TickSeconds(kDue - EncodeTime(0, 0, 2, 0), 70);
    EXPECT_EQ(VisibleDefaultPopups(), 1) << "fired once, moved on in memory";
    EXPECT_EQ(SaveFailureWindows(), 0) << "the opening warning already said that nothing is saved";
    EXPECT_EQ(messages_.requests().size(), earlierMessages + 1);
    EXPECT_DOUBLE_EQ(StoredAlert(id), kDue);
}

} // namespace
} // namespace almanest
