// The Chinese lunar calendar: year table, conversions and names.
#include "foundation/calendar/LunarCalendar.h"

#include "foundation/calendar/AstroChineseCalendar.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace almanest {

// The words of 1906 and 1914 carry the month lengths of the published calendar (1906: 3rd month 30 days, 4th
// 29, so the 4th month begins on 1906-04-24; 1914: 9th month 29 days, 10th 30, the 10th month beginning on
// 1914-11-17); the widely copied table has the two lengths swapped in both years. For 1914 the astronomical
// rules agree; for 1906 they put the new moon a few minutes before midnight of 04-23 in Beijing mean time.
const std::array<std::uint16_t, 201> LunarYearTable = {
    0x4BD8, 0x4AE0, 0xA570, 0x54D5, 0xD260, 0xD950, 0x6554, 0x56AF, 0x9AD0, 0x55D2, // 1900
    0x4AE0, 0xA5B6, 0xA4D0, 0xD250, 0xD255, 0xB54F, 0xD6A0, 0xADA2, 0x95B0, 0x4977, // 1910
    0x497F, 0xA4B0, 0xB4B5, 0x6A50, 0x6D40, 0xAB54, 0x2B6F, 0x9570, 0x52F2, 0x4970, // 1920
    0x6566, 0xD4A0, 0xEA50, 0x6A95, 0x5ADF, 0x2B60, 0x86E3, 0x92EF, 0xC8D7, 0xC95F, // 1930
    0xD4A0, 0xD8A6, 0xB55F, 0x56A0, 0xA5B4, 0x25DF, 0x92D0, 0xD2B2, 0xA950, 0xB557, // 1940
    0x6CA0, 0xB550, 0x5355, 0x4DAF, 0xA5B0, 0x4573, 0x52BF, 0xA9A8, 0xE950, 0x6AA0, // 1950
    0xAEA6, 0xAB50, 0x4B60, 0xAAE4, 0xA570, 0x5260, 0xF263, 0xD950, 0x5B57, 0x56A0, // 1960
    0x96D0, 0x4DD5, 0x4AD0, 0xA4D0, 0xD4D4, 0xD250, 0xD558, 0xB540, 0xB6A0, 0x95A6, // 1970
    0x95BF, 0x49B0, 0xA974, 0xA4B0, 0xB27A, 0x6A50, 0x6D40, 0xAF46, 0xAB60, 0x9570, // 1980
    0x4AF5, 0x4970, 0x64B0, 0x74A3, 0xEA50, 0x6B58, 0x5AC0, 0xAB60, 0x96D5, 0x92E0, // 1990
    0xC960, 0xD954, 0xD4A0, 0xDA50, 0x7552, 0x56A0, 0xABB7, 0x25D0, 0x92D0, 0xCAB5, // 2000
    0xA950, 0xB4A0, 0xBAA4, 0xAD50, 0x55D9, 0x4BA0, 0xA5B0, 0x5176, 0x52BF, 0xA930, // 2010
    0x7954, 0x6AA0, 0xAD50, 0x5B52, 0x4B60, 0xA6E6, 0xA4E0, 0xD260, 0xEA65, 0xD530, // 2020
    0x5AA0, 0x76A3, 0x96D0, 0x4AFB, 0x4AD0, 0xA4D0, 0xD0B6, 0xD25F, 0xD520, 0xDD45, // 2030
    0xB5A0, 0x56D0, 0x55B2, 0x49B0, 0xA577, 0xA4B0, 0xAA50, 0xB255, 0x6D2F, 0xADA0, // 2040
    0x4B63, 0x937F, 0x49F8, 0x4970, 0x64B0, 0x68A6, 0xEA5F, 0x6B20, 0xA6C4, 0xAAEF, // 2050
    0x92E0, 0xD2E3, 0xC960, 0xD557, 0xD4A0, 0xDA50, 0x5D55, 0x56A0, 0xA6D0, 0x55D4, // 2060
    0x52D0, 0xA9B8, 0xA950, 0xB4A0, 0xB6A6, 0xAD50, 0x55A0, 0xABA4, 0xA5B0, 0x52B0, // 2070
    0xB273, 0x6930, 0x7337, 0x6AA0, 0xAD50, 0x4B55, 0x4B6F, 0xA570, 0x54E4, 0xD260, // 2080
    0xE968, 0xD520, 0xDAA0, 0x6AA6, 0x56DF, 0x4AE0, 0xA9D4, 0xA4D0, 0xD150, 0xF252, // 2090
    0xD520,                                                                         // 2100
};

