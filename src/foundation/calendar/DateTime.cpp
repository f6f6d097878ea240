// Date-time values as the program stores them: days since 1899-12-30 00:00 local time in a double, the
// fraction being the time of day. Encoding, decoding, calendar steps, the float text and the clock.
#include "foundation/calendar/DateTime.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fmt/format.h>
#include <mutex>
#include <stdexcept>

namespace almanest {
namespace {

// The largest double rounded toward zero to 15 significant digits.
constexpr std::string_view kLargestFloatText = "1.79769313486231E308";

// Days from 1970-01-01 to a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Counting the year from March puts the leap day at its end, so the month formula below needs
    // no leap year case. January and February therefore belong to the year before.
    y -= m <= 2;
    // Division in C++ cuts toward zero, so negative years are shifted first to get the 400-year
    // block below them and keep yoe within 0..399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * n + 2) / 5 gives the days before the n-th month after March: 31 for April (n = 1), 61
    // for May (n = 2).
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // A 400-year block has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. That
    // date itself gives era 4 and doe 135080, and 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days passed so far are taken out before dividing by 365; otherwise the last days of
    // a block would spill into a year too many.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the March-based year before, so they get their civil
    // year back here.
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

constexpr long long kUnixEpochSerial = 25569; // 1970-01-01 as a date serial

// A value split into whole days and milliseconds of the day, rounded to the millisecond with ties to even,
// as the old platform's conversion did. Negative values count their fraction away from zero.
struct DayAndMSecs {
    // Cut toward zero, so -1.25 has day -1 and is 06:00 on 1899-12-29.
    long long day;
    // 0..86399999, not negative even when the day is.
    long long msecs;
};

// The values a date serial can take (0001-01-01 .. 9999-12-31 23:59:59.999; times before 1899-12-30 count
// their fraction away from zero). A damaged stored value outside them, or not a number at all, is clamped so
// that decoding stays defined.
constexpr double kMinDateTime = -693593.99999999;
// The fraction .99999999 of a day is 86399999.136 ms, which rounds to 23:59:59.999. A longer row
// of nines could round up into the year 10000.
constexpr double kMaxDateTime = 2958465.99999999;

// Rounds the whole value before splitting it, so a time that rounds up to midnight carries into
// the day: 1.9999999999 becomes day 2 with 0 ms, not day 1 with 86400000 ms.
DayAndMSecs SplitRounded(TDateTime value)
{
    // NaN needs its own test because std::clamp would pass it through, and converting it to an
    // integer is undefined. Infinities end at the limits.
    value = std::isnan(value) ? 0.0 : std::clamp(value, kMinDateTime, kMaxDateTime);
    const long long total = static_cast<long long>(std::nearbyint(value * static_cast<double>(kMSecsPerDay)));
    return {total / kMSecsPerDay, std::llabs(total) % kMSecsPerDay};
}

// A function-local static is built on first use, so the clock also works when static objects of
// other files ask for the time during start-up.
std::mutex& ClockMutex()
{
    static std::mutex mutex;
    return mutex;
}

// The clock in force; an empty function means the system clock. Hold ClockMutex for every access.
std::function<TDateTime()>& ClockSlot()
{
    static std::function<TDateTime()> clock;
    return clock;
}

std::string Padded(int value, int width)
{
    return fmt::format("{:0{}d}", value, width);
}

TDateTime SystemNow()
{
    return SystemTimeToDateTime(std::chrono::system_clock::now());
}

} // namespace

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// A month outside 1..12 has 0 days, so no day number can be valid in it.
int DaysInAMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day)
{
    return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInAMonth(year, month);
}

// 24:00:00.000 is accepted as the end of a day, and EncodeTime turns it into 1.0. Second 60 is
// refused, so callers with leap seconds must reduce it first.
bool IsValidTime(int hour, int minute, int second, int millisecond)
{
    if (hour == 24) {
        return minute == 0 && second == 0 && millisecond == 0;
    }
    return hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 &&
           millisecond >= 0 && millisecond < 1000;
}

// NaN fails both comparisons and so counts as out of range.
bool IsDateTimeInRange(TDateTime value)
{
    return value >= kMinDateTime && value <= kMaxDateTime;
}

// Gives a whole number, for example 10957 + 25569 = 36526 for 2000-01-01. EncodeDate does the same
// but throws on an invalid date.
std::optional<TDateTime> TryEncodeDate(int year, int month, int day)
{
    if (!IsValidDate(year, month, day)) {
        return std::nullopt;
    }
    return static_cast<TDateTime>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kUnixEpochSerial);
}

