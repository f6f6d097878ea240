// The limits a reminder read from outside the program (a line of the text import, a record of another
// product's file) must keep before it is stored. The recurrence engine copes with any value; these refuse
// what no reminder of this program holds, so that a damaged or hostile file stores nothing of the kind.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <cstddef>
#include <cstdint>

namespace almanest {

// The largest repeat, advance and advance-window count a reminder from outside may hold. The editor offers up
// to 9999; a hundred times that leaves room for other programs' records, while a larger count means nothing
// in any unit but the minute (a million days is some 2700 years, a million months outlasts the calendar).
inline constexpr int32_t kMaxImportedCount = 1'000'000;

// The longest caption a reminder from outside may hold, in bytes: far beyond any caption a person types (the
// lists show a line of it), far below what would burden every list and pop-up that shows it.
inline constexpr std::size_t kMaxImportedCaptionBytes = 4096;

// Throws ElkError naming the first field refused: a caption longer than kMaxImportedCaptionBytes, a date-time
// that is no moment of the years 1..9999 (NaN and the infinities included), or a RecurringCount, AdvanceCount
// or DurationCount outside 0..kMaxImportedCount. EndCount and TriggerCount are only compared with each other
// and may hold any value.
void CheckImportedReminder(const TScheduleInfo& Info);

} // namespace almanest
