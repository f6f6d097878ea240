// The Chinese calendar date of any day by the astronomical rules.
#include "foundation/calendar/AstroChineseCalendar.h"

#include "foundation/calendar/AngleMath.h"
#include "foundation/calendar/DeltaT.h"
#include "foundation/calendar/SolarTermCache.h"
#include "foundation/calendar/SunAndMoon.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace almanest {

namespace {

constexpr double kChinaOffset = 8.0 / 24.0;
constexpr double kBeijingMeanSolarOffset = 0.3233796296; // 7 h 45 min 40 s
constexpr int kFirstYearOfZoneTime = 1929;
// Months tried by the major-term searches and by the walk through the months of a year before they give up.
constexpr int kMaxMonthSteps = 15;

int YearOf(TDateTime value)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(value, year, month, day);
    return year;
}

int DayOf(TDateTime continuousMoment)
{
    return static_cast<int>(std::floor(continuousMoment));
}

// The China day of the major term of a Gregorian month (大寒 in January .. 冬至 in December).
std::optional<int> MajorTermDayOfMonth(int year, int month)
{
    const std::optional<TDateTime> moment = CachedSolarTermMoment(year, (2 * month + 18) % 24);
    if (!moment) {
        return std::nullopt;
    }
    return DayOf(ChinaTimeOfDynamical(*moment));
}

void StepMonth(int& year, int& month, int direction)
{
    month += direction;
    if (month > 12) {
        month = 1;
        ++year;
    } else if (month < 1) {
        month = 12;
        --year;
    }
}

// Whether the month from monthStart to the day before nextMonthStart has no major term.
std::optional<bool> HasNoMajorTerm(int monthStart, int nextMonthStart)
{
    const std::optional<int> before = MajorTermBefore(monthStart);
    const std::optional<int> beforeNext = MajorTermBefore(nextMonthStart);
    if (!before || !beforeNext) {
        return std::nullopt;
    }
    return *before == *beforeNext;
}

std::optional<int> WinterSolsticeDay(int year)
{
    const std::optional<TDateTime> december15 = TryEncodeDate(year, 12, 15);
    if (!december15) {
        return std::nullopt;
    }
    return MajorTermOnOrAfter(static_cast<int>(*december15));
}

int RoundedLunations(int fromDay, int toDay)
{
    return static_cast<int>(std::lround((toDay - fromDay) / kMeanSynodicMonth));
}

// A month of the year between two winter solstices: its first China day, its number 1..12 and whether it is
// the leap month.
struct SolsticeYearMonth {
    int start = 0;
    int number = 0;
    bool isLeap = false;
};

// The months that overlap the days from one winter solstice (s1) to the day before the next (s2), the first
// being the 11th month that holds s1. m12 is the first month after it; the year is a leap year when twelve
// lunations lie between m12 and the 11th month that holds s2. In a leap year the first month from m12 on
// without a major term is the leap month: it carries the number of the month before it, and every month
// after it is counted one less.
struct SolsticeYear {
    bool isLeapYear = false;
    std::vector<SolsticeYearMonth> months;

    // The month that holds the day; nothing for a day before the first month.
    const SolsticeYearMonth* MonthOf(int day) const
    {
        const auto after = std::upper_bound(months.begin(), months.end(), day,
                                            [](int d, const SolsticeYearMonth& m) { return d < m.start; });
        return after == months.begin() ? nullptr : &*std::prev(after);
    }
};

std::optional<SolsticeYear> ComputeSolsticeYear(int s1, int s2)
{
    const std::optional<int> month12 = NewMoonOnOrAfter(s1 + 1);
    const std::optional<int> next11 = NewMoonBefore(s2 + 1);
    std::optional<int> start = NewMoonBefore(s1 + 1);
    if (!month12 || !next11 || !start) {
        return std::nullopt;
    }
    SolsticeYear year;
    year.isLeapYear = RoundedLunations(*month12, *next11) == 12;
    bool leapSeen = false; // a month without a major term from m12 up to the month before
    for (int step = 0; *start < s2; ++step) {
        const std::optional<int> next = NewMoonOnOrAfter(*start + 2);
        if (step == kMaxMonthSteps || !next) {
            return std::nullopt;
        }
        bool noMajorTerm = false;
        if (year.isLeapYear) {
            const std::optional<bool> found = HasNoMajorTerm(*start, *next);
            if (!found) {
                return std::nullopt;
            }
            noMajorTerm = *found;
        }
        const bool leapBeforeOrAt = noMajorTerm || leapSeen;
        const int count = RoundedLunations(*month12, *start) - (leapBeforeOrAt ? 1 : 0);
        year.months.push_back({*start, static_cast<int>(AdjustedMod(count, 12)), noMajorTerm && !leapSeen});
        leapSeen = leapSeen || (noMajorTerm && *start >= *month12);
        start = next;
    }
    return year;
}

