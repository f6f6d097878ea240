// Which groups are locked by a password of their own or of a group above them: the one place that answers
// whose password guards a group's reminders, read from rmdTree in one pass.
#pragma once

#include "store/reminders/RemindDB.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace almanest {

class GroupLocks {
public:
    // Reads every group's parent and whether its password is set.
    explicit GroupLocks(TRemindDB& db);

    // The group itself when it is locked, else its nearest locked ancestor; none when no locked group lies
    // on the way to the top or the group is unknown.
    std::optional<int32_t> LockingGroup(int32_t groupId) const;
    // Every group that lies in a locked group's subtree (the locked groups included).
    std::unordered_set<int32_t> GuardedGroups() const;

private:
    struct Group {
        int32_t Parent = 0;
        bool Locked = false;
    };
    std::unordered_map<int32_t, Group> groups_;
};

} // namespace almanest
