// Date arithmetic in solar and lunar units, the date information text and setting the computer's clock.
#include "foundation/calendar/DateArithmetic.h"

#include "foundation/calendar/LunarCalendar.h"
#include "foundation/calendar/SolarTerms.h"
#include "foundation/calendar/SystemClockSetter.h"
#include "foundation/text/TextEncoding.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fmt/format.h>
#include <stdexcept>

namespace almanest {
namespace {

constexpr long long kMSecsPerSecond = 1000;
constexpr long long kMSecsPerMinute = 60 * kMSecsPerSecond;
constexpr long long kMSecsPerHour = 60 * kMSecsPerMinute;
constexpr long long kMSecsPerWeek = 7 * kMSecsPerDay;

// Milliseconds per unit of the exact units of IncDateTimeUnit (second .. week).
constexpr std::array<long long, 5> kUnitMSecs = {kMSecsPerSecond, kMSecsPerMinute, kMSecsPerHour,
                                                 kMSecsPerDay, kMSecsPerWeek};
constexpr int kMonthUnit = 5;
constexpr int kYearUnit = 6;
// A year step beyond this many years leaves the calendar's range whatever the start.
constexpr int kMaxYearStep = 10000;

// Lunar months are at least 29 days long, so 28-day steps never pass over one; the month search of
// EncodeLunarDate needs a handful of them and gives up after this many.
constexpr int kLunarProbeStep = 28;
constexpr int kMaxLunarProbes = 40;

constexpr std::array<const char*, 10> kChineseDigits = {"〇", "一", "二", "三", "四",
                                                        "五", "六", "七", "八", "九"};
constexpr std::array<const char*, 7> kWeekDayNames = {"星期日", "星期一", "星期二", "星期三",
                                                      "星期四", "星期五", "星期六"};

// The `ordinal`-th (above 4: the last) `weekDay` among `length` days from `firstDay` (a whole day); 0 when
// none.
TDateTime NthWeekDayInDays(int ordinal, int weekDay, TDateTime firstDay, int length)
{
    if (weekDay < 1 || weekDay > 7 || ordinal < 1 || length < 1) {
        return 0;
    }
    const TDateTime lastDay = firstDay + length - 1;
    if (ordinal > 4) {
        return lastDay - (GetWeekDay(lastDay) - weekDay + 7) % 7;
    }
    const TDateTime day = firstDay + (weekDay - GetWeekDay(firstDay) + 7) % 7 + 7 * (ordinal - 1);
    return day <= lastDay ? day : 0;
}

// Moves a probe that lies in the wanted lunar month to the lunar day `day`, or to the month's last day when
// the month is shorter. Days within a month count up by one, so the single-day walk is computed.
long long MoveToLunarDay(long long probe, int probeMonthDay, int day)
{
    const int probeDay = DayOfMonthDay(probeMonthDay);
    if (probeDay >= day) {
        return probe - (probeDay - day);
    }
    const long long target = probe + (day - probeDay);
    const int targetDay = DayOfMonthDay(GetLunarMonthDay(static_cast<TDateTime>(target)));
    // Past the month's end the target lies in the next month, `targetDay` days after the last day.
    return targetDay == day ? target : target - targetDay;
}

std::string ChineseDigitsOf(int number, int width)
{
    std::string text;
    for (const char digit : fmt::format("{:0{}d}", number, width)) {
        if (digit >= '0' && digit <= '9') {
            text += kChineseDigits[static_cast<std::size_t>(digit - '0')];
        }
    }
    return text;
}

// The number of a month 1..12 in Chinese: 一 .. 九, 十, 十一, 十二.
std::string ChineseMonthNumber(int month)
{
    if (month < 10) {
        return kChineseDigits[static_cast<std::size_t>(month)];
    }
    return std::string("十") + (month > 10 ? kChineseDigits[static_cast<std::size_t>(month - 10)] : "");
}

// The first (index 0) or second (index 1) character of a UTF-8 text.
std::string CharacterAt(const std::string& text, int index)
{
    std::size_t pos = 0;
    for (int i = 0; i < index && pos < text.size(); ++i) {
        pos += Utf8CharLengthAt(text, pos);
    }
    return pos < text.size() ? text.substr(pos, Utf8CharLengthAt(text, pos)) : std::string();
}

std::uint64_t MSecsSinceBoot()
{
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
}

std::string SolarLine(TDateTime value)
{
    const DateParts date = DecodeDateTime(value);
    return fmt::format("公历:{}年{}月{}日 {}", date.year, date.month, date.day,
                       kWeekDayNames[static_cast<std::size_t>(DayOfWeek(value) - 1)]);
}

std::string LunarLine(TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeLunarDate(value, year, month, day);
    std::string line = "农历:" + ChineseDigitsOf(year, 4) + "年" + GetLunarDateText(value);
    if (const int leapMonth = GetLunarLeapMonth(year); leapMonth > 0) {
        line += " 闰" + ChineseMonthNumber(leapMonth) + "月";
    }
    return line;
}

std::string GanZhiLine(TDateTime value)
{
    const GanZhiCycle cycle = GetGanZhiCycle(value);
    return fmt::format("干支:{}({})年{}月{}日", GetGanZhiYearName(value),
                       CharacterAt(GetZodiacAnimal(value), 1), GetGanZhiName(cycle.month),
                       GetGanZhiName(cycle.day));
}

std::string TimeLine()
{
    return "时间:" + FormatDateTime("h:nn:ss", Now());
}

} // namespace

TDateTime IncDateTimeUnit(int number, int kind, bool lunar, TDateTime value)
{
    if (kind >= 0 && kind < static_cast<int>(kUnitMSecs.size())) {
        return MSecsToDateTime(DateTimeToMSecs(value) + number * kUnitMSecs[static_cast<std::size_t>(kind)]);
    }
    if (kind == kMonthUnit) {
        return lunar ? IncLunarMonth(number, value) : IncMonth(value, number);
    }
    if (kind == kYearUnit) {
        if (std::abs(static_cast<long long>(number)) > kMaxYearStep) {
            throw std::out_of_range("year step leaves the years 1..9999");
        }
        return lunar ? IncLunarYear(number, value) : IncYear(value, number);
    }
    return value;
}

int GetWeekDay(TDateTime value)
{
    return DayOfTheWeek(value);
}

int GetWeekOfMonth(TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    const int firstSunday = 1 + (7 - GetWeekDay(EncodeDate(year, month, 1))) % 7;
    const int sundays = day >= firstSunday ? (day - firstSunday) / 7 + 1 : 0;
    const bool lastDayIsSunday = day == DaysInAMonth(year, month) && GetWeekDay(value) == 7;
    return 1 + sundays - (lastDayIsSunday ? 1 : 0);
}

TDateTime GetNthWeekDayOfMonth(int ordinal, int weekDay, TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    return NthWeekDayInDays(ordinal, weekDay, EncodeDate(year, month, 1), DaysInAMonth(year, month));
}

int CompareDateTimeSec(TDateTime a, TDateTime b)
{
    constexpr double kOneSecond = 1.157407408e-5;
    if (std::fabs(a - b) <= kOneSecond) {
        const DateParts partsA = DecodeDateTime(a);
        const DateParts partsB = DecodeDateTime(b);
        if (partsA.hour == partsB.hour && partsA.minute == partsB.minute && partsA.second == partsB.second) {
            return 0;
        }
    }
    return a > b ? 1 : -1;
}

TDateTime EncodeLunarDate(int year, int month, int day)
{
    const std::optional<TDateTime> start = TryEncodeDate(year, month, month == 2 && day > 28 ? 28 : day);
    if (!start || day > 31) {
        return 0;
    }
    auto probe = static_cast<long long>(*start);
    int monthDay = GetLunarMonthDay(*start);
    // A leap month of the wanted number is accepted at the first probe only; later probes pass over leap
    // months, whose negative numbers count as below the wanted month.
    if (MonthOfMonthDay(monthDay) != month) {
        int probes = 0;
        while (monthDay / 100 != month) {
            if (++probes > kMaxLunarProbes) {
                return 0;
            }
            const int probeMonth = monthDay / 100;
            const bool aheadInThisYear = probeMonth > month && probeMonth - month < 5;
            probe += aheadInThisYear ? -kLunarProbeStep : kLunarProbeStep;
            monthDay = GetLunarMonthDay(static_cast<TDateTime>(probe));
        }
    }
    return static_cast<TDateTime>(MoveToLunarDay(probe, monthDay, day));
}

void DecodeLunarDate(TDateTime value, int& year, int& month, int& day)
{
    int solarYear = 0, solarMonth = 0, solarDay = 0;
    DecodeDate(value, solarYear, solarMonth, solarDay);
    const int monthDay = GetLunarMonthDay(value);
    month = MonthOfMonthDay(monthDay);
    day = DayOfMonthDay(monthDay);
    // January and February dates may still lie in lunar months 11 and 12 of the year before.
    year = std::abs(month - solarMonth) > 3 ? solarYear - 1 : solarYear;
}

void AddLunarMonthsYMD(int& year, int& month, int& day, int count)
{
    year += count / 12;
    month += count % 12;
    if (month > 12) {
        month -= 12;
        ++year;
    } else if (month < 1) {
        month += 12;
        --year;
    }
    if (const TDateTime date = EncodeLunarDate(year, month, day); date != 0) {
        DecodeLunarDate(date, year, month, day);
    }
}

TDateTime IncLunarMonth(int count, TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeLunarDate(value, year, month, day);
    AddLunarMonthsYMD(year, month, day, count);
    const TDateTime date = EncodeLunarDate(year, month, day);
    return date == 0 ? 0 : ComposeDateTime(date, TimeOf(value));
}

TDateTime IncLunarYear(int count, TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeLunarDate(value, year, month, day);
    const TDateTime date = EncodeLunarDate(year + count, month, day);
    return date == 0 ? 0 : ComposeDateTime(date, TimeOf(value));
}

int GetLunarMonthOf(TDateTime value)
{
    return MonthOfMonthDay(GetLunarMonthDay(value));
}

int GetLunarDayOf(TDateTime value)
{
    return DayOfMonthDay(GetLunarMonthDay(value));
}

int DaysInLunarMonth(int year, int month)
{
    // Day 30 exists or the 30th day from the start already lies in the next month (which may be a leap
    // month, so the day before the following regular month is not the answer).
    const TDateTime start = EncodeLunarDate(year, month, 1);
    if (start == 0) {
        return 0;
    }
    return GetLunarDayOf(start + 29) == 30 ? 30 : 29;
}

int DaysInLunarMonthOf(TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeLunarDate(value, year, month, day);
    return DaysInLunarMonth(year, month);
}

TDateTime StartOfLunarMonth(TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeLunarDate(value, year, month, day);
    return EncodeLunarDate(year, month, 1);
}

TDateTime GetNthWeekDayOfLunarMonth(int ordinal, int weekDay, TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeLunarDate(value, year, month, day);
    const TDateTime start = EncodeLunarDate(year, month, 1);
    const TDateTime found =
        start == 0 ? 0 : NthWeekDayInDays(ordinal, weekDay, start, DaysInLunarMonth(year, month));
    return found == 0 ? 0 : ComposeDateTime(found, TimeOf(value));
}

std::string GetGanZhiYearName(TDateTime value)
{
    return GetHeavenlyStem(value) + CharacterAt(GetZodiacAnimal(value), 0);
}

std::string UptimeText(std::uint64_t msecs)
{
    const std::uint64_t seconds = msecs / 1000;
    return fmt::format("系统启动:{}小时{}分{}秒", msecs / 3600000, seconds % 3600 / 60, seconds % 60);
}

std::string GetDateInfoText(int kind, TDateTime value)
{
    switch (kind) {
    case 1:
        return SolarLine(value);
    case 2:
        return LunarLine(value);
    case 3:
        return GanZhiLine(value);
    case 4:
        return TimeLine();
    case 5:
        return UptimeText(MSecsSinceBoot());
    default:
        return SolarLine(value) + "\r\n" + LunarLine(value) + "\r\n" + GanZhiLine(value) + "\r\n" +
               UptimeText(MSecsSinceBoot()) + "\r\n" + TimeLine();
    }
}

bool SetSystemDateTime(TDateTime value)
{
    const std::shared_ptr<SystemClockSetter> setter = InstalledSystemClockSetter();
    return setter && setter->SetLocalDateTime(value);
}

} // namespace almanest
