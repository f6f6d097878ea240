// One month of the calendar's reminder lines, kept in step with the reminders.
#include "store/reminders/CalendarMonthReminders.h"

#include <algorithm>
#include <deque>
#include <future>
#include <thread>

namespace almanest {

// Keeps one month's reminder lines in two structures that must agree: entries_ maps an ID to its
// caption and day bits, and dayIds_ holds the sorted IDs of each day. The constructor works out
// days on other threads but merges the results on its own, so neither structure needs a lock.
// Update and Remove change both and return the days to redraw. Lines walks entries_, while
// VisitDayLines starts from dayIds_ and looks captions up in entries_.
CalendarMonthReminders::CalendarMonthReminders(const CalendarMonth& month, const Reader& read) : month_(month)
{
    int year = 0, day = 0;
    DecodeDate(month.First, year, monthNumber_, day);
    // Batches are added in the order they were read, which keeps the lines in ID order; no more of them are
    // worked on at once than the processor has threads.
    const std::size_t busyLimit = std::max(1U, std::thread::hardware_concurrency());
    std::deque<std::future<std::vector<DayEntry>>> busy;
    read([&](std::vector<TScheduleInfo>&& batch) {
        // The batch is moved and the month copied into the task, so the thread shares no data with
        // the reader.
        busy.push_back(std::async(std::launch::async, &DayEntriesOf, std::move(batch), month));
        // With a limit of 4, the fifth batch makes the reader wait for the first; get() also
        // rethrows whatever that batch's thread threw.
        while (busy.size() > busyLimit) {
            Add(busy.front().get());
            busy.pop_front();
        }
    });
    for (auto& batch : busy) {
        Add(batch.get());
    }
}

std::vector<CalendarMonthReminders::DayEntry>
CalendarMonthReminders::DayEntriesOf(std::vector<TScheduleInfo> batch, const CalendarMonth& month)
{
    std::vector<DayEntry> entries;
    for (TScheduleInfo& reminder : batch) {
        const MonthDays days = ReminderDaysInMonth(reminder, month);
        if (days != 0) {
            // The caption is moved out only after the days are known, because working them out
            // reads the reminder.
            entries.push_back({reminder.ID, Entry{std::move(reminder.Caption), days}});
        }
    }
    return entries;
}

void CalendarMonthReminders::Add(std::vector<DayEntry> batch)
{
    for (DayEntry& entry : batch) {
        // The batches come in ID order, so each entry goes at the end.
        const std::size_t before = entries_.size();
        // The hinted try_emplace returns no inserted flag, so the size tells. A repeated ID keeps
        // its first entry and is not placed twice.
        const auto at = entries_.try_emplace(entries_.end(), entry.Id, std::move(entry.Line));
        if (entries_.size() != before) {
            Place(entry.Id, at->second.Days);
        }
    }
}

MonthDays CalendarMonthReminders::Update(const TScheduleInfo& reminder)
{
    const MonthDays days = ReminderDaysInMonth(reminder, month_);
    const auto found = entries_.find(reminder.ID);
    if (found == entries_.end()) {
        if (days != 0) {
            entries_.emplace(reminder.ID, Entry{reminder.Caption, days});
            Place(reminder.ID, days);
        }
        return days;
    }
    Entry& entry = found->second;
    const MonthDays old = entry.Days;
    // A line changes with its day or its caption. Going from days 3 and 5 to 5 and 7 gives 3 and 7
    // with the same caption, but 3, 5 and 7 with a new one.
    const MonthDays changed = entry.Caption == reminder.Caption ? old ^ days : old | days;
    Unplace(reminder.ID, old & ~days);
    Place(reminder.ID, days & ~old);
    // No entry is kept without days, so TouchedBy can take presence as having lines.
    if (days == 0) {
        entries_.erase(found);
    } else {
        entry.Caption = reminder.Caption;
        entry.Days = days;
    }
    return changed;
}

MonthDays CalendarMonthReminders::Remove(int32_t id)
{
    const auto found = entries_.find(id);
    if (found == entries_.end()) {
        return 0;
    }
    const MonthDays days = found->second.Days;
    Unplace(id, days);
    entries_.erase(found);
    return days;
}

bool CalendarMonthReminders::TouchedBy(const TScheduleInfo& reminder) const
{
    // The first test catches a reminder that has just moved out of the month: its old lines must
    // still go.
    return entries_.contains(reminder.ID) || MayOccurInMonth(reminder, month_);
}

void CalendarMonthReminders::Place(int32_t id, MonthDays days)
{
    for (const int day : DaysOf(days)) {
        std::vector<int32_t>& ids = dayIds_[static_cast<std::size_t>(day - 1)];
        // Inserting at the lower bound keeps the IDs ascending but does not stop duplicates, so
        // callers pass only days that lack the ID.
        ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
    }
}

void CalendarMonthReminders::Unplace(int32_t id, MonthDays days)
{
    for (const int day : DaysOf(days)) {
        std::vector<int32_t>& ids = dayIds_[static_cast<std::size_t>(day - 1)];
        const auto at = std::lower_bound(ids.begin(), ids.end(), id);
        if (at != ids.end() && *at == id) {
            ids.erase(at);
        }
    }
}

StringList CalendarMonthReminders::Lines(bool blank) const
{
    StringList lines;
    for (const auto& [id, entry] : entries_) {
        for (const int day : DaysOf(entry.Days)) {
            lines.Add(blank ? std::string() : ReminderDayLine(monthNumber_, day, entry.Caption, id));
        }
    }
    return lines;
}

void CalendarMonthReminders::VisitDayLines(int month, int day,
                                           const std::function<bool(std::string_view)>& visit) const
{
    if (month != monthNumber_ || day < 1 || day > 31) {
        return;
    }
    for (const int32_t id : dayIds_[static_cast<std::size_t>(day - 1)]) {
        // The view points into a temporary string and ends with the call, so the visitor must copy
        // what it keeps. at() throws if an ID here has no entry.
        if (!visit(ReminderDayLine(monthNumber_, day, entries_.at(id).Caption, id))) {
            return;
        }
    }
}

} // namespace almanest
