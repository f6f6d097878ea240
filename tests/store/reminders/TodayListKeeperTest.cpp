// Tests of today's list: the rebuild at fixed moments, one entry brought up to date after it fired or was
// edited, the list following every change of the store, and quick reminders.
#include "foundation/calendar/DateArithmetic.h"
#include "store/StoreFixture.h"
#include "store/reminders/RemindType.h"

#include <functional>
#include <ostream>

namespace almanest {
namespace {

using ::testing::_;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;

// Checks that the in-memory list of today's reminders and the stored rows stay in step, using a
// database from StoreFixture and a clock set to a fixed moment. Tests add reminders through the
// store, let the list rebuild or refresh one entry, then read both sides back: Listed() shows the
// list and Stored() the row. A moment is passed in explicitly, or given as 0 to work from the
// overridden clock. Larger rebuilds leave rows waiting, and those are written in slices or on
// closing.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return EncodeDateTime(year, month, day, hour, minute, second, 0);
}

// A reminder of group 3 that occurs once at `start` (with its time of day when `useTime`), or from `start`
// on by `kind`, with its triggers computed for the moment it was made.
TScheduleInfo Reminder(const std::string& caption, TDateTime start, bool useTime,
                       TScheduleRecurringKind kind = srkNone)
{
    TScheduleInfo info;
    info.Caption = caption;
    info.Parent = 3;
    info.StartTime = start;
    info.isUseTime = useTime;
    info.RecurringKind = kind;
    info.RecurringCount = 1;
    info.RecurringConfig = kDefaultRecurringConfig;
    info.Enabled = true;
    info.ShowInCalendar = true;
    // Counting from midnight of the start day keeps the start itself ahead: a reminder for 12:00
    // on 10 May gets its trigger at 12:00 that day, whatever the clock says.
    UpdateNextTrigger(info, DateOf(start));
    return info;
}

// A daily 09:00 reminder from 1 May 2024 that last fired at 09:00 on `firedDay`.
TScheduleInfo DailyFiredOn(int firedDay, bool needsConfirmation = false)
{
    TScheduleInfo info = Reminder("daily", At(2024, 5, 1, 9), true, srkDaily);
    info.isOverdueRemind = needsConfirmation;
    // Reminder() computed the trigger for 1 May, so it is moved to the day of the firing before
    // that firing is recorded. With firedDay 8 the record ends up fired on 8 May at 09:00 and due
    // on 9 May at 09:00.
    info.NextTrigger = At(2024, 5, firedDay, 9);
    MarkTriggered(info, At(2024, 5, firedDay, 9));
    // Stored as the list left it after that firing: the next alert is the day after.
    info.NextTrigger = info.NextAdvanceTrigger = At(2024, 5, firedDay + 1, 9);
    return info;
}

class TodayListTest : public test::StoreFixture {
protected:
    // Works on its own copy and returns it after the save, so the caller gets the ID the store
    // assigned and can use it with Stored() or for later saves.
    TScheduleInfo Add(TScheduleInfo info)
    {
        db.Reminders().SaveReminder(true, info);
        return info;
    }
    // Reads the row from the store and not from the list, which lets a test notice when the two
    // differ.
    TScheduleInfo Stored(int32_t id)
    {
        TScheduleInfo info;
        db.Reminders().ReadReminderById(id, info);
        return info;
    }
    // Follows the entries from First() through Next(), so the captions come out in list order and
    // ElementsAre checks that order too.
    std::vector<std::string> Listed()
    {
        std::vector<std::string> captions;
        for (const RScheduleInfo* entry = db.TodayList().First(); entry != nullptr; entry = entry->Next()) {
            captions.push_back(entry->Caption);
        }
        return captions;
    }
    // The result of Get is dereferenced unchecked, so the index must belong to an existing entry.
    const RScheduleInfo& Entry(int32_t index) { return *db.TodayList().Get(index); }

