// The holiday lines of Holidays.dat ("1.1=Caption=元旦,Icon=12", "5=Week=2,Day=7,Caption=母亲节"): reading
// one into the holiday editor's fields and writing it back, the state line of the holiday manager, its time
// text, switching it on and off, and the yearly reminder of a holiday.
//
// A holiday line is a calendar day line (CalendarDayLine.h) with the extra attribute isLunar=1 for lunar
// dates. The editor writes the attributes in the order Week, Day, Caption, isLunar, StartYear, Enabled, Icon.
#pragma once

#include "foundation/reminders/ScheduleInfo.h"
#include "foundation/text/StringList.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

// The holiday kinds of the editor, numbered as its combo box lists them.
enum class HolidayKind {
    MonthDay = 0,    // "几月几日": "M.D"
    MonthWeek = 1,   // "几月的第几周": "M" with Week
    Month = 2,       // "几月": "M"
    MonthWeekDay = 3 // "几月的第几个星期几": "M" with Week and Day
};

// The fields of the holiday editor.
struct HolidayDefinition {
    HolidayKind Kind = HolidayKind::MonthDay;
    int Month = 1;   // 1..12
    int Day = 1;     // 1..31 (MonthDay)
    int Week = 1;    // 1..4, 5 = the last (MonthWeek, MonthWeekDay)
    int WeekDay = 1; // 1 Monday .. 7 Sunday (MonthWeekDay)
    std::string Caption;
    bool isLunar = false;
    std::optional<int> StartYear;
    bool Enabled = true;
    std::optional<int> Icon;
    bool operator==(const HolidayDefinition&) const = default;
};

// The editor's fields of a line. Raises ElkError "invalid holiday define" when the line has no "=". The date
// part is read from the left and stops without a message at the first value that is no number in its range,
// the fields read so far being kept. StartYear and Icon values that are no number in their range are ignored.
HolidayDefinition ParseHolidayLine(std::string_view line);

// The line of the editor's fields: the date by kind, then Week, Day, Caption, isLunar=1, StartYear,
// Enabled=0 and Icon, the ones that apply.
std::string HolidayLineText(const HolidayDefinition& holiday);

// The caption of a line and whether it is a lunar holiday (isLunar exactly "1").
std::string HolidayCaption(std::string_view line);
bool IsLunarHoliday(std::string_view line);

// The state line of the holiday manager: the caption followed by "=0" when Enabled is exactly "0", else "=1".
// The caption is written as in the holiday line (DayLineField), so that "=" in a caption cannot end its name.
std::string HolidayStateLine(std::string_view line);
// The state line of a caption and state.
std::string HolidayStateText(std::string_view caption, bool enabled);
// The index of the state line of the holiday with that caption, in a list of state lines.
std::optional<std::size_t> HolidayStateIndex(const StringList& states, std::string_view caption);

// The line switched on (its Enabled item removed) or off (Enabled set to "0", appended when missing).
std::string SetHolidayEnabled(std::string_view line, bool enabled);

// The manager's time column: "5月1日", "5月", "5月第二个星期天", "6月第一个"; only what can be read.
std::string HolidayTimeText(std::string_view line);

// Makes `info` a new yearly reminder (every year) of the holiday's date, with the holiday's caption; isLunar
// follows the line. The first four characters of RecurringConfig hold the date: "MMDD" (item kind 1; the
// 1st for a month-only line), or "MM", the week and the weekday (item kind 2; Monday when the line has no
// Day). False, with `info` untouched, when the line gives no usable date.
bool HolidayToSchedule(std::string_view line, TScheduleInfo& info);

} // namespace almanest
