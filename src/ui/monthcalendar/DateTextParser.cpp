// Reads a typed date back with a date picker's format.
#include "ui/monthcalendar/DateTextParser.h"

#include "ui/monthcalendar/CalendarDateSteps.h"

#include <cctype>

namespace almanest {
namespace {

// Walks the format run by run and consumes the typed text from its front in step. RunLength
// measures a run of one repeated character, ignoring case, TakeNumber eats the digits of a field,
// and ParseDateText checks the result and joins it with the time of day of the base date. The
// start index must lie inside the format.
std::size_t RunLength(std::string_view format, std::size_t start)
{
    std::size_t end = start;
    while (end < format.size() && std::tolower(format[end]) == std::tolower(format[start])) {
        ++end;
    }
    return end - start;
}

// Reads 1..maxDigits digits at the front of text.
std::optional<int> TakeNumber(std::string_view& text, std::size_t maxDigits)
{
    std::size_t digits = 0;
    int value = 0;
    // The digit limit separates fields that have no separator: "yyyymmdd" splits 20240305 into
    // 2024, 03 and 05. It also keeps the value far from overflow.
    while (digits < text.size() && digits < maxDigits &&
           std::isdigit(static_cast<unsigned char>(text[digits]))) {
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    text.remove_prefix(digits);
    return value;
}

} // namespace

std::optional<TDateTime> ParseDateText(std::string_view format, std::string_view text, TDateTime base)
{
    std::optional<int> year, month, day;
    for (std::size_t i = 0; i < format.size();) {
        const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        const std::size_t run = RunLength(format, i);
        if (letter == 'y') {
            year = TakeNumber(text, run >= 4 ? 4 : 2);
            if (year && run < 4) {
                *year += 2000;
            }
        } else if (letter == 'm' || letter == 'd') {
            (letter == 'm' ? month : day) = TakeNumber(text, 2);
        } else if (std::isalpha(static_cast<unsigned char>(letter))) {
            return std::nullopt;
        } else {
            // Separators must match exactly, repeats included.
            if (text.substr(0, run) != format.substr(i, run)) {
                return std::nullopt;
            }
            text.remove_prefix(run);
        }
        if ((letter == 'y' && !year) || (letter == 'm' && !month) || (letter == 'd' && !day)) {
            return std::nullopt;
        }
        i += run;
    }
    // Rejects leftover text as well as a format that lacks one of the three fields.
    if (!text.empty() || !year || !month || !day) {
        return std::nullopt;
    }
    const std::optional<TDateTime> date = TryEncodeDate(*year, *month, *day);
    if (!date) {
        return std::nullopt;
    }
    return MoveToDay(base, *date);
}

} // namespace almanest
