// Format and FormatFloat of the standard library, with the old platform's directives: Format's
// %[index:][-][width][.precision]d u e f g n s x (and %%), FormatFloat's 0 # . , and sections for negative
// and zero values separated by ";".
#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptStandardLibrary.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace almanest::script {
namespace {

// Raises the script exception class EConvertError with the whole pattern in the message, not just
// the failing directive. Being noreturn, it lets Convert end its default case without a value.
[[noreturn]] void ThrowFormatError(const std::string& format)
{
    throw ScriptException("Format '" + format + "' invalid or incompatible with argument", "EConvertError");
}

// Puts a comma before a digit when the digits left, itself included, are a multiple of three:
// "1234567" has six left at the 2 and three at the 5, giving "1,234,567". The input must be bare
// digits, because a sign or a point would be counted as one.
std::string GroupThousands(const std::string& digits)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += digits[i];
    }
    return grouped;
}

// Fixed-point text rounded half away from zero on the 15 significant digits of the value, as the old platform
// rounds (21.25 with one decimal is 21.3, where printf would give 21.2).
std::string Fixed(double value, int decimals)
{
    // Works on decimal text, not on the binary value. 21.25 with one decimal prints as
    // 2.12500000000000e+01, which gives 15 digits and two integer digits. Three digits are kept
    // plus one to round on, "2125", and the 5 turns "212" into "213", so the result is "21.3".
    // Printing 15 digits first also hides binary noise: 1.005 with two decimals gives "1.01".
    decimals = std::clamp(decimals, 0, 18);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 14);
    // Where the point falls in `digits`. It is zero or negative for values below 0.1: 0.05 has
    // exponent -2, so integerDigits is -1.
    int integerDigits = std::atoi(std::strchr(buffer, 'e') + 1) + 1;
    const int keep = integerDigits + decimals;
    // The first significant digit lies more than one place beyond the last decimal kept, so
    // nothing can round up. 0.004 with one decimal gives keep = -1 and ends as "0.0".
    if (keep < 0) {
        digits.clear();
    } else {
        // One digit more than is kept, to decide the rounding. Zeros fill in when more than 15
        // digits are asked for.
        digits.resize(static_cast<std::size_t>(keep) + 1, '0');
        const bool roundUp = digits.back() >= '5';
        digits.pop_back();
        // Carries leftwards through nines; roundUp does not change, so only the breaks end the
        // loop. 9.96 with one decimal keeps "99", which becomes "00" and then "100" with one more
        // integer digit: "10.0". With keep = 0 the text is empty and the carry itself becomes the
        // digit, so 0.05 gives "0.1".
        for (std::size_t i = digits.size(); roundUp; --i) {
            if (i == 0) {
                digits.insert(0, "1");
                ++integerDigits;
                break;
            }
            if (digits[i - 1] == '9') {
                digits[i - 1] = '0';
            } else {
                ++digits[i - 1];
                break;
            }
        }
    }
    // Leading zeros for values below one, so that the integer part has at least one digit.
    const int zeros = std::max(1 - integerDigits, 0);
    digits.insert(0, static_cast<std::size_t>(zeros), '0');
    integerDigits += zeros;
    // Shortens the text only where the digits were cleared above, since the leading zeros can then
    // outnumber the places wanted.
    digits.resize(static_cast<std::size_t>(integerDigits + decimals), '0');
    std::string text = digits.substr(0, static_cast<std::size_t>(integerDigits));
    if (decimals > 0) {
        text += "." + digits.substr(static_cast<std::size_t>(integerDigits));
    }
    // A negative value that rounds to zero loses its sign: -0.04 with one decimal is "0.0".
    const bool isZero = text.find_first_not_of("0.") == std::string::npos;
    return (value < 0 && !isZero ? "-" : "") + text;
}

