// Date-time values as the program stores them: days since 1899-12-30 00:00 local time in a double, the
// fraction being the time of day. Encoding, decoding, calendar steps, the float text and the clock.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace almanest {

using TDateTime = double;

inline constexpr double kHoursPerDay = 24;
inline constexpr double kMinsPerDay = 24 * 60;
inline constexpr double kSecsPerDay = 24 * 60 * 60;
inline constexpr long long kMSecsPerDay = 24LL * 60 * 60 * 1000;

// The years a date-time can denote; encoding, decoding and the calendar steps work within them.
inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;

struct DateParts {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, millisecond = 0;
    bool operator==(const DateParts&) const = default;
};

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int minute, int second, int millisecond);
// Whether a value denotes a moment of the years kMinYear..kMaxYear; NaN and the infinities do not.
bool IsDateTimeInRange(TDateTime value);

// The date serial of a calendar date, or nothing when the date does not exist (years 1..9999).
std::optional<TDateTime> TryEncodeDate(int year, int month, int day);
// As TryEncodeDate; throws std::invalid_argument for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
// The fraction of a day; throws std::invalid_argument for an impossible time (24:00 itself is allowed).
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond);
// A date serial and a time of day joined as the old platform did (the time counts away from zero).
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

// Splits a value, rounded to the millisecond first (12:00:00.9996 decodes as 12:00:01.000).
DateParts DecodeDateTime(TDateTime value);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);

// The whole day (truncated) and the time of day (the fraction) of a value.
TDateTime DateOf(TDateTime value);
TDateTime TimeOf(TDateTime value);

// 1 Monday .. 7 Sunday.
int DayOfTheWeek(TDateTime value);
// 1 Sunday .. 7 Saturday, as the old platform's DayOfWeek.
int DayOfWeek(TDateTime value);

// Calendar month and year steps; the day number is kept and clamped to the target month's length,
// the time of day is kept.
TDateTime IncMonth(TDateTime value, int months);
TDateTime IncYear(TDateTime value, int years);

// Integer milliseconds since 1899-12-30 00:00, rounded as DecodeDateTime rounds, and back. Stepping many
// units is computed on these so that it equals stepping one unit at a time.
long long DateTimeToMSecs(TDateTime value);
TDateTime MSecsToDateTime(long long msecs);
// The whole second a value falls in (counted like DateTimeToMSecs, rounded down), and the start of a second.
long long DateTimeToSeconds(TDateTime value);
TDateTime SecondsToDateTime(long long seconds);

// Whether two values fall in the same millisecond.
bool SameDateTime(TDateTime a, TDateTime b);

// The float text of a value as the old platform wrote it: 15 significant digits, "." as the separator,
// no trailing zeros ("45422.375"); scientific form ("1E-6") for very small or large numbers.
std::string FloatToText(double value);
// Reads a float text (leading and trailing blanks allowed); nothing when it is no number.
std::optional<double> TextToFloat(std::string_view text);

// Formats a value with the old platform's pattern letters: yyyy yy m mm d dd h hh n nn s ss z zzz
// ("m" after "h" means minutes); text in double or single quotes is copied. Anything else is copied.
std::string FormatDateTime(std::string_view pattern, TDateTime value);

// Local wall-clock conversions (uses the process's time zone).
TDateTime SystemTimeToDateTime(std::chrono::system_clock::time_point timePoint);
std::chrono::system_clock::time_point DateTimeToSystemTime(TDateTime value);

// The clock every part of the program asks. Tests replace it with ClockOverride.
TDateTime Now();
TDateTime Today();

// The current local time as "YYYYMMDDHHMMSS", the time stamp of file names.
std::string GetTimeStampText();

// Replaces the clock while the object lives; nested overrides restore the previous clock.
class ClockOverride {
public:
    explicit ClockOverride(TDateTime fixedNow);
    explicit ClockOverride(std::function<TDateTime()> clock);
    ~ClockOverride();
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;

    // Changes the fixed moment of an override made with a fixed moment.
    void Set(TDateTime fixedNow);
    void Advance(double days) { Set(fixedNow_ + days); }

private:
    TDateTime fixedNow_ = 0;
    std::function<TDateTime()> previous_;
};

} // namespace almanest
