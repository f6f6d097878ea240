// Date arithmetic in solar and lunar units: stepping a moment by seconds .. years (months and years
// optionally lunar), lunar dates as plain year/month/day numbers, the n-th weekday of a month, comparing two
// moments to the second, the date information text of the tray hint, and setting the computer's clock.
#pragma once

#include "foundation/calendar/DateTime.h"

#include <cstdint>
#include <string>

namespace almanest {

// `value` stepped by `number` units of `kind`: 0 second, 1 minute, 2 hour, 3 day, 4 week, 5 month, 6 year
// (the numbers of the recurrence kinds). Seconds .. weeks are exact to the
// millisecond; a solar month or year keeps the day number, clamped to the target month's length, and the
// time of day; with `lunar` months and years are lunar ones. Any other kind returns `value` unchanged.
// Throws std::out_of_range when a solar month or year step leaves the years 1..9999.
TDateTime IncDateTimeUnit(int number, int kind, bool lunar, TDateTime value);

// 1 Monday .. 7 Sunday.
int GetWeekDay(TDateTime value);

// Week number of a date in its solar month: 1 plus the Sundays among days 1 .. its day, one less when the
// date is the month's last day and a Sunday.
int GetWeekOfMonth(TDateTime value);

// The `ordinal`-th (1..4; above 4 the last) `weekDay` (1 Monday .. 7 Sunday) of the solar month of `value`,
// as a whole day; 0 when there is none (a weekday outside 1..7 or an ordinal below 1).
TDateTime GetNthWeekDayOfMonth(int ordinal, int weekDay, TDateTime value);

// 0 when `a` and `b` lie within one second of each other and show the same hour, minute and second;
// otherwise 1 when `a` is later, else -1.
int CompareDateTimeSec(TDateTime a, TDateTime b);

// Lunar dates are three plain numbers: the lunar year (the solar year in which it begins), month 1..12 and
// day 1..30. A date inside a leap month decodes to the number of the month it follows; encoding lands in a
// leap month only when the first probe does (see EncodeLunarDate).

// The solar date (whole day) of a lunar date, found from the solar date of the same numbers: 28-day steps to
// the lunar month, then to the day; a day beyond the month's length gives its last day. 0 when the numbers
// are unusable (they must form a valid solar date, month 2 with any day up to 31 being read as the 28th) or
// the search finds no such month.
TDateTime EncodeLunarDate(int year, int month, int day);
void DecodeLunarDate(TDateTime value, int& year, int& month, int& day);
// Adds lunar months to a lunar date and renormalises it (day 30 of a 29-day month becomes the 29th).
void AddLunarMonthsYMD(int& year, int& month, int& day, int count);
// `value` moved by `count` lunar months or years, time of day kept; 0 when the target cannot be encoded.
TDateTime IncLunarMonth(int count, TDateTime value);
TDateTime IncLunarYear(int count, TDateTime value);
int GetLunarMonthOf(TDateTime value);
int GetLunarDayOf(TDateTime value);
// Length (29 or 30) of a lunar month; 0 when it cannot be found.
int DaysInLunarMonth(int year, int month);
int DaysInLunarMonthOf(TDateTime value);
// Day 1 of the lunar month that holds `value` (whole day); for a leap month, that of the month it follows.
TDateTime StartOfLunarMonth(TDateTime value);
// As GetNthWeekDayOfMonth over the lunar month of `value`; the result keeps the time of day of `value`.
TDateTime GetNthWeekDayOfLunarMonth(int ordinal, int weekDay, TDateTime value);

// Heavenly stem and earthly branch of the lunar year of a date ("甲辰").
std::string GetGanZhiYearName(TDateTime value);

// The date information text: line 1 solar date, 2 lunar date, 3 stem-branch names, 4 the current time,
// 5 the time since the system started. `kind` 1..5 gives that line; any other kind lines 1, 2, 3, 5, 4
// joined by CR LF.
std::string GetDateInfoText(int kind, TDateTime value);
// Line 5 of the date information text for a time since start-up in milliseconds.
std::string UptimeText(std::uint64_t msecs);

// Sets the computer's local clock through the installed SystemClockSetter; false when none is installed or
// the system refused.
bool SetSystemDateTime(TDateTime value);

} // namespace almanest
