// Tests of the reminder rows: every stored field round trip, saving, deleting, the recycle bin, single
// columns and unused captions.
#include "store/RefusedRowChanges.h"
#include "store/StoreFixture.h"
#include "store/reminders/RemindDBError.h"

namespace almanest {
namespace {

using ::testing::_;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Field;

// A reminder with a distinct value in every stored field.
TScheduleInfo EveryFieldSet()
{
    TScheduleInfo info;
    // Quotes, a closing bracket and a comment mark would break out of a statement put together as
    // text. The caption survives only if it is bound as a value.
    info.Caption = "It's \"mine\"'); DROP TABLE rmdDat; --";
    info.Descript = "第一行\r\n第二行";
    info.DescriptRich = "{\\rtf1 提醒}";
    // Above 2147483647, the largest signed 32-bit number, so a column read or written through a
    // signed 32-bit integer would change it. EndCount below does the same.
    info.Parent = 4000000000u;
    info.StartTime = 45422.375;
    info.EndTime = 45787.999988425923;
    info.EndKind = sekTriggerCount;
    info.EndCount = 4000000001u;
    info.TriggerCount = 17;
    info.LastTriggeredBase = 45400.5;
    info.LastTriggered = 45400.50001;
    info.NextTrigger = 45423.375;
    info.NextAdvanceTrigger = 45423.25;
    info.isOverdueRemind = true;
    info.isUseTime = true;
    info.isLunar = true;
    info.ShowInCalendar = false;
    info.Finished = 40;
    info.isAdvance = true;
    info.AdvanceKind = srkHourly;
    info.AdvanceCount = 3;
    info.DurationKind = srkDaily;
    info.DurationCount = 2;
    // The text is joined from two pieces because a hex escape takes in every hex digit that
    // follows: \x02 directly before the A of ActionName would be read as \x02A.
    info.Actions =
        std::string("ActionName=Action_Win_Default\x01isTestAction=0\x02") + "ActionName=Action_Snd";
    info.isSecurity = true;
    info.Password = "p'w";
    info.Enabled = false;
    info.RecurringKind = srkYearly;
    info.RecurringCount = 2;
    info.RecurringItemKind = 2;
    info.RecurringConfig = "0315";
    return info;
}

using ReminderRowsTest = test::StoreFixture;

TEST_F(ReminderRowsTest, EveryStoredFieldSurvivesTheRoundTrip)
{
    TScheduleInfo written = EveryFieldSet();
    // Expectations have to be in place before the call that triggers them, so each save in this
    // test is preceded by its own.
    EXPECT_CALL(observer, ReminderSaved(Field(&TScheduleInfo::Caption, written.Caption)));
    ASSERT_TRUE(db.Reminders().SaveReminder(true, written));
    EXPECT_GT(written.ID, 0);

    TScheduleInfo read;
    read.Kind = skPlan; // not stored: the read leaves it alone
    // Set so that the read has to clear it: this reminder has no remind-later moment pending.
    read.isSnooze = true;
    db.Reminders().ReadReminderById(written.ID, read);
    TScheduleInfo expected = written;
    expected.Kind = skRemind; // Current started with the defaults
    expected.isSnooze = false;
    EXPECT_EQ(read, expected);
    // Saving also leaves the reminder in Current, so the store's own copy must agree with what was
    // read from the row.
    EXPECT_EQ(db.Reminders().Current(), expected);

    written.Caption = "changed";
    written.Enabled = true;
    EXPECT_CALL(observer, ReminderSaved(Field(&TScheduleInfo::Caption, "changed")));
    // With false the row is found by the ID that the first save filled in. The read by caption
    // then returns the same ID, so no second row was made.
    ASSERT_TRUE(db.Reminders().SaveReminder(false, written));
    db.Reminders().ReadReminderByCaption("changed", read);
    EXPECT_EQ(read.ID, written.ID);
    EXPECT_TRUE(read.Enabled);
}

TEST_F(ReminderRowsTest, SavingAVanishedRowWritesNothingAndDoesNotRaise)
{
    TScheduleInfo info = EveryFieldSet();
    // No row has this ID. An update of it returns false and tells the observer nothing, whereas a
    // read of the same ID raises.
    info.ID = 999;
    EXPECT_CALL(observer, ReminderSaved(_)).Times(0);
    EXPECT_FALSE(db.Reminders().SaveReminder(false, info));
    EXPECT_EQ(test::StoreErrorOf([&] { db.Reminders().ReadReminderById(999, info); }), SRecordNotFound);
}

TEST_F(ReminderRowsTest, SeveralRowsAreWrittenTogetherAndToldAsOneBatchWithoutTheVanishedOnes)
{
    TScheduleInfo a = EveryFieldSet();
    TScheduleInfo b = EveryFieldSet();
    ASSERT_TRUE(db.Reminders().SaveReminder(true, a));
    ASSERT_TRUE(db.Reminders().SaveReminder(true, b));
    TScheduleInfo gone = EveryFieldSet();
    gone.ID = 999;
    a.Caption = "a";
    b.Caption = "b";
    // The two saves above may have counted as batches already, so only the difference is checked.
    const int batchesBefore = observer.batches;
    EXPECT_CALL(observer, ReminderSaved(Field(&TScheduleInfo::Caption, "a")));
    EXPECT_CALL(observer, ReminderSaved(Field(&TScheduleInfo::Caption, "b")));
    std::vector<int32_t> vanished;
    // The missing reminder stands between the two others, which shows that it is skipped without
    // stopping the rest. The result counts the rows written, here 2, and the skipped ID 999 lands
    // in vanished.
    EXPECT_EQ(db.Reminders().SaveReminders({&a, &gone, &b}, &vanished), 2);
    EXPECT_EQ(observer.batches, batchesBefore + 1);
    EXPECT_EQ(vanished, std::vector<int32_t>{999});
}

TEST_F(ReminderRowsTest, OverdueRemindersAlertingBeforeAMomentAreTheConfirmationRowsAmongThoseAlertingBefore)
{
    constexpr TDateTime kEnd = 46000;
    struct Row {
        const char* caption;
        bool overdue;
        TDateTime nextAlert;
        bool remindLater;
    };
    // The end is exclusive: an alert at kEnd - 1 is in and one exactly at kEnd is out. A reminder
    // with a remind-later moment is in even at kEnd + 1. The two plain rows differ from their
    // overdue partners only in the flag.
    const Row rows[] = {
        {"overdue before", true, kEnd - 1, false},
        {"overdue at the end", true, kEnd, false},
        {"overdue, remind later after the end", true, kEnd + 1, true},
        {"plain before", false, kEnd - 1, false},
        {"plain, remind later", false, kEnd + 1, true},
    };
    for (const Row& row : rows) {
        TScheduleInfo info = EveryFieldSet();
        info.Caption = row.caption;
        info.isOverdueRemind = row.overdue;
        info.NextAdvanceTrigger = row.nextAlert;
        info.isSnooze = row.remindLater;
        ASSERT_TRUE(db.Reminders().SaveReminder(true, info));
    }
    std::vector<std::string> captions;
    for (const TScheduleInfo& info : db.Reminders().ReadOverdueRemindersAlertingBefore(kEnd)) {
        captions.push_back(info.Caption);
        // The list read must restore isSnooze for each row, so the flag is compared with what the
        // caption says.
        EXPECT_EQ(info.isSnooze, info.Caption.find("remind later") != std::string::npos) << info.Caption;
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"overdue before", "overdue, remind later after the end"}));
    // Without the overdue condition the two plain rows join the two overdue ones, which makes
    // four; only the row exactly at the end stays out.
    EXPECT_EQ(db.Reminders().ReadRemindersAlertingBefore(kEnd).size(), 4u);
}

