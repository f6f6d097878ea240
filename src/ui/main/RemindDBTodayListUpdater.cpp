// The store side of remind-later on the user's reminder database: the reminder as today's list or its row
// holds it now, and the postponed reminder handed to the keeper of today's list.
#include "ui/main/RemindDBTodayListUpdater.h"

#include "store/reminders/RemindDBError.h"

#include <string_view>

namespace almanest {

std::optional<TScheduleInfo> TRemindDBTodayListUpdater::StoredRecord(int32_t id)
{
    for (const RScheduleInfo* entry = db_.TodayList().First(); entry != nullptr; entry = entry->Next()) {
        if (entry->ID == id)
            return TScheduleInfo(*entry);
    }
    try {
        TScheduleInfo info;
        db_.Reminders().ReadReminderById(id, info);
        return info;
    } catch (const ERemindDBError& error) {
        if (std::string_view(error.what()) != SRecordNotFound)
            throw;
        return std::nullopt; // deleted while its pop-up was open
    }
}

void TRemindDBTodayListUpdater::RefreshTodaySpecial(const TScheduleInfo& info)
{
    db_.Today().RefreshTodaySpecial(info, 0);
}

void TRemindDBTodayListUpdater::RefreshRemindList()
{
    if (refreshRemindList_)
        refreshRemindList_();
}

} // namespace almanest
