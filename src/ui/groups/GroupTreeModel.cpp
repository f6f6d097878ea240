// The group tree's order, depths and move rules.
#include "ui/groups/GroupTreeModel.h"

#include "store/reminders/RemindType.h"

#include <algorithm>

namespace almanest {

// Keeps the group tree in memory and works out order, depth and the effects of moves. Nodes lie in
// one flat list and refer to each other by ID; each node's Parent and the matching child list, or
// the top list, must agree, and the moving methods update both. The moves change just this model
// and return the placements that the caller has to store. Load replaces everything, so node
// pointers obtained earlier are no longer valid after it.
void GroupTreeModel::Load(const std::vector<TGroupTreeItem>& items)
{
    nodes_.clear();
    top_.clear();
    nodes_.reserve(items.size());
    for (const TGroupTreeItem& item : items) {
        nodes_.push_back({item.ID, item.Caption, item.Image, item.Parent, {}});
    }
    // Linking needs a second pass because a child may come before its parent in the list. Siblings
    // keep the order of the items.
    for (const TGroupTreeItem& item : items) {
        Node* parent = item.Parent != 0 ? FindMutable(item.Parent) : nullptr;
        (parent != nullptr ? parent->Children : top_).push_back(item.ID);
        // A group whose parent is not in the list becomes a top group. Its Parent is set to 0,
        // since the other methods recognise top groups by that.
        if (parent == nullptr) {
            FindMutable(item.ID)->Parent = 0;
        }
    }
}

const GroupTreeModel::Node* GroupTreeModel::Find(int32_t id) const
{
    const auto found = std::find_if(nodes_.begin(), nodes_.end(), [id](const Node& n) { return n.ID == id; });
    return found != nodes_.end() ? &*found : nullptr;
}

GroupTreeModel::Node* GroupTreeModel::FindMutable(int32_t id)
{
    return const_cast<Node*>(std::as_const(*this).Find(id));
}

// Appends the group, then each child's branch in turn. The ID must exist, as the result of Find is
// used unchecked.
void GroupTreeModel::AppendSubtree(int32_t id, std::vector<int32_t>& order) const
{
    order.push_back(id);
    for (int32_t child : Find(id)->Children) {
        AppendSubtree(child, order);
    }
}

std::vector<int32_t> GroupTreeModel::InTreeOrder() const
{
    std::vector<int32_t> order;
    order.reserve(nodes_.size());
    for (int32_t id : top_) {
        AppendSubtree(id, order);
    }
    return order;
}

// Counts the steps up to a top group, which has level 0. An unknown ID also gives 0, so callers
// that care test Contains first.
int GroupTreeModel::Level(int32_t id) const
{
    int level = 0;
    for (const Node* node = Find(id); node != nullptr && node->Parent != 0; node = Find(node->Parent)) {
        ++level;
    }
    return level;
}

// Top groups share the top list. An unknown ID gets that list as well, though it is not in it.
const std::vector<int32_t>& GroupTreeModel::SiblingsOf(int32_t id) const
{
    const Node* node = Find(id);
    return node != nullptr && node->Parent != 0 ? Find(node->Parent)->Children : top_;
}

std::vector<int32_t>& GroupTreeModel::SiblingsOf(int32_t id)
{
    return const_cast<std::vector<int32_t>&>(std::as_const(*this).SiblingsOf(id));
}

// An ID that is not in the list gives the list's size, one past the last index.
int GroupTreeModel::IndexAmongSiblings(int32_t id) const
{
    const auto& siblings = SiblingsOf(id);
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), id) - siblings.begin());
}

std::optional<int32_t> GroupTreeModel::PreviousSibling(int32_t id) const
{
    const int index = IndexAmongSiblings(id);
    const auto& siblings = SiblingsOf(id);
    // Index 0 has nothing before it, and an index equal to the size means the group was not found.
    if (index <= 0 || index >= static_cast<int>(siblings.size())) {
        return std::nullopt;
    }
    return siblings[static_cast<std::size_t>(index - 1)];
}

std::optional<int32_t> GroupTreeModel::NextSibling(int32_t id) const
{
    const int index = IndexAmongSiblings(id);
    const auto& siblings = SiblingsOf(id);
    if (index + 1 >= static_cast<int>(siblings.size())) {
        return std::nullopt;
    }
    return siblings[static_cast<std::size_t>(index + 1)];
}

// Climbs from `node` to the top looking for `group`; a group counts as belonging to its own
// branch.
bool GroupTreeModel::IsNodeOrDescendant(int32_t node, int32_t group) const
{
    for (const Node* n = Find(node); n != nullptr; n = n->Parent != 0 ? Find(n->Parent) : nullptr) {
        if (n->ID == group) {
            return true;
        }
    }
    return false;
}

