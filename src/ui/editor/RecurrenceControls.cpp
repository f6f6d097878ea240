// The values of the reminder editor's recurrence page and advance controls: presets, writing and reading.
#include "ui/editor/RecurrenceControls.h"

#include "foundation/calendar/DateArithmetic.h"
#include "foundation/text/StringRoutines.h"

#include <algorithm>
#include <cstdlib>

namespace almanest {
namespace {

// Plain values of the recurrence controls are converted to and from the fields of a TScheduleInfo.
// PresetRecurrenceFromDate fills the pattern of the current kind from a date. WriteRecurrence
// encodes the values into RecurringConfig, whose layout depends on the kind, with
// RecurringItemKind telling the day form from the weekday form. ReadRecurrence presets first and
// then overlays what the record holds, so the writing and reading helpers of a kind must agree on
// character positions. The advance functions handle the separate warning, whose units depend on
// the recurrence.
constexpr int kOrdinals = 5; // "第一个" .. "最后一个"
constexpr int kWeekdays = 7;
constexpr int kMonths = 12;

// The occurrence of the date's weekday within its month as a list index; the fifth selects "最后一个".
int OrdinalIndexOfDay(int day)
{
    // Day 7 gives 0, day 8 gives 1, and days 29 to 31 give 4, the last item.
    return std::min((day - 1) / 7, kOrdinals - 1);
}

// The digit of a list index: index + 1, "0" when nothing is selected.
char IndexDigit(int index)
{
    // The clamp keeps the result to one character, so the positions after it in the config do not
    // shift.
    return static_cast<char>('0' + std::clamp(index + 1, 0, 9));
}

// The list index a stored digit selects; the first item when the digit is no item of a list of `count`.
int DigitIndex(const std::string& config, std::size_t position, int count)
{
    if (position >= config.size())
        return 0;
    // '3' gives 2; '0' gives -1 and '6' in a list of five gives 5, and both of these fall back to
    // 0.
    const int index = config[position] - '1';
    return index >= 0 && index < count ? index : 0;
}

// The integer of two characters; `fallback` when they are no integer.
int TwoDigits(const std::string& config, std::size_t position, int fallback)
{
    // substr throws for a position beyond the end, which a short config could otherwise cause.
    if (position >= config.size())
        return fallback;
    return StrToIntSafe(config.substr(position, 2), fallback);
}

void PresetWeek(TRecurrenceValues& values, int weekday)
{
    // Monday alone is the initial state of the boxes, so it is taken as not yet chosen; another
    // pattern is kept.
    const bool onlyMonday =
        values.Weekdays[0] &&
        std::none_of(values.Weekdays.begin() + 1, values.Weekdays.end(), [](bool on) { return on; });
    if (!onlyMonday)
        return;
    // Cleared before the weekday is set, so that weekday 1 ends with the first box on again.
    values.Weekdays[0] = false;
    values.Weekdays.at(static_cast<std::size_t>(weekday - 1)) = true;
}

void PresetMonth(TRecurrenceValues& values, TDateTime date, int day, int weekday)
{
    // The ordinal is counted from the solar day, so the lunar branch leaves MonthTimes as it was.
    // Solar day 18 with weekday 4 gives MonthDay 18, MonthTimes 2 and MonthWeek 3.
    if (values.MonthLunar) {
        values.MonthDay = GetLunarDayOf(date);
    } else {
        values.MonthDay = day;
        values.MonthTimes = OrdinalIndexOfDay(day);
    }
    values.MonthWeek = weekday - 1;
}

void PresetYear(TRecurrenceValues& values, TDateTime date, int month, int day, int weekday)
{
    if (values.YearLunar) {
        // The sign is dropped and the month held to 1..12 before it becomes a list index: -4
        // selects index 3.
        values.YearMonth = std::clamp(std::abs(GetLunarMonthOf(date)), 1, kMonths) - 1;
        values.YearDay = GetLunarDayOf(date);
    } else {
        values.YearMonth = month - 1;
        values.YearDay = day;
        values.YearWeekTimes = OrdinalIndexOfDay(day);
    }
    // Follows the branches so that the weekday form's own month list gets the month found in
    // either calendar.
    values.YearWeekMonth = values.YearMonth;
    values.YearWeek = weekday - 1;
}

TDateTime EndMoment(const TRecurrenceValues& values)
{
    // Kinds without a time of day end at the last second of the end date, so that day still
    // belongs to the series.
    const TDateTime timeOfDay =
        KindHasTimeOfDay(values.Kind) ? TimeOf(values.EndTimeOfDay) : EncodeTime(23, 59, 59, 0);
    return DateOf(values.EndDate) + timeOfDay;
}

void WriteEnd(const TRecurrenceValues& values, TScheduleInfo& info)
{
    switch (values.EndKind) {
    case sekTriggerCount:
        info.EndKind = sekTriggerCount;
        // Raised to at least 1 before the cast, since a negative count would wrap to a huge
        // unsigned number.
        info.EndCount = static_cast<uint32_t>(std::max(values.EndCount, 1));
        break;
    case sekDate:
        info.EndKind = sekDate;
        info.EndTime = EndMoment(values);
        break;
    default:
        info.EndKind = sekNone;
        break;
    }
}

std::string WeeklyConfig(const TRecurrenceValues& values)
{
    std::string config;
    // One character per day: Monday and Wednesday give "1010000".
    for (const bool on : values.Weekdays)
        config += BoolToStr01(on);
    return config;
}

std::string MonthlyConfig(const TRecurrenceValues& values, const std::string& monthMask, int& itemKind)
{
    std::string config = kDefaultRecurringConfig;
    // The padding makes months missing from a short mask count as included: "101" becomes
    // "101111111111". The pattern follows at positions 12 and 13, so the default config must have
    // at least 14 characters.
    config.replace(0, kMonths, (monthMask + std::string(kMonths, '1')).substr(0, kMonths));
    if (values.MonthByWeekday) {
        itemKind = 2;
        // The third Friday, indexes 2 and 4, is stored as "35", while day 7 is stored as "07"; the
        // item kind tells which form the two characters have.
        config[12] = IndexDigit(values.MonthTimes);
        config[13] = IndexDigit(values.MonthWeek);
    } else {
        itemKind = 1;
        config.replace(12, 2, IntToStrZero(values.MonthDay, 2));
    }
    return config;
}

std::string YearlyConfig(const TRecurrenceValues& values, int& itemKind)
{
    std::string config = kDefaultRecurringConfig;
    // Both forms put the month in the first two characters. 5 March becomes "0305" with item kind
    // 1, the second Tuesday of March "0322" with item kind 2.
    if (values.YearByWeekday) {
        itemKind = 2;
        config.replace(0, 2, IntToStrZero(values.YearWeekMonth + 1, 2));
        config[2] = IndexDigit(values.YearWeekTimes);
        config[3] = IndexDigit(values.YearWeek);
    } else {
        itemKind = 1;
        config.replace(0, 2, IntToStrZero(values.YearMonth + 1, 2));
        config.replace(2, 2, IntToStrZero(values.YearDay, 2));
    }
    return config;
}

void ReadMonthly(const TScheduleInfo& info, TRecurrenceValues& values)
{
    const std::string& config = info.RecurringConfig;
    // An item kind other than 1, including 0, is read as the weekday form.
    values.MonthByWeekday = info.RecurringItemKind != 1;
    if (values.MonthByWeekday) {
        values.MonthTimes = DigitIndex(config, 12, kOrdinals);
        values.MonthWeek = DigitIndex(config, 13, kWeekdays);
    } else {
        // "00" gives day 1 and "45" gives day 31, so the day control gets a value within its
        // range.
        values.MonthDay = std::clamp(TwoDigits(config, 12, 1), 1, 31);
    }
    values.MonthLunar = info.isLunar;
}

void ReadYearly(const TScheduleInfo& info, TRecurrenceValues& values)
{
    const std::string& config = info.RecurringConfig;
    // Read before the branch because both forms store it at the same place; the month list of the
    // form not in use keeps its earlier value.
    const int month = std::clamp(TwoDigits(config, 0, 1), 1, kMonths) - 1;
    values.YearByWeekday = info.RecurringItemKind != 1;
    if (values.YearByWeekday) {
        values.YearWeekMonth = month;
        values.YearWeekTimes = DigitIndex(config, 2, kOrdinals);
        values.YearWeek = DigitIndex(config, 3, kWeekdays);
    } else {
        values.YearMonth = month;
        values.YearDay = std::clamp(TwoDigits(config, 2, 1), 1, 31);
    }
    values.YearLunar = info.isLunar;
}

void ReadEnd(const TScheduleInfo& info, TRecurrenceValues& values)
{
    switch (info.EndKind) {
    case sekDate:
        values.EndKind = sekDate;
        values.EndDate = DateOf(info.EndTime);
        values.EndTimeOfDay = TimeOf(info.EndTime);
        break;
    case sekTriggerCount:
        values.EndKind = sekTriggerCount;
        // A stored 0 is shown as 1 and 20000 as 9999.
        values.EndCount = std::clamp(static_cast<int>(info.EndCount), 1, 9999);
        break;
    default:
        values.EndKind = sekNone;
        break;
    }
}

} // namespace

bool IsLunarRecurrence(const TRecurrenceValues& values)
{
    // A lunar flag counts just for its own page: YearLunar left on from earlier has no effect
    // while the kind is monthly.
    return (values.Kind == srkYearly && values.YearLunar) || (values.Kind == srkMonthly && values.MonthLunar);
}

bool KindHasTimeOfDay(int kind)
{
    return kind == srkMinute || kind == srkHourly;
}

void PresetRecurrenceFromDate(TRecurrenceValues& values, TDateTime date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(date, year, month, day);
    const int weekday = GetWeekDay(date);
    switch (values.Kind) {
    case srkWeekly:
        PresetWeek(values, weekday);
        break;
    case srkMonthly:
        PresetMonth(values, date, day, weekday);
        break;
    case srkYearly:
        PresetYear(values, date, month, day, weekday);
        break;
    default:
        break;
    }
}

void WriteRecurrence(const TRecurrenceValues& values, const std::string& monthMask, TScheduleInfo& info)
{
    // Returns before the end is written, so the other fields keep what the record held; this is
    // why the record should be freshly reset.
    if (!values.Recurring) {
        info.RecurringKind = srkNone;
        return;
    }
    WriteEnd(values, info);
    info.isLunar = IsLunarRecurrence(values);
    // Tested before the cast, so that a code outside 1..6 is stored as srkNone.
    const bool knownKind = values.Kind >= srkMinute && values.Kind <= srkYearly;
    info.RecurringKind = knownKind ? static_cast<TScheduleRecurringKind>(values.Kind) : srkNone;
    // Stays 0 for the kinds with no choice between day and weekday form.
    int itemKind = 0;
    switch (values.Kind) {
    case srkWeekly:
        info.RecurringConfig = WeeklyConfig(values);
        break;
    case srkMonthly:
        info.RecurringConfig = MonthlyConfig(values, monthMask, itemKind);
        break;
    case srkYearly:
        info.RecurringConfig = YearlyConfig(values, itemKind);
        break;
    default:
        info.RecurringConfig = kDefaultRecurringConfig;
        break;
    }
    info.RecurringItemKind = itemKind;
    info.RecurringCount = values.Count;
}

void ReadRecurrence(const TScheduleInfo& info, TDateTime date, TRecurrenceValues& values)
{
    values.Recurring = info.RecurringKind != srkNone;
    if (info.RecurringKind >= srkMinute && info.RecurringKind <= srkYearly) {
        values.Kind = info.RecurringKind;
        // Needs values.Kind from the line above, as it selects the pattern to preset; the record's
        // own pattern then overwrites the parts it covers.
        PresetRecurrenceFromDate(values, date);
        if (info.RecurringKind == srkWeekly) {
            // Replaces the preset for the whole week; a day beyond the end of a short config is
            // off.
            for (std::size_t i = 0; i < values.Weekdays.size(); ++i)
                values.Weekdays[i] = i < info.RecurringConfig.size() && info.RecurringConfig[i] == '1';
        } else if (info.RecurringKind == srkMonthly) {
            ReadMonthly(info, values);
        } else if (info.RecurringKind == srkYearly) {
            ReadYearly(info, values);
        }
        values.Count = std::clamp(info.RecurringCount, 1, 9999);
    }
    // Outside the kind test, so the end controls follow the record even when it does not recur.
    ReadEnd(info, values);
}

std::vector<int> AdvanceUnits(bool recurring, int kind, bool specifyTime)
{
    std::vector<int> units{srkMinute, srkHourly, srkDaily, srkWeekly, srkMonthly};
    if (recurring) {
        // The units up to the recurrence's own, a week warning at most a day ahead and a year a month ahead.
        static constexpr int kLastUnit[] = {5, 1, 2, 3, 3, 4, 5};
        // The units are in code order, so cutting the length sets the largest one. A weekly kind,
        // code 4, keeps three: minute, hour and day.
        units.resize(static_cast<std::size_t>(kLastUnit[std::clamp(kind, 0, 6)]));
        // Without a time of day, minutes and hours drop out, leaving the weekly kind with day
        // alone. Minute and hour kinds keep their units here; AdvanceAllowed rules them out
        // instead.
        if (!specifyTime && kind >= srkDaily)
            units.erase(units.begin(), units.begin() + std::min<std::ptrdiff_t>(2, std::ssize(units)));
    } else if (!specifyTime) {
        units.erase(units.begin(), units.begin() + 2);
    }
    return units;
}

bool AdvanceAllowed(bool recurring, int kind, bool specifyTime)
{
    return !(recurring && KindHasTimeOfDay(kind) && !specifyTime);
}

std::string AdvanceUnitWord(int unit)
{
    static const char* const kWords[] = {"分钟", "小时", "天", "周", "月", "年"};
    return unit >= 1 && unit <= 6 ? kWords[unit - 1] : kWords[0];
}

void WriteAdvance(const TAdvanceValues& values, bool allowed, TScheduleInfo& info)
{
    info.isAdvance = allowed && values.Checked;
    if (!info.isAdvance)
        return;
    // A unit of 0, meaning none chosen, is stored as srkNone, which ReadAdvance shows as minutes.
    info.AdvanceKind =
        values.Unit >= 1 && values.Unit <= 6 ? static_cast<TScheduleRecurringKind>(values.Unit) : srkNone;
    info.AdvanceCount = values.Count;
}

void ReadAdvance(const TScheduleInfo& info, TAdvanceValues& values)
{
    values.Checked = info.isAdvance;
    if (!info.isAdvance)
        return;
    values.Count = std::clamp(info.AdvanceCount, 1, 9999);
    values.Unit = info.AdvanceKind >= 1 && info.AdvanceKind <= 6 ? info.AdvanceKind : srkMinute;
}

} // namespace almanest
