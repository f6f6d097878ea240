// The reminders the list page shows for one group under one date filter: the filter's date bounds, computed
// from the clock at every query, the statement that selects the rows in the order of a stored column with
// bound values only, the rows of some IDs, and the test whether one stored reminder belongs to the list.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/ScheduleInfo.h"
#include "store/reminders/RemindDB.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace almanest {

enum class ReminderFilter { All, Today, Week, Month, Year };

// "Today", "Week", "Month", "Year" (compared exactly); anything else is All.
ReminderFilter ReminderFilterFromName(std::string_view name);
// The stored name of the filter; empty for All.
std::string ReminderFilterName(ReminderFilter filter);

// Whole days [Start, End).
struct FilterBounds {
    TDateTime Start = 0;
    TDateTime End = 0;
    bool operator==(const FilterBounds&) const = default;
};

// The bounds of the filter on the day of `now`: today; Monday to next Monday; the 1st of the month to the
// 1st of the next; 1 January to 1 January of the next year. None for All.
std::optional<FilterBounds> ReminderFilterBounds(ReminderFilter filter, TDateTime now);

struct ReminderListRequest {
    int32_t GroupId = kRootGroupId;
    ReminderFilter Filter = ReminderFilter::All;
    // Root only: also list the reminders of the other groups (never those of the recycle bin or of
    // `HiddenFromRoot`).
    bool ShowAllInRoot = false;
    std::unordered_set<int32_t> HiddenFromRoot;
};

// The stored columns the list can be ordered by in the query. Each orders as the list's cell text of the
// column does, ties in ID order.
enum class ListOrderKey { Id, Caption, NextAlert, StartTime, EndTime, Lunar };

// The IDs of the reminders of the group matching the filter at `now` (either the next alert or the next
// occurrence in the bounds), in the order of the key. A group lists only its own reminders, not its
// sub-groups'.
std::vector<int32_t> QueryReminderListIds(TRemindDB& db, const ReminderListRequest& request, TDateTime now,
                                          ListOrderKey key, bool descending);

// Whether the stored reminder belongs to the list of the request under the bounds (none for all).
bool BelongsToReminderList(const ReminderListRequest& request, const std::optional<FilterBounds>& bounds,
                           const TScheduleInfo& info);

// The stored reminders of the IDs, in no particular order; IDs without a row are left out.
std::vector<TScheduleInfo> ReadListReminders(TRemindDB& db, const std::vector<int32_t>& ids);

// The number of reminder rows of every group, the recycle bin included.
int CountAllReminders(TRemindDB& db);

} // namespace almanest
