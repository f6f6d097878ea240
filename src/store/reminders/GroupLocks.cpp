// Locked groups and the groups they guard.
#include "store/reminders/GroupLocks.h"

namespace almanest {

GroupLocks::GroupLocks(TRemindDB& db)
{
    auto select = db.Database().Prepare("SELECT ID, Parent, Level, trim(Password) <> '' FROM rmdTree");
    while (select.Step()) {
        const auto level = select.ReadInteger(2);
        // A top group's parent is none, whatever the row holds.
        groups_[static_cast<int32_t>(select.ReadInteger(0))] = {
            level > 0 ? static_cast<int32_t>(select.ReadInteger(1)) : 0, select.ReadBool(3)};
    }
}

std::optional<int32_t> GroupLocks::LockingGroup(int32_t groupId) const
{
    // At most one step per group: a damaged table whose parents form a ring cannot hold the walk.
    for (std::size_t steps = 0; steps <= groups_.size(); ++steps) {
        const auto found = groups_.find(groupId);
        if (found == groups_.end()) {
            return std::nullopt;
        }
        if (found->second.Locked) {
            return groupId;
        }
        groupId = found->second.Parent;
    }
    return std::nullopt;
}

std::unordered_set<int32_t> GroupLocks::GuardedGroups() const
{
    std::unordered_set<int32_t> guarded;
    for (const auto& [id, group] : groups_) {
        if (LockingGroup(id)) {
            guarded.insert(id);
        }
    }
    return guarded;
}

} // namespace almanest