TDateTime EncodeDate(int year, int month, int day)
{
    if (const auto date = TryEncodeDate(year, month, day)) {
        return *date;
    }
    throw std::invalid_argument(fmt::format("invalid date {}-{}-{}", year, month, day));
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond)
{
    if (!IsValidTime(hour, minute, second, millisecond)) {
        throw std::invalid_argument(
            fmt::format("invalid time {}:{}:{}.{}", hour, minute, second, millisecond));
    }
    // 60LL makes the whole sum 64-bit. 06:00 gives 21600000 ms, a fraction of 0.25.
    const long long msecs = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(msecs) / static_cast<double>(kMSecsPerDay);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    return ComposeDateTime(EncodeDate(year, month, day), EncodeTime(hour, minute, second, millisecond));
}

// `date` must be a whole day. Before day 0 the time is subtracted, as SplitRounded expects: day -1
// at 06:00 is -1.25, while -0.75 would be read as 18:00 on day 0.
TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    return date < 0 ? date - std::fabs(time) : date + std::fabs(time);
}

// Date and time come from a single split, so they agree near midnight: a moment 0.4 ms before it
// shows as 00:00:00.000 of the next day in all fields.
DateParts DecodeDateTime(TDateTime value)
{
    const DayAndMSecs split = SplitRounded(value);
    DateParts parts;
    CivilFromDays(split.day - kUnixEpochSerial, parts.year, parts.month, parts.day);
    parts.hour = static_cast<int>(split.msecs / 3600000);
    parts.minute = static_cast<int>(split.msecs / 60000 % 60);
    parts.second = static_cast<int>(split.msecs / 1000 % 60);
    parts.millisecond = static_cast<int>(split.msecs % 1000);
    return parts;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    const DateParts parts = DecodeDateTime(value);
    year = parts.year, month = parts.month, day = parts.day;
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond)
{
    const DateParts parts = DecodeDateTime(value);
    hour = parts.hour, minute = parts.minute, second = parts.second, millisecond = parts.millisecond;
}

// Cuts without rounding to the millisecond, so a positive value 0.4 ms before midnight keeps its
// day here although DecodeDateTime shows the next one.
TDateTime DateOf(TDateTime value)
{
    return std::trunc(value);
}

// The absolute value gives the time of day before day 0 too: -1.25 yields 0.25.
TDateTime TimeOf(TDateTime value)
{
    return std::fabs(value - std::trunc(value));
}

int DayOfWeek(TDateTime value)
{
    // Day 0 (1899-12-30) was a Saturday.
    const long long day = SplitRounded(value).day;
    // The remainder of a negative number is negative or zero in C++, hence the added 7 and second
    // remainder. The result runs from 1 Sunday to 7 Saturday: day 0 gives 6 + 1 = 7, and day -10
    // gives 3 + 1 = 4, a Wednesday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7) + 1;
}

int DayOfTheWeek(TDateTime value)
{
    const int sundayFirst = DayOfWeek(value);
    return sundayFirst == 1 ? 7 : sundayFirst - 1;
}

// Counts months from year 0, splits the sum again and shortens the day to the new month:
// 2024-01-31 plus 1 is index 24289, thus year 2024, month 2, day 29.
TDateTime IncMonth(TDateTime value, int months)
{
    const DayAndMSecs split = SplitRounded(value);
    int year = 0, month = 0, day = 0;
    CivilFromDays(split.day - kUnixEpochSerial, year, month, day);
    const long long monthIndex = year * 12LL + (month - 1) + months;
    // Rounds down for negative indexes, so newMonth stays within 1..12 and a step before year 1
    // reaches the range check below.
    const int newYear = static_cast<int>(monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12);
    const int newMonth = static_cast<int>(monthIndex - newYear * 12LL) + 1;
    const int newDay = std::min(day, DaysInAMonth(newYear, newMonth));
    const auto date = TryEncodeDate(newYear, newMonth, newDay);
    if (!date) {
        throw std::out_of_range("month step leaves the years 1..9999");
    }
    return ComposeDateTime(*date, static_cast<double>(split.msecs) / static_cast<double>(kMSecsPerDay));
}

// February 29 becomes the 28th in a common year. The product is an int, so `years` must stay below
// about 178 million; IncDateTimeUnit refuses steps beyond 10000 before it calls this.
TDateTime IncYear(TDateTime value, int years)
{
    return IncMonth(value, years * 12);
}

