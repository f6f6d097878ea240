// The types a script declares: the integer and real kinds, Boolean, Char, String, Variant, classes, arrays
// (one dimension each; several dimensions nest), enumerations and sets.
#pragma once

#include "foundation/script/ScriptValue.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace almanest::script {

enum class TypeKind { Variant, Integer, Real, Boolean, Char, String, Object, Array, Set, Enum };

struct ScriptType;
using TypePtr = std::shared_ptr<const ScriptType>;

struct ScriptType {
    TypeKind kind = TypeKind::Variant;
    std::string name;
    // Integer kinds: the width in bits and whether values are unsigned.
    int bits = 64;
    bool isUnsigned = false;
    // Object: the class (nil for TObject-like variables that hold any object).
    const ScriptClass* objectClass = nullptr;
    // Array: bounds of a static array, or dynamic (bounds 0..-1 until SetLength); Set: the element type.
    bool dynamicArray = false;
    std::int64_t low = 0;
    std::int64_t high = -1;
    TypePtr element;
    // Enum: the names of the values 0, 1, ...
    std::vector<std::string> enumNames;

    static TypePtr Make(TypeKind kind, std::string name);
    static TypePtr Integer(std::string name, int bits, bool isUnsigned);
};

// The value a variable of the type starts with: 0, '', False, nil, Unassigned, an array of default elements.
// Raises a script error for an array larger than `maxElements`.
Value DefaultValue(const TypePtr& type, std::size_t maxElements);
// The value converted for storing in a variable of the type, by the variant rules (arrays are copied).
Value CoerceToType(const Value& value, const TypePtr& type);
// The ordinal of an Integer, Boolean, Char (a one-byte string) or enumeration value.
std::int64_t OrdinalOf(const Value& value);

} // namespace almanest::script
