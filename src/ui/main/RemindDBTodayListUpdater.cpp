// The store side of remind-later on the user's reminder database: the reminder as today's list or its row
// holds it now, and the postponed reminder handed to the keeper of today's list.
#include "ui/main/RemindDBTodayListUpdater.h"

namespace almanest {

std::optional<TScheduleInfo> TRemindDBTodayListUpdater::StoredRecord(int32_t id)
{
    if (!db_.IsOpen())
        return std::nullopt; // the session of the pop-up has ended
    return db_.Today().CurrentRecord(id);
}

void TRemindDBTodayListUpdater::RefreshTodaySpecial(const TScheduleInfo& info)
{
    db_.Today().RefreshTodaySpecial(info, 0);
}

} // namespace almanest
