// The group rows of the open database (table rmdTree): reading, adding, changing and deleting groups, and
// the group tree as the windows show it. Every change of a read-only database raises the ReadOnly
// ERemindDBError that says why.
#pragma once

#include "store/reminders/DatabaseSession.h"
#include "store/reminders/RemindDBObserver.h"
#include "store/reminders/RemindType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace almanest {

// Images of the group tree's image list that the store decides on.
inline constexpr int kLockedGroupImage = 2;
inline constexpr int kEmptyRecycleBinImage = 3;
inline constexpr int kFullRecycleBinImage = 4;

inline int RecycleBinImage(bool holdsReminders)
{
    return holdsReminders ? kFullRecycleBinImage : kEmptyRecycleBinImage;
}

// One node of the group tree: parents come before their children.
struct TGroupTreeItem {
    int32_t ID = 0;
    std::string Caption;
    int32_t Parent = 0; // 0 for a top node, also when the group's parent is missing
    int32_t Level = 0;
    int Image = 0; // kLockedGroupImage for a locked group, else its ImageIndex

    bool operator==(const TGroupTreeItem&) const = default;
};

class TGroupRows {
public:
    TGroupRows(DatabaseSession& session, const RemindDBObservers& observers)
        : session_(session), observers_(observers)
    {
    }

    // Raises "没有找到指定的记录！" when there is no group with that ID.
    void ReadGroup(int32_t id, TRemindType& group);
    // The ID of the first group whose caption is exactly `caption`; 0 when none.
    int32_t GroupIdByCaption(const std::string& caption);
    // Stores a new group and returns its ID. Raises "重复的记录编号！" when group.ID is already in use.
    int32_t AddGroup(const TRemindType& group);
    // Writes every field of the group's row; the password only when `withPassword`.
    void UpdateGroup(const TRemindType& group, bool withPassword);
    // Sets the caption to the first "新群组1", "新群组2", ... that no group has.
    void UniqueGroupCaption(TRemindType& group);
    // Deletes the group and the reminders it holds directly; sub-groups are the caller's.
    void DeleteGroup(int32_t id);

    // Every group in the order of the index idxLevel (Level, then SortID), as the tree shows it.
    std::vector<TGroupTreeItem> ReadGroupTree();

private:
    bool GroupExists(int32_t id);

    DatabaseSession& session_;
    const RemindDBObservers& observers_;
};

} // namespace almanest
