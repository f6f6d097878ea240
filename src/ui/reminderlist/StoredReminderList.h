// The list page's reminders in the store: one group's reminders under a date filter whose bounds were taken
// when the list was asked for, ordered in the query by the stored columns that allow it, read a page of rows
// at a time, and the test whether a saved reminder belongs to the list.
#pragma once

#include "store/reminders/RemindDB.h"
#include "store/reminders/ReminderListQuery.h"
#include "ui/reminderlist/ReminderListRows.h"

#include <optional>

namespace almanest {

class StoredReminderList : public ReminderListSource {
public:
    explicit StoredReminderList(TRemindDB& db) : db_(db) {}

    // The list of the request, its filter's bounds taken at `now`.
    void Select(ReminderListRequest request, TDateTime now);
    const std::optional<FilterBounds>& Bounds() const { return bounds_; }
    bool Belongs(const TScheduleInfo& info) const { return BelongsToReminderList(request_, bounds_, info); }

    std::optional<std::vector<int32_t>> OrderedIds(const std::string& column, bool descending) override;
    std::vector<TScheduleInfo> Reminders(const std::vector<int32_t>& ids) override;

private:
    TRemindDB& db_;
    ReminderListRequest request_;
    TDateTime now_ = 0;
    std::optional<FilterBounds> bounds_;
};

} // namespace almanest
