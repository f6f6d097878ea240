// Tests of the calendar's kept months of reminder lines: the rows read for a month give the lines of reading
// every row, a month followed through saved and deleted reminders gives the lines of a month built afresh and
// names the days that changed, and a kept month that a change touches is read again.
#include "store/reminders/CalendarMonthCache.h"

#include "store/CalendarReminders.h"
#include "store/StoreFixture.h"
#include "store/reminders/RemindType.h"

#include <functional>
#include <ostream>
#include <random>
#include <set>

namespace almanest {
namespace {

using ::testing::ElementsAreArray;

using test::CalendarReminder;
using test::YearlyCalendarReminder;

// Any reminder the editor can make, in every month around May 2024.
TScheduleInfo RandomReminder(std::mt19937& random, int index)
{
    // Both ends are included, so pick(0, 1) is a coin toss and pick(0, 6) covers seven values.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution(low, high)(random); };
    const TDateTime around = EncodeDate(2024, 5, 15);
    // The start lies between 7 March 2022 and 19 June 2025. In about half of the cases a whole
    // minute of the day is added; otherwise the start stays at midnight.
    TScheduleInfo info = CalendarReminder("r" + std::to_string(index),
                                          around + pick(-800, 400) + pick(0, 1) * pick(0, 1439) / 1440.0,
                                          static_cast<TScheduleRecurringKind>(pick(0, 6)));
    info.isUseTime = pick(0, 1) == 1;
    info.isLunar = pick(0, 2) == 0;
    info.RecurringCount = pick(1, 3);
    info.RecurringItemKind = pick(1, 2);
    info.EndKind = static_cast<TScheduleEndKind>(pick(0, 2));
    info.EndTime = around + pick(-400, 400);
    info.EndCount = static_cast<uint32_t>(pick(1, 5));
    info.TriggerCount = static_cast<uint32_t>(pick(0, 5));
    info.ShowInCalendar = pick(0, 9) != 0;
    info.isAdvance = pick(0, 1) == 1;
    info.AdvanceKind = static_cast<TScheduleRecurringKind>(pick(1, 5));
    info.AdvanceCount = pick(1, 3);
    info.DurationKind = static_cast<TScheduleRecurringKind>(pick(0, 3));
    info.DurationCount = pick(0, 3);
    // The configuration text has a different form for each kind, and for monthly and yearly
    // reminders it also depends on RecurringItemKind, which must be drawn before this point.
    switch (info.RecurringKind) {
    case srkWeekly:
        info.RecurringConfig = pick(0, 1) == 0 ? "1010100" : "0000011";
        break;
    case srkMonthly:
        // Twelve characters followed by two. Drawing the number from 10 upwards keeps it at two
        // digits, so the text is 14 characters long in both forms.
        info.RecurringConfig = std::string(pick(0, 1) == 0 ? "111111111111" : "100100100100") +
                               (info.RecurringItemKind == 1 ? std::to_string(pick(10, 31)) : "52");
        break;
    case srkYearly:
        info.RecurringConfig = info.RecurringItemKind == 1 ? "0815" : "0521";
        break;
    default:
        break;
    }
    return info;
}

// Builds the lines directly from the given records, without the cache. Used on the candidate rows
// and on all rows alike, it lets a difference come only from the choice of rows.
StringList FullMonth(const std::vector<TScheduleInfo>& reminders, const CalendarMonth& month)
{
    StringList lines;
    AddMonthReminderLines(reminders, month, false, lines);
    return lines;
}

// The query for a month may return rows that turn out to have no line in it, but must not miss one
// that has. Comparing lines instead of rows tests just that, over 400 random reminders and 49
// months.
TEST(MonthRowsTest, TheRowsThatMayOccurGiveTheLinesOfEveryRow)
{
    test::ScratchDir dir;
    TRemindDB db{test::CountingSchemaLoader()};
    db.CreateNew(dir.path());
    db.Open(dir.path());
    // The fixed seed repeats the same reminders on each run of a build, so a failing month can be
    // examined again.
    std::mt19937 random(21);
    for (int i = 0; i < 400; ++i) {
        TScheduleInfo info = RandomReminder(random, i);
        db.Reminders().SaveReminder(true, info);
    }
    const std::vector<TScheduleInfo> all = db.Reminders().ReadAllReminders();
    // Runs from November 2021 to November 2025, so it reaches beyond the earliest and the latest
    // possible start.
    for (int offset = -30; offset <= 18; ++offset) {
        // Months are counted from zero here, May being 4. For offset -30 the index is 24262, which
        // gives year 2021 and remainder 10, hence November.
        const int index = 2024 * 12 + 4 + offset;
        const CalendarMonth month = *CalendarMonthOf(index / 12, index % 12 + 1);
        const std::vector<TScheduleInfo> candidates = ReadMonthReminders(db.Database(), month);
        EXPECT_EQ(FullMonth(candidates, month).Texts(), FullMonth(all, month).Texts()) << offset;
        // Without this check a query that simply returned every row would pass.
        EXPECT_LT(candidates.size(), all.size()) << offset;
        // Built from many small batches, worked on side by side, the month keeps the lines in order.
        const CalendarMonthReminders built(month, [&](const MonthReminderBatchTaker& take) {
            // Seven rows a batch splits the candidates into many pieces, so the order of the lines
            // depends on the pieces being joined correctly.
            ReadMonthReminderBatches(db.Database(), month, 7, take);
        });
        EXPECT_EQ(built.Lines().Texts(), FullMonth(all, month).Texts()) << offset;
    }
}

// Passes the store's batches to a kept month, as the calendar page does.
class CacheFollower : public IRemindDBObserver {
public:
    // Holds a reference only, so the cache has to outlive the follower.
    explicit CacheFollower(CalendarMonthCache& cache) : cache_(cache) {}
    // The days are added to those already collected, because one change may reach the observer in
    // several calls, such as a move to the recycle bin followed by a deletion.
    void RemindersSaved(const std::vector<TScheduleInfo>& infos) override { changed |= cache_.Saved(infos); }
    void RemindersDeleted(const std::vector<int32_t>& ids) override { changed |= cache_.Deleted(ids); }
    void RecycleBinChanged(bool) override {}
    void GroupsChanged() override {}
    // One bit for each day, with bit 0 for the first of the month.
    MonthDays changed = 0;

private:
    CalendarMonthCache& cache_;
};

struct ChangeCase {
    const char* name;
    // Changes the stored reminders of the fixture (IDs in `ids` by caption).
    std::function<void(TRemindDB&, std::map<std::string, TScheduleInfo>&)> change;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// raw bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// False stores over the existing reminder with the same ID; the fixture passes true to add one.
void Save(TRemindDB& db, TScheduleInfo& info)
{
    db.Reminders().SaveReminder(false, info);
}

class MonthFollowsChangesTest : public test::StoreFixture, public ::testing::WithParamInterface<ChangeCase> {
protected:
    // The reminders are stored before the follower is registered, so filling the store leaves its
    // changed days at zero.
    MonthFollowsChangesTest()
    {
        // Taken by value because the elements of the braced list are const, while saving needs a
        // record it can write to.
        for (TScheduleInfo info : {CalendarReminder("daily", EncodeDate(2024, 5, 20), srkDaily),
                                   CalendarReminder("once", EncodeDateTime(2024, 5, 8, 9, 0, 0, 0), srkNone),
                                   CalendarReminder("later", EncodeDate(2024, 6, 3), srkNone),
                                   YearlyCalendarReminder("yearly", "0515", false),
                                   YearlyCalendarReminder("mid-autumn", "0815", true),
                                   CalendarReminder("weekly", EncodeDate(2024, 4, 1), srkWeekly)}) {
            if (info.RecurringKind == srkWeekly) {
                info.RecurringConfig = "1010100";
            }
            db.Reminders().SaveReminder(true, info);
            // Kept after the save, so the tests edit a record that has its stored ID.
            reminders[info.Caption] = info;
        }
        db.AddObserver(follower);
    }
    // The store belongs to the base class and outlives the follower, a member of this class, so it
    // must be told to forget the follower before the members are destroyed.
    ~MonthFollowsChangesTest() override { db.RemoveObserver(follower); }

