// The values of the reminder editor's recurrence page and advance controls without the widgets: how they are
// preset from the reminder date, written into a record and read back from one, and which advance units the
// first page offers.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"

#include <array>
#include <string>
#include <vector>

namespace almanest {

// What the recurrence page's controls hold. Indexes are those of the drop-down lists (-1: nothing selected).
struct TRecurrenceValues {
    bool Recurring = false;
    int Kind = srkYearly; // the checked kind radio, 1 minute .. 6 year
    int Count = 1;
    std::array<bool, 7> Weekdays{true, false, false, false, false, false, false}; // Monday first
    // Month page.
    bool MonthByWeekday = false; // "第 " n-th weekday instead of the day number
    int MonthDay = 1;
    int MonthTimes = 0; // "第一个" .. "最后一个"
    int MonthWeek = 0;  // "星期一" .. "星期天"
    bool MonthLunar = false;
    // Year page.
    bool YearByWeekday = false;
    int YearMonth = 0; // "一月" .. "十二月"
    int YearDay = 1;
    int YearWeekMonth = 0;
    int YearWeekTimes = 0;
    int YearWeek = 0;
    bool YearLunar = false;
    // End of the series.
    TScheduleEndKind EndKind = sekNone;
    int EndCount = 1;
    TDateTime EndDate = 0;
    TDateTime EndTimeOfDay = EncodeTime(23, 59, 59, 0);
};

// The first page's advance warning.
struct TAdvanceValues {
    bool Checked = false;
    int Count = 5;
    int Unit = srkMinute; // the unit code of the chosen word; 0 when none is chosen
};

// Whether the pickers show the lunar calendar and the record counts in lunar dates.
bool IsLunarRecurrence(const TRecurrenceValues& values);
// Whether the kind has a time of day of its own for the start and the end (minute and hour kinds).
bool KindHasTimeOfDay(int kind);

// Presets the patterns of the kind in `values.Kind` from the reminder date (the kind radio's click): the
// weekday for a weekly kind when only Monday is checked, the day or n-th weekday of the month, the month and
// day of the year, in the solar or lunar calendar as chosen.
void PresetRecurrenceFromDate(TRecurrenceValues& values, TDateTime date);

// Writes the recurrence and end of the controls into a record that was just reset: RecurringKind,
// RecurringCount, RecurringItemKind, RecurringConfig, isLunar, EndKind, EndCount and EndTime. Without
// recurrence only RecurringKind is set (0). An end date means the end of that day for the day to year kinds
// and that date at the end time of day for the minute and hour kinds.
void WriteRecurrence(const TRecurrenceValues& values, const std::string& monthMask, TScheduleInfo& info);

// Reads a record's recurrence and end into the controls; `date` is the reminder date that presets what the
// record does not say. Unreadable digits select the first item or day 1.
void ReadRecurrence(const TScheduleInfo& info, TDateTime date, TRecurrenceValues& values);

// The advance units the first page offers (unit codes 1 minute .. 5 month), by the recurrence and whether a
// time of day is given.
std::vector<int> AdvanceUnits(bool recurring, int kind, bool specifyTime);
// Whether "提前：" can be used: not for minute and hour recurrences without a time of day.
bool AdvanceAllowed(bool recurring, int kind, bool specifyTime);
// The unit word of a code (1 "分钟" .. 5 "月", 6 "年"); "分钟" for other values.
std::string AdvanceUnitWord(int unit);

// Writes isAdvance, AdvanceKind and AdvanceCount.
void WriteAdvance(const TAdvanceValues& values, bool allowed, TScheduleInfo& info);
// Reads them back; without an advance the count and unit stay as they are.
void ReadAdvance(const TScheduleInfo& info, TAdvanceValues& values);

} // namespace almanest
