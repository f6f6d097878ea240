// The store side of remind-later on the user's reminder database: the reminder as today's list or its row
// holds it now, and the postponed reminder handed to the keeper of today's list.
#pragma once

#include "store/reminders/RemindDB.h"
#include "ui/popups/TodayListUpdater.h"

namespace almanest {

class TRemindDBTodayListUpdater final : public TodayListUpdater {
public:
    explicit TRemindDBTodayListUpdater(TRemindDB& db) : db_(db) {}

    // Today's list entry of the reminder when it has one (it carries the remind-later state), else its row.
    std::optional<TScheduleInfo> StoredRecord(int32_t id) override;
    void RefreshTodaySpecial(const TScheduleInfo& info) override;

private:
    TRemindDB& db_;
};

} // namespace almanest
