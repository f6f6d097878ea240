// The values a script computes with and the variant conversion rules between their kinds.
#include "foundation/script/ScriptValue.h"

#include "foundation/calendar/DateTime.h"
#include "foundation/script/ScriptError.h"
#include "foundation/text/StringRoutines.h"
#include "foundation/threads/WorkBudget.h"

#include <cmath>
#include <limits>

namespace almanest::script {
namespace {

// Builds, for example, "Could not convert variant of type (String) into type (Integer)". Being
// noreturn, it lets the conversions below end with this call instead of a return value.
[[noreturn]] void ThrowConversion(const Value& value, const char* target)
{
    ThrowScriptError(std::string("Could not convert variant of type (") + value.KindName() + ") into type (" +
                         target + ")",
                     "EVariantTypeCastError");
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    // Compares byte by byte. The casts to unsigned char matter because std::tolower is undefined
    // for a negative char, which a byte above 127 can be.
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Rounds half to even, as the variant conversion of a real to an integer does.
std::int64_t RoundToInteger(double value, const Value& source)
{
    const double rounded = std::nearbyint(value);
    // The bounds are -2^63, which fits, and 2^63, which does not, hence >= on one side and < on
    // the other. The test is written negated so that NaN, for which both comparisons are false, is
    // refused too; the cast below would be undefined for such values.
    if (!(rounded >= -9.2233720368547758e18 && rounded < 9.2233720368547758e18)) {
        ThrowConversion(source, "Integer");
    }
    return static_cast<std::int64_t>(rounded);
}

} // namespace

void CheckStringLength(std::size_t length)
{
    if (length > kMaxScriptStringLength) {
        ThrowScriptError("String too long", "EOutOfMemory");
    }
    CheckWorkGrowth(length);
}

void CheckArrayGrowth(std::size_t elements)
{
    // Counts only the Value slots themselves; the characters of strings inside an array are
    // charged separately as CopyWithin reaches each one.
    CheckWorkGrowth(elements * sizeof(Value));
}

std::string RealToText(double value)
{
    return FloatToText(value);
}

// Gathers the digits as an unsigned magnitude and applies the sign last, so that the lowest
// integer can be read. The sign comes before the "$": "-$10" gives -16, while "$-10" is refused.
// On failure `value` keeps what it had.
bool TryTextToInteger(std::string_view text, std::int64_t& value)
{
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) {
            digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        } else {
            return false;
        }
        // Tests before multiplying, since unsigned arithmetic would wrap silently and a far too
        // long number could come out as a small one.
        if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / base) {
            return false;
        }
        magnitude = magnitude * base + digit;
    }
    // The negative side reaches one further: 9223372036854775808 is accepted with a minus sign and
    // refused without one.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    if (magnitude > limit) {
        return false;
    }
    // Negates while still unsigned, because the magnitude 2^63 has no positive signed counterpart
    // to negate.
    value = negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    return true;
}

bool TryTextToReal(std::string_view text, double& value)
{
    const std::optional<double> parsed = TextToFloat(TrimBlanks(text));
    if (!parsed || !std::isfinite(*parsed)) {
        return false;
    }
    value = *parsed;
    return true;
}

const char* Value::KindName() const
{
    // The order must follow the alternatives of `data_`, whose index picks the name; a kind added
    // to the variant needs its name at the same position here.
    static constexpr const char* names[] = {"Empty",  "Integer", "Double", "Boolean",
                                            "String", "Object",  "Array",  "Set"};
    return names[data_.index()];
}

std::int64_t Value::ToInteger() const
{
    if (const auto* integer = std::get_if<std::int64_t>(&data_)) {
        return *integer;
    }
    if (IsUnassigned()) {
        return 0;
    }
    if (const auto* real = std::get_if<double>(&data_)) {
        // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
        return RoundToInteger(*real, *this);
    }
    if (const auto* boolean = std::get_if<bool>(&data_)) {
        // True counts as -1, not 1, as in Delphi variants; ToReal does the same.
        return *boolean ? -1 : 0;
    }
    if (const auto* text = std::get_if<std::string>(&data_)) {
        std::int64_t integer = 0;
        double real = 0;
        // Integer text is tried first because a double holds only 53 bits exactly, so large
        // integers would lose digits on the way. Text such as "2.5" falls through to the real
        // reading and is rounded like a real value.
        if (TryTextToInteger(*text, integer)) {
            return integer;
        }
        if (TryTextToReal(*text, real)) {
            return RoundToInteger(real, *this);
        }
    }
    ThrowConversion(*this, "Integer");
}