    // Calls that pass 0 as the moment work from this clock, 08:00 on 10 May 2024. A daily reminder
    // due at 09:00 on 9 May is therefore missed, and its next occurrence is still ahead today.
    ClockOverride clock{At(2024, 5, 10, 8)};
};

// --- The rebuild at fixed moments ---

struct RebuildCase {
    const char* name;
    // A function and not a finished record, so the reminder is built inside the running test and
    // not while the case table is set up.
    std::function<TScheduleInfo()> reminder;
    TDateTime now;
    bool listed;
    TDateTime storedAlert; // NextAdvanceTrigger of the row after the rebuild
};

// Gives GoogleTest a readable name for the parameter in its messages; without it the raw bytes of
// the struct would be printed.
void PrintTo(const RebuildCase& c, std::ostream* os)
{
    *os << c.name;
}

class TodayListRebuildTest : public TodayListTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(TodayListRebuildTest, ListsTheReminderAndStoresItsAlert)
{
    const RebuildCase& c = GetParam();
    const TScheduleInfo added = Add(c.reminder());
    db.Today().RefreshToday(c.now);
    EXPECT_EQ(Listed(), c.listed ? std::vector<std::string>{added.Caption} : std::vector<std::string>{});
    EXPECT_DOUBLE_EQ(Stored(added.ID).NextAdvanceTrigger, c.storedAlert);
    // The flag has to be down again once the rebuild returns, or callers would take the refresh as
    // still running.
    EXPECT_FALSE(db.Today().RefreshingToday());
}

// Membership goes by calendar day, not by the next 24 hours. The daily reminder due on 11 May at
// 09:00 is left out at 23:59:59 on 10 May and listed two seconds later, with the same stored
// alert. A date-only reminder has its alert at midnight, yet it is still listed at 23:59 of its
// day.
INSTANTIATE_TEST_SUITE_P(
    FixedMoments, TodayListRebuildTest,
    ::testing::Values(
        RebuildCase{"AlertAt2359IsToday", [] { return Reminder("late", At(2024, 5, 10, 23, 59), true); },
                    At(2024, 5, 10, 8), true, At(2024, 5, 10, 23, 59)},
        RebuildCase{"AlertAtMidnightIsTomorrow", [] { return Reminder("midnight", At(2024, 5, 11), true); },
                    At(2024, 5, 10, 8), false, At(2024, 5, 11)},
        RebuildCase{"DateOnlyReminderLateInItsDay", [] { return Reminder("day", At(2024, 5, 10), false); },
                    At(2024, 5, 10, 23, 59), true, At(2024, 5, 10)},
        RebuildCase{"DailyJustBeforeMidnight", [] { return DailyFiredOn(10); }, At(2024, 5, 10, 23, 59, 59),
                    false, At(2024, 5, 11, 9)},
        RebuildCase{"DailyJustAfterMidnight", [] { return DailyFiredOn(10); }, At(2024, 5, 11, 0, 0, 1), true,
                    At(2024, 5, 11, 9)},
        // Needs confirmation and was missed yesterday: listed, and the old alert is kept.
        RebuildCase{"OverdueConfirmationKeepsItsAlert", [] { return DailyFiredOn(8, true); },
                    At(2024, 5, 10, 8), true, At(2024, 5, 9, 9)},
        RebuildCase{"OverdueConfirmationInTheRecycleBin",
                    [] {
                        TScheduleInfo info = DailyFiredOn(8, true);
                        // Same missed confirmation as in the case before, but the recycle bin
                        // keeps it out of the list. Its alert of 9 May stays as stored.
                        info.Parent = kRecycleBinGroupId;
                        return info;
                    },
                    At(2024, 5, 10, 8), false, At(2024, 5, 9, 9)},
        RebuildCase{"MissedWithoutConfirmationMovesOn", [] { return DailyFiredOn(8); }, At(2024, 5, 10, 8),
                    true, At(2024, 5, 10, 9)},
        RebuildCase{"DisabledDueToday",
                    [] {
                        TScheduleInfo info = Reminder("off", At(2024, 5, 10, 12), true);
                        // Being disabled does not keep a reminder out of the list;
                        // EntriesAlertingBy is where disabled entries are left out.
                        info.Enabled = false;
                        return info;
                    },
                    At(2024, 5, 10, 8), true, At(2024, 5, 10, 12)},
        // A remind-later moment lives only in the list: a rebuild recomputes the row like any other.
        RebuildCase{"StoredRemindLaterIsRecomputed",
                    [] {
                        TScheduleInfo info = Reminder("snoozed", At(2024, 5, 10, 9), true);
                        // The single occurrence at 09:00 counts as fired before it is postponed.
                        // At 09:30 the recomputation finds no further occurrence, so the postponed
                        // moment is dropped, the stored alert becomes 0 and the reminder is not
                        // listed.
                        MarkTriggered(info, At(2024, 5, 10, 9));
                        info.SnoozeKind = 2;
                        info.SnoozeCount = 1;
                        SnoozeSchedule(info, At(2024, 5, 10, 9));
                        return info;
                    },
                    At(2024, 5, 10, 9, 30), false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TodayListTest, RebuildStoresOnlyTheRowsWhoseTriggersChanged)
{
    const TScheduleInfo moved = Add(DailyFiredOn(8));
    const TScheduleInfo unchanged = Add(Reminder("once", At(2024, 5, 10, 12), true));
    // Set after both Add calls, because the IDs are not known earlier. The missed daily row moves
    // from 9 May to 10 May at 09:00 and is saved once, while the row due at 12:00 already has the
    // right trigger and must not be written.
    EXPECT_CALL(observer, ReminderSaved(Field(&TScheduleInfo::ID, moved.ID)));
    EXPECT_CALL(observer, ReminderSaved(Field(&TScheduleInfo::ID, unchanged.ID))).Times(0);
    db.Today().RefreshToday(0);
    EXPECT_THAT(Listed(), ElementsAre("daily", "once"));
}

TEST_F(TodayListTest, OpeningTheDatabaseBuildsTheList)
{
    Add(Reminder("today", At(2024, 5, 10, 12), true));
    Add(Reminder("tomorrow", At(2024, 5, 11, 12), true));
    // After reopening, today's reminder has to be listed without a RefreshToday call from the
    // test.
    db.Close();
    db.Open(dir.path());
    EXPECT_THAT(Listed(), ElementsAre("today"));
}

TEST_F(TodayListTest, RebuildOfAClosedDatabaseRaisesAndEndsTheRefresh)
{
    db.Close();
    EXPECT_THROW(db.Today().RefreshToday(0), ERemindDBError);
    // The flag must be cleared on the error path as well, otherwise a failed rebuild would look
    // like one that never ends.
    EXPECT_FALSE(db.Today().RefreshingToday());
}

// --- One entry after it fired, was postponed or was edited ---

struct RemindLaterCase {
    const char* name;
    uint8_t snoozeKind;
    int32_t snoozeCount;
    // Whether the postponed moment still falls on 10 May. Ten minutes after 09:00 is 09:10 the
    // same day, so the entry stays; the other case lands on the next day, so its row is stored and
    // the entry goes.
    bool kept;
};

void PrintTo(const RemindLaterCase& c, std::ostream* os)
{
    *os << c.name;
}

class TodayListRemindLaterTest : public TodayListTest,
                                 public ::testing::WithParamInterface<RemindLaterCase> {};

TEST_P(TodayListRemindLaterTest, PendingMomentIsStoredAsItIs)
{
    const RemindLaterCase& c = GetParam();
    const TScheduleInfo added = Add(Reminder("once", At(2024, 5, 10, 9), true));
    db.Today().RefreshToday(At(2024, 5, 10, 8));
    ASSERT_THAT(Listed(), ElementsAre("once"));

    // As the main loop and the pop-up do it: the entry fired at 09:00 and was postponed.
    TScheduleInfo fired = Entry(0);
    // The firing is recorded before the postponement, so the record carries both the counted
    // firing and the new moment when it goes back into the list.
    MarkTriggered(fired, At(2024, 5, 10, 9));
    fired.isSnooze = true;
    fired.SnoozeKind = c.snoozeKind;
    fired.SnoozeCount = c.snoozeCount;
    SnoozeSchedule(fired, At(2024, 5, 10, 9));
    *db.TodayList().Get(0) = fired;
    // Five seconds after the firing the postponed moment is still ahead, so the refresh must store
    // it unchanged and not recompute the triggers from the start time.
    db.Today().RefreshTodayItem(0, At(2024, 5, 10, 9, 0, 5));

    const TScheduleInfo stored = Stored(added.ID);
    EXPECT_DOUBLE_EQ(stored.NextAdvanceTrigger, fired.NextAdvanceTrigger);
    EXPECT_DOUBLE_EQ(stored.NextTrigger, fired.NextTrigger);
    // The count of 1 comes from MarkTriggered above; refreshing the entry must not count the
    // firing again.
    EXPECT_EQ(stored.TriggerCount, 1u);
    if (c.kept) {
        ASSERT_THAT(Listed(), ElementsAre("once"));
        EXPECT_TRUE(Entry(0).isSnooze);
        EXPECT_DOUBLE_EQ(Entry(0).NextAdvanceTrigger, fired.NextAdvanceTrigger);
    } else {
        EXPECT_THAT(Listed(), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, TodayListRemindLaterTest,
                         ::testing::Values(RemindLaterCase{"TenMinutesLater", 1, 10, true},
                                           RemindLaterCase{"TomorrowLeavesTheList", 3, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TodayListTest, PassedRemindLaterMomentIsRecomputed)
{
    const TScheduleInfo added = Add(Reminder("once", At(2024, 5, 10, 9), true));
    db.Today().RefreshToday(At(2024, 5, 10, 8));
    TScheduleInfo snoozed = Entry(0);
    MarkTriggered(snoozed, At(2024, 5, 10, 9));
    snoozed.isSnooze = true;
    snoozed.SnoozeKind = 1;
    snoozed.SnoozeCount = 10;
    SnoozeSchedule(snoozed, At(2024, 5, 10, 9));
    // The pop-up hands its postponed copy over; the moment then passes unanswered.
    db.Today().RefreshTodaySpecial(snoozed, At(2024, 5, 10, 9, 0, 5));
    EXPECT_DOUBLE_EQ(Stored(added.ID).NextAdvanceTrigger, At(2024, 5, 10, 9, 10));
    // At 09:20 the postponed moment of 09:10 has passed. Recomputing a reminder that occurs once
    // and has already fired finds nothing more, so it is stored as finished with 100 and alert 0,
    // and leaves the list.
    db.Today().RefreshTodayItem(0, At(2024, 5, 10, 9, 20));
    EXPECT_THAT(Listed(), IsEmpty());
    EXPECT_EQ(Stored(added.ID).Finished, 100);
    EXPECT_DOUBLE_EQ(Stored(added.ID).NextAdvanceTrigger, 0);
}

TEST_F(TodayListTest, ConfirmationIsRecomputedOnlyForAnEntryOfTheList)
{
    const TScheduleInfo overdue = Add(DailyFiredOn(8, true));
    // The list follows saves, so the Add above may already have put the entry there. Clearing it
    // makes the next call meet a reminder that is not listed.
    db.Today().ClearToday();
    // Not in the list: handed over as new, its missed alert stays.
    db.Today().RefreshTodaySpecial(overdue, At(2024, 5, 10, 8));
    EXPECT_DOUBLE_EQ(Stored(overdue.ID).NextAdvanceTrigger, At(2024, 5, 9, 9));
    ASSERT_THAT(Listed(), ElementsAre("daily"));
    EXPECT_DOUBLE_EQ(Entry(0).NextAdvanceTrigger, At(2024, 5, 9, 9));
    // In the list: after it has been handled it moves on.
    db.Today().RefreshTodaySpecial(overdue, At(2024, 5, 10, 8));
    // The same record with its old alert is handed over a second time, so the different result
    // comes from the list alone: the alert moves from 9 May to 10 May at 09:00, the next
    // occurrence after 08:00.
    EXPECT_DOUBLE_EQ(Stored(overdue.ID).NextAdvanceTrigger, At(2024, 5, 10, 9));
    EXPECT_DOUBLE_EQ(Entry(0).NextAdvanceTrigger, At(2024, 5, 10, 9));
}

TEST_F(TodayListTest, ReminderEditedToAnotherDayLeavesTheList)
{
    TScheduleInfo edited = Add(Reminder("edited", At(2024, 5, 10, 12), true));
    TScheduleInfo resaved = Add(Reminder("resaved", At(2024, 5, 10, 13), true));
    db.Today().RefreshToday(0);
    ASSERT_THAT(Listed(), ElementsAre("edited", "resaved"));

    // The editor hands over the record with its old triggers; they are recomputed and stored.
    edited.StartTime = At(2024, 5, 12, 12);
    db.Reminders().SaveReminder(false, edited);
    db.Today().RefreshTodaySpecial(edited, 0);
    EXPECT_DOUBLE_EQ(Stored(edited.ID).NextAdvanceTrigger, At(2024, 5, 12, 12));
    // Saved with new triggers and never handed over: the store's own change takes it out.
    const int32_t resavedId = resaved.ID;
    resaved = Reminder("resaved", At(2024, 5, 13, 13), true);
    // Reminder() returns a new record without the stored ID. Putting the ID back makes the save
    // update the existing row.
    resaved.ID = resavedId;
    db.Reminders().SaveReminder(false, resaved);
    EXPECT_THAT(Listed(), IsEmpty());
}

TEST_F(TodayListTest, IndexOutsideTheListChangesNothing)
{
    for (int hour : {9, 10, 11}) {
        Add(Reminder("r" + std::to_string(hour), At(2024, 5, 10, hour), true));
    }
    db.Today().RefreshToday(0);
    // Set after the three reminders are added and the list is rebuilt, so that just the two calls
    // below are watched. The valid indexes are 0 to 2, which puts 5 beyond the end and -1 before
    // the start.
    EXPECT_CALL(observer, ReminderSaved(_)).Times(0);
    db.Today().RefreshTodayItem(5, 0);
    db.Today().RefreshTodayItem(-1, 0);
    EXPECT_THAT(Listed(), ElementsAre("r9", "r10", "r11"));
}

// The main loop finds the enabled entries by their alert after every kind of change of the list.
TEST_F(TodayListTest, EntriesByAlertFollowEveryChangeOfTheList)
{
    TScheduleInfo nine = Add(Reminder("r9", At(2024, 5, 10, 9), true));
    TScheduleInfo eleven = Add(Reminder("r11", At(2024, 5, 10, 11), true));
    const TScheduleInfo ten = Add(Reminder("r10", At(2024, 5, 10, 10), true));
    db.Today().RefreshToday(0);
    // EntriesAlertingBy takes its limit in seconds, hence the conversion. The limit is inclusive:
    // hour 10 finds the alert at exactly 10:00.
    const auto alertingBy = [this](int hour) {
        std::vector<std::string> captions;
        for (const RScheduleInfo* entry :
             db.Today().EntriesAlertingBy(DateTimeToSeconds(At(2024, 5, 10, hour))))
            captions.push_back(entry->Caption);
        return captions;
    };
    EXPECT_THAT(alertingBy(8), IsEmpty());
    EXPECT_THAT(alertingBy(10), ElementsAre("r9", "r10"));
    // The result is ordered by alert and not by the order of adding, since r11 was added before
    // r10.
    EXPECT_THAT(alertingBy(23), ElementsAre("r9", "r10", "r11"));

    nine.Enabled = false;
    db.Reminders().SaveReminder(false, nine);
    eleven.StartTime = At(2024, 5, 10, 8);
    // Recomputes the triggers for the new start before the save, so the list receives 08:00 and
    // not the former 11:00.
    UpdateNextTrigger(eleven, DateOf(eleven.StartTime));
    db.Reminders().SaveReminder(false, eleven);
    // r9 is gone because it was disabled, and r11, now due at 08:00 despite its caption, comes
    // before r10. Both the filter and the order must follow a save without a rebuild.
    EXPECT_THAT(alertingBy(10), ElementsAre("r11", "r10"));

    db.Reminders().DeleteReminder(ten.ID);
    EXPECT_THAT(alertingBy(23), ElementsAre("r11"));
    db.Today().ClearToday();
    // Clearing the list must also empty the lookup by alert, or the main loop would still be
    // handed entries that no longer exist.
    EXPECT_THAT(alertingBy(23), IsEmpty());
}

// A rebuild that moves on more rows than a slice changes the list at once and stores the rows slice by slice;
// what a user saves meanwhile wins, a row deleted meanwhile leaves the list, and closing stores the rest.
class TodayListSliceTest : public TodayListTest {
protected:
    void SetUp() override
    {
        // With two rows to a slice, the five reminders below need three slices of 2, 2 and 1 rows.
        db.Today().SetSliceRows(2);
        db.Today().SetPendingStoreHandler([this] { ++handlerCalls; });
        for (int i = 0; i < 5; ++i)
            daily.push_back(Add(DailyFiredOn(8)));
    }
    // Uses the records in daily just for their IDs and compares the alert in the stored row. The
    // rows start at 9 May, so the count for day 10 is the number of rows already written after the
    // rebuild.
    int StoredRowsOfDay(int day)
    {
        int count = 0;
        for (const TScheduleInfo& info : daily)
            count += Stored(info.ID).NextAdvanceTrigger == At(2024, 5, day, 9) ? 1 : 0;
        return count;
    }

    std::vector<TScheduleInfo> daily;
    int handlerCalls = 0;
};

TEST_F(TodayListSliceTest, RowsAreStoredSliceBySlice)
{
    db.Today().RefreshToday(0);
    // The handler is told once that rows are waiting, not once for each of the five rows.
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(db.TodayList().Count(), 5);
    // The list already holds the five moved entries while the store still has their old alerts, so
    // until the slices are done the rows alone do not give the current state.
    EXPECT_EQ(StoredRowsOfDay(10), 0);
    // The return value says whether rows are still waiting: true after 2 and after 4 rows, false
    // once the fifth is written.
    EXPECT_TRUE(db.Today().StorePendingSlice());
    EXPECT_EQ(StoredRowsOfDay(10), 2);
    EXPECT_TRUE(db.Today().StorePendingSlice());
    EXPECT_FALSE(db.Today().StorePendingSlice());
    EXPECT_EQ(StoredRowsOfDay(10), 5);
    EXPECT_EQ(db.Today().UnsavedChangeCount(), 0U);
}

TEST_F(TodayListSliceTest, ChangesMadeWhileRowsWaitAreKept)
{
    db.Today().RefreshToday(0);
    // CurrentRecord supplies the recomputed record although its row is not written yet. Starting
    // from daily[0] would bring back the old alert of 9 May.
    TScheduleInfo edited = *db.Today().CurrentRecord(daily[0].ID);
    edited.Caption = "edited";
    db.Reminders().SaveReminder(false, edited);
    db.Reminders().DeleteReminder(daily[1].ID);
    // Draining the remaining slices is the real check here: a waiting row must neither overwrite
    // the caption saved in between nor bring back the deleted reminder.
    while (db.Today().StorePendingSlice()) {
    }
    EXPECT_EQ(Stored(daily[0].ID).Caption, "edited");
    EXPECT_THAT(Listed(), ElementsAre("edited", "daily", "daily", "daily"));
    EXPECT_FALSE(db.Today().CurrentRecord(daily[1].ID).has_value());
}

TEST_F(TodayListSliceTest, ClosingStoresTheRowsStillWaiting)
{
    db.Today().RefreshToday(0);
    // No slice has been stored since the rebuild, so the five rows are still waiting when the
    // database closes.
    db.Close();
    db.Open(dir.path());
    EXPECT_EQ(StoredRowsOfDay(10), 5);
}

// --- The list follows every change of the store ---

struct StoreChangeCase {
    const char* name;
    // Receives the target by reference, so a change can alter the record itself before saving it.
    std::function<void(TRemindDB&, TScheduleInfo&)> change;
};

void PrintTo(const StoreChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class TodayListStoreChangeTest : public TodayListTest,
                                 public ::testing::WithParamInterface<StoreChangeCase> {};

TEST_P(TodayListStoreChangeTest, ChangedReminderNoLongerFires)
{
    TScheduleInfo target = Add(Reminder("target", At(2024, 5, 10, 12), true));
    TScheduleInfo other = Reminder("other", At(2024, 5, 10, 13), true);
    // Reminder() puts records into group 3. Moving this one to group 4 keeps it out of reach when
    // a case deletes group 3, so it can show that unrelated entries stay listed.
    other.Parent = 4;
    Add(other);
    db.Today().RefreshToday(0);
    ASSERT_THAT(Listed(), ElementsAre("target", "other"));
    GetParam().change(db, target);
    EXPECT_THAT(Listed(), ElementsAre("other"));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TodayListStoreChangeTest,
    ::testing::Values(
        StoreChangeCase{"Deleted",
                        [](TRemindDB& db, TScheduleInfo& r) { db.Reminders().DeleteReminder(r.ID); }},
        StoreChangeCase{"MovedToTheRecycleBin",
                        [](TRemindDB& db, TScheduleInfo& r) { db.Reminders().MoveToRecycleBin(r.ID); }},
        StoreChangeCase{"RecycleBinEmptied",
                        [](TRemindDB& db, TScheduleInfo& r) {
                            db.Reminders().MoveToRecycleBin(r.ID);
                            db.Reminders().EmptyRecycleBin();
                        }},
        StoreChangeCase{"GroupDeletedWithItsReminders",
                        [](TRemindDB& db, TScheduleInfo&) { db.Groups().DeleteGroup(3); }},
        StoreChangeCase{"GroupColumnSetToTheRecycleBin",
                        [](TRemindDB& db, TScheduleInfo& r) {
                            // Writes a single column and not a whole record, so the list has to
                            // react to this path as well as to SaveReminder.
                            db.Reminders().SetFieldById(r.ID, "Parent",
                                                        SqlValue(std::int64_t{kRecycleBinGroupId}));
                        }},
        StoreChangeCase{"FinishedAndMovedToTheBinOnSave",
                        [](TRemindDB& db, TScheduleInfo& r) {
                            // The option must be on before the save, because it is the save of a
                            // record with Finished at 100 that moves it to the recycle bin.
                            db.Reminders().SetDeleteToRecycleOnFinished(true);
                            r.Finished = 100;
                            db.Reminders().SaveReminder(false, r);
                        }},
        StoreChangeCase{"OverwrittenByAnImportDueAnotherDay",
                        [](TRemindDB& db, TScheduleInfo& r) {
                            TScheduleInfo imported = Reminder("target", At(2024, 6, 1, 12), true);
                            // Sharing the ID makes the save overwrite the target's row. The new
                            // due day, 1 June, then takes the entry out of today's list.
                            imported.ID = r.ID;
                            db.Reminders().SaveReminder(false, imported);
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TodayListTest, ImportedReminderDueTodayReplacesOrJoinsItsEntry)
{
    TScheduleInfo listed = Add(Reminder("listed", At(2024, 5, 10, 12), true));
    db.Today().RefreshToday(0);
    listed.Caption = "renamed";
    // The changed caption must show up in the existing entry; a second entry for the same reminder
    // would make the list below one element too long.
    db.Reminders().SaveReminder(false, listed);
    Add(Reminder("new", At(2024, 5, 10, 15), true));
    EXPECT_THAT(Listed(), ElementsAre("renamed", "new"));
}

// --- Quick reminders ---

struct QuickCase {
    const char* name;
    int unit;
    int count;
    TDateTime start;
    bool useTime;
    bool listed;
};

void PrintTo(const QuickCase& c, std::ostream* os)
{
    *os << c.name;
}

class QuickReminderTest : public TodayListTest, public ::testing::WithParamInterface<QuickCase> {
protected:
    // Set before the test body runs, so the expected starts count from 15:20 on 10 May.
    QuickReminderTest() { clock.Set(At(2024, 5, 10, 15, 20)); }
};

TEST_P(QuickReminderTest, StoresAReminderOfTheRootGroupDueAfterTheCount)
{
    const QuickCase& c = GetParam();
    TScheduleInfo info;
    db.Reminders().QuickReminder("喝水", c.count, c.unit, "一杯", info);
    ASSERT_GT(info.ID, 0);
    const TScheduleInfo stored = Stored(info.ID);
    EXPECT_EQ(stored.Parent, static_cast<uint32_t>(kRootGroupId));
    EXPECT_EQ(stored.Caption, "喝水");
    EXPECT_EQ(stored.Descript, "一杯");
    // The one text passed in fills both the plain and the rich description.
    EXPECT_EQ(stored.DescriptRich, "一杯");
    EXPECT_DOUBLE_EQ(stored.StartTime, c.start);
    EXPECT_DOUBLE_EQ(stored.NextTrigger, c.start);
    EXPECT_DOUBLE_EQ(stored.NextAdvanceTrigger, c.start);
    EXPECT_EQ(stored.isUseTime, c.useTime);
    EXPECT_EQ(Listed(), c.listed ? std::vector<std::string>{"喝水"} : std::vector<std::string>{});
}

// Units 1 and 2 keep the time of day: 15:20 plus 3 hours is 18:20. Units 3 to 5 count from the
// date and drop the time, so 2 days give 12 May, one week 17 May and one month 10 June, each
// without a time. Those dates lie after today, so these reminders are stored but not listed.
INSTANTIATE_TEST_SUITE_P(Units, QuickReminderTest,
                         ::testing::Values(QuickCase{"Minutes", 1, 5, At(2024, 5, 10, 15, 25), true, true},
                                           QuickCase{"Hours", 2, 3, At(2024, 5, 10, 18, 20), true, true},
                                           QuickCase{"Days", 3, 2, At(2024, 5, 12), false, false},
                                           QuickCase{"Weeks", 4, 1, At(2024, 5, 17), false, false},
                                           QuickCase{"Months", 5, 1, At(2024, 6, 10), false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TodayListTest, QuickReminderOfAnUnknownUnitStoresNothing)
{
    TScheduleInfo info;
    info.ID = 7; // a record used before must not look stored
    EXPECT_CALL(observer, ReminderSaved(_)).Times(0);
    // The units used above run from 1 to 5, so 6 is the first value past them. It must leave the
    // store untouched and reset the ID to 0, which callers can read as not stored.
    db.Reminders().QuickReminder("x", 1, 6, "", info);
    EXPECT_EQ(info.ID, 0);
    EXPECT_TRUE(db.Reminders().ReadAllReminders().empty());
}

TEST_F(TodayListTest, QuickReminderTakesAnUnusedCaption)
{
    TScheduleInfo first, second;
    // An empty caption is replaced by a default one. The second call finds that default taken and
    // gets the number 1 appended, while the empty description stays empty.
    db.Reminders().QuickReminder("", 1, 1, "", first);
    db.Reminders().QuickReminder("", 1, 1, "", second);
    EXPECT_EQ(first.Caption, "新提醒");
    EXPECT_EQ(second.Caption, "新提醒1");
    EXPECT_TRUE(second.Descript.empty());
}

} // namespace
} // namespace almanest
