// The day-list lines of the calendar grid: the occurrences of the reminders in a month, computed with the
// recurrence engine without changing any reminder, and the diary pages of a year, found as files.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/StringList.h"

#include <filesystem>
#include <optional>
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

// Replaces `lines` with "month.day=Caption=<title>,Url=DAYBOOKID=<YYYYMMDD>" for every diary page
// "YYYYMMDD.html" of the folder that lies in the year of `date`, in name order; in blank mode an empty line
// for every page whatever its year. Titles come from [Title] of "bookTitle.ini" in the folder (default
// "日记"). Names that are no day keys are no diary pages. A missing folder gives no lines.
void MonthDaybookLines(const std::filesystem::path& daybookFolder, bool blank, TDateTime date,
                       StringList& lines);

} // namespace almanest
