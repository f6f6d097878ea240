// Turning holidays into yearly reminders of the user's database: each holiday becomes a reminder under an
// unused caption in the chosen group, stored through the reminder rows, which keep today's list in step.
#pragma once

#include "store/reminders/RemindDB.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace almanest {

// Asked with the holiday's caption when a reminder of that name exists already; false skips the holiday.
using DuplicateHolidayQuestion = std::function<bool(const std::string& caption)>;

// Adds one yearly reminder per holiday line to group `groupId`, its next trigger computed at the current
// moment. Lines that give no usable date are skipped. Returns how many reminders were added.
int AddHolidaysToReminders(TRemindDB& db, const std::vector<std::string>& holidayLines, uint32_t groupId,
                           const DuplicateHolidayQuestion& continueWithDuplicate);

} // namespace almanest