// Fixed text with thousands separators in the integer part.
std::string WithThousands(double value, int decimals)
{
    // The magnitude goes in so that GroupThousands never sees a minus sign. With no decimals there
    // is no point, and substr up to npos takes the whole text as the integer part.
    std::string text = Fixed(std::fabs(value), decimals);
    const std::size_t point = text.find('.');
    const std::string integer = text.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : text.substr(point);
    return (value < 0 ? "-" : "") + GroupThousands(integer) + fraction;
}

std::string Scientific(double value, int precision)
{
    char buffer[64];
    // The precision counts significant digits, while printf counts digits after the point, hence
    // the minus one: precision 2 writes 1.5 as "1.5E+00", padded below to "1.5E+000".
    std::snprintf(buffer, sizeof buffer, "%.*E", std::clamp(precision, 1, 18) - 1, value);
    // The old platform writes at least three exponent digits: 1.5E+003.
    std::string text(buffer);
    const std::size_t e = text.find('E');
    const std::string exponent = text.substr(e + 2);
    const std::string padding(exponent.size() < 3 ? 3 - exponent.size() : 0, '0');
    return text.substr(0, e + 2) + padding + exponent;
}

// Here printf's precision already means significant digits, so it is passed on without the minus
// one Scientific needs. The exponent keeps printf's two digits: 1234567 with precision 3 is
// "1.23E+06".
std::string General(double value, int precision)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*G", std::clamp(precision, 1, 18), value);
    return buffer;
}

// One pass over one pattern. pos_ is the place in the pattern and next_ the next argument; the
// private methods advance both, so the order of their calls matters. The pattern and the arguments
// are held by reference and must outlive the object.
class Formatter {
public:
    Formatter(const std::string& format, const std::vector<Value>& args) : format_(format), args_(args) {}

    std::string Run()
    {
        std::string out;
        for (pos_ = 0; pos_ < format_.size();) {
            if (format_[pos_] != '%') {
                out += format_[pos_++];
                continue;
            }
            ++pos_;
            // "%%" takes no argument. A lone "%" at the end goes on to Directive, which raises the
            // format error.
            if (pos_ < format_.size() && format_[pos_] == '%') {
                out += '%';
                ++pos_;
                continue;
            }
            out += Directive();
            // Checked after each directive, because widths and arguments can make the result much
            // longer than the pattern.
            CheckStringLength(out.size());
        }
        return out;
    }

private:
    // Reads digits, or takes the next argument for "*". Returns -1 when neither is there, so that
    // a missing number differs from a written 0.
    int Number()
    {
        if (pos_ < format_.size() && format_[pos_] == '*') {
            ++pos_;
            return static_cast<int>(NextArg().ToInteger());
        }
        int number = -1;
        while (pos_ < format_.size() && std::isdigit(static_cast<unsigned char>(format_[pos_]))) {
            number = std::max(number, 0) * 10 + (format_[pos_++] - '0');
            // Tested after each digit, so the int cannot overflow however many digits follow.
            if (number > 100000) {
                ThrowFormatError(format_);
            }
        }
        return number;
    }

    // Serves "*" and the values alike, in pattern order: "%*.*f" with 8, 2 and 3.14159 takes
    // width, precision and value in turn and gives "3.14" after four spaces. Running out of
    // arguments is an error; arguments left over are ignored.
    const Value& NextArg()
    {
        if (next_ >= args_.size()) {
            ThrowFormatError(format_);
        }
        return args_[next_++];
    }

