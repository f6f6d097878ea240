// Tests of the combo box of reminder groups filled from a group tree.
#include "ui/groups/GroupCombo.h"

#include <QComboBox>
#include <QPixmap>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace almanest {
namespace {

// Builds a small group tree and checks what FillGroupCombo, SelectGroupCombo and SelectedGroupId
// make of it in a QComboBox. SetUp runs before each fixture test and gives it five nodes on three
// levels, with 重要提醒 as the tree's current node, while the combo starts empty. In tree order the
// IDs are 1, 3, 4, 7, 2, so at no position does an index equal the ID there.
class GroupComboTest : public testing::Test {
protected:
    void SetUp() override
    {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        QTreeWidgetItem* root = Node(nullptr, "Almanest", 1);
        root->setIcon(0, QIcon(red));
        Node(root, "普通提醒", 3);
        important_ = Node(root, "重要提醒", 4);
        Node(important_, "子群组", 7);
        Node(nullptr, "垃圾箱", 2);
        tree_.expandAll();
        tree_.setCurrentItem(important_);
    }

    QTreeWidgetItem* Node(QTreeWidgetItem* parent, const QString& caption, int id)
    {
        // Both constructors hand the item to the tree, directly or through its parent, so nothing
        // here deletes it.
        auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree_);
        node->setText(0, caption);
        node->setData(0, kGroupIdRole, id);
        return node;
    }

    QTreeWidget tree_;
    QTreeWidgetItem* important_ = nullptr;
    QComboBox combo_;
};

TEST_F(GroupComboTest, ListsTheTreeInTreeOrderWithIndentsAndIds)
{
    // If filling appended instead of replacing, this item would make the count six.
    combo_.addItem("old");
    FillGroupCombo(tree_, combo_);

    const QStringList captions = {"Almanest", "普通提醒", "重要提醒", "子群组", "垃圾箱"};
    const QList<int> ids = {1, 3, 4, 7, 2};
    const QList<int> indents = {0, 1, 1, 2, 0};
    ASSERT_EQ(combo_.count(), captions.size());
    for (int i = 0; i < combo_.count(); ++i) {
        EXPECT_EQ(combo_.itemText(i), captions[i]);
        EXPECT_EQ(combo_.itemData(i, kGroupIdRole).toInt(), ids[i]);
        EXPECT_EQ(combo_.itemData(i, kGroupIndentRole).toInt(), indents[i]);
    }
    EXPECT_FALSE(combo_.itemIcon(0).isNull());
    EXPECT_EQ(combo_.currentIndex(), 2) << "the tree's current node is selected";
    EXPECT_EQ(SelectedGroupId(combo_), 4);
}

TEST_F(GroupComboTest, SelectsByGroupId)
{
    FillGroupCombo(tree_, combo_);
    SelectGroupCombo(combo_, 7);
    EXPECT_EQ(combo_.currentIndex(), 3);
    SelectGroupCombo(combo_, 99);
    EXPECT_EQ(combo_.currentIndex(), 3) << "an unknown ID leaves the selection";
}

TEST_F(GroupComboTest, TheLastItemOfAnIdWins)
{
    FillGroupCombo(tree_, combo_);
    // addItem stores the 3 under Qt::UserRole, where SelectGroupCombo has to find it. ID 3 is now
    // at index 1 and at index 5, and the later one is expected.
    combo_.addItem("copy", 3);
    SelectGroupCombo(combo_, 3);
    EXPECT_EQ(combo_.currentIndex(), combo_.count() - 1);
}

TEST(GroupCombo, EmptyTreeGivesAnEmptyCombo)
{
    QTreeWidget tree;
    QComboBox combo;
    combo.addItem("old", 5);
    FillGroupCombo(tree, combo);
    EXPECT_EQ(combo.count(), 0);
    // With no current item the result is 0, not the 5 of the removed item.
    EXPECT_EQ(SelectedGroupId(combo), 0);
}

} // namespace
} // namespace almanest
