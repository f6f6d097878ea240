// The values a script computes with: variant-like, converted between kinds by the Delphi variant rules.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace almanest::script {

class ScriptClass;
struct ScriptType;

// Base of every host object a script can hold. Host classes derive from it so that a typed binding can check
// the class of an argument with dynamic_cast.
class ScriptObject {
public:
    virtual ~ScriptObject() = default;
};

// One reference to a host object as a script sees it. Free empties the box: using it later is a script error,
// freeing it again does nothing.
struct ObjectBox {
    std::shared_ptr<ScriptObject> object;
    const ScriptClass* scriptClass = nullptr;
};

class Value;

// The elements of one dimension of an array; an element of a multi-dimensional array is itself an array.
struct ArrayData {
    std::int64_t low = 0;
    std::vector<Value> elements;
    std::shared_ptr<const ScriptType> elementType;
};

// A set of ordinals 0..255.
using ScriptSet = std::bitset<256>;

struct Unassigned {
    bool operator==(const Unassigned&) const = default;
};

class Value {
public:
    using Object = std::shared_ptr<ObjectBox>;
    using Array = std::shared_ptr<ArrayData>;

    Value() = default;
    Value(std::int64_t value) : data_(value) {}
    Value(int value) : data_(std::int64_t{value}) {}
    Value(double value) : data_(value) {}
    Value(bool value) : data_(value) {}
    Value(std::string value) : data_(std::move(value)) {}
    Value(const char* value) : data_(std::string(value)) {}
    Value(Object value) : data_(std::move(value)) {}
    Value(Array value) : data_(std::move(value)) {}
    Value(ScriptSet value) : data_(value) {}

    static Value Nil() { return Value(Object{}); }

    bool IsUnassigned() const { return std::holds_alternative<Unassigned>(data_); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(data_); }
    bool IsReal() const { return std::holds_alternative<double>(data_); }
    bool IsNumber() const { return IsInteger() || IsReal(); }
    bool IsBoolean() const { return std::holds_alternative<bool>(data_); }
    bool IsString() const { return std::holds_alternative<std::string>(data_); }
    bool IsObject() const { return std::holds_alternative<Object>(data_); }
    bool IsNil() const { return IsObject() && !std::get<Object>(data_); }
    bool IsArray() const { return std::holds_alternative<Array>(data_); }
    bool IsSet() const { return std::holds_alternative<ScriptSet>(data_); }

    // The conversions of the variant rules; each raises a script error when the value does not convert.
    std::int64_t ToInteger() const;
    double ToReal() const;
    bool ToBoolean() const;
    std::string ToString() const;
    const Object& ToObject() const;
    const Array& ToArray() const;
    const ScriptSet& ToSet() const;

    // The string itself, for changing characters in place or reading it without a copy; the value must hold a
    // string.
    std::string& StringRef() { return std::get<std::string>(data_); }
    std::string_view TextView() const { return std::get<std::string>(data_); }
    // "Integer", "String", ... as conversion errors name the kind.
    const char* KindName() const;

    // A copy whose arrays are copied too, as an assignment of an array copies it. Raises a script error for
    // arrays of more than kMaxScriptArrayElements elements in all or nested more than kMaxScriptArrayNesting
    // deep.
    Value DeepCopy() const;

private:
    Value CopyWithin(std::size_t& elementBudget, int depth) const;

    std::variant<Unassigned, std::int64_t, double, bool, std::string, Object, Array, ScriptSet> data_;
};

// The longest string a script may build (64 MiB); longer results are script errors, not exhausted memory.
inline constexpr std::size_t kMaxScriptStringLength = std::size_t{64} << 20;
// The most elements an array value may hold with its nested arrays, and how deep arrays may nest in a
// variant.
inline constexpr std::size_t kMaxScriptArrayElements = std::size_t{1} << 22;
inline constexpr int kMaxScriptArrayNesting = 64;
// Raises a script error when a string of `length` bytes would be too long, and stops the run when building it
// would exceed the run's memory budget.
void CheckStringLength(std::size_t length);
// Stops the run when that many more array elements would exceed the run's memory budget.
void CheckArrayGrowth(std::size_t elements);

// The text of a real number as scripts see it: "." as the separator, up to 15 significant digits.
std::string RealToText(double value);
// Strict integer text: optional blanks around, a sign, decimal digits or "$" hexadecimal digits.
bool TryTextToInteger(std::string_view text, std::int64_t& value);
// A real number text with "." as the separator (blanks around allowed).
bool TryTextToReal(std::string_view text, double& value);

} // namespace almanest::script