    std::string Directive()
    {
        // The first number may be an index or a width, and only a following ":" tells which. An
        // index counts from zero and moves next_ for good, so "%1:s %s" uses arguments 1 and 2.
        int number = Number();
        if (pos_ < format_.size() && format_[pos_] == ':') {
            ++pos_;
            next_ = static_cast<std::size_t>(std::max(number, 0));
            number = Number();
        }
        bool left = false;
        if (number < 0 && pos_ < format_.size() && format_[pos_] == '-') {
            left = true;
            ++pos_;
            number = Number();
        }
        const int width = number;
        // Number already limits written digits; this catches a width that came from "*". A
        // negative width from there simply adds no padding.
        if (width > 100000) {
            ThrowFormatError(format_);
        }
        int precision = -1;
        if (pos_ < format_.size() && format_[pos_] == '.') {
            ++pos_;
            // A point without digits means precision 0, while -1 stands for no precision at all
            // and lets Convert choose its default.
            precision = std::max(Number(), 0);
        }
        if (pos_ >= format_.size()) {
            ThrowFormatError(format_);
        }
        const char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format_[pos_++])));
        std::string text = Convert(type, NextArg(), precision);
        // The width only pads and never cuts.
        if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
            const std::string padding(static_cast<std::size_t>(width) - text.size(), ' ');
            text = left ? text + padding : padding + text;
        }
        return text;
    }

    std::string Convert(char type, const Value& arg, int precision) const
    {
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            // A real argument is refused here, not truncated to an integer.
            if (arg.IsReal()) {
                ThrowFormatError(format_);
            }
            const std::int64_t value = arg.ToInteger();
            char buffer[32];
            std::snprintf(buffer, sizeof buffer,
                          type == 'x'   ? "%llX"
                          : type == 'u' ? "%llu"
                                        : "%lld",
                          static_cast<long long>(value));
            // The sign is taken off as text, so the zeros go between it and the digits: -7 with
            // precision 3 is "-007".
            std::string digits = buffer[0] == '-' ? std::string(buffer + 1) : std::string(buffer);
            if (precision > 0 && digits.size() < static_cast<std::size_t>(precision)) {
                digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
            }
            return (buffer[0] == '-' ? "-" : "") + digits;
        }
        case 'f':
            return Fixed(arg.ToReal(), precision < 0 ? 2 : precision);
        case 'n':
            return WithThousands(arg.ToReal(), precision < 0 ? 2 : precision);
        case 'e':
            return Scientific(arg.ToReal(), precision < 0 ? 15 : precision);
        case 'g':
            return General(arg.ToReal(), precision < 0 ? 15 : precision);
        case 's': {
            const std::string text = arg.ToString();
            // For text the precision is a maximum length in bytes, and 0 gives an empty string.
            return precision >= 0 ? text.substr(0, static_cast<std::size_t>(precision)) : text;
        }
        default:
            ThrowFormatError(format_);
        }
    }

    const std::string& format_;
    const std::vector<Value>& args_;
    std::size_t pos_ = 0;
    std::size_t next_ = 0;
};

std::string Format(const std::string& format, const Value& args)
{
    return Formatter(format, args.ToArray()->elements).Run();
}

// One section of a FormatFloat pattern: text before and after the digits, and the digit placeholders.
struct FloatSection {
    std::string prefix;
    std::string suffix;
    int requiredIntegerDigits = 0;
    // `decimals` is the most places shown and the places the value is rounded to; this is how many
    // of them stay even when they are zero.
    int requiredDecimals = 0;
    int decimals = 0;
    bool thousands = false;
    bool hasDigits = false;
};

// Sorts the pattern into a prefix, digit placeholders and a suffix. "$#,##0.00 net" gives prefix
// "$", grouping, one required integer digit, two required decimals and suffix " net". A "#" before
// the point adds no required digit.
FloatSection ParseSection(const std::string& pattern)
{
    FloatSection section;
    bool afterPoint = false;
    bool pastDigits = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        std::string literal;
        if (c == '"' || c == '\'') {
            const std::size_t close = pattern.find(c, i + 1);
            // A quote without its partner takes the rest of the pattern as literal text.
            literal = pattern.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? pattern.size() : close;
        } else if ((c == '0' || c == '#') && !pastDigits) {
            section.hasDigits = true;
            if (afterPoint) {
                ++section.decimals;
                // The position of the last 0 after the point counts, so "0.#0" requires two
                // decimals and "0.0#" only one.
                section.requiredDecimals = c == '0' ? section.decimals : section.requiredDecimals;
            } else if (c == '0') {
                ++section.requiredIntegerDigits;
            }
            continue;
        } else if (c == '.' && !pastDigits && !afterPoint) {
            afterPoint = true;
            section.hasDigits = true;
            continue;
        } else if (c == ',' && !pastDigits) {
            section.thousands = true;
            continue;
        } else {
            literal = std::string(1, c);
        }
        if (section.hasDigits) {
            // The first literal after the digits closes the number: any later 0 # . or , is plain
            // text.
            pastDigits = true;
            section.suffix += literal;
        } else {
            section.prefix += literal;
        }
    }
    return section;
}

