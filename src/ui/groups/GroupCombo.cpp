// The combo box of reminder groups.
#include "ui/groups/GroupCombo.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace almanest {

namespace {

// Copies a group tree into a flat combo box and finds entries again by group ID. FillGroupCombo
// walks the tree's model depth first through AddNodes, which stores each node's ID and depth as
// item data. The delegate turns that depth into pixels while the opened list is painted. The combo
// is a snapshot: later changes to the tree show up after the next fill.
constexpr int kIndentWidth = 10; // pixels per level, as extended combo boxes indent

// Draws the items of the opened list shifted right by their depth.
class IndentedItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option arrives const, so the shift is made on a copy. At depth 2 the left edge moves
        // 20 pixels while the right edge stays, and sizeHint adds the same 20 pixels to make up
        // for the lost room.
        QStyleOptionViewItem indented(option);
        indented.rect.adjust(index.data(kGroupIndentRole).toInt() * kIndentWidth, 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) +
               QSize(index.data(kGroupIndentRole).toInt() * kIndentWidth, 0);
    }
};

void AddNodes(const QAbstractItemModel& model, const QModelIndex& parent, int level,
              const QModelIndex& current, QComboBox& combo)
{
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex node = model.index(row, 0, parent);
        // The third argument is stored under Qt::UserRole, which is the value of kGroupIdRole, so
        // the lookups below find it.
        combo.addItem(node.data(Qt::DecorationRole).value<QIcon>(), node.data(Qt::DisplayRole).toString(),
                      node.data(kGroupIdRole));
        const int item = combo.count() - 1;
        combo.setItemData(item, level, kGroupIndentRole);
        if (node == current) {
            combo.setCurrentIndex(item);
        }
        AddNodes(model, node, level + 1, current, combo);
    }
}

} // namespace

void FillGroupCombo(const QTreeView& tree, QComboBox& combo)
{
    combo.clear();
    // A combo that is filled again keeps its delegate instead of getting another on each fill.
    if (dynamic_cast<IndentedItemDelegate*>(combo.itemDelegate()) == nullptr) {
        combo.setItemDelegate(new IndentedItemDelegate(&combo));
    }
    if (tree.model() != nullptr) {
        // AddNodes compares against column 0 indexes, so a current index in another column has to
        // be brought there first or it would match nothing.
        AddNodes(*tree.model(), QModelIndex(), 0, tree.currentIndex().siblingAtColumn(0), combo);
    }
}

void SelectGroupCombo(QComboBox& combo, int groupId)
{
    for (int item = combo.count() - 1; item >= 0; --item) {
        const QVariant id = combo.itemData(item, kGroupIdRole);
        // An item without an ID would read as 0, so validity is tested before the number is
        // compared.
        if (id.isValid() && id.toInt() == groupId) {
            combo.setCurrentIndex(item);
            return;
        }
    }
}

int SelectedGroupId(const QComboBox& combo)
{
    return combo.currentIndex() < 0 ? 0 : combo.currentData(kGroupIdRole).toInt();
}

} // namespace almanest
