// The 24 solar terms and the sexagenary counts of months and days.
#include "foundation/calendar/SolarTerms.h"

#include "foundation/calendar/AstroChineseCalendar.h"
#include "foundation/calendar/SolarTermCache.h"

#include <cmath>

namespace almanest {

namespace {

// Names by k = 1..24.
constexpr const char* kTermNames[] = {"立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满",
                                      "芒种", "夏至", "小暑", "大暑", "立秋", "处暑", "白露", "秋分",
                                      "寒露", "霜降", "立冬", "小雪", "大雪", "冬至", "小寒", "大寒"};

// Minutes from the base moment to term i of 1900 by the mean-year formula.
constexpr int kFormulaMinutes[] = {0,      21208,  42467,  63836,  85337,  107014, 128867, 150921,
                                   173149, 195551, 218072, 240693, 263343, 285989, 308563, 331033,
                                   353350, 375494, 397447, 419210, 440795, 462224, 483532, 504758};
constexpr double kMeanYearMSecs = 31556925974.7;

constexpr const char* kStems[] = {"甲", "乙", "丙", "丁", "戊", "己", "庚", "辛", "壬", "癸"};
constexpr const char* kBranches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};

constexpr int kDayOf19000101 = 2;

// Term index c of the Sun's longitude (15c degrees, 0 at the March equinox) of k and of i.
int LongitudeIndexOfTerm(int k)
{
    // k = 4, 春分, gives 0; k = 1, 立春, gives 21, which is 315 degrees.
    return (k + 20) % 24;
}

int TermOfGregorianIndex(int i)
{
    // i counts from the first term of January: 0 gives 23, 小寒, and 2 gives 1, 立春.
    return (i + 22) % 24 + 1;
}

std::optional<TDateTime> ChinaTermMoment(int year, int k)
{
    const std::optional<TDateTime> moment = CachedSolarTermMoment(year, LongitudeIndexOfTerm(k));
    if (!moment) {
        return std::nullopt;
    }
    // The cache holds dynamical time. Converting before callers take the day keeps a term near
    // midnight on its civil day in China.
    return ChinaTimeOfDynamical(*moment);
}

int PositiveModulo(int value, int divisor)
{
    return (value % divisor + divisor) % divisor;
}

} // namespace

std::string GetSolarTermName(int k)
{
    return k >= 1 && k <= 24 ? kTermNames[k - 1] : "";
}

TDateTime GetSolarTermTime(int year, int k, bool sameYear)
{
    if (k < 1 || k > 24) {
        return 0;
    }
    // k counts from 立春, so 小寒 and 大寒 fall in January. Without sameYear they come from the next
    // January, which keeps terms 1 to 24 in order of time.
    const int termYear = !sameYear && k >= 23 ? year + 1 : year;
    const std::optional<TDateTime> moment = ChinaTermMoment(termYear, k);
    if (!moment) {
        return 0;
    }
    // The moment is a continuous day count; before 1899-12-30 a date-time value counts its time of day away
    // from zero.
    const double day = std::floor(*moment);
    return ComposeDateTime(day, *moment - day);
}

std::optional<int> SolarTermDay(int year, int i)
{
    if (i < 0 || i > 23) {
        return std::nullopt;
    }
    const std::optional<TDateTime> moment = ChinaTermMoment(year, TermOfGregorianIndex(i));
    if (!moment) {
        return std::nullopt;
    }
    // floor suits this continuous count as trunc suits stored values: the moment -9.75 is stored
    // as -10.25, and both give day -10.
    return static_cast<int>(std::floor(*moment));
}

TDateTime CalcSolarTermTime(int year, int i)
{
    if (i < 0 || i > 23) {
        return 0;
    }
    static const long long baseMSecs = DateTimeToMSecs(EncodeDateTime(1900, 1, 6, 2, 5, 0, 0));
    // 60000.0 makes the product a double; 504758 * 60000 would overflow a 32-bit int. Term 0 of
    // 1901 comes 365 days 5:48:45.975 after the base, at 07:53:45.975 on 1901-01-06.
    const double offset = kFormulaMinutes[i] * 60000.0 + (year - 1900) * kMeanYearMSecs;
    return MSecsToDateTime(baseMSecs + std::llround(offset));
}

TDateTime SolarTermDate(int year, int i)
{
    return CalcSolarTermTime(year, i);
}

std::string SolarTermName(TDateTime date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(date, year, month, day);
    const int wholeDay = static_cast<int>(std::trunc(date));
    // The two terms of a Gregorian month: February tries 2 and 3, 立春 and 雨水. An empty SolarTermDay
    // equals no day.
    for (const int i : {2 * month - 2, 2 * month - 1}) {
        if (SolarTermDay(year, i) == wholeDay) {
            return GetSolarTermName(TermOfGregorianIndex(i));
        }
    }
    return {};
}

GanZhiCycle GetGanZhiCycle(TDateTime date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(date, year, month, day);
    const int wholeDay = static_cast<int>(std::trunc(date));
    const std::optional<int> firstTermDay = SolarTermDay(year, 2 * month - 2);
    // Whole days are compared, so the hours before the term's moment already belong to the new
    // month. Without a term the month counts as not begun.
    const bool termReached = firstTermDay && wholeDay >= *firstTermDay;
    GanZhiCycle result;
    // 2024-02-04, the day of 立春, gives 124 * 12 + 2 + 12 = 1502, 丙寅; the day before gives 1501,
    // 乙丑.
    result.month = (year - 1900) * 12 + month + (termReached ? 12 : 11);
    // 1900-01-01 gets 10, which GetGanZhiName reads as 甲戌.
    result.day = wholeDay - kDayOf19000101 + 10;
    return result;
}

std::string GetGanZhiName(int count)
{
    // Both names come from one count, so the pairs repeat after 60. Counts of early dates are
    // negative, hence PositiveModulo: -1 gives 癸亥.
    return std::string(kStems[PositiveModulo(count, 10)]) + kBranches[PositiveModulo(count, 12)];
}

} // namespace almanest
