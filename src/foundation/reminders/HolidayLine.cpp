// Holiday lines: editor fields, state lines, time texts and the yearly reminder of a holiday.
#include "foundation/reminders/HolidayLine.h"

#include "foundation/calendar/CalendarDayLine.h"
#include "foundation/text/LibraryError.h"
#include "foundation/text/StringRoutines.h"

#include <array>
#include <climits>
#include <fmt/format.h>
#include <vector>

namespace almanest {

namespace {

// Converts a holiday's stored line to and from a HolidayDefinition, and turns it into display text
// or a yearly TScheduleInfo. What stands before the "=" is the date, "M.D" or just "M"; a
// month-only date may be narrowed by the Week and Day attributes behind it. ParseHolidayLine
// tolerates unusable numbers and keeps the field's default, whereas HolidayToSchedule refuses a
// line whose date it can't use. A holiday is on unless its Enabled attribute is "0", and state
// lines carry the same flag under the caption.
constexpr std::string_view kSeparator = ",";
// Lies below every range NumberIn is called with, so an empty text fails the range check like any
// other unusable number.
constexpr int32_t kNoNumber = INT32_MIN;

// Indexed by Week - 1; Week 5 means the last such weekday of the month, not the fifth.
constexpr std::array<std::string_view, 5> kOccurrenceTexts = {"第一个", "第二个", "第三个", "第四个",
                                                              "最后一个"};
// Indexed by Day - 1, so 1 is Monday and 7 is Sunday.
constexpr std::array<std::string_view, 7> kWeekDayTexts = {"一", "二", "三", "四", "五", "六", "天"};

// The number of a text when it lies in [low, high].
std::optional<int> NumberIn(std::string_view text, int low, int high)
{
    const int32_t value = text.empty() ? kNoNumber : StrToIntSafe(text, kNoNumber);
    return value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

struct DatePart {
    std::string month, day; // "M.D" split at the first "."; day empty for a month-only date
    // Tells "10." from "10": the first has a day part, though an empty one, and is refused as a
    // day instead of passing for a month-only date.
    bool hasDay = false;
};

DatePart SplitDate(std::string_view line)
{
    const std::string key = DayLineKeyOf(line);
    const std::size_t dot = key.find('.');
    if (dot == std::string::npos) {
        return {key, {}, false};
    }
    return {key.substr(0, dot), key.substr(dot + 1), true};
}

// Reads the date part into the fields, stopping at the first value that is unusable.
void ReadDate(std::string_view line, HolidayDefinition& holiday)
{
    const DatePart date = SplitDate(line);
    const std::optional<int> month = NumberIn(date.month, 1, 12);
    if (!month) {
        return;
    }
    holiday.Month = *month;
    if (date.hasDay) {
        const std::optional<int> day = NumberIn(date.day, 1, 31);
        if (day) {
            holiday.Day = *day;
            holiday.Kind = HolidayKind::MonthDay;
        }
        return;
    }
    const std::string weekText = DayLineValue(line, "Week");
    const std::string dayText = DayLineValue(line, "Day");
    // The kind follows from which attributes are present, before their values are checked. With
    // Week=2 and Day=9 it is MonthWeekDay, Week becomes 2 and WeekDay keeps its default.
    holiday.Kind = !dayText.empty()    ? HolidayKind::MonthWeekDay
                   : !weekText.empty() ? HolidayKind::MonthWeek
                                       : HolidayKind::Month;
    if (holiday.Kind == HolidayKind::Month) {
        return;
    }
    const std::optional<int> week = NumberIn(weekText, 1, 5);
    if (!week) {
        return;
    }
    holiday.Week = *week;
    if (holiday.Kind == HolidayKind::MonthWeekDay) {
        if (const std::optional<int> weekDay = NumberIn(dayText, 1, 7)) {
            holiday.WeekDay = *weekDay;
        }
    }
}

// The attributes of a line as separate items.
StringList AttributeItems(std::string_view line)
{
    StringList items;
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
        StrToStringList(line.substr(equals + 1), kSeparator, items);
    }
    return items;
}

} // namespace

// Raises ElkError only when the "=" is missing; a bad date raises nothing and leaves the fields
// concerned at their defaults.
HolidayDefinition ParseHolidayLine(std::string_view line)
{
    if (line.find('=') == std::string_view::npos) {
        throw ElkError("invalid holiday define");
    }
    HolidayDefinition holiday;
    holiday.Caption = DayLineValue(line, "Caption");
    holiday.isLunar = IsLunarHoliday(line);
    holiday.StartYear = DayLineStartYear(line);
    holiday.Enabled = DayLineValue(line, "Enabled") != "0";
    holiday.Icon = NumberIn(DayLineValue(line, "Icon"), 0, INT32_MAX);
    ReadDate(line, holiday);
    return holiday;
}

// Attributes that match what ParseHolidayLine assumes when they are absent are left out, such as
// Enabled for a holiday that is on. The second Sunday of May starts as "5=Week=2,Day=7,Caption=".
std::string HolidayLineText(const HolidayDefinition& holiday)
{
    std::vector<std::string> items;
    std::string date = std::to_string(holiday.Month);
    switch (holiday.Kind) {
    case HolidayKind::MonthDay:
        date += "." + std::to_string(holiday.Day);
        break;
    case HolidayKind::MonthWeek:
        items.push_back(fmt::format("Week={}", holiday.Week));
        break;
    case HolidayKind::MonthWeekDay:
        items.push_back(fmt::format("Week={}", holiday.Week));
        items.push_back(fmt::format("Day={}", holiday.WeekDay));
        break;
    case HolidayKind::Month:
        break;
    }
    items.push_back(DayLineItem("Caption", holiday.Caption));
    if (holiday.isLunar) {
        items.emplace_back("isLunar=1");
    }
    if (holiday.StartYear) {
        items.push_back(fmt::format("StartYear={}", *holiday.StartYear));
    }
    if (!holiday.Enabled) {
        items.emplace_back("Enabled=0");
    }
    if (holiday.Icon) {
        items.push_back(fmt::format("Icon={}", *holiday.Icon));
    }
    std::string attributes;
    for (const std::string& item : items) {
        attributes += (attributes.empty() ? "" : std::string(kSeparator)) + item;
    }
    return date + "=" + attributes;
}

std::string HolidayCaption(std::string_view line)
{
    return DayLineValue(line, "Caption");
}

bool IsLunarHoliday(std::string_view line)
{
    return DayLineValue(line, "isLunar") == "1";
}

std::string HolidayStateLine(std::string_view line)
{
    return HolidayStateText(HolidayCaption(line), DayLineValue(line, "Enabled") != "0");
}

std::string HolidayStateText(std::string_view caption, bool enabled)
{
    return DayLineField(caption) + (enabled ? "=1" : "=0");
}

std::optional<std::size_t> HolidayStateIndex(const StringList& states, std::string_view caption)
{
    // The caption has to pass through DayLineField as it does in HolidayStateText, or a caption
    // changed by it would not be found.
    return IndexOfName(states, DayLineField(caption));
}

// Switching off writes Enabled=0; switching on removes the attribute, since a missing one already
// means on. The date and the other attributes stay, and a line without "=" comes back unchanged.
std::string SetHolidayEnabled(std::string_view line, bool enabled)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::string(line);
    }
    const std::string_view key = line.substr(0, equals + 1);
    if (!enabled) {
        return std::string(key) + SetStrValueSep(line.substr(equals + 1), "Enabled", "0", kSeparator);
    }
    StringList kept;
    for (auto& item : AttributeItems(line)) {
        // Only a match at the very start marks the Enabled item; one further in, say within a
        // caption, must not cost that item its place.
        if (DbcsPosNoCase(item.Text, "Enabled=", 1) != 1) {
            kept.Add(std::move(item.Text));
        }
    }
    return std::string(key) + StringsToStr(kept, kSeparator);
}