std::string ApplySection(const FloatSection& section, double magnitude)
{
    std::string text = Fixed(magnitude, section.decimals);
    const std::size_t point = text.find('.');
    std::string integer = text.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
    // Drops zeros beyond the required decimals: 2.5 with "0.0##" is rounded to "2.500" and shown
    // as "2.5".
    while (static_cast<int>(fraction.size()) > section.requiredDecimals && !fraction.empty() &&
           fraction.back() == '0') {
        fraction.pop_back();
    }
    // Without a required integer digit the lone zero goes, so 0.5 with "#.##" is ".5". It also
    // lets a section of plain text such as "zero" stand alone when applied to 0.
    if (integer == "0" && section.requiredIntegerDigits == 0) {
        integer.clear();
    }
    // Padding comes before grouping so that added zeros are grouped too: 7 with "0,000" is
    // "0,007".
    while (static_cast<int>(integer.size()) < section.requiredIntegerDigits) {
        integer.insert(0, "0");
    }
    if (section.thousands) {
        integer = GroupThousands(integer);
    }
    return section.prefix + integer + (fraction.empty() ? "" : "." + fraction) + section.suffix;
}

std::string FormatFloat(const std::string& format, double value)
{
    // Fixed relies on an exponent in the printed text, which infinities and NaN do not have, so
    // they must leave here.
    if (!std::isfinite(value) || std::fabs(value) >= 1e18) {
        return RealToText(value);
    }
    std::vector<std::string> sections;
    std::size_t start = 0;
    for (std::size_t semicolon; (semicolon = format.find(';', start)) != std::string::npos;
         start = semicolon + 1) {
        sections.push_back(format.substr(start, semicolon - start));
    }
    sections.push_back(format.substr(start));
    if (format.empty()) {
        return RealToText(value);
    }
    const FloatSection positive = ParseSection(sections[0]);
    // Zero is judged after rounding to the first section's decimals: -0.004 with
    // "0.00;(0.00);zero" gives "zero".
    const bool roundsToZero =
        Fixed(std::fabs(value), positive.decimals).find_first_not_of("0.") == std::string::npos;
    if (roundsToZero && sections.size() > 2 && !sections[2].empty()) {
        return ApplySection(ParseSection(sections[2]), 0);
    }
    if (value < 0 && !roundsToZero) {
        if (sections.size() > 1 && !sections[1].empty()) {
            // The negative section gets the magnitude and must show the sign itself: -5 with
            // "0.00;(0.00)" is "(5.00)".
            return ApplySection(ParseSection(sections[1]), -value);
        }
        // With no negative section the minus goes before the prefix: -5 with "$0.00" is "-$5.00".
        return "-" + ApplySection(positive, -value);
    }
    return ApplySection(positive, std::fabs(value));
}

} // namespace

void AddFormatRoutines(ScriptLibrary& library)
{
    // The "array of const" reaches Format as one Value, whose elements become the arguments of the
    // directives.
    BindRoutine(library, "function Format(const Format: string; const Args: array of const): string", Format);
    BindRoutine(library, "function FormatFloat(const Format: string; Value: Extended): string", FormatFloat);
}

} // namespace almanest::script
