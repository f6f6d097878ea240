// Reminders shown in the calendar, as the tests of the calendar's month lines make them.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <string>

namespace almanest::test {

// An enabled reminder in group 3, shown in the calendar, recurring every unit of `kind` from `start`.
inline TScheduleInfo CalendarReminder(const std::string& caption, TDateTime start,
                                      TScheduleRecurringKind kind)
{
    TScheduleInfo info;
    info.Caption = caption;
    info.Parent = 3;
    info.StartTime = start;
    info.RecurringKind = kind;
    info.RecurringCount = 1;
    info.RecurringConfig = kDefaultRecurringConfig;
    info.Enabled = true;
    info.ShowInCalendar = true;
    return info;
}

// A yearly reminder on a month and day ("MMDD"), solar or lunar, from 2020.
inline TScheduleInfo YearlyCalendarReminder(const std::string& caption, const std::string& monthDay,
                                            bool lunar)
{
    TScheduleInfo info = CalendarReminder(caption, EncodeDate(2020, 1, 1), srkYearly);
    info.RecurringItemKind = 1;
    info.RecurringConfig = monthDay;
    info.isLunar = lunar;
    return info;
}

} // namespace almanest::test