TEST_F(ReminderRowsTest, FinishedReminderMovesToTheRecycleBinWhenTheSettingSaysSo)
{
    TScheduleInfo info = AddReminder("done");
    info.Finished = 100;
    // The setting is still off, so a reminder saved as 100 percent finished stays in group 3.
    ASSERT_TRUE(db.Reminders().SaveReminder(false, info));
    EXPECT_EQ(info.Parent, 3u);

    db.Reminders().SetDeleteToRecycleOnFinished(true);
    EXPECT_CALL(observer, RecycleBinChanged(true));
    ASSERT_TRUE(db.Reminders().SaveReminder(false, info));
    // Group 2 is the recycle bin. The save changes the caller's reminder as well as the row, so
    // the two do not drift apart.
    EXPECT_EQ(info.Parent, 2u);
    TScheduleInfo read;
    db.Reminders().ReadReminderById(info.ID, read);
    EXPECT_EQ(read.Parent, 2u);
    // Image 4 goes with a bin that holds reminders; in a new database the bin's group has image 3.
    EXPECT_EQ(RecycleBinImage(db.Reminders().HasRecycledReminders()), 4);
}

TEST_F(ReminderRowsTest, KindsOutsideTheirRangeReadAndWriteAsZero)
{
    TScheduleInfo info = EveryFieldSet();
    db.Reminders().SaveReminder(true, info);
    // Single column writes put the raw numbers 9 and -1 into the row, past the enum types. The
    // read turns both into the zero kind and leaves the valid kinds beside them as they were. The
    // second name is in lower case, so column names match regardless of case.
    db.Reminders().SetFieldById(info.ID, "RecurringKind", SqlValue(std::int64_t{9}));
    db.Reminders().SetFieldById(info.ID, "endkind", SqlValue(std::int64_t{-1}));
    TScheduleInfo read;
    db.Reminders().ReadReminderById(info.ID, read);
    EXPECT_EQ(read.RecurringKind, srkNone);
    EXPECT_EQ(read.EndKind, sekNone);
    EXPECT_EQ(read.AdvanceKind, srkHourly);
    EXPECT_EQ(read.DurationKind, srkDaily);

    // The same from the other side: the casts put numbers outside the range into the reminder
    // itself, and after a save and a read both are the zero kind.
    info.AdvanceKind = static_cast<TScheduleRecurringKind>(7);
    info.EndKind = static_cast<TScheduleEndKind>(3);
    db.Reminders().SaveReminder(false, info);
    db.Reminders().ReadReminderById(info.ID, read);
    EXPECT_EQ(read.AdvanceKind, srkNone);
    EXPECT_EQ(read.EndKind, sekNone);
}

