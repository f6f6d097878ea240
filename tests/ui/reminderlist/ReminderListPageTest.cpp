// Tests of the reminder list page on a real encrypted store: filters across midnight, the root's listing,
// sorting in the query, following the store's changes as a full reload shows them, drag and drop of reminders
// and groups, the reminder commands and their effect on today's list.
#include "foundation/reminders/ReminderStatus.h"
#include "foundation/settings/IniKeys.h"
#include "foundation/text/StringRoutines.h"
#include "store/reminders/RemindType.h"
#include "ui/ListPageFixture.h"
#include "ui/editor/OpenRemindEditor.h"
#include "ui/reminderlist/FindDialog.h"
#include "ui/reminderlist/GroupTreeView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <algorithm>
#include <functional>
#include <tuple>

namespace almanest::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// --- filters ---

struct FilterCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters
    // and digits.
    const char* name;
    // Passed to ApplyReminderFilter as it stands; the empty text filters nothing.
    const char* filter;
    std::vector<std::string> before; // on 2026-12-16 10:00
    std::vector<std::string> after;  // one second after midnight of the next day ... of the filter's range
    // Where the clock is set between the two checks, one second into the day after the filter's
    // range.
    TDateTime afterMoment;
};

class ListFilter : public ListPageFixture, public testing::WithParamInterface<FilterCase> {};

// The filter is applied once, then the clock moves and the list is merely refreshed. Bounds kept
// from the first call would show the old reminders again, so each case expects another list
// afterwards, except the one without a filter.
TEST_P(ListFilter, ComputesItsBoundsAtEveryRefresh)
{
    // The dates step outwards from the fixture's Wednesday: same day, next day, that week's
    // Sunday, the Monday after it, and the next year. Each range ends between two of them.
    Add("今天下午", 3, EncodeDateTime(2026, 12, 16, 15, 0, 0, 0));
    Add("明天", 3, EncodeDateTime(2026, 12, 17, 9, 0, 0, 0));
    Add("周日", 3, EncodeDateTime(2026, 12, 20, 9, 0, 0, 0));
    Add("下周一", 3, EncodeDateTime(2026, 12, 21, 9, 0, 0, 0));
    Add("元旦", 3, EncodeDateTime(2027, 1, 1, 9, 0, 0, 0));
    page->LoadTree();
    // Stops here if the group can't be selected, because the captions below would then belong to
    // another group.
    ASSERT_TRUE(page->SelectGroup(3));
    page->ApplyReminderFilter(GetParam().filter, false);
    EXPECT_THAT(Captions(), testing::UnorderedElementsAreArray(GetParam().before)) << "before";
    // The clock has to move before the refresh, which is when the filter's bounds are worked out.
    clock.Set(GetParam().afterMoment);
    page->RefreshList();
    EXPECT_THAT(Captions(), testing::UnorderedElementsAreArray(GetParam().after)) << "after";
}