// "5.1" gives "5月1日", and month 5 with Week=2 and Day=7 gives "5月第二个星期天". An unusable Week leaves
// the month alone, an unusable Day just drops the weekday.
std::string HolidayTimeText(std::string_view line)
{
    const DatePart date = SplitDate(line);
    std::string text = date.month + "月";
    if (date.hasDay) {
        return text + date.day + "日";
    }
    const std::optional<int> week = NumberIn(DayLineValue(line, "Week"), 1, 5);
    if (!week) {
        return text;
    }
    text += kOccurrenceTexts.at(static_cast<std::size_t>(*week - 1));
    const std::string dayText = DayLineValue(line, "Day");
    if (const std::optional<int> weekDay = NumberIn(dayText, 1, 7)) {
        text += "星期" + std::string(kWeekDayTexts.at(static_cast<std::size_t>(*weekDay - 1)));
    }
    return text;
}

bool HolidayToSchedule(std::string_view line, TScheduleInfo& info)
{
    const DatePart date = SplitDate(line);
    const std::optional<int> month = NumberIn(date.month, 1, 12);
    if (!month) {
        return false;
    }
    std::string head;
    int itemKind = 1;
    if (date.hasDay) {
        const std::optional<int> day = NumberIn(date.day, 1, 31);
        if (!day) {
            return false;
        }
        head = fmt::format("{:02}{:02}", *month, *day);
    } else if (const std::string weekText = DayLineValue(line, "Week"); !weekText.empty()) {
        const std::optional<int> week = NumberIn(weekText, 1, 5);
        const std::string dayText = DayLineValue(line, "Day");
        // A Week without a Day means Monday of that week count, but a Day that is present and out
        // of range refuses the line.
        const std::optional<int> weekDay = dayText.empty() ? std::optional<int>(1) : NumberIn(dayText, 1, 7);
        if (!week || !weekDay) {
            return false;
        }
        itemKind = 2;
        // Month in two digits, then one digit each for week and weekday: the second Sunday of May
        // is "0527". The date 27 May gives the same four characters, so only the item kind, 2 here
        // and 1 for dates, keeps them apart.
        head = fmt::format("{:02}{}{}", *month, *week, *weekDay);
    } else {
        // A holiday with only a month falls on its first day, so May gives "0501".
        head = fmt::format("{:02}01", *month);
    }
    // Every refusal has returned by now, so a false result leaves info untouched. The reset must
    // come before the fields are filled.
    InitScheduleInfo(info);
    info.Caption = HolidayCaption(line);
    info.RecurringKind = srkYearly;
    info.RecurringCount = 1;
    info.RecurringItemKind = itemKind;
    // Overwrites just the first four characters; the rest of the configuration stays as
    // InitScheduleInfo left it.
    info.RecurringConfig.replace(0, head.size(), head);
    info.isLunar = IsLunarHoliday(line);
    return true;
}

} // namespace almanest
