// Today's list of the open reminder database as the main loop uses it.
#pragma once

#include "store/reminders/RemindDB.h"
#include "store/reminders/TodayListMaintenance.h"

namespace almanest {

class TRemindDBTodayList final : public ITodayListMaintenance {
public:
    explicit TRemindDBTodayList(TRemindDB& db) : db_(db) {}

    TlkDynamicLink& TodayList() override { return db_.TodayList(); }
    std::vector<RScheduleInfo*> EntriesAlertingBy(int64_t lastSecond) override
    {
        return db_.Today().EntriesAlertingBy(lastSecond);
    }
    void RefreshToday(TDateTime moment) override { db_.Today().RefreshToday(moment); }
    void RefreshTodayEntries(const std::vector<TTodayEntryMove>& moves) override
    {
        db_.Today().RefreshTodayEntries(moves);
    }
    // A read-only database takes nothing until it is opened again.
    void RetryUnsavedChanges() override
    {
        if (!db_.IsReadOnly())
            db_.Today().RetryUnsavedChanges();
    }

private:
    TRemindDB& db_;
};

} // namespace almanest