// The week runs from Monday to Sunday: on 12-16 it ends with 12-20, so at 12-21 00:00:01 it holds
// just the Monday reminder. Month and year end together on 12-31 and therefore share their lists.
// Without a filter both lists are the same.
INSTANTIATE_TEST_SUITE_P(
    Filters, ListFilter,
    testing::Values(
        FilterCase{"Today", "Today", {"今天下午"}, {"明天"}, EncodeDateTime(2026, 12, 17, 0, 0, 1, 0)},
        FilterCase{"Week",
                   "Week",
                   {"今天下午", "明天", "周日"},
                   {"下周一"},
                   EncodeDateTime(2026, 12, 21, 0, 0, 1, 0)},
        FilterCase{"Month",
                   "Month",
                   {"今天下午", "明天", "周日", "下周一"},
                   {"元旦"},
                   EncodeDateTime(2027, 1, 1, 0, 0, 1, 0)},
        FilterCase{"Year",
                   "Year",
                   {"今天下午", "明天", "周日", "下周一"},
                   {"元旦"},
                   EncodeDateTime(2027, 1, 1, 0, 0, 1, 0)},
        FilterCase{"All",
                   "",
                   {"今天下午", "明天", "周日", "下周一", "元旦"},
                   {"今天下午", "明天", "周日", "下周一", "元旦"},
                   EncodeDateTime(2027, 1, 1, 0, 0, 1, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListPageFixture, AFilterMatchesTheNextAlertOrTheNextOccurrence)
{
    // The occurrence on 12-22 lies outside the week of 12-14 to 12-20. The early alert written
    // next, on 12-18, lies inside it and is what brings the row in.
    TScheduleInfo advance = Add("提前提醒在本周", 3, EncodeDateTime(2026, 12, 22, 9, 0, 0, 0));
    db.Reminders().SetFieldById(advance.ID, "NextAdvanceTrigger", SqlValue(EncodeDate(2026, 12, 18)));
    // Neither its occurrence nor its alert falls in this week, so the row must stay out.
    Add("下周", 3, EncodeDateTime(2026, 12, 23, 9, 0, 0, 0));
    page->LoadTree();
    page->SelectGroup(3);
    page->ApplyReminderFilter("Week", false);
    EXPECT_THAT(Captions(), ElementsAre("提前提醒在本周"));
}

TEST_F(ListPageFixture, StoredFilterIsWrittenToTheSettingsFile)
{
    const std::string setting = (dir / "Setting.ini").string();
    // The braces hold the settings file, whether the root lists the other groups' reminders too,
    // and whether deleting goes to the recycle bin.
    page->SetSettings({setting, false, false});
    page->LoadTree();
    page->action("actView_FilterMonth")->trigger();
    EXPECT_EQ(page->Filter(), ReminderFilter::Month);
    EXPECT_TRUE(page->action("actView_FilterMonth")->isChecked());
    // The default "?" would come back if the key were missing, so the check proves that it was
    // written.
    EXPECT_EQ(IniReadString("remind", "Filter", "?", setting), "Month");
    page->action("actView_FilterAll")->trigger();
    // Showing everything is stored as an empty value, not by removing the key, which would give
    // "?".
    EXPECT_EQ(IniReadString("remind", "Filter", "?", setting), "");
}

// --- the root group and locked groups ---

TEST_F(ListPageFixture, RootListsItsOwnRemindersOrAllButRecycledAndLockedOnes)
{
    // The password sits on this group alone; the group made below it has none of its own but
    // counts as locked too.
    const int32_t locked = AddGroup("私人", kRootGroupId, "pw");
    const int32_t belowLocked = AddGroup("日记", locked);
    // Five reminders, one in each kind of place: the root, a plain group, the locked group, the
    // group below it and the recycle bin.
    Add("根", kRootGroupId, EncodeDate(2026, 12, 20), false);
    Add("普通", 3, EncodeDate(2026, 12, 20), false);
    Add("锁住", locked, EncodeDate(2026, 12, 20), false);
    Add("锁住下面", belowLocked, EncodeDate(2026, 12, 20), false);
    Add("垃圾", kRecycleBinGroupId, EncodeDate(2026, 12, 20), false);
    page->LoadTree();
    EXPECT_THAT(Captions(), ElementsAre("根"));
    // The second value turns on the wider listing at the root. It takes effect with the refresh
    // that follows.
    page->SetSettings({"", true, false});
    page->RefreshList();
    EXPECT_THAT(Captions(), UnorderedElementsAre("根", "普通"));
    // Two rows shown out of five stored: the total also counts the locked and recycled reminders.
    EXPECT_EQ(page->RecordCountText(), "2/5");
}

TEST_F(ListPageFixture, LockedGroupAsksItsPasswordAtEverySelection)
{
    // The password belongs to the parent, while the test selects the child, so the question must
    // come from looking up the branch.
    const int32_t locked = AddGroup("私人", kRootGroupId, "pw");
    const int32_t below = AddGroup("日记", locked);
    Add("秘密", below, EncodeDate(2026, 12, 20), false);
    page->LoadTree();
    page->SelectGroup(3);
    EXPECT_FALSE(page->SelectGroup(below)) << "refused";
    // A refused selection leaves the former group current.
    EXPECT_EQ(page->CurrentGroupID(), 3);
    givenPassword = "pw";
    EXPECT_TRUE(page->SelectGroup(below));
    EXPECT_THAT(Captions(), ElementsAre("秘密"));
    page->SelectGroup(3);
    page->SelectGroup(below);
    // The refused try, the accepted one and the return after group 3 make three questions. A right
    // answer isn't remembered, and group 3 asks nothing.
    EXPECT_EQ(passwordQuestions, 3);
}

// --- sorting ---

class ListSorting : public ListPageFixture, public testing::WithParamInterface<int> {};

// Runs once for each of the six columns. It checks the shown order through the cell texts, the
// same texts the user reads, and not through the stored values.
TEST_P(ListSorting, EachColumnSortsAscendingThenDescending)
{
    StringList titles =
        ParseListTitles("Caption=120,Trigger=130,Actions=150,StartTime=100,EndTime=100,isLunar=50");
    page->SetListTitles(titles);
    // The columns are built from the titles, so the titles have to be set first.
    page->BuildListColumns();
    TScheduleInfo b = Add("b乙", 3, EncodeDateTime(2026, 12, 18, 8, 0, 0, 0));
    TScheduleInfo a = Add("A甲", 3, EncodeDateTime(2026, 12, 17, 8, 0, 0, 0));
    TScheduleInfo c = Add("c丙", 3, EncodeDate(2026, 12, 19), false);
    // These three writes give the lunar, end and action columns at least one differing value,
    // without which sorting them would prove nothing.
    db.Reminders().SetFieldById(c.ID, "isLunar", SqlValue(std::int64_t{1}));
    db.Reminders().SetFieldById(a.ID, "EndTime", SqlValue(EncodeDate(2027, 1, 1)));
    db.Reminders().SetFieldById(b.ID, "Actions", SqlValue(std::string("x")));
    page->LoadTree();
    page->SelectGroup(3);
    const int column = GetParam();
    // Reads the chosen column's texts in the order shown at the time of the call, so it can be
    // called again after the second click.
    const auto cells = [&] {
        std::vector<std::string> texts;
        const ReminderListRows& rows = page->listModel()->Rows();
        for (int i = 0; i < rows.Count(); ++i) {
            texts.push_back(rows.Row(i).Cells[static_cast<std::size_t>(column)]);
        }
        return texts;
    };
    page->listModel()->ClickColumn(column);
    auto ascending = cells();
    // Neighbours with equal texts pass as sorted, which matters for columns such as isLunar where
    // two of three rows agree.
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end(),
                               [](const auto& x, const auto& y) { return CompareListText(x, y) < 0; }));
    // After the click, the sorted column's header must carry an icon.
    EXPECT_EQ(page->listModel()->headerData(column, Qt::Horizontal, Qt::DecorationRole).isNull(), false);
    // A second click on the same column turns the direction round.
    page->listModel()->ClickColumn(column);
    auto descending = cells();
    // Reversing the list lets the ascending check serve for the descending order as well.
    std::reverse(descending.begin(), descending.end());
    EXPECT_TRUE(std::is_sorted(descending.begin(), descending.end(),
                               [](const auto& x, const auto& y) { return CompareListText(x, y) < 0; }));
    EXPECT_TRUE(page->listModel()->Rows().SortMark().Descending);
}

// The end of the range is exclusive, so this gives columns 0 to 5, matching the six titles set in
// the test.
INSTANTIATE_TEST_SUITE_P(Columns, ListSorting, testing::Range(0, 6));

TEST_F(ListPageFixture, DatesSortChronologicallyAndNoneLast)
{
    Add("后", 3, EncodeDateTime(2026, 12, 18, 8, 0, 0, 0));
    // Earlier day but later hour than 后, so a sort that looked at the time of day alone would
    // fail.
    Add("前", 3, EncodeDateTime(2026, 12, 17, 23, 0, 0, 0));
    TScheduleInfo none = Add("无提醒", 3, EncodeDateTime(2026, 12, 17, 8, 0, 0, 0));
    // Zero means no alert. As a number it would sort first, yet the row has to come last, where
    // its text 无 belongs.
    db.Reminders().SetFieldById(none.ID, "NextAdvanceTrigger", SqlValue(0.0));
    page->LoadTree();
    page->SelectGroup(3);
    page->listModel()->ClickColumn(1);
    EXPECT_THAT(Captions(), ElementsAre("前", "后", "无提醒"));
    // Column 1 was sorted last, so this click starts column 0 afresh and doesn't toggle a
    // direction.
    page->listModel()->ClickColumn(0);
    EXPECT_FALSE(page->listModel()->Rows().SortMark().Descending) << "another column sorts ascending";
}

// The query orders each stored column as its cell texts compare, ties in ID order: protected rows ("*"),
// reminders without an alert ("无"), whole days and moments on the same day, ASCII letters of either case
// and the punctuation between the two alphabets.
TEST_F(ListPageFixture, TheQueryOrdersEveryColumnAsItsCellsCompare)
{
    page->SetListTitles(
        ParseListTitles("Caption=120,Trigger=130,Actions=150,StartTime=100,EndTime=100,isLunar=50"));
    page->BuildListColumns();
    // A whole day and a moment one second into that same day: their texts differ though their
    // dates agree.
    const TScheduleInfo day = Add("b_日", 3, EncodeDate(2026, 12, 18), false);
    const TScheduleInfo moment = Add("B日时", 3, EncodeDateTime(2026, 12, 18, 0, 0, 1, 0));
    // Same moment as the row before, so the two tie in the Trigger column and only their IDs
    // decide.
    const TScheduleInfo same = Add("a", 3, EncodeDateTime(2026, 12, 18, 0, 0, 1, 0));
    const TScheduleInfo later = Add("Z", 3, EncodeDateTime(2027, 3, 1, 9, 0, 0, 0));
    // The bracket here and the underscore in the first caption lie between Z and a in ASCII, where
    // folding to upper or to lower case gives different orders.
    const TScheduleInfo secret = Add("[秘密]", 3, EncodeDateTime(2026, 12, 17, 9, 0, 0, 0));
    const TScheduleInfo none = Add("无提醒", 3, EncodeDateTime(2026, 12, 17, 8, 0, 0, 0));
    const TScheduleInfo lunar = Add("农", 3, EncodeDateTime(2026, 12, 19, 8, 0, 0, 0));
    // Protection turns this row's cells other than the caption into "*", so the query must sort by
    // that and not by the hidden date.
    db.Reminders().SetFieldById(secret.ID, "isSecurity", SqlValue(std::int64_t{1}));
    db.Reminders().SetFieldById(none.ID, "NextAdvanceTrigger", SqlValue(0.0));
    db.Reminders().SetFieldById(lunar.ID, "isLunar", SqlValue(std::int64_t{1}));
    db.Reminders().SetFieldById(day.ID, "EndTime", SqlValue(EncodeDate(2027, 1, 1)));
    db.Reminders().SetFieldById(later.ID, "Actions", SqlValue(std::string("x")));
    page->LoadTree();
    page->SelectGroup(3);
    const ReminderListRows& rows = page->listModel()->Rows();
    for (int column = 0; column < 6; ++column) {
        for (const bool descending : {false, true}) {
            // The direction words are "ASCE" and "DESC". The call also sorts the rows again, as
            // they are read straight afterwards.
            page->RestoreSortMark(rows.Columns()[static_cast<std::size_t>(column)].Name,
                                  descending ? "DESC" : "ASCE");
            // A copy of the rows, sorted here in memory by cell text, is the measure for the order
            // the query delivered.
            std::vector<ReminderListRow> expected;
            for (int i = 0; i < rows.Count(); ++i) {
                expected.push_back(rows.Row(i));
            }
            std::sort(expected.begin(), expected.end(), [&](const auto& a, const auto& b) {
                const int order = CompareListText(a.Cells[static_cast<std::size_t>(column)],
                                                  b.Cells[static_cast<std::size_t>(column)]);
                // Descending turns round the comparison of texts but not that of IDs. Two rows
                // with the same alert keep ascending IDs in both directions, so the descending
                // list isn't simply the ascending one reversed.
                return order != 0 ? (descending ? order > 0 : order < 0) : a.ID < b.ID;
            });
            // Comparing IDs keeps a failure message short and still identifies the rows exactly.
            std::vector<int32_t> expectedIds, shownIds;
            for (int i = 0; i < rows.Count(); ++i) {
                expectedIds.push_back(expected[static_cast<std::size_t>(i)].ID);
                shownIds.push_back(rows.Row(i).ID);
            }
            EXPECT_EQ(shownIds, expectedIds) << "column " << column << (descending ? " descending" : "");
        }
    }
}

// --- following the store ---

// A row as the user sees it.
using ShownRow = std::tuple<int32_t, int, std::vector<std::string>>;

// Returns copies, so the result taken before a refresh can be compared with the rows after it.
std::vector<ShownRow> ShownRows(const ReminderListPage& page)
{
    std::vector<ShownRow> shown;
    const ReminderListRows& rows = page.listModel()->Rows();
    for (int i = 0; i < rows.Count(); ++i) {
        shown.emplace_back(rows.Row(i).ID, rows.Row(i).Image, rows.Row(i).Cells);
    }
    return shown;
}

// The reminders of a change: two in the shown group, one in another group, and one that a filter of this week
// does not hold yet.
struct ChangeFixture {
    // Copies of the saved reminders with their IDs, which a change can edit and save again.
    TScheduleInfo first, second, other, nextMonth;
};

struct ChangeCase {
    const char* name;
    const char* filter;
    const char* sortTitle; // catalogue name; "" for ID order
    // "ASCE" or "DESC", given to RestoreSortMark along with the title.
    const char* sortType;
    // Runs against the store while the list is showing. The reminders come by non-const reference
    // because several changes edit them before saving.
    std::function<void(TRemindDB&, ChangeFixture&)> change;
};

class ListFollowsTheStore : public ListPageFixture, public testing::WithParamInterface<ChangeCase> {};

// After a change in the store the page is read without any call to it, then refreshed and read
// again. The refreshed list is the measure: rows, images, cells and record count must already have
// been the same.
TEST_P(ListFollowsTheStore, AsAFullReloadShowsIt)
{
    ChangeFixture reminders;
    reminders.first = Add("甲", 3, EncodeDateTime(2026, 12, 17, 9, 0, 0, 0));
    reminders.second = Add("乙", 3, EncodeDateTime(2026, 12, 18, 9, 0, 0, 0));
    // Takes no part in the changes; it gives the moved rows a neighbour to be placed before or
    // after.
    Add("丙", 3, EncodeDateTime(2026, 12, 19, 9, 0, 0, 0));
    reminders.other = Add("别组", 4, EncodeDateTime(2026, 12, 17, 12, 0, 0, 0));
    reminders.nextMonth = Add("下月", 3, EncodeDateTime(2027, 1, 20, 9, 0, 0, 0));
    page->LoadTree();
    page->SelectGroup(3);
    // Sorting and filter are set before the change, so that the change has to be fitted into both.
    page->RestoreSortMark(GetParam().sortTitle, GetParam().sortType);
    page->ApplyReminderFilter(GetParam().filter, false);
    // The last row of the sorted and filtered list is selected. A case's change must leave this
    // row in the list, or the selection check below can't hold.
    const int32_t kept = page->listModel()->Rows().IdAt(page->listModel()->rowCount() - 1);
    page->SelectReminders({kept});

    GetParam().change(db, reminders);
    // Rows and count have to be taken before the refresh, which would hide any mistake in the
    // following.
    const std::vector<ShownRow> followed = ShownRows(*page);
    const std::string count = page->RecordCountText().toStdString();
    EXPECT_THAT(page->SelectedReminderIds(), ElementsAre(kept)) << "the selection stays on its reminder";
    page->RefreshList();
    EXPECT_EQ(followed, ShownRows(*page));
    EXPECT_EQ(count, page->RecordCountText().toStdString());
}

// Changes the caller's copy as well as the store. The false marks an existing reminder; a new one
// is saved with true.
void SaveCaption(TRemindDB& db, TScheduleInfo& info, const std::string& caption)
{
    info.Caption = caption;
    db.Reminders().SaveReminder(false, info);
}

TEST_F(ListPageFixture, AHiddenPageLeavesTheStoresChangesUntilItShows)
{
    TScheduleInfo first = Add("甲", 3, EncodeDateTime(2026, 12, 17, 9, 0, 0, 0));
    page->LoadTree();
    page->SelectGroup(3);
    // The page must be hidden before the changes, since a visible one would follow them at once.
    page->hide();
    SaveCaption(db, first, "甲改");
    Add("乙", 3, EncodeDateTime(2026, 12, 18, 9, 0, 0, 0));
    EXPECT_THAT(Captions(), ElementsAre("甲")) << "nothing done while hidden";
    // Showing the page catches up on both kinds of change, the edited caption and the added row.
    page->show();
    EXPECT_THAT(Captions(), ElementsAre("甲改", "乙"));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ListFollowsTheStore,
    testing::Values(
        ChangeCase{"EditCaptionUnderCaptionSort", "", "Caption", "ASCE",
                   [](TRemindDB& db, ChangeFixture& r) { SaveCaption(db, r.first, "癸"); }},
        ChangeCase{"EditCaptionUnsorted", "", "", "ASCE",
                   [](TRemindDB& db, ChangeFixture& r) { SaveCaption(db, r.second, "改"); }},
        ChangeCase{"MoveToAnotherGroup", "", "Trigger", "ASCE",
                   [](TRemindDB& db, ChangeFixture& r) {
                       // Writes the single field, not the whole reminder, so the page must also
                       // notice changes made this way.
                       db.Reminders().SetFieldById(r.first.ID, "Parent", SqlValue(std::int64_t{4}));
                   }},
        ChangeCase{"MoveIntoTheGroup", "", "Caption", "DESC",
                   [](TRemindDB& db, ChangeFixture& r) {
                       // The reminder comes from group 4, so its row is not in the list yet and
                       // has to be inserted at its sorted place.
                       db.Reminders().SetFieldById(r.other.ID, "Parent", SqlValue(std::int64_t{3}));
                   }},
        ChangeCase{"Recycle", "", "Trigger", "DESC",
                   [](TRemindDB& db, ChangeFixture& r) { db.Reminders().MoveToRecycleBin(r.second.ID); }},
        ChangeCase{"Delete", "", "", "ASCE",
                   [](TRemindDB& db, ChangeFixture& r) { db.Reminders().DeleteReminder(r.first.ID); }},
        ChangeCase{"NewReminders", "Month", "Caption", "ASCE",
                   [](TRemindDB& db, ChangeFixture&) {
                       // One new reminder goes to the shown group and one elsewhere, so just one
                       // row may appear.
                       for (const int32_t group : {3, 4}) {
                           TScheduleInfo info;
                           // Fills the structure with its defaults, so it has to come before the
                           // fields are set.
                           InitScheduleInfo(info);
                           info.Caption = "新";
                           info.Parent = static_cast<uint32_t>(group);
                           info.StartTime = EncodeDateTime(2026, 12, 20, 9, 0, 0, 0);
                           info.isUseTime = true;
                           // Works out the next alert from the start time. It must run before
                           // saving, because the month filter looks at that alert.
                           UpdateNextTrigger(info, Now());
                           db.Reminders().SaveReminder(true, info);
                       }
                   }},
        // A tick's moved-on entries arrive as one batch; the next alert sort places them anew.
        ChangeCase{"FiredWithNewNextAlerts", "", "Trigger", "ASCE",
                   [](TRemindDB& db, ChangeFixture& r) {
                       // The first reminder moves to 12-25 and the second loses its alert. By next
                       // alert the rows then read 丙 on 12-19, 甲 on 12-25, 下月 on 01-20 and 乙 last.
                       r.first.NextTrigger = r.first.NextAdvanceTrigger =
                           EncodeDateTime(2026, 12, 25, 9, 0, 0, 0);
                       r.second.NextTrigger = r.second.NextAdvanceTrigger = 0;
                       db.Reminders().SaveReminders({&r.first, &r.second});
                   }},
        ChangeCase{"FilterStopsMatching", "Week", "Trigger", "ASCE",
                   [](TRemindDB& db, ChangeFixture& r) {
                       // Both moments have to leave the week, since the filter accepts a row when
                       // either the alert or the occurrence matches.
                       r.first.NextTrigger = r.first.NextAdvanceTrigger =
                           EncodeDateTime(2027, 1, 5, 9, 0, 0, 0);
                       db.Reminders().SaveReminder(false, r.first);
                   }},
        ChangeCase{"FilterStartsMatching", "Week", "Trigger", "DESC",
                   [](TRemindDB& db, ChangeFixture& r) {
                       // The occurrence stays on 01-20; the alert on 12-18 alone brings the row
                       // in, between 乙 at 09:00 that day and 甲 on 12-17.
                       r.nextMonth.NextAdvanceTrigger = EncodeDateTime(2026, 12, 18, 8, 0, 0, 0);
                       db.Reminders().SaveReminder(false, r.nextMonth);
                   }},
        ChangeCase{"ProtectedRowShowsStars", "", "Trigger", "ASCE",
                   [](TRemindDB& db, ChangeFixture& r) {
                       // The alert's cell turns into "*" while the list is sorted by it, so the
                       // row needs a new text and perhaps a new place.
                       r.second.isSecurity = true;
                       db.Reminders().SaveReminder(false, r.second);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// No refresh is called here. Saving 今天改 touches a reminder of 12-16, and updating that row alone
// couldn't bring in 明天; the page has to see that the day has changed and reload.
TEST_F(ListPageFixture, ANewFilterDayReloadsTheListAtTheNextChange)
{
    TScheduleInfo today = Add("今天", 3, EncodeDateTime(2026, 12, 16, 15, 0, 0, 0));
    Add("明天", 3, EncodeDateTime(2026, 12, 17, 9, 0, 0, 0));
    page->LoadTree();
    page->SelectGroup(3);
    page->ApplyReminderFilter("Today", false);
    // Past midnight, so the bounds of the Today filter in use belong to the day before.
    clock.Set(EncodeDateTime(2026, 12, 17, 0, 0, 1, 0));
    SaveCaption(db, today, "今天改");
    EXPECT_THAT(Captions(), ElementsAre("明天")) << "yesterday's reminder left, today's came";
}

// --- drag and drop ---

TEST_F(ListPageFixture, DroppedRemindersMoveAndTheRecycleBinTakesThemOutOfToday)
{
    TScheduleInfo first = Add("第一", 3, EncodeDateTime(2026, 12, 16, 15, 0, 0, 0));
    TScheduleInfo second = Add("第二", 3, EncodeDateTime(2026, 12, 16, 16, 0, 0, 0));
    // Both reminders must be in today's list at the start, or their absence later would prove
    // nothing.
    ASSERT_THAT(TodayIds(db), ElementsAre(first.ID, second.ID));
    page->LoadTree();
    page->SelectGroup(3);
    EXPECT_FALSE(page->CanDropReminders(3)) << "the shown group";
    EXPECT_TRUE(page->CanDropReminders(kRecycleBinGroupId));
    // The two drops differ in their effect: moving to group 4 keeps the reminder in today's list,
    // while the recycle bin takes it out.
    page->DropReminders({first.ID}, 4);
    page->DropReminders({second.ID}, kRecycleBinGroupId);
    EXPECT_THAT(Captions(), IsEmpty());
    // Read back from the store, so the move is checked there and not just in the list.
    TScheduleInfo stored;
    db.Reminders().ReadReminderById(first.ID, stored);
    EXPECT_EQ(stored.Parent, 4u);
    EXPECT_THAT(TodayIds(db), ElementsAre(first.ID));
    EXPECT_EQ(page->groups().Find(kRecycleBinGroupId)->Image, kFullRecycleBinImage);
}

struct GroupDropCase {
    const char* name;
    int32_t dragged; // -1: the new group, -2: its child
    int32_t target;
    bool allowed;
};

class GroupDrop : public ListPageFixture, public testing::WithParamInterface<GroupDropCase> {
protected:
    // The group IDs are known only once the test has created the groups, so the case table uses -1
    // and -2 and this puts in the real ones.
    int32_t Resolve(int32_t id) const { return id == -1 ? parent_ : id == -2 ? child_ : id; }
    int32_t parent_ = 0;
    int32_t child_ = 0;
};

// A case asks CanDropGroup and then drops regardless of the answer, which shows that DropGroup
// refuses on its own. The child's stored row reveals whether the branch moved: an allowed move
// renews its level, a refused one leaves parent and level alone.
TEST_P(GroupDrop, RefusesForbiddenTargets)
{
    parent_ = AddGroup("工作", 3);
    child_ = AddGroup("项目", parent_);
    page->LoadTree();
    givenPassword = "";
    // DropGroup takes just the target; the group being dragged is the selected one.
    page->SelectGroup(Resolve(GetParam().dragged));
    const int32_t target = Resolve(GetParam().target);
    EXPECT_EQ(page->CanDropGroup(target), GetParam().allowed);
    page->DropGroup(target);
    TRemindType row;
    db.Groups().ReadGroup(child_, row);
    if (GetParam().allowed && GetParam().dragged == -1) {
        // The child's stored level must be one more than its parent's at the new place, so the
        // levels below a moved group are written as well.
        EXPECT_EQ(page->groups().Find(parent_)->Parent, target);
        EXPECT_EQ(row.Level, page->groups().Level(parent_) + 1) << "the branch follows";
    } else if (!GetParam().allowed) {
        EXPECT_EQ(row.Parent, parent_);
        // The child lies at level 3 because its parent was created below group 3.
        EXPECT_EQ(row.Level, 3);
    }
}

// The refused moves are those onto the group itself, into its own child, to the parent it already
// has and into the recycle bin, and those of the root and the recycle bin themselves.
INSTANTIATE_TEST_SUITE_P(Moves, GroupDrop,
                         testing::Values(GroupDropCase{"IntoRoot", -1, kRootGroupId, true},
                                         GroupDropCase{"IntoSibling", -1, 4, true},
                                         GroupDropCase{"OntoOwnChild", -1, -2, false},
                                         GroupDropCase{"OntoItself", -1, -1, false},
                                         GroupDropCase{"OntoCurrentParent", -1, 3, false},
                                         GroupDropCase{"IntoRecycleBin", -1, kRecycleBinGroupId, false},
                                         GroupDropCase{"TheRoot", kRootGroupId, 4, false},
                                         GroupDropCase{"TheRecycleBin", kRecycleBinGroupId, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListPageFixture, GroupsMoveUpAndDownAmongTheirSiblings)
{
    page->LoadTree();
    page->SelectGroup(4);
    // The command acts on the selected group, so the selection above decides what moves.
    page->action("actGroup_Up")->trigger();
    EXPECT_EQ(page->groups().Find(kRootGroupId)->Children.front(), 4);
    EXPECT_FALSE(page->action("actGroup_Up")->isEnabled()) << "at the top";
    TRemindType moved;
    db.Groups().ReadGroup(4, moved);
    // Positions count from 0 and are written to the store at once: 0 at the top, then 1 after
    // moving down again.
    EXPECT_EQ(moved.SortID, 0);
    page->action("actGroup_Down")->trigger();
    db.Groups().ReadGroup(4, moved);
    EXPECT_EQ(moved.SortID, 1);
    page->SelectGroup(kRootGroupId);
    // The root has no siblings to move among and can't be deleted.
    EXPECT_FALSE(page->action("actGroup_Up")->isEnabled());
    EXPECT_FALSE(page->action("actGroup_Del")->isEnabled());
}

TEST_F(ListPageFixture, DeletingAGroupDeletesItsWholeBranchAndTheirRemindersForGood)
{
    // Two levels below group 3, each with a reminder for today, so a deletion that stopped at the
    // first level would leave a group and a reminder behind.
    const int32_t work = AddGroup("工作", 3);
    const int32_t project = AddGroup("项目", work);
    TScheduleInfo a = Add("甲", work, EncodeDateTime(2026, 12, 16, 15, 0, 0, 0));
    TScheduleInfo b = Add("乙", project, EncodeDateTime(2026, 12, 16, 16, 0, 0, 0));
    ASSERT_THAT(TodayIds(db), ElementsAre(a.ID, b.ID));
    page->LoadTree();
    page->SelectGroup(work);
    // The answer must be set before the command is triggered, because the question is asked and
    // answered within that call.
    boxes.answer(QMessageBox::Yes);
    page->action("actGroup_Del")->trigger();
    EXPECT_EQ(boxes.requests().back().text, "确认要删除此群组及子群组，包括它们下面的所有提醒？");
    EXPECT_EQ(boxes.requests().back().defaultButton, QMessageBox::No);
    EXPECT_FALSE(page->groups().Contains(work));
    EXPECT_FALSE(page->groups().Contains(project));
    EXPECT_THAT(TodayIds(db), IsEmpty());
    // The count includes reminders in the recycle bin, so zero rules out that they were merely
    // moved there.
    EXPECT_EQ(CountAllReminders(db), 0) << "nothing went to the recycle bin";
}

// --- reminder commands ---

struct DeleteCase {
    const char* name;
    int32_t group;
    // Goes in as the third of the page's settings; it has no effect on a reminder already in the
    // bin.
    bool toRecycleSetting;
    // The question expected before the deletion; its wording differs when the reminder is already
    // in the recycle bin.
    const char* text;
    // Whether the reminder still exists afterwards; if so, the recycle bin shows its full image.
    bool expectInBin;
};

class DeleteCommand : public ListPageFixture, public testing::WithParamInterface<DeleteCase> {};

// Today's list must lose the reminder in every case. The total tells the two ways of deleting
// apart: 1 when it was moved to the bin, 0 when it is gone.
TEST_P(DeleteCommand, DeletesToTheBinOrForGoodAndLeavesToday)
{
    TScheduleInfo info = Add("会议", GetParam().group, EncodeDateTime(2026, 12, 16, 15, 0, 0, 0));
    page->SetSettings({"", false, GetParam().toRecycleSetting});
    page->LoadTree();
    page->SelectGroup(GetParam().group);
    page->SelectReminders({info.ID});
    boxes.answer(QMessageBox::Yes);
    page->action("actEdit_Del")->trigger();
    EXPECT_EQ(boxes.requests().back().text.toStdString(), GetParam().text);
    EXPECT_THAT(TodayIds(db), IsEmpty());
    EXPECT_EQ(CountAllReminders(db), GetParam().expectInBin ? 1 : 0);
    EXPECT_EQ(page->groups().Find(kRecycleBinGroupId)->Image,
              GetParam().expectInBin ? kFullRecycleBinImage : kEmptyRecycleBinImage);
}

// The last case has the recycle setting on and still deletes for good, since its reminder lies in
// the bin from the start.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteCommand,
                         testing::Values(DeleteCase{"ToRecycleBin", 3, true, "确认要删除此提醒！", true},
                                         DeleteCase{"ForGoodWhenTheSettingIsOff", 3, false,
                                                    "确认要删除此提醒！", false},
                                         DeleteCase{"ForGoodInTheRecycleBin", kRecycleBinGroupId, true,
                                                    "确认要彻底删除此提醒？", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListPageFixture, DeleteForGoodAndEmptyTheRecycleBin)
{
    TScheduleInfo a = Add("甲", 3, EncodeDateTime(2026, 12, 16, 15, 0, 0, 0));
    TScheduleInfo b = Add("乙", 3, EncodeDateTime(2026, 12, 16, 16, 0, 0, 0));
    // Recycled before the tree is loaded, so that one reminder is in the bin when the commands are
    // tried.
    db.Reminders().MoveToRecycleBin(b.ID);
    page->LoadTree();
    page->SelectGroup(3);
    page->SelectReminders({a.ID});
    boxes.answer(QMessageBox::No);
    page->action("actEdit_DelThorough")->trigger();
    // Both still count, the recycled one included, so after the next answer the total falls to 1
    // and not to 0.
    EXPECT_EQ(CountAllReminders(db), 2) << "No keeps it";
    boxes.answer(QMessageBox::Yes);
    page->action("actEdit_DelThorough")->trigger();
    EXPECT_EQ(CountAllReminders(db), 1);
    EXPECT_THAT(TodayIds(db), IsEmpty());

    page->SelectGroup(kRecycleBinGroupId);
    // The command to empty the bin is expected to be visible once the bin is the selected group.
    EXPECT_TRUE(page->action("actGroup_EmptyRecycle")->isVisible());
    EXPECT_FALSE(page->action("actEdit_New")->isEnabled()) << "no new reminder in the recycle bin";
    boxes.answer(QMessageBox::Yes);
    page->action("actGroup_EmptyRecycle")->trigger();
    EXPECT_EQ(boxes.requests().back().defaultButton, QMessageBox::No);
    EXPECT_EQ(CountAllReminders(db), 0);
    EXPECT_EQ(page->groups().Find(kRecycleBinGroupId)->Image, kEmptyRecycleBinImage);
}

// Follows one reminder through its flags, checking the store after a change and the row's image or
// today's entry where the flag shows there.
TEST_F(ListPageFixture, EnabledFinishedAndCalendarFlagsUpdateTheRowAndToday)
{
    TScheduleInfo info = Add("吃药", 3, EncodeDateTime(2026, 12, 16, 15, 0, 0, 0));
    page->LoadTree();
    page->SelectGroup(3);
    page->SelectReminders({info.ID});
    QAction* enabled = page->action("actEdit_Enabled");
    EXPECT_TRUE(enabled->isChecked());
    enabled->trigger(); // unchecks itself
    EXPECT_EQ(page->listModel()->Rows().Row(0).Image, rsiDisabled);
    // The same structure is read again after later changes; without a new read it would hold the
    // old values.
    TScheduleInfo stored;
    db.Reminders().ReadReminderById(info.ID, stored);
    EXPECT_FALSE(stored.Enabled);

    // trigger() flips a checkable action before it reports. Checking it first without triggering
    // makes the outcome certain: the trigger unchecks it and false is stored.
    page->action("actEdit_ShowInCalendar")->setChecked(true);
    page->action("actEdit_ShowInCalendar")->trigger();
    db.Reminders().ReadReminderById(info.ID, stored);
    EXPECT_FALSE(stored.ShowInCalendar);

    // Turns the reminder on again, so that the finished image isn't tested on a disabled row.
    enabled->trigger();
    EXPECT_TRUE(page->SetReminderFinished(info.ID, 100));
    EXPECT_EQ(page->listModel()->Rows().Row(0).Image, rsiFinished);
    db.Reminders().ReadReminderById(info.ID, stored);
    EXPECT_EQ(stored.Finished, 100);
    // Stops the test if the list is empty, as the next line reads its first entry.
    ASSERT_EQ(db.TodayList().Count(), 1);
    EXPECT_EQ(db.TodayList().Get(0)->Finished, 100) << "today's entry follows the row";
    EXPECT_FALSE(page->SetReminderFinished(9999, 50)) << "a vanished reminder";
}

TEST_F(ListPageFixture, QuickRemindersAreDueAheadAndJoinToday)
{
    // Answers the question for the note without a dialog; the text ends up in the reminder's
    // description.
    page->SetNoteAsker([] { return std::optional<QString>(QStringLiteral("喝水")); });
    page->LoadTree();
    // From 10:00 on 12-16 one hour leads to 11:00 the same day, so this reminder also joins
    // today's list.
    page->QuickRemind(QStringLiteral("1小时"));
    page->QuickRemind(QStringLiteral("1周"));
    page->QuickRemind(QStringLiteral("1年")); // no unit word: nothing
    TScheduleInfo hour, week;
    db.Reminders().ReadReminderByCaption("1小时", hour);
    db.Reminders().ReadReminderByCaption("1周", week);
    EXPECT_DOUBLE_EQ(hour.NextTrigger, EncodeDateTime(2026, 12, 16, 11, 0, 0, 0));
    // A week ahead is a whole day, 12-23, without the 10:00 of the current moment. The hour case
    // is a computed fraction of a day and is therefore compared with tolerance.
    EXPECT_EQ(week.NextTrigger, EncodeDate(2026, 12, 23));
    EXPECT_EQ(hour.Descript, "喝水");
    EXPECT_THAT(TodayIds(db), ElementsAre(hour.ID));
    EXPECT_THAT(Captions(), UnorderedElementsAre("1小时", "1周"));
}

// A caption is a number followed by the unit asked for. "30分钟" gives 30 for 分钟 but fails for 小时,
// and "半小时" has the right unit but no number, so it fails with the count at 0.
TEST_F(ListPageFixture, QuickReminderCaptionsParse)
{
    int count = -1;
    EXPECT_TRUE(ParseQuickRemindCaption("30分钟", "分钟", count));
    EXPECT_EQ(count, 30);
    EXPECT_FALSE(ParseQuickRemindCaption("30分钟", "小时", count));
    EXPECT_FALSE(ParseQuickRemindCaption("半小时", "小时", count));
    EXPECT_EQ(count, 0);
}

TEST_F(ListPageFixture, EditCopyAndTestAskForProtectedRemindersAndSignalTheOwner)
{
    TScheduleInfo info = Add("银行", 3, EncodeDate(2026, 12, 20), false);
    // Protection and password are written to the store before the tree is loaded, so the page
    // reads them with the row.
    db.Reminders().SetFieldById(info.ID, "isSecurity", SqlValue(std::int64_t{1}));
    db.Reminders().SetFieldById(info.ID, "Password", SqlValue(std::string("1234")));
    page->LoadTree();
    page->SelectGroup(3);
    EXPECT_EQ(page->listModel()->Rows().Row(0).Image, rsiProtected);
    page->SelectReminders({info.ID});
    // The spies have to exist before the commands are triggered, as they record just the signals
    // sent after their creation.
    QSignalSpy edits(page.get(), &ReminderListPage::editReminderRequested);
    QSignalSpy copies(page.get(), &ReminderListPage::copyReminderRequested);
    QSignalSpy tests(page.get(), &ReminderListPage::testReminderRequested);
    QSignalSpy news(page.get(), &ReminderListPage::newReminderRequested);
    // No matching password has been given yet, so the command must end without a signal.
    page->action("actEdit_Edit")->trigger();
    EXPECT_EQ(edits.count(), 0) << "wrong password";
    givenPassword = "1234";
    page->action("actEdit_Edit")->trigger();
    page->action("actEdit_Copy")->trigger();
    page->action("actEdit_Test")->trigger();
    page->action("actEdit_New")->trigger();
    EXPECT_EQ(edits.count(), 1);
    EXPECT_EQ(copies.count(), 1);
    EXPECT_EQ(tests.count(), 1);
    ASSERT_EQ(news.count(), 1);
    // The signal for a new reminder carries the ID of the group shown, here 3.
    EXPECT_EQ(news.front().front().toInt(), 3);
    EXPECT_EQ(passwordQuestions, 3);
}

// Sorted by alert the rows are 会议一, 生日, 会议二. Searching up from no selection finds row 2, then
// passes over 生日 to row 0. A further search doesn't wrap round to the end but reports that it is
// finished.
TEST_F(ListPageFixture, FindSearchesCaptionsDownAndUp)
{
    Add("会议一", 3, EncodeDate(2026, 12, 20), false);
    Add("生日", 3, EncodeDate(2026, 12, 21), false);
    Add("会议二", 3, EncodeDate(2026, 12, 22), false);
    page->LoadTree();
    page->SelectGroup(3);
    page->listModel()->ClickColumn(1);
    EXPECT_TRUE(page->FindNext(QStringLiteral("会议"), {}, false))
        << "up from no selection starts at the last row";
    EXPECT_THAT(page->SelectedReminderIds().size(), 1u);
    EXPECT_EQ(page->listModel()->Rows().Row(2).ID, page->SelectedReminderIds().front());
    EXPECT_TRUE(page->FindNext(QStringLiteral("会议"), {}, false));
    EXPECT_EQ(page->listModel()->Rows().Row(0).ID, page->SelectedReminderIds().front());
    EXPECT_FALSE(page->FindNext(QStringLiteral("会议"), {}, false));
    EXPECT_EQ(boxes.requests().back().text, "查找完毕！");
}

TEST_F(ListPageFixture, SelectionDrivesTheCommandState)
{
    TScheduleInfo a = Add("甲", 3, EncodeDate(2026, 12, 20), false);
    TScheduleInfo b = Add("乙", 3, EncodeDate(2026, 12, 21), false);
    page->LoadTree();
    page->SelectGroup(3);
    page->SelectReminders({a.ID, b.ID});
    // Editing needs a single reminder, whereas deleting works on several.
    EXPECT_FALSE(page->action("actEdit_Edit")->isEnabled());
    EXPECT_TRUE(page->action("actEdit_Del")->isEnabled());
    EXPECT_FALSE(page->taskFinishedMenu()->isEnabled());
    page->action("actEdit_SelAll")->trigger();
    EXPECT_EQ(page->SelectedReminderIds().size(), 2u);
    page->SelectReminders({a.ID});
    EXPECT_TRUE(page->action("actEdit_Edit")->isEnabled());
}

// --- columns ---

struct ColumnsCase {
    const char* name;
    const char* titles;
    // Expected headings in order; an entry with an unknown name gives no column and so no heading.
    std::vector<std::string> captions;
    // Expected widths, with -1 for a column whose title gives no usable width.
    std::vector<int> widths;
};

// Needs no page or store, because the columns are built from the title text alone.
class ListColumns : public testing::TestWithParam<ColumnsCase> {};

TEST_P(ListColumns, FollowTheListTitles)
{
    const auto columns = BuildListColumns(ParseListTitles(GetParam().titles));
    std::vector<std::string> captions;
    std::vector<int> widths;
    for (const auto& column : columns) {
        captions.push_back(column.Caption);
        // Turns a missing width into -1, so it can be compared with the table.
        widths.push_back(column.Width.value_or(-1));
    }
    EXPECT_EQ(captions, GetParam().captions);
    EXPECT_EQ(widths, GetParam().widths);
}

// The first entry supplies the width of the caption column whatever its name: "Trigger=130"
// becomes 名称 with 130. A width that is no number, not finite, zero, negative or as large as 1e20
// is dropped but its column stays; 10000 is still accepted.
INSTANTIATE_TEST_SUITE_P(
    Titles, ListColumns,
    testing::Values(
        ColumnsCase{"Default", kDefaultListTitles, {"名称", "提醒时间", "动作"}, {120, 130, 150}},
        ColumnsCase{"FirstEntryServesTheCaption", "Trigger=130,Actions=150", {"名称", "动作"}, {130, 150}},
        ColumnsCase{"UnknownNameSkipped", "Caption=120,Weather=80,Actions=150", {"名称", "动作"}, {120, 150}},
        ColumnsCase{"WidthNoNumber", "Caption=wide,isLunar=40", {"名称", "农历"}, {-1, 40}},
        ColumnsCase{"WidthsOutOfRange",
                    "Caption=1e20,Trigger=inf,Actions=-40,StartTime=0,EndTime=nan,isLunar=10000",
                    {"名称", "提醒时间", "动作", "开始时间", "结束时间", "农历"},
                    {-1, -1, -1, -1, -1, 10000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListColumnWidths, GoBackToTheirOwnEntries)
{
    StringList titles = ParseListTitles("Caption=120,Weather=80,Actions=150");
    // There are two columns for three entries, as Weather gives none. The second width must
    // therefore skip Weather and reach Actions, where 0 is stored as 5.
    StoreColumnWidths(BuildListColumns(titles), {90, 0}, titles);
    EXPECT_EQ(StringsToStr(titles, ","), "Caption=90,Weather=80,Actions=5");
}

// Protection hides the cells of an enabled reminder but not its caption. Once the reminder is
// disabled the same row shows its values, although the protection and the password are still set.
TEST(ListCells, ProtectedRowsHideTheirCellsAndDatesShowTheirForm)
{
    ReminderListRows rows;
    rows.SetColumns(BuildListColumns(ParseListTitles("Caption=1,Trigger=1,StartTime=1,isLunar=1")));
    TScheduleInfo info;
    info.Caption = "秘密";
    info.Enabled = true;
    info.isSecurity = true;
    info.Password = "x";
    info.NextTrigger = info.NextAdvanceTrigger = EncodeDateTime(2026, 12, 16, 9, 5, 0, 0);
    EXPECT_EQ(rows.MakeRow(info).Cells, (std::vector<std::string>{"秘密", "*", "*", "*"}));
    info.Enabled = false;
    // A date without a time of day is shown as the day alone, while the alert at 09:05 is shown
    // down to the seconds.
    info.StartTime = EncodeDate(2026, 12, 1);
    info.isLunar = true;
    EXPECT_EQ(rows.MakeRow(info).Cells,
              (std::vector<std::string>{"秘密", "2026-12-16 09:05:00", "2026-12-01", "农历"}));
    EXPECT_EQ(ListDateText(0), "无");
}

} // namespace
} // namespace almanest::test

namespace almanest::test {
namespace {

// The dialog searches on from the selected row, so two clicks give rows 0 and 1 for "MEETING" in
// either case. With the case to be matched no caption fits: the selection is cleared and the
// message appears.
TEST_F(ListPageFixture, FindDialogContinuesFromTheRowFoundLast)
{
    Add("Meeting", 3, EncodeDate(2026, 12, 20), false);
    Add("meeting notes", 3, EncodeDate(2026, 12, 21), false);
    page->LoadTree();
    page->SelectGroup(3);
    // Sorting by alert fixes the row numbers that the checks below rely on.
    page->listModel()->ClickColumn(1);
    page->action("actEdit_Find")->trigger();
    TFrmFind* find = page->findDialog();
    // Stops the test if the command made no dialog, since the next lines use the pointer.
    ASSERT_NE(find, nullptr);
    find->edtText()->setText(QStringLiteral("MEETING"));
    find->btnFindNext()->click();
    EXPECT_EQ(page->SelectedReminderIds().front(), page->listModel()->Rows().Row(0).ID);
    find->btnFindNext()->click();
    EXPECT_EQ(page->SelectedReminderIds().front(), page->listModel()->Rows().Row(1).ID);
    find->chkMatchCase()->setChecked(true);
    find->btnFindNext()->click();
    EXPECT_TRUE(page->SelectedReminderIds().empty());
    EXPECT_EQ(boxes.requests().back().text, "查找完毕！");
}

TEST_F(ListPageFixture, ViewStylesShareTheRowsAndTheSelection)
{
    TScheduleInfo info = Add("甲", 3, EncodeDate(2026, 12, 20), false);
    page->LoadTree();
    page->SelectGroup(3);
    page->SelectReminders({info.ID});
    page->action("actView_ViewSmallIcon")->trigger();
    EXPECT_EQ(page->ViewStyle(), 2);
    // The row was selected before the style changed, so the icon view must take part in the same
    // selection.
    EXPECT_EQ(page->iconList()->selectionModel()->selectedRows().size(), 1);
    page->SetViewStyle(7);
    EXPECT_EQ(page->ViewStyle(), 2) << "an unknown tag does nothing";
    page->action("actView_ViewReport")->trigger();
    EXPECT_EQ(page->ViewStyle(), 1);
}

TEST_F(ListPageFixture, SortMarkIsKeptByColumnName)
{
    page->LoadTree();
    EXPECT_EQ(page->SortTitle(), "");
    page->listModel()->ClickColumn(2);
    // The second click on the same column makes the direction descending, which is what "DESC"
    // reports.
    page->listModel()->ClickColumn(2);
    EXPECT_EQ(page->SortTitle(), "Actions");
    EXPECT_EQ(page->SortType(), "DESC");
    page->RestoreSortMark("Trigger", "ASCE");
    // The name is turned into the column's place in the current list: Trigger is at 1, and false
    // means ascending.
    EXPECT_EQ(page->listModel()->Rows().SortMark(), (ListSortMark{1, false}));
    // With these titles the list has no such column, so the mark becomes -1, for no sorting,
    // instead of pointing at another column.
    page->RestoreSortMark("EndTime", "DESC");
    EXPECT_EQ(page->listModel()->Rows().SortMark().Column, -1) << "a column not shown";
}

} // namespace
} // namespace almanest::test

namespace almanest::test {
namespace {

// A plain window that reports a fixed ID as the reminder it is editing, which is all the page
// needs in order to find it.
class OpenEditorWindow : public QWidget, public IRemindEditorWindow {
public:
    explicit OpenEditorWindow(int32_t id) : id_(id) {}
    int32_t EditedReminderId() const override { return id_; }

private:
    int32_t id_;
};

TEST_F(ListPageFixture, EditingAReminderWhoseEditorIsOpenAsksNothing)
{
    TScheduleInfo info = Add("银行", 3, EncodeDate(2026, 12, 20), false);
    db.Reminders().SetFieldById(info.ID, "isSecurity", SqlValue(std::int64_t{1}));
    db.Reminders().SetFieldById(info.ID, "Password", SqlValue(std::string("1234")));
    // Created after the reminder is added, because it takes the ID the store has given out.
    OpenEditorWindow editor(info.ID);
    editor.show();
    page->LoadTree();
    page->SelectGroup(3);
    page->SelectReminders({info.ID});
    QSignalSpy edits(page.get(), &ReminderListPage::editReminderRequested);
    page->EditReminder();
    EXPECT_EQ(edits.count(), 0);
    // The reminder is protected, so a question would be due if no editor were open; the open one
    // has to be looked for before the password.
    EXPECT_EQ(passwordQuestions, 0);
}

} // namespace
} // namespace almanest::test

namespace almanest::test {
namespace {

// Sends a drag of the list's selected rows over a tree node, then drops it there when accepted.
bool DragRowsOnto(ReminderListPage& page, int32_t group)
{
    // The rows come from the selection, so the caller has to select them before calling.
    const QModelIndexList rows = page.list()->selectionModel()->selectedRows();
    // mimeData() hands over ownership, and the events below keep just a pointer, so the data has
    // to outlive them.
    std::unique_ptr<QMimeData> mime(page.listModel()->mimeData(rows));
    GroupTreeView* tree = page.tree();
    // The tree needs a size and a layout before the position of a node can be asked for.
    page.resize(800, 500);
    page.show();
    // The rectangle is in viewport coordinates, which is why the events go to the viewport and not
    // to the tree itself.
    const QPoint at = tree->visualItemRect(tree->ItemOf(group)).center();
    // The application hands moves and drops only to the widget that accepted the drag's entry.
    QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    if (!move.isAccepted()) {
        // A refused drag ends by leaving, so the tree isn't left in the middle of a drag when the
        // next one starts.
        QDragLeaveEvent leave;
        QApplication::sendEvent(tree->viewport(), &leave);
        return false;
    }
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &drop);
    return drop.isAccepted();
}

TEST_F(ListPageFixture, TheTreeTakesDraggedRowsOnlyOnAnotherGroup)
{
    TScheduleInfo info = Add("搬家", 3, EncodeDateTime(2026, 12, 16, 15, 0, 0, 0));
    page->LoadTree();
    page->SelectGroup(3);
    page->SelectReminders({info.ID});
    // The refused drop comes first: the row stays in the list and selected, ready for the second
    // drag.
    EXPECT_FALSE(DragRowsOnto(*page, 3)) << "the shown group";
    EXPECT_TRUE(DragRowsOnto(*page, kRecycleBinGroupId));
    TScheduleInfo stored;
    db.Reminders().ReadReminderById(info.ID, stored);
    EXPECT_EQ(stored.Parent, static_cast<uint32_t>(kRecycleBinGroupId));
    // A drop by mouse has to have the same effect as DropReminders called directly, including on
    // today's list.
    EXPECT_THAT(TodayIds(db), IsEmpty());
}

} // namespace
} // namespace almanest::test
