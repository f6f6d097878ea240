// The date and time routines of the standard library, over the program's own date-time module (so tests can
// set the clock). Dates as text are "yyyy-mm-dd", times "hh:nn:ss".
#include "foundation/calendar/DateTime.h"
#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptStandardLibrary.h"
#include "foundation/text/TextEncoding.h"

#include <cstdio>

namespace almanest::script {
namespace {

// Gives scripts the clock, and the encoding, decoding, formatting and parsing of dates.
// AddDateTimeRoutines binds the Pascal declarations to thin lambdas over the date-time module or
// to the checked helpers defined before it. The helpers turn bad input into a ScriptException of
// class EConvertError, which a script can catch. Dates travel as doubles that count days, with the
// time of day as the fraction. In the formats, nn stands for minutes because mm is the month.
constexpr char kDateFormat[] = "yyyy-mm-dd";
constexpr char kTimeFormat[] = "hh:nn:ss";

TDateTime CheckedEncodeDate(int year, int month, int day)
{
    const std::optional<TDateTime> date = TryEncodeDate(year, month, day);
    if (!date) {
        throw ScriptException("Invalid argument to date encode", "EConvertError");
    }
    return *date;
}

// The parts are tested before EncodeTime is called, so that a bad time such as 25:00 reaches the
// script as an EConvertError.
TDateTime CheckedEncodeTime(int hour, int minute, int second, int millisecond)
{
    if (!IsValidTime(hour, minute, second, millisecond)) {
        throw ScriptException("Invalid argument to time encode", "EConvertError");
    }
    return EncodeTime(hour, minute, second, millisecond);
}

// Hands the value back unchanged when it is in range, so that callers can wrap an argument in
// place before decoding or formatting it.
double CheckedDate(double value)
{
    if (!IsDateTimeInRange(value)) {
        throw ScriptException("Invalid date-time value", "EConvertError");
    }
    return value;
}

// "yyyy-mm-dd" or "yyyy/m/d", optionally followed by " hh:nn[:ss]".
TDateTime StrToDateTime(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char separator = 0, separator2 = 0;
    int consumed = 0;
    // %n stores how many characters were read but does not count as a field, so a full date yields
    // 5. For "2024/5/1 10:30" consumed becomes 8, and the time is parsed from there.
    const int fields =
        std::sscanf(text.c_str(), " %d%c%d%c%d%n", &year, &separator, &month, &separator2, &day, &consumed);
    // Both separators must be the same, so "2024-05/01" is refused. The field count is tested
    // first, since consumed is set only when all five fields were read.
    if (fields != 5 || separator != separator2 || (separator != '-' && separator != '/')) {
        throw ScriptException("'" + text + "' is not a valid date", "EConvertError");
    }
    const std::string rest = text.substr(static_cast<std::size_t>(consumed));
    // Trailing blanks alone mean midnight. Otherwise hour and minute are required and the second
    // stays 0 when absent: " 10:30" reads 2 fields and passes, " 10" reads 1 and raises.
    if (rest.find_first_not_of(' ') != std::string::npos &&
        std::sscanf(rest.c_str(), " %d:%d:%d", &hour, &minute, &second) < 2) {
        throw ScriptException("'" + text + "' is not a valid date and time", "EConvertError");
    }
    // sscanf checks the shape alone; the ranges are checked here, so "2024-02-30" parses but
    // raises in CheckedEncodeDate.
    return CheckedEncodeDate(year, month, day) + CheckedEncodeTime(hour, minute, second, 0);
}

} // namespace

void AddDateTimeRoutines(ScriptLibrary& library)
{
    BindRoutine(library, "function Now: TDateTime", [] { return Now(); });
    BindRoutine(library, "function Date: TDateTime", [] { return Today(); });
    // Date and Time each read the clock by themselves, so a script that adds the two can get parts
    // from either side of midnight. Now takes both in one reading.
    BindRoutine(library, "function Time: TDateTime", [] { return TimeOf(Now()); });
    BindRoutine(library, "function EncodeDate(Year, Month, Day: Word): TDateTime", CheckedEncodeDate);
    BindRoutine(library, "function EncodeTime(Hour, Min, Sec, MSec: Word): TDateTime", CheckedEncodeTime);
    // The var parameters arrive as int references, through which DecodeDate writes its results.
    // The range check comes first, so a bad value raises before any of them is written.
    BindRoutine(library, "procedure DecodeDate(const DateTime: TDateTime; var Year, Month, Day: Word)",
                [](double value, int& year, int& month, int& day) {
                    DecodeDate(CheckedDate(value), year, month, day);
                });
    BindRoutine(library, "procedure DecodeTime(const DateTime: TDateTime; var Hour, Min, Sec, MSec: Word)",
                [](double value, int& hour, int& minute, int& second, int& millisecond) {
                    DecodeTime(CheckedDate(value), hour, minute, second, millisecond);
                });
    BindRoutine(library, "function FormatDateTime(const Format: string; DateTime: TDateTime): string",
                [](const std::string& format, double value) {
                    // The format may hold Chinese text, whose GBK bytes could pass for format letters.
                    return Utf8ToGb18030(FormatDateTime(Gb18030ToUtf8(format), CheckedDate(value)));
                });
    BindRoutine(library, "function DayOfWeek(const DateTime: TDateTime): Word",
                [](double value) { return DayOfWeek(CheckedDate(value)); });
    // The fixed formats are plain ASCII, so these three routines need no conversion between GBK
    // and UTF-8 as FormatDateTime does.
    BindRoutine(library, "function DateToStr(const DateTime: TDateTime): string",
                [](double value) { return FormatDateTime(kDateFormat, CheckedDate(value)); });
    BindRoutine(library, "function TimeToStr(const DateTime: TDateTime): string",
                [](double value) { return FormatDateTime(kTimeFormat, CheckedDate(value)); });
    BindRoutine(library, "function DateTimeToStr(const DateTime: TDateTime): string", [](double value) {
        return FormatDateTime(std::string(kDateFormat) + " " + kTimeFormat, CheckedDate(value));
    });
    // The whole text is parsed before the time is dropped, so a malformed time raises here too.
    BindRoutine(library, "function StrToDate(const S: string): TDateTime",
                [](const std::string& text) { return DateOf(StrToDateTime(text)); });
    BindRoutine(library, "function StrToDateTime(const S: string): TDateTime", StrToDateTime);
    BindRoutine(library, "function DateOf(const DateTime: TDateTime): TDateTime",
                [](double value) { return DateOf(value); });
    BindRoutine(library, "function TimeOf(const DateTime: TDateTime): TDateTime",
                [](double value) { return TimeOf(value); });
    // One day is 1.0, so plain addition keeps the time of day: 45000.25 plus 2 days is 45002.25,
    // still 6:00.
    BindRoutine(library, "function IncDay(const DateTime: TDateTime; NumberOfDays: Integer = 1): TDateTime",
                [](double value, std::int64_t days) { return value + static_cast<double>(days); });
    // Months differ in length, so this cannot be an addition like IncDay.
    BindRoutine(library,
                "function IncMonth(const DateTime: TDateTime; NumberOfMonths: Integer = 1): TDateTime",
                [](double value, int months) { return IncMonth(CheckedDate(value), months); });
    BindRoutine(library, "function YearOf(const DateTime: TDateTime): Word",
                [](double value) { return DecodeDateTime(CheckedDate(value)).year; });
    BindRoutine(library, "function MonthOf(const DateTime: TDateTime): Word",
                [](double value) { return DecodeDateTime(CheckedDate(value)).month; });
    BindRoutine(library, "function DayOf(const DateTime: TDateTime): Word",
                [](double value) { return DecodeDateTime(CheckedDate(value)).day; });
    BindRoutine(library, "function HourOf(const DateTime: TDateTime): Word",
                [](double value) { return DecodeDateTime(CheckedDate(value)).hour; });
    BindRoutine(library, "function MinuteOf(const DateTime: TDateTime): Word",
                [](double value) { return DecodeDateTime(CheckedDate(value)).minute; });
}

} // namespace almanest::script
