// The combo box of reminder groups: filled from the group tree in tree order, each item indented by its
// depth and carrying the group's ID, and selected by a group ID.
#pragma once

#include <Qt>

class QComboBox;
class QTreeView;

namespace almanest {

// The item data role under which the group tree's nodes and the combo's items carry the group ID.
inline constexpr int kGroupIdRole = Qt::UserRole;
// The item data role under which the combo's items carry their depth in the tree (0 at the top).
inline constexpr int kGroupIndentRole = Qt::UserRole + 1;

// Replaces the combo's items by the tree's nodes, parents before children, each with the node's text and
// picture, its depth as indent and its group ID; the tree's current node becomes the selected item.
void FillGroupCombo(const QTreeView& tree, QComboBox& combo);

// Selects the item of that group ID (the last one when several carry it); the selection stays when none does.
void SelectGroupCombo(QComboBox& combo, int groupId);

// The group ID of the selected item; 0 when nothing is selected.
int SelectedGroupId(const QComboBox& combo);

} // namespace almanest