TEST_F(ReminderRowsTest, SetFieldByIdBindsTheValueAndAcceptsOnlyKnownColumns)
{
    const TScheduleInfo info = AddReminder("switch");
    // A single column write is reported like a full save, with the reminder as it now stands.
    EXPECT_CALL(observer, ReminderSaved(Field(&TScheduleInfo::Caption, "x'; DELETE FROM rmdDat; --")));
    db.Reminders().SetFieldById(info.ID, "Caption", SqlValue(std::string("x'; DELETE FROM rmdDat; --")));
    TScheduleInfo read;
    db.Reminders().ReadReminderById(info.ID, read);
    EXPECT_EQ(read.Caption, "x'; DELETE FROM rmdDat; --");

    // A column name cannot be bound like a value, so it is checked against the stored fields.
    // Refused are the row's key, two members that are not columns of this table, a name that
    // smuggles in a second assignment, and an unknown one. The message ends with the refused name.
    for (const char* name : {"ID", "Kind", "isSnooze", "Caption = 'a', Parent", "NoSuchColumn"}) {
        EXPECT_EQ(test::StoreErrorOf(
                      [&] { db.Reminders().SetFieldById(info.ID, name, SqlValue(std::int64_t{1})); }),
                  SUnknownField + std::string(name));
    }
    // The column is valid here and the row is missing. This call reports it with
    // SNotFoundRecordById, not with the SRecordNotFound of the reads.
    EXPECT_EQ(
        test::StoreErrorOf([&] { db.Reminders().SetFieldById(999, "Enabled", SqlValue(std::int64_t{0})); }),
        SNotFoundRecordById);
}

TEST_F(ReminderRowsTest, CaptionLookupIsExactAndFindsTheFirstRow)
{
    const TScheduleInfo first = AddReminder("Meeting");
    AddReminder("Meeting");
    TScheduleInfo read;
    db.Reminders().ReadReminderByCaption("Meeting", read);
    // Two rows share the caption, and the one added first is returned. The lower case spelling
    // matches neither.
    EXPECT_EQ(read.ID, first.ID);
    EXPECT_EQ(test::StoreErrorOf([&] { db.Reminders().ReadReminderByCaption("meeting", read); }),
              SRecordNotFound);
}

