// The calendar page's months of reminder lines: the month shown and the few shown before it, so that moving
// back and forth reads the store once per month. The shown month follows every change line by line; another
// kept month that a saved reminder may touch is dropped, to be read again when it is shown.
#pragma once

#include "store/reminders/CalendarMonthReminders.h"

#include <functional>
#include <memory>
#include <vector>

namespace almanest {

class CalendarMonthCache {
public:
    // Reads the reminders of a month from the store in batches (ReadMonthReminderBatches).
    using MonthReader = std::function<void(const CalendarMonth&, const MonthReminderBatchTaker&)>;

    static constexpr std::size_t kKeptMonths = 4;

    explicit CalendarMonthCache(MonthReader read) : read_(std::move(read)) {}

    // Makes the month the shown one, read when it is not kept.
    std::shared_ptr<const CalendarMonthReminders> Show(const CalendarMonth& month);
    // The days of the shown month whose lines the saved or deleted reminders changed.
    MonthDays Saved(const std::vector<TScheduleInfo>& reminders);
    MonthDays Deleted(const std::vector<int32_t>& ids);
    // Forgets every month.
    void Clear() { months_.clear(); }

private:
    MonthReader read_;
    // The shown month first, then the others from the one shown last.
    std::vector<std::shared_ptr<CalendarMonthReminders>> months_;
};

} // namespace almanest
