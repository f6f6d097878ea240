// One reminder group (a row of rmdTree) and the numbers of the two groups every database has.
#pragma once

#include <cstdint>
#include <string>

namespace almanest {

inline constexpr int32_t kRootGroupId = 1;
inline constexpr int32_t kRecycleBinGroupId = 2;

struct TRemindType {
    int32_t ID = 0; // 0 for a group not yet stored
    std::string Caption;
    int32_t Parent = 0; // 0 for a top group
    int32_t Level = 0;  // depth in the tree, 0 at the top
    int32_t ImageIndex = 0;
    std::string Password; // not empty: the group is locked
    int32_t SortID = 0;   // position among its siblings

    bool operator==(const TRemindType&) const = default;
};

} // namespace almanest
