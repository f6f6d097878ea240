// Tells one callback that reminder rows were saved or deleted, once per store operation; for a listener that
// needs to know that something changed, not what. It watches the store for its own lifetime, so the store
// must outlive it.
#pragma once

#include "store/reminders/RemindDB.h"
#include "store/reminders/RemindDBObserver.h"

#include <functional>
#include <utility>

namespace almanest {

class ReminderChangeListener : private IRemindDBObserver {
public:
    ReminderChangeListener(TRemindDB& db, std::function<void()> changed)
        : db_(db), changed_(std::move(changed))
    {
        db_.AddObserver(*this);
    }
    ~ReminderChangeListener() override { db_.RemoveObserver(*this); }
    ReminderChangeListener(const ReminderChangeListener&) = delete;
    ReminderChangeListener& operator=(const ReminderChangeListener&) = delete;

private:
    void RemindersSaved(const std::vector<TScheduleInfo>&) override { changed_(); }
    void RemindersDeleted(const std::vector<int32_t>&) override { changed_(); }
    void RecycleBinChanged(bool) override {}
    void GroupsChanged() override {}

    TRemindDB& db_;
    std::function<void()> changed_;
};

} // namespace almanest