TEST_F(ReminderRowsTest, UniqueCaptionAppendsTheFirstUnusedNumber)
{
    // An empty caption stands for the default one. The bare text is tried first, then numbers from
    // 1: with 新提醒 and 新提醒1 taken, the result is 新提醒2.
    EXPECT_EQ(db.Reminders().UniqueCaption(""), "新提醒");
    AddReminder("新提醒");
    AddReminder("新提醒1");
    EXPECT_EQ(db.Reminders().UniqueCaption(""), "新提醒2");
    EXPECT_EQ(db.Reminders().UniqueCaption("Call"), "Call");
}

TEST_F(ReminderRowsTest, RecycleBinMoveDeleteAndEmpty)
{
    const TScheduleInfo a = AddReminder("a");
    const TScheduleInfo b = AddReminder("b");
    const TScheduleInfo c = AddReminder("c");
    EXPECT_FALSE(db.Reminders().HasRecycledReminders());

    // Moving to the bin is a change of group, so it is reported as a saved reminder with Parent 2
    // and not as a deletion.
    EXPECT_CALL(observer, ReminderSaved(Field(&TScheduleInfo::Parent, 2u))).Times(2);
    db.Reminders().MoveToRecycleBin(a.ID);
    db.Reminders().MoveToRecycleBin(b.ID);
    EXPECT_TRUE(db.Reminders().HasRecycledReminders());

    EXPECT_CALL(observer, RemindersDeleted(ElementsAre(a.ID)));
    db.Reminders().DeleteReminder(a.ID);
    // The row is gone after the first delete. Unlike an update through SaveReminder, deleting or
    // moving a missing row raises.
    EXPECT_EQ(test::StoreErrorOf([&] { db.Reminders().DeleteReminder(a.ID); }), SRecordNotFound);
    EXPECT_EQ(test::StoreErrorOf([&] { db.Reminders().MoveToRecycleBin(a.ID); }), SRecordNotFound);

    // Only b is left in the bin, because a was deleted for good above; c never entered it and must
    // survive.
    EXPECT_CALL(observer, RemindersDeleted(ElementsAre(b.ID)));
    EXPECT_CALL(observer, RecycleBinChanged(false));
    db.Reminders().EmptyRecycleBin();
    EXPECT_FALSE(db.Reminders().HasRecycledReminders());
    TScheduleInfo read;
    db.Reminders().ReadReminderById(c.ID, read);
    EXPECT_EQ(read.Caption, "c");
}

// Deleting many reminders at once, for good or into the recycle bin.
struct BatchDeleteCase {
    const char* name;
    bool toRecycleBin;
};

// Runs each test once for both ways of deleting. WithParamInterface is used because StoreFixture
// already brings the test base class, which TestWithParam would bring in a second time.
class BatchDelete : public test::StoreFixture, public ::testing::WithParamInterface<BatchDeleteCase> {
protected:
    // Both calls return the IDs of the rows they dealt with, so the tests can treat them alike.
    std::vector<int32_t> Delete(const std::vector<int32_t>& ids)
    {
        return GetParam().toRecycleBin ? db.Reminders().MoveRemindersToRecycleBin(ids)
                                       : db.Reminders().DeleteReminders(ids);
    }

    // The groups of the stored rows in ID order.
    std::vector<int64_t> StoredParents()
    {
        std::vector<int64_t> parents;
        auto select = db.Database().Prepare("SELECT Parent FROM rmdDat ORDER BY ID");
        while (select.Step())
            parents.push_back(select.ReadInteger(0));
        return parents;
    }

    int64_t RemindLaterRows()
    {
        // An aggregate without grouping yields one row even for an empty table, so the result of
        // Step needs no check.
        auto count = db.Database().Prepare("SELECT COUNT(*) FROM rmdLater");
        count.Step();
        return count.ReadInteger(0);
    }

    // Three reminders; the second has a remind-later moment pending.
    void AddThree()
    {
        a = AddReminder("a");
        b = AddReminder("b");
        // The flag and the moment reach the store with the second save, which puts one row into
        // rmdLater. The assertion at the end makes sure the tests start from that state.
        b.isSnooze = true;
        b.NextAdvanceTrigger = 46000.5;
        db.Reminders().SaveReminder(false, b);
        c = AddReminder("c");
        ASSERT_EQ(RemindLaterRows(), 1);
    }

