// The day-list lines of the calendar grid: the occurrences of the reminders in a month, computed with the
// recurrence engine without changing any reminder, the rows that can have any, and the diary pages of a
// year, found as files.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/StringList.h"
#include "store/database/SqlConnection.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace almanest {

// The first moment of a month and the first moment of the month after it.
struct CalendarMonth {
    TDateTime First = 0;
    TDateTime Next = 0;
};

// Nothing when the year and month give no date or the following month cannot be encoded.
std::optional<CalendarMonth> CalendarMonthOf(int year, int month);

// Adds "month.day=Caption=<caption>,Url=ID=<id>" (an empty line in blank mode) for every occurrence in the
// month of each reminder shown in the calendar, minute and hour reminders left out. Occurrences are counted
// from StartTime whatever has fired; Enabled, Finished and the group are not tested. The reminders are
// working copies: nothing is stored.
void AddMonthReminderLines(const std::vector<TScheduleInfo>& reminders, const CalendarMonth& month,
                           bool blank, StringList& lines);

// Days of a month as bits: bit d - 1 for day d.
using MonthDays = uint32_t;

// The days that a set of bits names, in order.
std::vector<int> DaysOf(MonthDays days);

// The days of the month on which AddMonthReminderLines lists the reminder; it has at most one line a day.
MonthDays ReminderDaysInMonth(const TScheduleInfo& reminder, const CalendarMonth& month);
// The line of a reminder on a day: "month.day=Caption=<caption>,Url=ID=<id>".
std::string ReminderDayLine(int month, int day, std::string_view caption, int32_t id);

// False only when the row alone shows that the reminder has no line in the month: it is not shown in the
// calendar, it ended by date before the month, all its firings are done, it starts too late for the month,
// or it occurs once before the month.
bool MayOccurInMonth(const TScheduleInfo& reminder, const CalendarMonth& month);
// The rows of the reminder table that may occur in the month (MayOccurInMonth), in ID order, with the
// columns the month lines need (the rest left at their defaults). Rows that cannot are left out by the query
// where their stored values say so plainly.
std::vector<TScheduleInfo> ReadMonthReminders(SqlConnection& db, const CalendarMonth& month);
// The same rows handed over in batches of up to `batchRows` as soon as each is read, so that their days can
// be worked out while the store reads on.
using MonthReminderBatchTaker = std::function<void(std::vector<TScheduleInfo>&&)>;
inline constexpr std::size_t kMonthReminderBatchRows = 2048;
void ReadMonthReminderBatches(SqlConnection& db, const CalendarMonth& month, std::size_t batchRows,
                              const MonthReminderBatchTaker& take);

// Replaces `lines` with "month.day=Caption=<title>,Url=DAYBOOKID=<YYYYMMDD>" for every diary page
// "YYYYMMDD.html" of the folder that lies in the year of `date`, in name order; in blank mode an empty line
// for every page whatever its year. Titles come from [Title] of "bookTitle.ini" in the folder (default
// "日记"). Names that are no day keys are no diary pages. A missing folder gives no lines.
void MonthDaybookLines(const std::filesystem::path& daybookFolder, bool blank, TDateTime date,
                       StringList& lines);

} // namespace almanest
