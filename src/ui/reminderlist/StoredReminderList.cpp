// The list page's reminders in the store.
#include "ui/reminderlist/StoredReminderList.h"

#include <string_view>

namespace almanest {
namespace {

// The query's order of a list column; none for a column whose text is made from more than a stored value.
std::optional<ListOrderKey> OrderKeyOf(std::string_view column)
{
    if (column.empty()) {
        return ListOrderKey::Id;
    }
    if (column == kCaptionColumnName) {
        return ListOrderKey::Caption;
    }
    if (column == "Trigger") {
        return ListOrderKey::NextAlert;
    }
    if (column == "StartTime") {
        return ListOrderKey::StartTime;
    }
    if (column == "EndTime") {
        return ListOrderKey::EndTime;
    }
    if (column == "isLunar") {
        return ListOrderKey::Lunar;
    }
    return std::nullopt;
}

} // namespace

void StoredReminderList::Select(ReminderListRequest request, TDateTime now)
{
    request_ = std::move(request);
    now_ = now;
    bounds_ = ReminderFilterBounds(request_.Filter, now);
}

std::optional<std::vector<int32_t>> StoredReminderList::OrderedIds(const std::string& column, bool descending)
{
    const std::optional<ListOrderKey> key = OrderKeyOf(column);
    if (!key) {
        return std::nullopt;
    }
    return QueryReminderListIds(db_, request_, now_, *key, descending);
}

std::vector<TScheduleInfo> StoredReminderList::Reminders(const std::vector<int32_t>& ids)
{
    return ReadListReminders(db_, ids);
}

} // namespace almanest
