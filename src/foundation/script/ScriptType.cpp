// The types a script declares, their start values and conversion into them.
#include "foundation/script/ScriptType.h"

#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptLibrary.h"
#include "foundation/threads/WorkBudget.h"

namespace almanest::script {

// Builds type descriptors and fits script values to them. Make and Integer give out descriptors
// behind pointers to const, so holders can share one but not alter it through that pointer.
// DefaultValue and CoerceToType both switch on the kind: the first creates a start value,
// recursing through the element types of static arrays, the second converts an existing value and
// relies on OrdinalOf for enumerations. A value that does not fit is reported as a script error,
// while narrow integers wrap.
TypePtr ScriptType::Make(TypeKind kind, std::string name)
{
    auto type = std::make_shared<ScriptType>();
    type->kind = kind;
    type->name = std::move(name);
    return type;
}

TypePtr ScriptType::Integer(std::string name, int bits, bool isUnsigned)
{
    auto type = std::make_shared<ScriptType>();
    type->kind = TypeKind::Integer;
    type->name = std::move(name);
    type->bits = bits;
    type->isUnsigned = isUnsigned;
    return type;
}

Value DefaultValue(const TypePtr& type, std::size_t maxElements)
{
    switch (type->kind) {
    case TypeKind::Variant:
        return Value();
    case TypeKind::Integer:
    case TypeKind::Enum:
        return Value(std::int64_t{0});
    case TypeKind::Real:
        return Value(0.0);
    case TypeKind::Boolean:
        return Value(false);
    case TypeKind::Char:
        // A Char is held as a string of exactly one byte, so it starts as #0 rather than empty;
        // OrdinalOf and the Char conversion below reject any other length.
        return Value(std::string(1, '\0'));
    case TypeKind::String:
        return Value(std::string());
    case TypeKind::Object:
        return Value::Nil();
    case TypeKind::Set:
        return Value(ScriptSet());
    case TypeKind::Array: {
        auto array = std::make_shared<ArrayData>();
        array->low = type->low;
        array->elementType = type->element;
        // A dynamic array skips this block and starts without elements, keeping just its low bound
        // and element type.
        if (!type->dynamicArray) {
            const std::uint64_t count = static_cast<std::uint64_t>(type->high - type->low) + 1;
            if (type->high < type->low || count > maxElements) {
                ThrowScriptError("Array too large");
            }
            CheckArrayGrowth(count);
            array->elements.reserve(count);
            // Each element gets an equal share of the limit, so nested dimensions cannot multiply
            // past it. With a limit of 100, an array of 10 rows leaves 10 elements per row, and a
            // row of 11 raises the error.
            for (std::uint64_t i = 0; i < count; ++i) {
                array->elements.push_back(DefaultValue(type->element, maxElements / count));
            }
        }
        return Value(std::move(array));
    }
    }
    return Value();
}

Value CoerceToType(const Value& value, const TypePtr& type)
{
    switch (type->kind) {
    case TypeKind::Variant:
        return value.DeepCopy();
    case TypeKind::Integer: {
        const std::int64_t integer = value.ToInteger();
        // Returning here also keeps the shift below in range, since shifting a 64-bit value by 64
        // is undefined.
        if (type->bits >= 64) {
            return Value(integer);
        }
        // Narrow kinds keep the low bits, as an assignment without range checks does.
        const std::uint64_t mask = (std::uint64_t{1} << type->bits) - 1;
        std::uint64_t bits = static_cast<std::uint64_t>(integer) & mask;
        // Extends the sign of a signed kind. At 8 bits, 200 has its top bit set and becomes -56;
        // an unsigned 8-bit type keeps 200, and turns 300 into 44.
        if (!type->isUnsigned && (bits >> (type->bits - 1)) != 0) {
            bits |= ~mask;
        }
        return Value(static_cast<std::int64_t>(bits));
    }
    case TypeKind::Enum:
        return Value(OrdinalOf(value));
    case TypeKind::Real:
        return Value(value.ToReal());
    case TypeKind::Boolean:
        return Value(value.ToBoolean());
    case TypeKind::Char: {
        // An integer is taken as a character code, so 65 gives 'A', not the text '65'.
        if (value.IsInteger()) {
            return Value(std::string(1, static_cast<char>(value.ToInteger())));
        }
        const std::string text = value.ToString();
        if (text.size() != 1) {
            ThrowScriptError("Incompatible types: 'Char' and 'String'");
        }
        return Value(text);
    }
    case TypeKind::String:
        if (value.IsString()) {
            CheckWorkGrowth(value.TextView().size());
        }
        return Value(value.ToString());
    case TypeKind::Object: {
        const Value::Object& object = value.ToObject();
        // The classes are compared when both are known; nil, or a type without a class, passes
        // unchecked.
        if (object && object->scriptClass && type->objectClass &&
            !object->scriptClass->InheritsFrom(*type->objectClass)) {
            ThrowScriptError("Incompatible types: '" + type->objectClass->Name() + "' and '" +
                             object->scriptClass->Name() + "'");
        }
        return value;
    }
    case TypeKind::Set:
        return Value(value.ToSet());
    case TypeKind::Array:
        value.ToArray();
        return value.DeepCopy();
    }
    return value;
}

std::int64_t OrdinalOf(const Value& value)
{
    if (value.IsString()) {
        const std::string text = value.ToString();
        if (text.size() != 1) {
            ThrowScriptError("Ordinal type required");
        }
        // The unsigned cast keeps bytes above 127 positive: byte 0xC8 gives 200, not -56.
        return static_cast<unsigned char>(text[0]);
    }
    if (value.IsBoolean()) {
        return value.ToBoolean() ? 1 : 0;
    }
    if (value.IsInteger()) {
        return value.ToInteger();
    }
    ThrowScriptError("Ordinal type required");
}

} // namespace almanest::script
