// Tests of the group rows and the group tree.
#include "store/StoreFixture.h"
#include "store/reminders/RemindDBError.h"

namespace almanest {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

using GroupRowsTest = test::StoreFixture;

// Adds a group, reads it back, then updates it twice to show what the flag of UpdateGroup
// protects: with false the stored password stays, with true it is replaced.
TEST_F(GroupRowsTest, AddReadUpdateAGroup)
{
    // One call for the add and one for each of the two updates. The count is exact, so a
    // notification from a read would fail the test.
    EXPECT_CALL(observer, GroupsChanged()).Times(3);
    TRemindType group{0, "工作 'work'", 1, 1, 5, "lock", 6};
    group.ID = db.Groups().AddGroup(group);
    TRemindType read;
    db.Groups().ReadGroup(group.ID, read);
    EXPECT_EQ(read, group);
    EXPECT_EQ(db.Groups().GroupIdByCaption("工作 'work'"), group.ID);
    // The caption has to match as a whole; the leading part alone finds nothing, and no match is
    // answered with 0.
    EXPECT_EQ(db.Groups().GroupIdByCaption("工作"), 0);

    TRemindType changed{group.ID, "renamed", 3, 2, 9, "new lock", 0};
    db.Groups().UpdateGroup(changed, false);
    db.Groups().ReadGroup(group.ID, read);
    EXPECT_EQ(read.Caption, "renamed");
    EXPECT_EQ(read.SortID, 0);
    EXPECT_EQ(read.Password, "lock");
    db.Groups().UpdateGroup(changed, true);
    db.Groups().ReadGroup(group.ID, read);
    EXPECT_EQ(read, changed);
}

TEST_F(GroupRowsTest, MissingAndDuplicateGroupsRaise)
{
    TRemindType group;
    EXPECT_EQ(test::StoreErrorOf([&] { db.Groups().ReadGroup(99, group); }), SRecordNotFound);
    group.ID = 99;
    EXPECT_EQ(test::StoreErrorOf([&] { db.Groups().UpdateGroup(group, true); }), SRecordNotFound);
    // A preset ID is kept on adding, and 3 is a default group, so this collides. With ID 0 the
    // store picks the next free number.
    group.ID = 3;
    EXPECT_EQ(test::StoreErrorOf([&] { db.Groups().AddGroup(group); }), SDuplicateRecordId);
}

TEST_F(GroupRowsTest, UniqueGroupCaptionCountsFromOne)
{
    TRemindType group;
    db.Groups().UniqueGroupCaption(group);
    EXPECT_EQ(group.Caption, "新群组1");
    db.Groups().AddGroup(group);
    // The group already carries 新群组1 here. The caption is replaced all the same, and the number
    // moves on because 1 is now stored.
    db.Groups().UniqueGroupCaption(group);
    EXPECT_EQ(group.Caption, "新群组2");
}

TEST_F(GroupRowsTest, DeleteGroupRemovesItsReminders)
{
    const TScheduleInfo inside = AddReminder("inside", 5);
    const TScheduleInfo outside = AddReminder("outside", 6);
    EXPECT_CALL(observer, RemindersDeleted(ElementsAre(inside.ID)));
    EXPECT_CALL(observer, GroupsChanged());
    db.Groups().DeleteGroup(5);
    TRemindType group;
    EXPECT_EQ(test::StoreErrorOf([&] { db.Groups().ReadGroup(5, group); }), SRecordNotFound);
    TScheduleInfo read;
    EXPECT_EQ(test::StoreErrorOf([&] { db.Reminders().ReadReminderById(inside.ID, read); }), SRecordNotFound);
    db.Reminders().ReadReminderById(outside.ID, read);
    EXPECT_EQ(read.Caption, "outside");
}

TEST_F(GroupRowsTest, TreeShowsLocksAndPlacesOrphansAtTheTop)
{
    // A password of blanks does not lock: this group keeps its image 6, while the one with "pw"
    // shows kLockedGroupImage.
    const int32_t blank = db.Groups().AddGroup({0, "blank password", 3, 2, 6, "   ", 0});
    const int32_t locked = db.Groups().AddGroup({0, "locked", 3, 2, 6, "pw", 1});
    // No group 77 exists, so the tree reports parent 0. The level stays 2 as stored.
    const int32_t orphan = db.Groups().AddGroup({0, "orphan", 77, 2, 6, "", 2});
    const int32_t child = db.Groups().AddGroup({0, "child", locked, 3, 9, "", 0});
    const auto tree = db.Groups().ReadGroupTree();
    // Eight default groups plus the four added. The assertion stops the test before end() - 4
    // could step outside a shorter tree.
    ASSERT_EQ(tree.size(), 12u);
    EXPECT_THAT(std::vector<TGroupTreeItem>(tree.end() - 4, tree.end()),
                ElementsAre(TGroupTreeItem{blank, "blank password", 3, 2, 6},
                            TGroupTreeItem{locked, "locked", 3, 2, kLockedGroupImage},
                            TGroupTreeItem{orphan, "orphan", 0, 2, 6},
                            TGroupTreeItem{child, "child", locked, 3, 9}));
}

TEST_F(GroupRowsTest, TreeOrdersSiblingsBySortId)
{
    TRemindType moved;
    db.Groups().ReadGroup(3, moved);
    // The default groups 3 to 8 share level 1. With SortID 9, group 3 goes behind group 8.
    moved.SortID = 9;
    db.Groups().UpdateGroup(moved, false);
    std::vector<int32_t> levelOne;
    for (const auto& item : db.Groups().ReadGroupTree()) {
        if (item.Level == 1) {
            levelOne.push_back(item.ID);
        }
    }
    EXPECT_THAT(levelOne, ElementsAre(4, 5, 6, 7, 8, 3));
    EXPECT_THAT(levelOne, UnorderedElementsAre(3, 4, 5, 6, 7, 8));
}

} // namespace
} // namespace almanest
