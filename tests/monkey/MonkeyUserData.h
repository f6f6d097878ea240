// What the monkey's user has stored before the run: a few hundred mixed reminders whose pop-ups keep firing
// and closing on their own, diary pages around the day of the run, and holidays on that day and the next.
#pragma once

#include "foundation/calendar/DateTime.h"
#include "foundation/reminders/ScheduleInfo.h"

#include <filesystem>
#include <random>
#include <vector>

namespace almanest::monkey {

// The reminders, not yet stored, for a run that starts at `start`: some repeat every few minutes with the
// pop-up kinds in turn, the others recur by the day, week, month (solar and lunar) and year or fire once,
// spread over the month so that the calendar's day cells hold links.
std::vector<TScheduleInfo> MixedReminders(TDateTime start, std::mt19937_64& random);

// Diary pages with titles on days around `start`, in the user's folder (not yet logged on).
void WriteDiaryPages(const std::filesystem::path& userFolder, TDateTime start);

// The shipped holidays and some on the day of `start` and the day after, as the user's Holidays.dat.
void WriteHolidays(const std::filesystem::path& userFolder, const std::filesystem::path& shippedHolidays,
                   TDateTime start);

} // namespace almanest::monkey
