// Today's list of due reminders, kept in step with the reminder table.
#include "store/reminders/TodayListKeeper.h"

#include "foundation/settings/AppPaths.h"
#include "store/reminders/RemindType.h"

#include <exception>
#include <string>

namespace almanest {
namespace {

TDateTime MomentOrNow(TDateTime now)
{
    return now == 0 ? Now() : now;
}

// A remind-later moment that has not come yet is kept as the user chose it.
bool HasPendingRemindLater(const TScheduleInfo& info, TDateTime now)
{
    return info.isSnooze && info.NextAdvanceTrigger >= now;
}

// Sets a flag for the life of the object and then gives it back its previous value.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

} // namespace

bool BelongsInTodayList(const TScheduleInfo& info, TDateTime now)
{
    if (info.Parent == static_cast<uint32_t>(kRecycleBinGroupId)) {
        return false;
    }
    const TDateTime day = DateOf(now);
    const TDateTime alert = info.NextAdvanceTrigger;
    const bool dueToday = day <= alert && alert < day + 1;
    const bool overdueConfirmation = info.isOverdueRemind && alert > 0 && alert < day;
    return dueToday || overdueConfirmation;
}

void TTodayListKeeper::RefreshToday(TDateTime now)
{
    FlagScope refreshing(refreshingToday_);
    FlagScope storing(storing_);
    now = MomentOrNow(now);
    WriteLog("Refresh Today All Remind");
    int stored = 0;
    try {
        std::vector<TScheduleInfo> rows = reminders_.ReadAllReminders();
        list_.Clear();
        // Rows that need confirmation keep their old alert until they fire.
        std::vector<TScheduleInfo*> changed;
        for (TScheduleInfo& row : rows) {
            if (!row.isOverdueRemind && UpdateNextTrigger(row, now)) {
                changed.push_back(&row);
            }
        }
        std::exception_ptr storeFailure;
        try {
            stored = reminders_.SaveReminders(changed);
        } catch (...) {
            storeFailure = std::current_exception();
        }
        for (const TScheduleInfo& row : rows) {
            if (BelongsInTodayList(row, now)) {
                Append(row);
            }
        }
        if (storeFailure) {
            std::rethrow_exception(storeFailure);
        }
    } catch (...) {
        WriteLog("Set Info Count:" + std::to_string(stored));
        throw;
    }
    WriteLog("Set Info Count:" + std::to_string(stored));
}

void TTodayListKeeper::RefreshTodayItem(int32_t index, TDateTime now)
{
    RScheduleInfo* entry = list_.Get(index);
    if (entry == nullptr) {
        return;
    }
    now = MomentOrNow(now);
    TScheduleInfo current = *entry;
    WriteLog("Refresh Today Special Remind:" + current.Caption);
    bool rowExists = true;
    // Here a reminder that needs confirmation is recomputed too: it has just fired or been handled.
    if (HasPendingRemindLater(current, now) || UpdateNextTrigger(current, now)) {
        rowExists = Store(current);
    }
    if (rowExists && BelongsInTodayList(current, now)) {
        *entry = current;
    } else {
        list_.Delete(index);
    }
}

void TTodayListKeeper::RefreshTodaySpecial(const TScheduleInfo& info, TDateTime now)
{
    now = MomentOrNow(now);
    const int32_t index = IndexOf(info.ID);
    if (index >= 0) {
        *list_.Get(index) = info;
        RefreshTodayItem(index, now);
        return;
    }
    TScheduleInfo current = info;
    WriteLog("Refresh Today Special Remind New:" + current.Caption);
    bool rowExists = true;
    if (HasPendingRemindLater(current, now)) {
        rowExists = Store(current);
    } else if (!current.isOverdueRemind && UpdateNextTrigger(current, now)) {
        rowExists = Store(current);
    }
    if (rowExists && BelongsInTodayList(current, now)) {
        Append(current);
    }
}

void TTodayListKeeper::RemoveFromToday(int32_t id)
{
    const int32_t index = IndexOf(id);
    if (index >= 0) {
        list_.Delete(index);
    }
}

void TTodayListKeeper::ReminderSaved(const TScheduleInfo& info)
{
    if (storing_) {
        return;
    }
    const bool due = BelongsInTodayList(info, Now());
    const int32_t index = IndexOf(info.ID);
    if (index >= 0 && due) {
        *list_.Get(index) = info;
    } else if (index >= 0) {
        list_.Delete(index);
    } else if (due) {
        Append(info);
    }
}

void TTodayListKeeper::RemindersDeleted(const std::vector<int32_t>& ids)
{
    for (const int32_t id : ids) {
        RemoveFromToday(id);
    }
}

bool TTodayListKeeper::Store(TScheduleInfo& info)
{
    FlagScope storing(storing_);
    return reminders_.SaveReminder(false, info);
}

int32_t TTodayListKeeper::IndexOf(int32_t id) const
{
    int32_t index = 0;
    for (const RScheduleInfo* entry = list_.First(); entry != nullptr; entry = entry->Next(), ++index) {
        if (entry->ID == id) {
            return index;
        }
    }
    return -1;
}

void TTodayListKeeper::Append(const TScheduleInfo& info)
{
    *list_.Add() = info;
}

} // namespace almanest
