// The calendar page's months of reminder lines.
#include "store/reminders/CalendarMonthCache.h"

#include <algorithm>

namespace almanest {

// Keeps months_ ordered by how recently each was shown, with the shown month in front and the
// oldest dropped beyond kKeptMonths. Show sets that order, and Saved and Deleted rely on it when
// they take the front element as the month whose changed days they return.
std::shared_ptr<const CalendarMonthReminders> CalendarMonthCache::Show(const CalendarMonth& month)
{
    const auto kept = std::find_if(months_.begin(), months_.end(),
                                   [&](const auto& kept) { return kept->Month().First == month.First; });
    if (kept != months_.end()) {
        // With months A, B, C kept, showing C gives C, A, B: the others keep their order.
        std::rotate(months_.begin(), kept, kept + 1);
    } else {
        months_.insert(months_.begin(),
                       std::make_shared<CalendarMonthReminders>(
                           month, [&](const MonthReminderBatchTaker& take) { read_(month, take); }));
        if (months_.size() > kKeptMonths) {
            months_.pop_back();
        }
    }
    return months_.front();
}

MonthDays CalendarMonthCache::Saved(const std::vector<TScheduleInfo>& reminders)
{
    if (months_.empty()) {
        return 0;
    }
    // A copy of the pointer, since erase_if shifts the elements of months_ while the test still
    // needs the shown month.
    const std::shared_ptr<CalendarMonthReminders> shown = months_.front();
    std::erase_if(months_, [&](const auto& month) {
        return month != shown &&
               std::any_of(reminders.begin(), reminders.end(),
                           [&](const TScheduleInfo& saved) { return month->TouchedBy(saved); });
    });
    MonthDays changed = 0;
    for (const TScheduleInfo& reminder : reminders) {
        changed |= shown->Update(reminder);
    }
    return changed;
}

MonthDays CalendarMonthCache::Deleted(const std::vector<int32_t>& ids)
{
    MonthDays changed = 0;
    for (const auto& month : months_) {
        for (const int32_t id : ids) {
            const MonthDays days = month->Remove(id);
            // Each kept month loses the reminder, but only the days of the shown one are reported.
            changed |= month == months_.front() ? days : 0;
        }
    }
    return changed;
}

} // namespace almanest
