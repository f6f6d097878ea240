// The group tree as the list page shows it, without widgets: nodes in sibling order, their depth, and the
// rules for moving groups (up, down, into another group) and dropping reminders, each move giving the
// placements to store.
#pragma once

#include "store/reminders/GroupPlacement.h"
#include "store/reminders/GroupRows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace almanest {

class GroupTreeModel {
public:
    struct Node {
        int32_t ID = 0;
        std::string Caption;
        int Image = 0;
        int32_t Parent = 0; // 0 for a top node
        std::vector<int32_t> Children;
    };

    // Rebuilds the tree from the store's group list (parents before children, siblings in order).
    void Load(const std::vector<TGroupTreeItem>& items);

    bool Contains(int32_t id) const { return Find(id) != nullptr; }
    const Node* Find(int32_t id) const;
    const std::vector<int32_t>& TopNodes() const { return top_; }
    // Every node depth first, parents before their children, siblings in order.
    std::vector<int32_t> InTreeOrder() const;
    int Level(int32_t id) const;
    int IndexAmongSiblings(int32_t id) const;
    std::optional<int32_t> PreviousSibling(int32_t id) const;
    std::optional<int32_t> NextSibling(int32_t id) const;
    // Whether `node` is `group` or lies below it.
    bool IsNodeOrDescendant(int32_t node, int32_t group) const;
    // The group and every group below it, each group after all of its children.
    std::vector<int32_t> SubtreeChildrenFirst(int32_t id) const;

    void SetImage(int32_t id, int image);

    // A group may be dropped on a node when it is no top node, the target is neither the recycle bin nor its
    // current parent, and the target is not the group or one of its descendants.
    bool CanDropGroup(int32_t group, int32_t target) const;
    // Reminders of the shown group may be dropped on any other node, the recycle bin included.
    bool CanDropReminders(int32_t shownGroup, int32_t target) const;
    bool CanMoveUp(int32_t id) const;
    bool CanMoveDown(int32_t id) const;

    // The moves change the tree and return the placements to store; an empty list when refused.
    std::vector<GroupPlacement> MoveUp(int32_t id);
    std::vector<GroupPlacement> MoveDown(int32_t id);
    // Makes the group the last child of the target; the whole branch takes its new depth.
    std::vector<GroupPlacement> MoveInto(int32_t group, int32_t target);
    // Makes the group the last child of the target, checking only that the target is neither the group nor
    // below it and that the group is no top node (the group editor's rule).
    std::vector<GroupPlacement> Reparent(int32_t group, int32_t target);
    // Where a new child of `parent` goes: the last place among its children.
    GroupPlacement NewChildPlacement(int32_t parent) const;

private:
    Node* FindMutable(int32_t id);
    std::vector<int32_t>& SiblingsOf(int32_t id);
    const std::vector<int32_t>& SiblingsOf(int32_t id) const;
    GroupPlacement PlacementOf(int32_t id) const;
    void AppendSubtree(int32_t id, std::vector<int32_t>& order) const;

    std::vector<Node> nodes_;
    std::vector<int32_t> top_;
};

} // namespace almanest
