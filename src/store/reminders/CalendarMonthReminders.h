// One month of the calendar's reminder lines, kept in step with saved and deleted reminders instead of being
// built again: the days each reminder falls on, and for each day the reminders on it, so that the grid reads
// one day's lines and a change redraws only the days it touches.
#pragma once

#include "foundation/calendar/CalendarDayLine.h"
#include "store/reminders/CalendarMonthLists.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace almanest {

class CalendarMonthReminders final : public CalendarDayLineSource {
public:
    // Reads the reminders that may occur in the month, handing each batch to the taker as it is read
    // (ReadMonthReminderBatches).
    using Reader = std::function<void(const MonthReminderBatchTaker&)>;

    // The lines of the reminders in the month (see AddMonthReminderLines). The days of each batch are worked
    // out on a thread of its own while the reader goes on.
    CalendarMonthReminders(const CalendarMonth& month, const Reader& read);

    const CalendarMonth& Month() const { return month_; }

    // Follows a saved reminder: its lines are worked out again. Returns the days whose lines changed.
    MonthDays Update(const TScheduleInfo& reminder);
    // Follows a deleted reminder. Returns the days that lost a line.
    MonthDays Remove(int32_t id);
    // Whether saving the reminder may change the month's lines: it has lines here or may have now.
    bool TouchedBy(const TScheduleInfo& reminder) const;

    // The lines in the order of AddMonthReminderLines (by ID, then by day); empty ones in blank mode.
    StringList Lines(bool blank) const;
    StringList Lines() const override { return Lines(false); }
    void VisitDayLines(int month, int day, const std::function<bool(std::string_view)>& visit) const override;

private:
    struct Entry {
        std::string Caption;
        MonthDays Days = 0;
    };

    struct DayEntry {
        int32_t Id = 0;
        Entry Line;
    };
    static std::vector<DayEntry> DayEntriesOf(std::vector<TScheduleInfo> batch, const CalendarMonth& month);
    void Add(std::vector<DayEntry> batch);
    void Place(int32_t id, MonthDays days);
    void Unplace(int32_t id, MonthDays days);

    CalendarMonth month_;
    int monthNumber_ = 0;
    std::map<int32_t, Entry> entries_;
    // The IDs of the reminders on each day, ascending.
    std::array<std::vector<int32_t>, 31> dayIds_;
};

} // namespace almanest