std::vector<int32_t> GroupTreeModel::SubtreeChildrenFirst(int32_t id) const
{
    if (!Contains(id)) {
        return {};
    }
    std::vector<int32_t> order;
    AppendSubtree(id, order);
    // Reversing a parents-first order puts children before their parents: 1, 2, 3, 4 with 3 below
    // 2 becomes 4, 3, 2, 1. A caller can then work through a branch without handling a parent
    // before its children.
    std::reverse(order.begin(), order.end());
    return order;
}

void GroupTreeModel::SetImage(int32_t id, int image)
{
    if (Node* node = FindMutable(id)) {
        node->Image = image;
    }
}

bool GroupTreeModel::CanDropGroup(int32_t group, int32_t target) const
{
    const Node* dragged = Find(group);
    // A top group cannot be dragged. The recycle bin, the present parent and the group's own
    // branch are no targets; the last would cut the branch off in a loop.
    return dragged != nullptr && Contains(target) && dragged->Parent != 0 && target != kRecycleBinGroupId &&
           target != dragged->Parent && !IsNodeOrDescendant(target, group);
}

bool GroupTreeModel::CanDropReminders(int32_t shownGroup, int32_t target) const
{
    return Contains(target) && target != shownGroup;
}

bool GroupTreeModel::CanMoveUp(int32_t id) const
{
    // Level 0 is excluded, so top groups keep their order.
    return Contains(id) && Level(id) > 0 && IndexAmongSiblings(id) > 0;
}

bool GroupTreeModel::CanMoveDown(int32_t id) const
{
    return Contains(id) && Level(id) > 0 && NextSibling(id).has_value();
}

// Reads the place from the tree as it stands, so it must be called after a change; the sort number
// is the index among the siblings. The ID must exist.
GroupPlacement GroupTreeModel::PlacementOf(int32_t id) const
{
    return {id, Find(id)->Parent, Level(id), IndexAmongSiblings(id)};
}

std::vector<GroupPlacement> GroupTreeModel::MoveUp(int32_t id)
{
    if (!CanMoveUp(id)) {
        return {};
    }
    // Read before the swap, when the neighbour is still in front. With siblings 5, 7, 9, moving 9
    // up gives 5, 9, 7, and the placements returned are 7 at index 2 and 9 at index 1, the two
    // that changed.
    const int32_t previous = *PreviousSibling(id);
    auto& siblings = SiblingsOf(id);
    const auto at = std::find(siblings.begin(), siblings.end(), id);
    std::iter_swap(at, at - 1);
    return {PlacementOf(previous), PlacementOf(id)};
}

std::vector<GroupPlacement> GroupTreeModel::MoveDown(int32_t id)
{
    if (!CanMoveDown(id)) {
        return {};
    }
    const int32_t next = *NextSibling(id);
    auto& siblings = SiblingsOf(id);
    const auto at = std::find(siblings.begin(), siblings.end(), id);
    std::iter_swap(at, at + 1);
    return {PlacementOf(next), PlacementOf(id)};
}

std::vector<GroupPlacement> GroupTreeModel::MoveInto(int32_t group, int32_t target)
{
    return CanDropGroup(group, target) ? Reparent(group, target) : std::vector<GroupPlacement>{};
}

std::vector<GroupPlacement> GroupTreeModel::Reparent(int32_t group, int32_t target)
{
    const Node* node = Find(group);
    // Less strict than CanDropGroup: the recycle bin and the present parent are accepted here, the
    // latter moving the group to the end of its siblings.
    if (node == nullptr || node->Parent == 0 || !Contains(target) || IsNodeOrDescendant(target, group)) {
        return {};
    }
    // Must come before Parent is changed, because SiblingsOf finds the old list through it.
    std::erase(SiblingsOf(group), group);
    FindMutable(target)->Children.push_back(group);
    FindMutable(group)->Parent = target;
    std::vector<int32_t> branch;
    AppendSubtree(group, branch);
    std::vector<GroupPlacement> placements;
    // The levels of the descendants shift with the group, so the whole branch is reported, the
    // group itself first; the group editor relies on that order.
    for (int32_t id : branch) {
        placements.push_back(PlacementOf(id));
    }
    return placements;
}

GroupPlacement GroupTreeModel::NewChildPlacement(int32_t parent) const
{
    // The new group goes last: below a level 1 parent with three children it gets level 2 and sort
    // number 3. A parent the tree does not hold gives level 1 and sort number 0.
    const Node* node = Find(parent);
    return {0, parent, Level(parent) + 1, node != nullptr ? static_cast<int>(node->Children.size()) : 0};
}

} // namespace almanest
