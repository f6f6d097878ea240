// Small mathematics of the astronomical routines: degree trigonometry, angle reduction and Julian days.
#include "foundation/calendar/AngleMath.h"

#include <cmath>
#include <stdexcept>

namespace almanest {

namespace {
// Converts between the units of the astronomical routines: degrees and radians, angles in a
// standard range, and dates and Julian days. Date-time values need only a constant offset, while
// calendar dates go through a pair of functions that both change from the Julian to the Gregorian
// calendar at 1582-10-15. The functions share no changing state.
constexpr double kFirstGregorianJulianDay = 2299160.5; // 1582-10-15
} // namespace

double DegToRad(double degrees)
{
    return degrees * (kPi / 180.0);
}

double RadToDeg(double radians)
{
    return radians * (180.0 / kPi);
}

double SinD(double degrees)
{
    return std::sin(DegToRad(degrees));
}

double CosD(double degrees)
{
    return std::cos(DegToRad(degrees));
}

double TanD(double degrees)
{
    return std::tan(DegToRad(degrees));
}

double PutIn360(double degrees)
{
    // Rounding to the nearest turn leaves about -180..180, so 350 becomes -10 and the loop brings
    // it back to 350. A tiny negative value plus 360 can round to exactly 360, which the last line
    // turns into 0.
    double result = degrees - 360.0 * std::round(degrees / 360.0);
    while (result < 0) {
        result += 360.0;
    }
    return result >= 360.0 ? result - 360.0 : result;
}

double PutIn180(double degrees)
{
    const double result = PutIn360(degrees);
    return result > 180.0 ? result - 360.0 : result;
}

long long AdjustedMod(long long a, long long n)
{
    // The remainder keeps the sign of a: for n = 12, -3 gives -3 and then 9, while 24 gives 0 and
    // then 12.
    long long result = a % n;
    while (result <= 0) {
        result += n;
    }
    return result;
}

double JulianDate(TDateTime value)
{
    return value + kJulianDayOfDateTimeZero;
}

TDateTime DateTimeOfJulianDate(double julianDay)
{
    return julianDay - kJulianDayOfDateTimeZero;
}

double CalendarDateToJulianDay(int year, int month, int day)
{
    if (year < 1 || year > 9999) {
        throw std::invalid_argument("Invalid year");
    }
    if (month < 1 || month > 12) {
        throw std::invalid_argument("Invalid month");
    }
    // Month lengths of the calendar in force: the Julian calendar has a leap day every fourth year.
    const bool gregorianYear = year > 1582;
    const bool leap = gregorianYear ? IsLeapYear(year) : year % 4 == 0;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int length = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day < 1 || day > length) {
        throw std::invalid_argument("Invalid day");
    }
    const int dateKey = year * 10000 + month * 100 + day;
    const bool gregorian = dateKey >= 15821015;
    if (!gregorian && dateKey > 15821004) {
        throw std::invalid_argument("Date invalid due to calendar change");
    }
    int y = year;
    int m = month;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m <= 2) {
        y -= 1;
        m += 12;
    }
    const int century = y / 100;
    // For 2000-01-01, y is 1999 and m is 13, so the shift is 2 - 19 + 4 = -13 and the result
    // 2451544.5.
    const int gregorianShift = gregorian ? 2 - century + century / 4 : 0;
    return std::floor(365.25 * (y + 4716)) + std::floor(30.6001 * (m + 1)) + day + gregorianShift - 1524.5;
}

CalendarDay JulianDayToCalendarDate(double julianDay)
{
    if (julianDay < 0) {
        throw std::invalid_argument("Negative julian dates not supported");
    }
    // Julian days begin at noon; the added half day makes the whole part change at midnight.
    const double shifted = julianDay + 0.5;
    const double z = std::floor(shifted);
    const double f = shifted - z;
    double a = z;
    if (z >= kFirstGregorianJulianDay + 0.5) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    CalendarDay result;
    result.day = b - d - std::floor(30.6001 * e) + f;
    // e runs to 15: 14 and 15 are January and February, which belong to the next year, hence 4715
    // below.
    result.month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    result.year = static_cast<int>(result.month > 2 ? c - 4716 : c - 4715);
    return result;
}

} // namespace almanest