namespace {

constexpr const char* kDigits[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
constexpr const char* kMonthNames[] = {"正", "二", "三", "四", "五", "六",
                                       "七", "八", "九", "十", "冬", "腊"};
constexpr const char* kZodiac[] = {"子鼠", "丑牛", "寅虎", "卯兔", "辰龙", "巳蛇",
                                   "午马", "未羊", "申猴", "酉鸡", "戌狗", "亥猪"};
constexpr const char* kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};

constexpr int kTableFirstDay = 32;  // 1900-01-31, 正月初一 of lunar year 1900
// First day the table no longer serves. It lies inside lunar year 2100, so LunarToSolar can return
// later days, which SolarToLunar then takes from the astronomical date.
constexpr int kTableEndDay = 73416; // 2101-01-01

bool InTable(int year)
{
    return year >= kFirstTableLunarYear && year <= kLastTableLunarYear;
}

// Does no range check of its own: callers must have passed InTable, or the index runs off the
// table.
std::uint16_t WordOf(int year)
{
    return LunarYearTable[static_cast<std::size_t>(year - kFirstTableLunarYear)];
}

// Days from 1900-01-31 to 正月初一 of each table year, and one past the last.
const std::array<int, 202>& YearStarts()
{
    // Running sums, built once at first use and then only read. Entry 0 is 0 and entry 1 is 384:
    // 355 days of regular months in 1900 plus its 29-day leap month.
    static const std::array<int, 202> starts = [] {
        std::array<int, 202> result{};
        for (int year = kFirstTableLunarYear; year <= kLastTableLunarYear; ++year) {
            const auto index = static_cast<std::size_t>(year - kFirstTableLunarYear);
            result[index + 1] = result[index] + LunarYearDays(year);
        }
        return result;
    }();
    return starts;
}

// Needs a day from kTableFirstDay up to, not including, kTableEndDay; an earlier one would give
// index -1. Month lengths are subtracted from the day's offset in its year until the rest fits
// into one month.
LunarDate TableLunarDate(int wholeDay)
{
    const int offset = wholeDay - kTableFirstDay;
    const auto& starts = YearStarts();
    // Finds the first year starting after the day, so the entry before it holds the day. Offset
    // 384, the first day of 1901, finds entry 2 and steps back to 1.
    const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
    const auto index = static_cast<int>(next - starts.begin()) - 1;
    LunarDate result;
    result.year = kFirstTableLunarYear + index;
    int remaining = offset - starts[static_cast<std::size_t>(index)];
    const int leapMonth = GetLunarLeapMonth(result.year);
    for (int month = 1; month <= 12; ++month) {
        const int regular = LunarMonthDays(result.year, month);
        if (remaining < regular) {
            result.month = month;
            result.day = remaining + 1;
            return result;
        }
        remaining -= regular;
        // The leap month follows the regular month of its number, so it is tested once that
        // month's days are gone. In 2020 the 4th month has 30 days: a rest of 30 becomes 0, day 1
        // of leap 4.
        if (month == leapMonth) {
            const int leap = LeapMonthDays(result.year);
            if (remaining < leap) {
                result.month = month;
                result.day = remaining + 1;
                result.isLeap = true;
                return result;
            }
            remaining -= leap;
        }
    }
    return result; // not reached: the year's length covers every day of it
}

// The last astronomical date looked up, since computing one costs many series evaluations.
struct AstroCache {
    std::mutex mutex;
    bool filled = false;
    int day = 0;
    std::optional<LunarDate> date;
};

std::optional<LunarDate> AstroLunarDate(int wholeDay)
{
    static AstroCache cache;
    {
        // Held only for the lookup and released before the slow computation. Two threads may
        // compute at once; the later one sets the entry, and each returns its own result.
        const std::lock_guard lock(cache.mutex);
        if (cache.filled && cache.day == wholeDay) {
            return cache.date;
        }
    }
    std::optional<LunarDate> result;
    if (const auto astro = AstroChineseDate(wholeDay)) {
        result = LunarDate{astro->LunarYear(), astro->month, astro->day, astro->isLeapMonth};
    }
    const std::lock_guard lock(cache.mutex);
    cache.filled = true;
    cache.day = wholeDay;
    cache.date = result;
    return result;
}

int WholeDay(TDateTime date)
{
    // Truncation, not floor, because stored values before 1899-12-30 count the time of day away
    // from zero: -1.25 is 06:00 on day -1, where floor would give -2.
    return static_cast<int>(std::trunc(date));
}

// Index of a Gregorian year in a cycle whose entry 0 falls on the base year, one back when the date still
// lies in the 11th or 12th month of the previous lunar year.
std::size_t LunarYearIndex(TDateTime date, int baseYear, int cycle)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(date, year, month, day);
    const int lunarMonth = MonthOfMonthDay(GetLunarMonthDay(date));
    // The test of the Gregorian month keeps December dates, which can also lie in lunar month 11
    // or 12, in their own year. 2024-02-01 is in lunar month 12 and counts as 2023. Without a
    // lunar date the month is 0 and the year stays.
    if (month <= 3 && lunarMonth >= 11) {
        --year;
    }
    // Adding the cycle lifts the negative remainder of years before the base: 1970 against 1972
    // gives -2, then 10.
    return static_cast<std::size_t>(((year - baseYear) % cycle + cycle) % cycle);
}

} // namespace