    TScheduleInfo a, b, c;
};

TEST_P(BatchDelete, EveryRowGoesInOneWriteToldOnceAndMissingRowsAreSkipped)
{
    AddThree();
    const int batchesBefore = observer.batches;
    // The two ways are told differently. A move reports each reminder with its new group, and b
    // still carries its remind-later flag; a deletion reports all IDs in a single call. In both
    // cases the state of the bin follows once: true after the move, false after deleting for good.
    if (GetParam().toRecycleBin) {
        EXPECT_CALL(observer,
                    ReminderSaved(AllOf(Field(&TScheduleInfo::ID, a.ID), Field(&TScheduleInfo::Parent, 2u))));
        EXPECT_CALL(observer,
                    ReminderSaved(AllOf(Field(&TScheduleInfo::ID, b.ID), Field(&TScheduleInfo::Parent, 2u),
                                        Field(&TScheduleInfo::isSnooze, true))));
        EXPECT_CALL(observer, RecycleBinChanged(true)).Times(1);
    } else {
        EXPECT_CALL(observer, RemindersDeleted(ElementsAre(a.ID, b.ID))).Times(1);
        EXPECT_CALL(observer, RecycleBinChanged(false)).Times(1);
    }

    // The missing ID stands between two existing ones; it is left out of the result and does not
    // stop b from being handled.
    EXPECT_THAT(Delete({a.ID, 999, b.ID}), ElementsAre(a.ID, b.ID));

    // The saves of a move are bracketed as one batch. A deletion needs none, as its single call
    // already holds every ID.
    EXPECT_EQ(observer.batches, batchesBefore + (GetParam().toRecycleBin ? 1 : 0));
    if (GetParam().toRecycleBin) {
        EXPECT_THAT(StoredParents(), ElementsAre(2, 2, 3));
        EXPECT_EQ(RemindLaterRows(), 1) << "the moment stays with the reminder in the bin";
    } else {
        EXPECT_THAT(StoredParents(), ElementsAre(3));
        EXPECT_EQ(RemindLaterRows(), 0) << "the moment goes with its reminder";
    }
}

TEST_P(BatchDelete, ARowTheEngineRefusesLeavesEveryRowAsItWasAndSaysWhy)
{
    AddThree();
    // The refused row is the last of the three, so a and b have been dealt with by the time the
    // engine objects. Their changes have to be rolled back too.
    test::RefuseChangesOfRow(db.Database(), c.ID);
    // No notification may go out, since the observer would otherwise show changes that were
    // undone.
    EXPECT_CALL(observer, ReminderSaved(_)).Times(0);
    EXPECT_CALL(observer, RemindersDeleted(_)).Times(0);
    EXPECT_CALL(observer, RecycleBinChanged(_)).Times(0);

    const std::string error = test::StoreErrorOf([&] { Delete({a.ID, b.ID, c.ID}); });

    // The engine's own reason is appended to the fixed text, and the wording is the same for both
    // ways of deleting.
    EXPECT_EQ(error, std::string(SDeleteRecordFailed) + test::kRefusedChangeMessage);
    EXPECT_THAT(StoredParents(), ElementsAre(3, 3, 3));
    EXPECT_EQ(RemindLaterRows(), 1);
    TScheduleInfo read;
    db.Reminders().ReadReminderById(b.ID, read);
    EXPECT_TRUE(read.isSnooze) << "the pending moment is still known";
}

INSTANTIATE_TEST_SUITE_P(Cases, BatchDelete,
                         ::testing::Values(BatchDeleteCase{"ForGood", false},
                                           BatchDeleteCase{"ToRecycleBin", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReminderRowsTest, ClosedDatabaseRaisesInactive)
{
    // Closing comes first; a save and a call that takes no reminder at all then raise the same
    // error.
    db.Close();
    TScheduleInfo info;
    EXPECT_EQ(test::StoreErrorOf([&] { db.Reminders().SaveReminder(true, info); }), SDatabaseInactive);
    EXPECT_EQ(test::StoreErrorOf([&] { db.Reminders().EmptyRecycleBin(); }), SDatabaseInactive);
}

} // namespace
} // namespace almanest
