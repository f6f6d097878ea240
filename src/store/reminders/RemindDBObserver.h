// How the reminder store tells the rest of the program about changes of its rows, and the list of those
// who listen. The store holds no window; today's list and the windows follow the store through this.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace almanest {

class IRemindDBObserver {
public:
    virtual ~IRemindDBObserver() = default;
    // Reminder rows were added or changed, all in one store operation; each record is the row as stored.
    // One call per operation, however many rows it wrote, so that a listener updates once.
    virtual void RemindersSaved(const std::vector<TScheduleInfo>& infos) = 0;
    // Reminder rows were removed.
    virtual void RemindersDeleted(const std::vector<int32_t>& ids) = 0;
    // The recycle bin was filled or emptied (its tree image is 4 or 3).
    virtual void RecycleBinChanged(bool holdsReminders) = 0;
    // Group rows were added, changed or removed.
    virtual void GroupsChanged() = 0;
};

// The observers of one store. It does not own them; an observer removes itself before it goes away.
class RemindDBObservers {
public:
    void Add(IRemindDBObserver& observer) { observers_.push_back(&observer); }
    void Remove(IRemindDBObserver& observer) { std::erase(observers_, &observer); }

    void RemindersSaved(const std::vector<TScheduleInfo>& infos) const
    {
        if (!infos.empty()) {
            ForEach([&](IRemindDBObserver& o) { o.RemindersSaved(infos); });
        }
    }
    void RemindersDeleted(const std::vector<int32_t>& ids) const
    {
        if (!ids.empty()) {
            ForEach([&](IRemindDBObserver& o) { o.RemindersDeleted(ids); });
        }
    }
    void RecycleBinChanged(bool holdsReminders) const
    {
        ForEach([&](IRemindDBObserver& o) { o.RecycleBinChanged(holdsReminders); });
    }
    void GroupsChanged() const
    {
        ForEach([](IRemindDBObserver& o) { o.GroupsChanged(); });
    }

private:
    // A copy of the list, so an observer may add or remove observers while it is told.
    template <typename Call> void ForEach(Call call) const
    {
        const auto observers = observers_;
        for (IRemindDBObserver* observer : observers) {
            call(*observer);
        }
    }

    std::vector<IRemindDBObserver*> observers_;
};

} // namespace almanest
