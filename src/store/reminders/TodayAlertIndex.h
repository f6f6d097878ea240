// Today's enabled entries in the order of their alert's second, then of their place in the list, so that the
// main loop finds what is due without walking the whole list and a tick with nothing due costs the same
// however long the list is.
#pragma once

#include "foundation/reminders/DynamicLink.h"

#include <compare>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace almanest {

class TodayAlertIndex {
public:
    // An entry appended at the end of the list.
    void Add(RScheduleInfo* entry);
    // An entry whose alert or Enabled may have changed; it keeps its place.
    void Update(RScheduleInfo* entry);
    void Remove(const RScheduleInfo* entry);
    void Clear();

    // The enabled entries whose alert lies in or before the second, by second, then by place.
    std::vector<RScheduleInfo*> AlertingBy(int64_t lastSecond) const;

private:
    struct Key {
        int64_t second = 0;
        uint64_t place = 0;
        auto operator<=>(const Key&) const = default;
    };

    void Insert(RScheduleInfo* entry, uint64_t place);

    std::map<Key, RScheduleInfo*> byAlert_;
    // Every entry's place, enabled or not, and the second it is filed under when enabled.
    std::unordered_map<const RScheduleInfo*, Key> places_;
    uint64_t nextPlace_ = 0;
};

} // namespace almanest