    // Asks the store for May directly, past the cache, as the reference to compare with.
    StringList Fresh()
    {
        StringList lines;
        db.MonthReminders(2024, 5, false, lines);
        return lines;
    }

    // The days whose lines differ between two builds of May.
    static MonthDays DaysThatDiffer(const StringList& before, const StringList& after)
    {
        const std::vector<std::string> beforeTexts = before.Texts();
        const std::vector<std::string> afterTexts = after.Texts();
        const std::set<std::string> a(beforeTexts.begin(), beforeTexts.end());
        const std::set<std::string> b(afterTexts.begin(), afterTexts.end());
        MonthDays days = 0;
        const auto mark = [&](const std::set<std::string>& from, const std::set<std::string>& other) {
            for (const std::string& line : from) {
                if (!other.contains(line)) {
                    // Cuts the day out from between "5." and the equals sign: in "5.20=Caption..."
                    // the sign is at index 4, so two characters are read and bit 19 is set. The
                    // fixed 2 fits a month of one digit, such as May.
                    days |= 1U << (std::stoi(line.substr(2, line.find('=') - 2)) - 1);
                }
            }
        };
        // Both directions are needed: the first finds lines that went away, the second lines that
        // are new. An edited line appears in both and marks the same day.
        mark(a, b);
        mark(b, a);
        return days;
    }