// Solstice years by the China day of their first solstice, each computed at its first request.
std::mutex solsticeYearMutex;
std::map<int, std::shared_ptr<const SolsticeYear>> solsticeYears;

std::shared_ptr<const SolsticeYear> CachedSolsticeYear(int s1, int s2)
{
    {
        const std::lock_guard lock(solsticeYearMutex);
        const auto found = solsticeYears.find(s1);
        if (found != solsticeYears.end()) {
            return found->second;
        }
    }
    // Computed outside the lock: two threads may compute the same year, and both get the same months.
    std::optional<SolsticeYear> computed = ComputeSolsticeYear(s1, s2);
    std::shared_ptr<const SolsticeYear> year =
        computed ? std::make_shared<const SolsticeYear>(std::move(*computed)) : nullptr;
    const std::lock_guard lock(solsticeYearMutex);
    solsticeYears.emplace(s1, year);
    return year;
}

} // namespace

TDateTime ChinaTime(TDateTime universal)
{
    return universal + (YearOf(universal) >= kFirstYearOfZoneTime ? kChinaOffset : kBeijingMeanSolarOffset);
}

TDateTime UniversalFromChinaTime(TDateTime china)
{
    return china -
           (YearOf(china - kChinaOffset) >= kFirstYearOfZoneTime ? kChinaOffset : kBeijingMeanSolarOffset);
}

TDateTime ChinaTimeOfDynamical(TDateTime dynamical)
{
    return ChinaTime(UniversalFromDynamicalTime(dynamical));
}

TDateTime DynamicalFromChinaTime(TDateTime china)
{
    return DynamicalFromUniversalTime(UniversalFromChinaTime(china));
}

std::optional<int> NewMoonBefore(int chinaDay)
{
    const std::optional<TDateTime> newMoon =
        LastPhaseBefore(TMoonPhase::NewMoon, DynamicalFromChinaTime(chinaDay));
    if (!newMoon) {
        return std::nullopt;
    }
    return DayOf(ChinaTimeOfDynamical(*newMoon));
}

std::optional<int> NewMoonOnOrAfter(int chinaDay)
{
    const std::optional<TDateTime> newMoon =
        NextPhaseAfter(TMoonPhase::NewMoon, DynamicalFromChinaTime(chinaDay));
    if (!newMoon) {
        return std::nullopt;
    }
    return DayOf(ChinaTimeOfDynamical(*newMoon));
}

std::optional<int> MajorTermOnOrAfter(int chinaDay)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(chinaDay, year, month, day);
    for (int step = 0; step < kMaxMonthSteps; ++step, StepMonth(year, month, +1)) {
        const std::optional<int> termDay = MajorTermDayOfMonth(year, month);
        if (!termDay) {
            return std::nullopt;
        }
        if (*termDay >= chinaDay) {
            return termDay;
        }
    }
    return std::nullopt;
}

std::optional<int> MajorTermBefore(int chinaDay)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(chinaDay, year, month, day);
    for (int step = 0; step < kMaxMonthSteps; ++step, StepMonth(year, month, -1)) {
        const std::optional<int> termDay = MajorTermDayOfMonth(year, month);
        if (!termDay) {
            return std::nullopt;
        }
        if (*termDay < chinaDay) {
            return termDay;
        }
    }
    return std::nullopt;
}

std::optional<TAstroLunarDate> AstroChineseDate(TDateTime value)
{
    const int d = static_cast<int>(std::trunc(value));
    const int y = YearOf(d);

    const std::optional<int> solsticeBefore = WinterSolsticeDay(y - 1);
    const std::optional<int> solstice = WinterSolsticeDay(y);
    if (!solsticeBefore || !solstice) {
        return std::nullopt;
    }
    std::optional<int> s1 = solsticeBefore;
    std::optional<int> s2 = solstice;
    if (d >= *solstice) {
        s1 = solstice;
        s2 = WinterSolsticeDay(y + 1);
    }
    if (!s2) {
        return std::nullopt;
    }
    const std::shared_ptr<const SolsticeYear> months = CachedSolsticeYear(*s1, *s2);
    if (!months) {
        return std::nullopt;
    }
    const SolsticeYearMonth* month = months->MonthOf(d);
    if (!month) {
        return std::nullopt;
    }

    TAstroLunarDate result;
    result.isLeapYear = months->isLeapYear;
    result.isLeapMonth = month->isLeap;
    result.month = month->number;
    result.day = d - month->start + 1;

    const std::optional<TDateTime> july1 = TryEncodeDate(y, 7, 1);
    const bool afterJuly1 = july1 && d > *july1;
    result.epochYear = y + 2636 + ((result.month < 11 || afterJuly1) ? 1 : 0);
    result.cycle = (result.epochYear - 1) / 60 + 1;
    result.year = static_cast<int>(AdjustedMod(result.epochYear, 60));
    return result;
}

void ClearSolsticeYearCache()
{
    const std::lock_guard lock(solsticeYearMutex);
    solsticeYears.clear();
}

} // namespace almanest
