// Small mathematics of the astronomical routines: trigonometry in degrees, angle reduction, the adjusted
// remainder, and Julian days of date-time values and of calendar dates.
#pragma once

#include "foundation/calendar/DateTime.h"

namespace almanest {

inline constexpr double kPi = 3.14159265358979323846;

double DegToRad(double degrees);
double RadToDeg(double radians);
double SinD(double degrees);
double CosD(double degrees);
double TanD(double degrees);

// The angle reduced into 0 <= a < 360.
double PutIn360(double degrees);
// The angle reduced into -180 < a <= 180.
double PutIn180(double degrees);

// a mod n raised by n while not positive, so the result lies in 1..n (n > 0).
long long AdjustedMod(long long a, long long n);

// Julian day of a date-time value (days since 1899-12-30) and back: JD = value + 2415018.5.
inline constexpr double kJulianDayOfDateTimeZero = 2415018.5;
inline constexpr double kJ2000 = 2451545.0;
double JulianDate(TDateTime value);
TDateTime DateTimeOfJulianDate(double julianDay);

// Julian day at 0h of a calendar date: the Gregorian calendar from 1582-10-15 on, the Julian calendar before.
// Throws std::invalid_argument with "Invalid year" (outside 1..9999), "Invalid month", "Invalid day" or
// "Date invalid due to calendar change" (1582-10-05 .. 1582-10-14).
double CalendarDateToJulianDay(int year, int month, int day);

struct CalendarDay {
    int year = 0, month = 0;
    double day = 0; // with the fraction of the day
    bool operator==(const CalendarDay&) const = default;
};
// The calendar date of a Julian day, Julian calendar below JD 2299160.5 and Gregorian from it on.
// Throws std::invalid_argument "Negative julian dates not supported" for a negative day.
CalendarDay JulianDayToCalendarDate(double julianDay);

} // namespace almanest
