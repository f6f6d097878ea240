// Where a group sits in the tree (parent, depth and place among its siblings), and writing the places of
// several groups back to rmdTree at once.
#pragma once

#include "store/reminders/RemindDB.h"

#include <cstdint>
#include <vector>

namespace almanest {

struct GroupPlacement {
    int32_t ID = 0;
    int32_t Parent = 0;
    int32_t Level = 0;
    int32_t SortID = 0;
    bool operator==(const GroupPlacement&) const = default;
};

// Writes every placement in one transaction: all or, when the engine raises, none.
void SaveGroupPlacements(TRemindDB& db, const std::vector<GroupPlacement>& placements);

} // namespace almanest
