// What the pop-up windows need from the store to postpone a reminder: the record as stored now and the update
// of today's list with the postponed record. The pages follow the store's own notice of the change.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <cstdint>
#include <optional>

namespace almanest {

class TodayListUpdater {
public:
    virtual ~TodayListUpdater() = default;

    // The reminder as it is stored now (today's list entry when it has one); nothing when it no longer
    // exists.
    virtual std::optional<TScheduleInfo> StoredRecord(int32_t id) = 0;
    // Today's list takes the record in place of its entry and the record is stored.
    virtual void RefreshTodaySpecial(const TScheduleInfo& info) = 0;
};

} // namespace almanest
