// The operators of the language over variant values: arithmetic, comparison, string joining, logic on
// Booleans and bits on integers, and set operations.
#pragma once

#include "foundation/script/ScriptValue.h"

namespace almanest::script {

enum class Operator {
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDivide,
    Modulo,
    And,
    Or,
    Xor,
    ShiftLeft,
    ShiftRight,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    In,
    Not,
    Negate,
    Plus
};

Value ApplyBinary(Operator op, const Value& left, const Value& right);
Value ApplyUnary(Operator op, const Value& operand);
// Whether two values are equal as `=` decides (case labels use it).
bool ValuesEqual(const Value& left, const Value& right);
// -1, 0 or 1 as `<` and `>` decide; a script error for values that do not compare.
int CompareValues(const Value& left, const Value& right);

} // namespace almanest::script
