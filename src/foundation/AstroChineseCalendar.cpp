// The Chinese calendar date of any day by the astronomical rules.
#include "foundation/AstroChineseCalendar.h"

#include "foundation/MOON.h"
#include "foundation/SolarTermCache.h"
#include "foundation/ah_math.h"

#include <cmath>

namespace almanest {

namespace {

constexpr double kChinaOffset = 8.0 / 24.0;
constexpr double kBeijingMeanSolarOffset = 0.3233796296; // 7 h 45 min 40 s
// Moments from this year on use the eight-hour zone offset, earlier ones the mean solar time of
// Beijing.
constexpr int kFirstYearOfZoneTime = 1929;
// Months tried by the major-term searches and by the leap-month walk before they give up.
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
    // Floor, not truncation, so that a moment before day zero falls on the earlier day: -0.25
    // gives -1.
    return static_cast<int>(std::floor(continuousMoment));
}

// The China day of the major term of a Gregorian month (大寒 in January .. 冬至 in December).
std::optional<int> MajorTermDayOfMonth(int year, int month)
{
    // January gives index 20, March wraps to 0 and December gives 18. The moment is universal time
    // and is moved to China time before the day is taken, since that shift can change the day.
    const std::optional<TDateTime> moment = CachedSolarTermMoment(year, (2 * month + 18) % 24);
    if (!moment) {
        return std::nullopt;
    }
    return DayOf(ChinaTime(*moment));
}

// Wraps at most once, so direction must be +1 or -1.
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

// Whether the month that starts on the China day has no major term.
std::optional<bool> HasNoMajorTerm(int monthStart)
{
    // Two days past the start is clear of this month's own new moon and far short of the next one.
    const std::optional<int> nextMonth = NewMoonOnOrAfter(monthStart + 2);
    if (!nextMonth) {
        return std::nullopt;
    }
    const std::optional<int> before = MajorTermBefore(monthStart);
    const std::optional<int> beforeNext = MajorTermBefore(*nextMonth);
    if (!before || !beforeNext) {
        return std::nullopt;
    }
    // Equal answers mean that no term fell from this month's first day to its last. With terms on
    // days 100 and 130, a month from 101 to 129 finds 100 both times and has none; the term on day
    // 130 belongs to the next month.
    return *before == *beforeNext;
}

// Whether a month without a major term lies between the months starting on earliest and latest, both
// included.
std::optional<bool> HasPriorLeapMonth(int earliest, int latest)
{
    // Walks back one new moon at a time; when latest is already before earliest the range is empty
    // and the answer is false.
    int month = latest;
    for (int step = 0; step < kMaxMonthSteps && month >= earliest; ++step) {
        const std::optional<bool> noMajorTerm = HasNoMajorTerm(month);
        if (!noMajorTerm) {
            return std::nullopt;
        }
        if (*noMajorTerm) {
            return true;
        }
        const std::optional<int> previous = NewMoonBefore(month);
        if (!previous) {
            return std::nullopt;
        }
        month = *previous;
    }
    // Having passed earliest is a definite no; running out of steps while still inside the range
    // leaves the answer unknown.
    return month >= earliest ? std::nullopt : std::optional<bool>(false);
}

std::optional<int> WinterSolsticeDay(int year)
{
    const std::optional<TDateTime> december15 = TryEncodeDate(year, 12, 15);
    if (!december15) {
        return std::nullopt;
    }
    // The solstice falls about a week after December 15, so the first major term from that day on
    // is the solstice.
    return MajorTermOnOrAfter(static_cast<int>(*december15));
}

// Calendar months have 29 or 30 days, so the quotient is only near a whole number: 354 days give
// about 11.99, rounded to 12.
int RoundedLunations(int fromDay, int toDay)
{
    return static_cast<int>(std::lround((toDay - fromDay) / kMeanSynodicMonth));
}

} // namespace

TDateTime ChinaTime(TDateTime universal)
{
    return universal + (YearOf(universal) >= kFirstYearOfZoneTime ? kChinaOffset : kBeijingMeanSolarOffset);
}

TDateTime UniversalFromChinaTime(TDateTime china)
{
    // ChinaTime chooses its offset by the universal year, so the year is tested after taking the
    // zone offset off. 04:00 on 1 January 1929 in China still tests as 1928 and gets the solar
    // offset.
    return china -
           (YearOf(china - kChinaOffset) >= kFirstYearOfZoneTime ? kChinaOffset : kBeijingMeanSolarOffset);
}