// Turns the folded form of negative values into a straight count from day 0: -1.25 gives -86400000
// + 21600000 = -64800000, 18 hours before it. Sums and differences are right on this scale, not on
// the raw doubles.
long long DateTimeToMSecs(TDateTime value)
{
    const DayAndMSecs split = SplitRounded(value);
    return split.day * kMSecsPerDay + split.msecs;
}

TDateTime MSecsToDateTime(long long msecs)
{
    // The day is rounded down so that the time left is not negative: -64800000 gives day -1 and
    // 21600000 ms, which ComposeDateTime joins to -1.25.
    const long long day = msecs >= 0 ? msecs / kMSecsPerDay : -((-msecs + kMSecsPerDay - 1) / kMSecsPerDay);
    const long long time = msecs - day * kMSecsPerDay;
    return ComposeDateTime(static_cast<double>(day),
                           static_cast<double>(time) / static_cast<double>(kMSecsPerDay));
}

long long DateTimeToSeconds(TDateTime value)
{
    const long long msecs = DateTimeToMSecs(value);
    // Rounds down on both sides of day 0, so -1500 ms is second -2, not -1.
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

TDateTime SecondsToDateTime(long long seconds)
{
    return MSecsToDateTime(seconds * 1000);
}

// Compares after rounding to the millisecond, so tiny differences left by floating-point steps
// rarely matter.
bool SameDateTime(TDateTime a, TDateTime b)
{
    return DateTimeToMSecs(a) == DateTimeToMSecs(b);
}

std::string FloatToText(double value)
{
    if (std::isnan(value)) {
        return "NAN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "INF" : "-INF";
    }
    // Also catches negative zero, which would otherwise get a minus sign.
    if (value == 0) {
        return "0";
    }
    // 15 significant digits as d.dddddddddddddde[+-]x, then laid out by hand.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    const std::string text(buffer);
    const std::size_t ePos = text.find('e');
    // The separator at index 1 is skipped unseen, so a locale with a decimal comma yields the same
    // digits. For 1234.5 the digits become "12345" and the exponent 3.
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    const int exponent = std::stoi(text.substr(ePos + 1));
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string result = value < 0 ? "-" : "";
    // Scientific form from 16 integer digits on, and below 0.0001 (after rounding to 15 digits), as the
    // old platform wrote it (its documentation says 0.00001, but its conversion switches at 0.0001).
    if (exponent >= 15 || exponent < -4) {
        result += digits.substr(0, 1);
        if (digits.size() > 1) {
            result += "." + digits.substr(1);
        }
        result += "E" + std::to_string(exponent);
        // Rounded to 15 digits, the largest values lie beyond the largest double; they are written rounded
        // toward zero instead, so that the text reads back.
        return TextToFloat(result) ? result : (value < 0 ? "-" : "") + std::string(kLargestFloatText);
    }
    // 0.05 has exponent -2 and digit "5", so one zero goes between the point and the digit.
    if (exponent < 0) {
        return result + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    const auto intDigits = static_cast<std::size_t>(exponent + 1);
    // 1500 has digits "15" and four integer places, so two zeros are appended; 1234.5 is split
    // after its fourth digit instead.
    if (digits.size() <= intDigits) {
        return result + digits + std::string(intDigits - digits.size(), '0');
    }
    return result + digits.substr(0, intDigits) + "." + digits.substr(intDigits);
}

std::optional<double> TextToFloat(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    // std::from_chars takes no leading plus, so one is dropped. "+-5" keeps it and is refused.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number, so "12a" gives nothing. Numbers too large for a double also
    // give nothing, which FloatToText relies on for its largest values.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Walks the pattern by runs of one letter in either case. "m" is the minute after an hour field
// and the month elsewhere, so "h:mm" at 09:05 gives "9:05".
std::string FormatDateTime(std::string_view pattern, TDateTime value)
{
    const DateParts p = DecodeDateTime(value);
    std::string out;
    bool afterHour = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && (pattern[i + run] | 0x20) == (c | 0x20)) {
            ++run;
        }
        switch (c | 0x20) {
        case '"':
        case '\'': {
            const std::size_t close = pattern.find(c, i + 1);
            // Quoted text ends at the same kind of quote, or at the pattern's end when none
            // follows. It leaves afterHour alone, so an "m" after a quoted hour sign is still the
            // minute.
            const std::size_t stop = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        case 'y':
            run = run >= 4 ? 4 : 2;
            out += run == 4 ? Padded(p.year, 4) : Padded(p.year % 100, 2);
            break;
        case 'm':
            // At most two letters are used at once; a third starts a new field, which is then the
            // month because afterHour has been cleared.
            run = std::min<std::size_t>(run, 2);
            out += Padded(afterHour ? p.minute : p.month, run == 2 ? 2 : 1);
            afterHour = false;
            break;
        case 'd':
            run = std::min<std::size_t>(run, 2);
            out += Padded(p.day, run == 2 ? 2 : 1);
            break;
        case 'h':
            run = std::min<std::size_t>(run, 2);
            out += Padded(p.hour, run == 2 ? 2 : 1);
            afterHour = true;
            // Skips the reset below the switch, which would undo afterHour at once.
            i += run;
            continue;
        case 'n':
            run = std::min<std::size_t>(run, 2);
            out += Padded(p.minute, run == 2 ? 2 : 1);
            break;
        case 's':
            run = std::min<std::size_t>(run, 2);
            out += Padded(p.second, run == 2 ? 2 : 1);
            break;
        case 'z':
            run = run >= 3 ? 3 : 1;
            out += Padded(p.millisecond, run == 3 ? 3 : 1);
            break;
        default:
            // Other characters are copied as they stand and keep afterHour, which lets the colon
            // in "h:mm" pass.
            out.append(pattern.substr(i, run));
            i += run;
            continue;
        }
        // Any other field between hour and "m" makes that "m" the month again.
        if ((c | 0x20) != 'm') {
            afterHour = false;
        }
        i += run;
    }
    return out;
}

TDateTime SystemTimeToDateTime(std::chrono::system_clock::time_point timePoint)
{
    using namespace std::chrono;
    const auto msecs = duration_cast<milliseconds>(timePoint.time_since_epoch()).count();
    // Rounds down so that the milliseconds left are 0..999 before 1970 too: -1 ms is second -1
    // plus 999 ms.
    const std::time_t seconds = static_cast<std::time_t>(msecs >= 0 ? msecs / 1000 : (msecs - 999) / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_sec may be 60 in a leap second, which EncodeTime would refuse with an exception.
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          std::min(local.tm_sec, 59), static_cast<int>(msecs - seconds * 1000LL));
}

std::chrono::system_clock::time_point DateTimeToSystemTime(TDateTime value)
{
    const DateParts p = DecodeDateTime(value);
    std::tm local{};
    local.tm_year = p.year - 1900;
    local.tm_mon = p.month - 1;
    local.tm_mday = p.day;
    local.tm_hour = p.hour;
    local.tm_min = p.minute;
    local.tm_sec = p.second;
    // -1 lets mktime work out whether daylight saving time applies at that local time.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    return std::chrono::system_clock::from_time_t(seconds) + std::chrono::milliseconds(p.millisecond);
}

TDateTime Now()
{
    // The clock runs with the lock held, so an installed clock must not call Now or Today or
    // create a ClockOverride: the mutex is not recursive.
    std::lock_guard lock(ClockMutex());
    return ClockSlot() ? ClockSlot()() : SystemNow();
}

TDateTime Today()
{
    return DateOf(Now());
}

std::string GetTimeStampText()
{
    // "nn" names the minutes outright. The fixed 14 digits make the texts sort by time.
    return FormatDateTime("yyyymmddhhnnss", Now());
}

ClockOverride::ClockOverride(TDateTime fixedNow) : fixedNow_(fixedNow)
{
    std::lock_guard lock(ClockMutex());
    previous_ = ClockSlot();
    // The clock reads fixedNow_ through `this` at each call, so Set works without installing it
    // anew, and the object must stay at its address while it is installed.
    ClockSlot() = [this] { return fixedNow_; };
}

// An empty `clock` brings the system clock back for the object's lifetime. Set has no effect on
// the time here, since the given function does not read fixedNow_.
ClockOverride::ClockOverride(std::function<TDateTime()> clock)
{
    std::lock_guard lock(ClockMutex());
    previous_ = ClockSlot();
    ClockSlot() = std::move(clock);
}

// Overrides must end in the reverse order of their creation. If an outer one ended first, the
// inner one would put back a clock that points to a destroyed object.
ClockOverride::~ClockOverride()
{
    std::lock_guard lock(ClockMutex());
    ClockSlot() = std::move(previous_);
}

void ClockOverride::Set(TDateTime fixedNow)
{
    // Now reads fixedNow_ under the same lock, so another thread sees either the old or the new
    // time.
    std::lock_guard lock(ClockMutex());
    fixedNow_ = fixedNow;
}

} // namespace almanest