double Value::ToReal() const
{
    if (const auto* real = std::get_if<double>(&data_)) {
        return *real;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&data_)) {
        return static_cast<double>(*integer);
    }
    if (IsUnassigned()) {
        return 0;
    }
    if (const auto* boolean = std::get_if<bool>(&data_)) {
        return *boolean ? -1 : 0;
    }
    if (const auto* text = std::get_if<std::string>(&data_)) {
        double real = 0;
        if (TryTextToReal(*text, real)) {
            return real;
        }
    }
    ThrowConversion(*this, "Double");
}

bool Value::ToBoolean() const
{
    if (const auto* boolean = std::get_if<bool>(&data_)) {
        return *boolean;
    }
    if (IsUnassigned()) {
        return false;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&data_)) {
        return *integer != 0;
    }
    if (const auto* real = std::get_if<double>(&data_)) {
        return *real != 0;
    }
    if (const auto* text = std::get_if<std::string>(&data_)) {
        const std::string_view trimmed = TrimBlanks(*text);
        // The words are matched before any number is tried. Other text must read as a real number,
        // so "0" is false, "-1" is true and "yes" raises the conversion error.
        if (EqualsNoCase(trimmed, "true")) {
            return true;
        }
        if (EqualsNoCase(trimmed, "false")) {
            return false;
        }
        double real = 0;
        if (TryTextToReal(trimmed, real)) {
            return real != 0;
        }
    }
    ThrowConversion(*this, "Boolean");
}

std::string Value::ToString() const
{
    if (const auto* text = std::get_if<std::string>(&data_)) {
        return *text;
    }
    if (const auto* integer = std::get_if<std::int64_t>(&data_)) {
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&data_)) {
        return RealToText(*real);
    }
    if (const auto* boolean = std::get_if<bool>(&data_)) {
        return *boolean ? "True" : "False";
    }
    if (IsUnassigned()) {
        return std::string();
    }
    ThrowConversion(*this, "String");
}

const Value::Object& Value::ToObject() const
{
    // Nil passes this test, as it is an Object holding a null pointer, so callers must check for
    // null before using the result. The reference points into this value and lasts only while the
    // value lives and keeps its kind.
    if (const auto* object = std::get_if<Object>(&data_)) {
        return *object;
    }
    ThrowConversion(*this, "Object");
}

const Value::Array& Value::ToArray() const
{
    if (const auto* array = std::get_if<Array>(&data_)) {
        return *array;
    }
    ThrowScriptError("Array type required");
}

const ScriptSet& Value::ToSet() const
{
    if (const auto* set = std::get_if<ScriptSet>(&data_)) {
        return *set;
    }
    ThrowScriptError("Set type required");
}

Value Value::DeepCopy() const
{
    // One budget serves the whole tree of nested arrays, as each level of CopyWithin draws on it
    // by reference.
    std::size_t elementBudget = kMaxScriptArrayElements;
    return CopyWithin(elementBudget, 0);
}

Value Value::CopyWithin(std::size_t& elementBudget, int depth) const
{
    // A copy of a string takes its length again.
    if (const auto* text = std::get_if<std::string>(&data_)) {
        CheckWorkGrowth(text->size());
    }
    const auto* array = std::get_if<Array>(&data_);
    // Everything but a non-null array is copied by the plain copy constructor. An object therefore
    // still shares its box with the original, and a Free through one is seen by the other.
    if (!array || !*array) {
        return *this;
    }
    const std::vector<Value>& elements = (*array)->elements;
    // The size test also keeps the subtraction below from wrapping. An array of 3 arrays with 2
    // elements each uses 3 + 3 * 2 = 9 of the budget. The outermost array has depth 0, so 64
    // levels pass and a 65th is refused, which also bounds the recursion.
    if (depth >= kMaxScriptArrayNesting || elements.size() > elementBudget) {
        ThrowScriptError("Array too large", "EOutOfMemory");
    }
    elementBudget -= elements.size();
    // Charged before the allocation, so that a copy beyond the memory budget stops before it takes
    // the memory.
    CheckArrayGrowth(elements.size());
    auto copy = std::make_shared<ArrayData>();
    copy->low = (*array)->low;
    copy->elementType = (*array)->elementType;
    copy->elements.reserve(elements.size());
    for (const Value& element : elements) {
        copy->elements.push_back(element.CopyWithin(elementBudget, depth + 1));
    }
    return Value(std::move(copy));
}

} // namespace almanest::script