    const CalendarMonth may = *CalendarMonthOf(2024, 5);
    // Small batches, so that a month is built from several.
    CalendarMonthCache cache{[this](const CalendarMonth& month, const MonthReminderBatchTaker& take) {
        ReadMonthReminderBatches(db.Database(), month, 2, take);
    }};
    // Declared after the cache it refers to, so it is built later and destroyed earlier.
    CacheFollower follower{cache};
    std::map<std::string, TScheduleInfo> reminders;
};

// The month is fetched once, before the change, and not shown again. It must therefore be brought
// up to date through the observer alone, and the reported days must be exactly those whose lines
// differ, with none missing and none to spare.
TEST_P(MonthFollowsChangesTest, GivesTheLinesOfAFreshBuildAndTheDaysThatChanged)
{
    const std::shared_ptr<const CalendarMonthReminders> month = cache.Show(may);
    const StringList before = Fresh();
    // If the month were wrong from the start, the comparisons after the change would say nothing
    // about following it.
    ASSERT_EQ(month->Lines().Texts(), before.Texts());

    GetParam().change(db, reminders);

    const StringList after = Fresh();
    EXPECT_EQ(month->Lines().Texts(), after.Texts());
    EXPECT_EQ(follower.changed, DaysThatDiffer(before, after));
    for (int day = 1; day <= 31; ++day) {
        std::vector<std::string> shown;
        // Returning true asks for the next line. The view is copied into a string, as it needn't
        // stay valid after the call.
        month->VisitDayLines(5, day, [&](std::string_view line) {
            shown.emplace_back(line);
            return true;
        });
        std::vector<std::string> expected;
        for (const std::string& line : after.Texts()) {
            // The equals sign belongs to the prefix so that day 1 doesn't also take the lines of
            // days 10 to 19.
            if (line.starts_with("5." + std::to_string(day) + "=")) {
                expected.push_back(line);
            }
        }
        EXPECT_THAT(shown, ElementsAreArray(expected)) << day;
    }
}

// The cases cover lines that change their text, move, appear, vanish or stay. Each lambda edits
// the fixture's record and then stores it, so the cache learns of the change the same way as in
// normal use.
INSTANTIATE_TEST_SUITE_P(
    Changes, MonthFollowsChangesTest,
    ::testing::Values(ChangeCase{"EditCaption",
                                 [](TRemindDB& db, auto& r) {
                                     // The line text contains the caption, so every day from 20 to
                                     // 31 May must be reported.
                                     r["daily"].Caption = "每天";
                                     Save(db, r["daily"]);
                                 }},
                      ChangeCase{"EditStartWithinTheMonth",
                                 [](TRemindDB& db, auto& r) {
                                     // Days 20 to 31 keep the same lines, so only 10 to 19 May
                                     // count as changed.
                                     r["daily"].StartTime = EncodeDate(2024, 5, 10);
                                     Save(db, r["daily"]);
                                 }},
                      ChangeCase{"MoveToAnotherMonth",
                                 [](TRemindDB& db, auto& r) {
                                     // 8 May loses its line and nothing in May takes its place.
                                     r["once"].StartTime = EncodeDate(2024, 7, 8);
                                     Save(db, r["once"]);
                                 }},
                      ChangeCase{"MoveIntoTheMonth",
                                 [](TRemindDB& db, auto& r) {
                                     // This reminder had no line in May before, so the kept month
                                     // has to accept one it didn't hold.
                                     r["later"].StartTime = EncodeDate(2024, 5, 30);
                                     Save(db, r["later"]);
                                 }},
                      ChangeCase{"Delete", [](TRemindDB& db,
                                              auto& r) { db.Reminders().DeleteReminder(r["daily"].ID); }},
                      // The calendar lists reminders in the recycle bin and disabled ones all the same.
                      ChangeCase{"Recycle", [](TRemindDB& db,
                                               auto& r) { db.Reminders().MoveToRecycleBin(r["yearly"].ID); }},
                      ChangeCase{"Disable",
                                 [](TRemindDB& db, auto& r) {
                                     r["weekly"].Enabled = false;
                                     Save(db, r["weekly"]);
                                 }},
                      ChangeCase{"HideFromTheCalendar",
                                 [](TRemindDB& db, auto& r) {
                                     r["weekly"].ShowInCalendar = false;
                                     Save(db, r["weekly"]);
                                 }},
                      // Lunar 4.8 of 2024 is 15 May.
                      ChangeCase{"YearlyBecomesLunar",
                                 [](TRemindDB& db, auto& r) {
                                     // The solar date 0515 already put the line on 15 May, so the
                                     // text stays the same and no day may be reported.
                                     r["yearly"].RecurringConfig = "0408";
                                     r["yearly"].isLunar = true;
                                     Save(db, r["yearly"]);
                                 }},
                      ChangeCase{"LunarMovesIntoTheMonth",
                                 [](TRemindDB& db, auto& r) {
                                     // Its old date, 0815, falls in September. With lunar 4.8 on
                                     // 15 May, 4.10 is 17 May, which gains a line.
                                     r["mid-autumn"].RecurringConfig = "0410";
                                     Save(db, r["mid-autumn"]);
                                 }},
                      ChangeCase{"YearlyMovesToAnotherDay",
                                 [](TRemindDB& db, auto& r) {
                                     // Two days change: 15 May loses the line and 21 May gains it.
                                     r["yearly"].RecurringConfig = "0521";
                                     Save(db, r["yearly"]);
                                 }},
                      ChangeCase{"AllFiringsDone",
                                 [](TRemindDB& db, auto& r) {
                                     // Two firings allowed and two done leave nothing to show, so
                                     // the lines from 20 May on disappear.
                                     r["daily"].EndKind = sekTriggerCount;
                                     r["daily"].EndCount = 2;
                                     r["daily"].TriggerCount = 2;
                                     Save(db, r["daily"]);
                                 }},
                      ChangeCase{"NewReminder",
                                 [](TRemindDB& db, auto&) {
                                     // This one isn't in the fixture's map, so the cache meets an
                                     // ID it has not seen before.
                                     TScheduleInfo info =
                                         CalendarReminder("new", EncodeDate(2024, 5, 25), srkDaily);
                                     db.Reminders().SaveReminder(true, info);
                                 }},
                      ChangeCase{"ABatchOfMovedOnRows",
                                 [](TRemindDB& db, auto& r) {
                                     // Both records go to the store in one call, so the follower
                                     // has to handle more than one reminder in a change.
                                     MarkTriggered(r["daily"], EncodeDate(2024, 5, 20));
                                     MarkTriggered(r["weekly"], EncodeDate(2024, 5, 1));
                                     db.Reminders().SaveReminders({&r["daily"], &r["weekly"]});
                                 }},
                      ChangeCase{"EmptyTheRecycleBin",
                                 [](TRemindDB& db, auto& r) {
                                     // The move to the bin keeps the line on 8 May; it goes when
                                     // the bin is emptied, and that is the day to be reported.
                                     db.Reminders().MoveToRecycleBin(r["once"].ID);
                                     db.Reminders().EmptyRecycleBin();
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts the reads through a cache of its own, whose reader notes the month number each time it is
// called.
TEST_F(MonthFollowsChangesTest, AKeptMonthIsReadAgainOnlyWhenAChangeTouchesIt)
{
    std::vector<int> reads;
    CalendarMonthCache counted{[&](const CalendarMonth& month, const MonthReminderBatchTaker& take) {
        reads.push_back(DecodeDateTime(month.First).month);
        ReadMonthReminderBatches(db.Database(), month, kMonthReminderBatchRows, take);
    }};
    CacheFollower countedFollower{counted};
    db.AddObserver(countedFollower);
    const CalendarMonth june = *CalendarMonthOf(2024, 6);
    const CalendarMonth september = *CalendarMonthOf(2024, 9);

    counted.Show(june);
    counted.Show(september);
    counted.Show(may);
    // A reminder of 2025 touches none of them; one moved into June drops June but not September.
    TScheduleInfo next = CalendarReminder("next year", EncodeDate(2025, 3, 1), srkNone);
    db.Reminders().SaveReminder(true, next);
    reminders["later"].StartTime = EncodeDate(2024, 6, 20);
    Save(db, reminders["later"]);
    counted.Show(september);
    const std::shared_ptr<const CalendarMonthReminders> shownJune = counted.Show(june);
    // Unregistered before the local follower goes out of scope, since the store would otherwise
    // keep a reference to a destroyed object.
    db.RemoveObserver(countedFollower);

    // The first three reads come from showing each month once. September is then shown from the
    // cache, while June was dropped by the change and gives the last 6.
    EXPECT_EQ(reads, (std::vector<int>{6, 9, 5, 6}));
    StringList fresh;
    db.MonthReminders(2024, 6, false, fresh);
    EXPECT_EQ(shownJune->Lines().Texts(), fresh.Texts());
}

// The month shown longest ago is the one to go. With three kept months, for instance, showing
// January to April takes four reads and drops January; February is then still there, and January
// costs the fifth read.
TEST_F(MonthFollowsChangesTest, KeepsTheLastShownMonthsOnly)
{
    // The loop goes one month beyond this number, all within 2024, so the test needs it to be at
    // most 11.
    const int kept = static_cast<int>(CalendarMonthCache::kKeptMonths);
    int reads = 0;
    CalendarMonthCache counted{[&](const CalendarMonth& month, const MonthReminderBatchTaker& take) {
        ++reads;
        ReadMonthReminderBatches(db.Database(), month, kMonthReminderBatchRows, take);
    }};
    for (int month = 1; month <= kept + 1; ++month) {
        counted.Show(*CalendarMonthOf(2024, month));
    }
    counted.Show(*CalendarMonthOf(2024, 2));
    EXPECT_EQ(reads, kept + 1);
    counted.Show(*CalendarMonthOf(2024, 1));
    EXPECT_EQ(reads, kept + 2);
}

} // namespace
} // namespace almanest
