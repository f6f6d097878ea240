// The conversion routines of the standard library, with the strictness of the old platform: StrToInt takes
// only an integer text, FloatToStr writes "." and up to 15 significant digits.
#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptStandardLibrary.h"

#include <cstdio>

namespace almanest::script {
namespace {

// Turns text into numbers and numbers into text for scripts. AddConversionRoutines binds each
// Pascal declaration to a lambda or to a helper defined before it. On a text that does not parse,
// StrToInt, StrToInt64 and StrToFloat raise EConvertError through ThrowConvertError, while the Def
// forms return the caller's default.
[[noreturn]] void ThrowConvertError(const std::string& text, const char* what)
{
    throw ScriptException("'" + text + "' is not a valid " + what, "EConvertError");
}

// Narrows the 64-bit parse to the range of a Pascal Integer: 2147483647 passes, 2147483648 parses
// but fails. After false, value may hold such a number, so callers must not use it.
bool TryStrToInt(const std::string& text, std::int64_t& value)
{
    return TryTextToInteger(text, value) && value >= INT32_MIN && value <= INT32_MAX;
}

std::int64_t StrToInt(const std::string& text)
{
    std::int64_t value = 0;
    if (!TryStrToInt(text, value)) {
        ThrowConvertError(text, "integer value");
    }
    return value;
}

double StrToFloat(const std::string& text)
{
    double value = 0;
    if (!TryTextToReal(text, value)) {
        ThrowConvertError(text, "floating point value");
    }
    return value;
}

// Digits is a minimum width, so longer results are not cut: 255 with 4 digits gives 00FF, 4096
// with 2 gives 1000. A negative value prints as 64-bit two's complement, so -1 gives sixteen F,
// which fits the buffer with its closing null.
std::string IntToHex(std::int64_t value, std::int64_t digits)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%llX", static_cast<unsigned long long>(value));
    std::string text(buffer);
    // Clamped before the cast, as a negative width would become a huge unsigned one and ask for
    // endless padding.
    const auto width = static_cast<std::size_t>(std::clamp<std::int64_t>(digits, 0, 32));
    return text.size() < width ? std::string(width - text.size(), '0') + text : text;
}

} // namespace

void AddConversionRoutines(ScriptLibrary& library)
{
    BindRoutine(library, "function IntToStr(Value: Int64): string",
                [](std::int64_t value) { return std::to_string(value); });
    BindRoutine(library, "function StrToInt(const S: string): Integer", StrToInt);
    // Accepts the full 64-bit range, so it parses directly instead of going through TryStrToInt.
    BindRoutine(library, "function StrToInt64(const S: string): Int64", [](const std::string& text) {
        std::int64_t value = 0;
        if (!TryTextToInteger(text, value)) {
            ThrowConvertError(text, "integer value");
        }
        return value;
    });
    BindRoutine(library, "function StrToIntDef(const S: string; Default: Integer): Integer",
                [](const std::string& text, std::int64_t fallback) {
                    std::int64_t value = 0;
                    return TryStrToInt(text, value) ? value : fallback;
                });
    BindRoutine(library, "function FloatToStr(Value: Extended): string", RealToText);
    BindRoutine(library, "function StrToFloat(const S: string): Extended", StrToFloat);
    BindRoutine(library, "function StrToFloatDef(const S: string; Default: Extended): Extended",
                [](const std::string& text, double fallback) {
                    double value = 0;
                    return TryTextToReal(text, value) ? value : fallback;
                });
    // Without UseBoolStrs, True is written as -1, not 1.
    BindRoutine(
        library, "function BoolToStr(B: Boolean; UseBoolStrs: Boolean = False): string",
        [](bool value, bool words) { return words ? (value ? "True" : "False") : (value ? "-1" : "0"); });
    BindRoutine(library, "function StrToBool(const S: string): Boolean",
                [](const Value& text) { return text.ToBoolean(); });
    BindRoutine(library, "function VarToStr(const V: Variant): string",
                [](const Value& value) { return value.ToString(); });
    BindRoutine(library, "function IntToHex(Value: Int64; Digits: Integer): string", IntToHex);
}

} // namespace almanest::script