int GetLunarLeapMonth(int year)
{
    if (!InTable(year)) {
        return 0;
    }
    const int leap = WordOf(year) & 0xF;
    // 15 means no leap month in this year; it also tells LeapMonthDays that the leap month of the
    // year before was long.
    return leap == 0xF ? 0 : leap;
}

int LeapMonthDays(int year)
{
    if (GetLunarLeapMonth(year) == 0) {
        return 0;
    }
    // The range test comes first so that WordOf is not asked for 2101. The word of 2017 (0x5176)
    // has leap month 6 and that of 2018 (0x52BF) ends in 15, so leap 6 of 2017 has 30 days.
    const bool longLeap = year < kLastTableLunarYear && (WordOf(year + 1) & 0xF) == 0xF;
    return longLeap ? 30 : 29;
}

int LunarMonthDays(int year, int month)
{
    if (!InTable(year) || month > 12) {
        return 0;
    }
    // Month 1 sits in bit 15 and month 12 in bit 4; the max keeps lower month numbers from
    // shifting past the word.
    const int bit = 16 - std::max(month, 1);
    return (WordOf(year) >> bit) & 1 ? 30 : 29;
}

int LunarYearDays(int year)
{
    if (!InTable(year)) {
        return 0;
    }
    // Twelve months of 29 days; the loop adds one for each long month. For 2017 the sum is 348 + 6
    // + 30 = 384.
    int days = 348;
    for (int month = 1; month <= 12; ++month) {
        days += LunarMonthDays(year, month) - 29;
    }
    return days + LeapMonthDays(year);
}

std::optional<LunarDate> SolarToLunar(TDateTime date)
{
    const int day = WholeDay(date);
    if (day >= kTableFirstDay && day < kTableEndDay) {
        return TableLunarDate(day);
    }
    return AstroLunarDate(day);
}