// The search starts from midnight, so a new moon during chinaDay itself is not found; callers that
// want it included pass the day plus one.
std::optional<int> NewMoonBefore(int chinaDay)
{
    const std::optional<TDateTime> newMoon =
        LastPhaseBefore(TMoonPhase::NewMoon, UniversalFromChinaTime(chinaDay));
    if (!newMoon) {
        return std::nullopt;
    }
    return DayOf(ChinaTime(*newMoon));
}

std::optional<int> NewMoonOnOrAfter(int chinaDay)
{
    const std::optional<TDateTime> newMoon =
        NextPhaseAfter(TMoonPhase::NewMoon, UniversalFromChinaTime(chinaDay));
    if (!newMoon) {
        return std::nullopt;
    }
    return DayOf(ChinaTime(*newMoon));
}

std::optional<int> MajorTermOnOrAfter(int chinaDay)
{
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(chinaDay, year, month, day);
    // The term of the starting month may already be past: from 25 January, January's term is too
    // early and February's is taken.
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
        // Strictly before, unlike MajorTermOnOrAfter: a term on chinaDay itself is skipped, and
        // HasNoMajorTerm relies on this to assign terms to months.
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
    // Keeps s1 <= d < s2; the day of the solstice itself already opens the new span.
    if (d >= *solstice) {
        s1 = solstice;
        s2 = WinterSolsticeDay(y + 1);
    }
    if (!s2) {
        return std::nullopt;
    }
    // The month holding a solstice is the eleventh. The first new moon after s1 therefore starts
    // month 12, and the last one up to and including s2 starts the next month 11.
    const std::optional<int> month12 = NewMoonOnOrAfter(*s1 + 1);
    const std::optional<int> next11 = NewMoonBefore(*s2 + 1);
    const std::optional<int> monthStart = NewMoonBefore(d + 1);
    if (!month12 || !next11 || !monthStart) {
        return std::nullopt;
    }
    const std::optional<int> previousMonthStart = NewMoonBefore(*monthStart);
    if (!previousMonthStart) {
        return std::nullopt;
    }

    TAstroLunarDate result;
    // Ordinarily 11 lunations separate these two starts; 12 mean that an extra month must be
    // placed between them.
    result.isLeapYear = RoundedLunations(*month12, *next11) == 12;
    bool leapBeforeOrAt = false;
    if (result.isLeapYear) {
        const std::optional<bool> noMajorTerm = HasNoMajorTerm(*monthStart);
        const std::optional<bool> leapBefore = HasPriorLeapMonth(*month12, *previousMonthStart);
        if (!noMajorTerm || !leapBefore) {
            return std::nullopt;
        }
        // Only the first month without a major term is the leap month; a later one in the same
        // span keeps an ordinary number.
        result.isLeapMonth = *noMajorTerm && !*leapBefore;
        leapBeforeOrAt = *noMajorTerm || *leapBefore;
    }
    // Counts from month 12 as zero, and a leap month repeats the number before it. A leap month
    // five lunations on gives 5 - 1 = 4, the second month 4; zero becomes 12, and -1, the month
    // before month 12, becomes 11.
    const int monthCount = RoundedLunations(*month12, *monthStart) - (leapBeforeOrAt ? 1 : 0);
    result.month = static_cast<int>(AdjustedMod(monthCount, 12));
    result.day = d - *monthStart + 1;

    const std::optional<TDateTime> july1 = TryEncodeDate(y, 7, 1);
    const bool afterJuly1 = july1 && d > *july1;
    // Months 11 and 12 early in the Gregorian year still belong to the previous Chinese year. In
    // mid-January 1984 this gives 4620, and from the new year in February 4621.
    result.epochYear = y + 2636 + ((result.month < 11 || afterJuly1) ? 1 : 0);
    // Subtracting one keeps year 60 in its own cycle: 4620 is year 60 of cycle 77, and 4621 is
    // year 1 of cycle 78.
    result.cycle = (result.epochYear - 1) / 60 + 1;
    result.year = static_cast<int>(AdjustedMod(result.epochYear, 60));
    return result;
}

} // namespace almanest
