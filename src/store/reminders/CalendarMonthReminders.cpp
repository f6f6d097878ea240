// One month of the calendar's reminder lines, kept in step with the reminders.
#include "store/reminders/CalendarMonthReminders.h"

#include <algorithm>
#include <thread>

namespace almanest {
namespace {

// Fewer reminders than this are not worth a thread of their own.
constexpr std::size_t kRemindersPerThread = 4096;

// ReminderDaysInMonth of each reminder. The engine changes nothing but its working copies, so large sets
// are shared out among the processor's threads.
std::vector<MonthDays> DaysOfEach(const std::vector<TScheduleInfo>& reminders, const CalendarMonth& month)
{
    std::vector<MonthDays> days(reminders.size());
    const auto work = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            days[i] = ReminderDaysInMonth(reminders[i], month);
        }
    };
    const std::size_t threads = std::clamp<std::size_t>(reminders.size() / kRemindersPerThread, 1,
                                                        std::max(1U, std::thread::hardware_concurrency()));
    const std::size_t share = (reminders.size() + threads - 1) / threads;
    std::vector<std::jthread> workers;
    for (std::size_t begin = share; begin < reminders.size(); begin += share) {
        workers.emplace_back(work, begin, std::min(begin + share, reminders.size()));
    }
    work(0, std::min(share, reminders.size()));
    workers.clear(); // joins them
    return days;
}

} // namespace

CalendarMonthReminders::CalendarMonthReminders(const CalendarMonth& month,
                                               const std::vector<TScheduleInfo>& reminders)
    : month_(month)
{
    int year = 0, day = 0;
    DecodeDate(month.First, year, monthNumber_, day);
    const std::vector<MonthDays> days = DaysOfEach(reminders, month);
    for (std::size_t i = 0; i < reminders.size(); ++i) {
        if (days[i] != 0 && entries_.emplace(reminders[i].ID, Entry{reminders[i].Caption, days[i]}).second) {
            Place(reminders[i].ID, days[i]);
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
    const MonthDays changed = entry.Caption == reminder.Caption ? old ^ days : old | days;
    Unplace(reminder.ID, old & ~days);
    Place(reminder.ID, days & ~old);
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
    return entries_.contains(reminder.ID) || MayOccurInMonth(reminder, month_);
}

void CalendarMonthReminders::Place(int32_t id, MonthDays days)
{
    for (const int day : DaysOf(days)) {
        std::vector<int32_t>& ids = dayIds_[static_cast<std::size_t>(day - 1)];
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
        if (!visit(ReminderDayLine(monthNumber_, day, entries_.at(id).Caption, id))) {
            return;
        }
    }
}

} // namespace almanest
