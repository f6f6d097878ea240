// Today's list of due reminders, kept in step with the reminder table.
#include "store/reminders/TodayListKeeper.h"

#include "foundation/settings/AppPaths.h"
#include "store/reminders/RemindDBError.h"
#include "store/reminders/RemindType.h"

#include <exception>
#include <string>
#include <string_view>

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
    const bool overdue = (info.isOverdueRemind || info.isSnooze) && alert > 0 && alert < day;
    return dueToday || overdue;
}

void TTodayListKeeper::RefreshToday(TDateTime now)
{
    FlagScope refreshing(refreshingToday_);
    FlagScope storing(storing_);
    // From the start of the second: an occurrence at that very second is still ahead of the loop.
    now = SecondsToDateTime(DateTimeToSeconds(MomentOrNow(now)));
    WriteLog("Refresh Today All Remind");
    std::vector<TScheduleInfo> rows = reminders_.ReadAllReminders();
    OverlayUnsaved(rows);
    list_.Clear();
    // Rows that need confirmation keep their old alert until they fire, and a remind-later its moment.
    std::vector<TScheduleInfo*> changed;
    for (TScheduleInfo& row : rows) {
        if (!row.isOverdueRemind && !row.isSnooze && UpdateNextTrigger(row, now)) {
            changed.push_back(&row);
        }
    }
    int stored = 0;
    try {
        stored = reminders_.SaveReminders(changed);
    } catch (const std::exception& error) {
        KeepUnsaved(changed, error);
    }
    for (const TScheduleInfo& row : rows) {
        if (BelongsInTodayList(row, now)) {
            Append(row);
        }
    }
    WriteLog("Set Info Count:" + std::to_string(stored));
}

bool TTodayListKeeper::RetryUnsavedChanges()
{
    if (unsaved_.empty()) {
        return true;
    }
    // Copies: every stored record is taken out of unsaved_ while the store still reports it.
    std::vector<TScheduleInfo> records;
    for (const auto& [id, record] : unsaved_) {
        records.push_back(record);
    }
    std::vector<TScheduleInfo*> pointers;
    for (TScheduleInfo& record : records) {
        pointers.push_back(&record);
    }
    FlagScope storing(storing_);
    try {
        reminders_.SaveReminders(pointers);
    } catch (const std::exception& error) {
        WriteLog(std::string("Store the reminders again failed: ") + error.what(), llError);
        return false;
    }
    WriteLog("Stored " + std::to_string(records.size()) + " reminders that could not be stored before");
    unsaved_.clear();
    failing_ = false;
    return true;
}

std::optional<TScheduleInfo> TTodayListKeeper::CurrentRecord(int32_t id)
{
    if (const int32_t index = IndexOf(id); index >= 0) {
        return TScheduleInfo(*list_.Get(index));
    }
    const auto unsaved = unsaved_.find(id);
    if (unsaved != unsaved_.end()) {
        return unsaved->second;
    }
    try {
        TScheduleInfo info;
        reminders_.ReadReminderById(id, info);
        return info;
    } catch (const ERemindDBError& error) {
        if (std::string_view(error.what()) != SRecordNotFound) {
            throw;
        }
        return std::nullopt;
    }
}

void TTodayListKeeper::KeepUnsaved(const std::vector<TScheduleInfo*>& infos, const std::exception& error)
{
    for (const TScheduleInfo* info : infos) {
        unsaved_[info->ID] = *info;
    }
    WriteLog(std::string("Store the reminders failed: ") + error.what(), llError);
    if (!failing_) {
        failing_ = true;
        if (writeFailed_) {
            writeFailed_(error.what());
        }
    }
}

void TTodayListKeeper::MarkSaved(int32_t id)
{
    unsaved_.erase(id);
}

void TTodayListKeeper::OverlayUnsaved(std::vector<TScheduleInfo>& rows)
{
    if (unsaved_.empty()) {
        return;
    }
    std::map<int32_t, TScheduleInfo> stillThere;
    for (TScheduleInfo& row : rows) {
        const auto unsaved = unsaved_.find(row.ID);
        if (unsaved != unsaved_.end()) {
            row = unsaved->second;
            stillThere.insert(*unsaved);
        }
    }
    unsaved_ = std::move(stillThere);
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
    MarkSaved(info.ID);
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
        MarkSaved(id);
        RemoveFromToday(id);
    }
}

bool TTodayListKeeper::Store(TScheduleInfo& info)
{
    FlagScope storing(storing_);
    try {
        return reminders_.SaveReminder(false, info);
    } catch (const std::exception& error) {
        KeepUnsaved({&info}, error);
        return true;
    }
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