int GetLunarMonthDay(TDateTime date)
{
    const std::optional<LunarDate> lunar = SolarToLunar(date);
    return lunar ? ToMonthDay(*lunar) : 0;
}

std::optional<TDateTime> LunarToSolar(int year, int month, int day, bool isLeap)
{
    if (!InTable(year) || month < 1 || month > 12 || day < 1) {
        return std::nullopt;
    }
    const int leapMonth = GetLunarLeapMonth(year);
    // Without a leap month leapMonth is 0, which no month accepted above equals, so a leap request
    // fails here.
    if (isLeap && month != leapMonth) {
        return std::nullopt;
    }
    const int length = isLeap ? LeapMonthDays(year) : LunarMonthDays(year, month);
    if (day > length) {
        return std::nullopt;
    }
    int offset = YearStarts()[static_cast<std::size_t>(year - kFirstTableLunarYear)];
    for (int m = 1; m < month; ++m) {
        offset += LunarMonthDays(year, m);
    }
    // A leap date lies after the regular month of its own number; a regular date lies after the
    // leap month only if its number is higher. In 2020, leap 4 day 1 is 29 + 30 + 30 + 30 = 119
    // days into the year, and 5th month day 1 is 119 + 29 = 148.
    if (leapMonth != 0 && (leapMonth < month || isLeap)) {
        offset += isLeap ? LunarMonthDays(year, month) : LeapMonthDays(year);
    }
    return static_cast<TDateTime>(kTableFirstDay + offset + day - 1);
}

std::string LunarDayName(int day)
{
    if (day < 1 || day > 30) {
        return {};
    }
    if (day <= 10) {
        return std::string("初") + kDigits[day - 1];
    }
    if (day < 20) {
        return std::string("十") + kDigits[day - 11];
    }
    // 20 and 30 need their own words, since the digit lookup would put 十 after the prefix, as it
    // does for 初十.
    if (day == 20) {
        return "二十";
    }
    if (day < 30) {
        return std::string("廿") + kDigits[day - 21];
    }
    return "三十";
}

std::string LunarMonthName(int month, bool isLeap)
{
    std::string name = isLeap ? "闰" : "";
    if (month >= 1 && month <= 10) {
        name += kDigits[month - 1];
    } else if (month == 11 || month == 12) {
        name += std::string("十") + kDigits[month - 11];
    }
    return name + "月";
}

std::string GetLunarMonthName(TDateTime date)
{
    const int monthDay = GetLunarMonthDay(date);
    const int month = MonthOfMonthDay(monthDay);
    if (month < 1 || month > 12) {
        return {};
    }
    return std::string(monthDay < 0 ? "闰" : "") + kMonthNames[month - 1] + "月";
}

std::string GetLunarDayName(TDateTime date, bool festivals)
{
    const int monthDay = GetLunarMonthDay(date);
    if (festivals) {
        // Days of a leap month are negative (leap 5th month day 5 is -505), so no festival matches
        // them.
        switch (monthDay) {
        case 101:
            return "春节";
        case 115:
            return "元宵节";
        case 505:
            return "端午节";
        case 815:
            return "中秋节";
        case 909:
            return "重阳节";
        default:
            break;
        }
        // The last day of the year can be 29 or 30, so it is found by asking whether the next day
        // is 101.
        if (GetLunarMonthDay(date + 1) == 101) {
            return "除夕";
        }
    }
    return LunarDayName(DayOfMonthDay(monthDay));
}

std::string GetLunarDateText(TDateTime date)
{
    return GetLunarMonthName(date) + GetLunarDayName(date, true);
}

std::string GetZodiacAnimal(TDateTime date)
{
    // 1972 is a 子 year: 2024 gives 52 % 12 = 4, 辰龙.
    return kZodiac[LunarYearIndex(date, 1972, 12)];
}

std::string GetHeavenlyStem(TDateTime date)
{
    return kStems[LunarYearIndex(date, 1974, 10)];
}

} // namespace almanest
