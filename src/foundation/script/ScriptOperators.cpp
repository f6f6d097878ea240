// The operators of the language over variant values.
#include "foundation/script/ScriptOperators.h"

#include "foundation/script/ScriptError.h"
#include "foundation/script/ScriptType.h"

#include <cmath>

namespace almanest::script {
namespace {

bool IsStringLike(const Value& value)
{
    return value.IsString() || value.IsUnassigned();
}

// Integer arithmetic wraps around as the machine does, never undefined behaviour.
std::int64_t Wrap(std::uint64_t value)
{
    return static_cast<std::int64_t>(value);
}

// Works on unsigned copies where the signed operation could overflow, because unsigned arithmetic
// is defined modulo 2^64: the highest Int64 plus 1 becomes the lowest. Operators outside this list
// end in the script error at the bottom.
std::int64_t IntegerOperation(Operator op, std::int64_t a, std::int64_t b)
{
    const auto ua = static_cast<std::uint64_t>(a);
    const auto ub = static_cast<std::uint64_t>(b);
    switch (op) {
    case Operator::Add:
        return Wrap(ua + ub);
    case Operator::Subtract:
        return Wrap(ua - ub);
    case Operator::Multiply:
        return Wrap(ua * ub);
    case Operator::IntDivide:
    case Operator::Modulo:
        if (b == 0) {
            ThrowScriptError("Division by zero", "EDivByZero");
        }
        // The lowest Int64 divided by -1 does not fit in 64 bits, and both / and % would be
        // undefined for it. Dividing by -1 is therefore done as a wrapping negation, and the
        // remainder is known to be 0.
        if (b == -1) {
            return op == Operator::IntDivide ? Wrap(0 - ua) : 0;
        }
        // Division truncates towards zero and the remainder takes the sign of the dividend: -7 div
        // 2 is -3 and -7 mod 2 is -1.
        return op == Operator::IntDivide ? a / b : a % b;
    case Operator::And:
        return a & b;
    case Operator::Or:
        return a | b;
    case Operator::Xor:
        return a ^ b;
    case Operator::ShiftLeft:
        // Only the low six bits of the count are used, since shifting by 64 or more is undefined
        // in C++: a shift by 65 acts as a shift by 1.
        return Wrap(ua << (b & 63));
    case Operator::ShiftRight:
        // Shifting the unsigned copy fills with zeros, so -1 shr 1 gives the highest Int64 and not
        // -1.
        return Wrap(ua >> (b & 63));
    default:
        break;
    }
    ThrowScriptError("Invalid operation");
}

// Chooses between integer and real arithmetic. `/` yields a real even for two integers, so 6 / 3
// is 2.0, and its zero check raises EZeroDivide, apart from the EDivByZero of the integer
// operators.
Value Arithmetic(Operator op, const Value& left, const Value& right)
{
    if (op == Operator::Divide) {
        const double divisor = right.ToReal();
        if (divisor == 0) {
            ThrowScriptError("Floating point division by zero", "EZeroDivide");
        }
        return Value(left.ToReal() / divisor);
    }
    // Booleans and unassigned values count as integers, so adding 1 to an unassigned variable
    // stays in integer arithmetic. One real or string operand moves Add, Subtract and Multiply to
    // reals.
    const bool integers = (left.IsInteger() || left.IsBoolean() || left.IsUnassigned()) &&
                          (right.IsInteger() || right.IsBoolean() || right.IsUnassigned());
    // These four operators have no real form, so their operands are converted to integers whatever
    // they were.
    if (op == Operator::IntDivide || op == Operator::Modulo || op == Operator::ShiftLeft ||
        op == Operator::ShiftRight || integers) {
        return Value(IntegerOperation(op, left.ToInteger(), right.ToInteger()));
    }
    const double a = left.ToReal();
    const double b = right.ToReal();
    switch (op) {
    case Operator::Add:
        return Value(a + b);
    case Operator::Subtract:
        return Value(a - b);
    case Operator::Multiply:
        return Value(a * b);
    default:
        break;
    }
    // A string that reads as an integer takes part in bit operations.
    return Value(IntegerOperation(op, left.ToInteger(), right.ToInteger()));
}

// Add is union, Subtract difference and Multiply intersection. `<=` asks whether a lies within b,
// by checking that nothing of a is left once b is removed: [1, 2] <= [1, 2, 3] is True. Sets are
// not fully ordered: for [1] and [2], both `<=` and `>=` are False.
Value SetOperation(Operator op, const ScriptSet& a, const ScriptSet& b)
{
    switch (op) {
    case Operator::Add:
        return Value(a | b);
    case Operator::Subtract:
        return Value(a & ~b);
    case Operator::Multiply:
        return Value(a & b);
    case Operator::Equal:
        return Value(a == b);
    case Operator::NotEqual:
        return Value(a != b);
    case Operator::LessEqual:
        return Value((a & ~b).none());
    case Operator::GreaterEqual:
        return Value((b & ~a).none());
    default:
        break;
    }
    ThrowScriptError("Invalid operation on sets");
}

// Yields null both for an empty box and for a box whose object is gone, which is what lets
// ValuesEqual treat the two alike.
const ScriptObject* ObjectIdentity(const Value& value)
{
    const Value::Object& box = value.ToObject();
    return box ? box->object.get() : nullptr;
}

} // namespace

// Picks the comparison by the kinds of both operands, from the most specific pair to the general
// fallback on reals. Min, Max and the ordering operators rely on it.
int CompareValues(const Value& left, const Value& right)
{
    if (left.IsString() && right.IsString()) {
        const int order = left.ToString().compare(right.ToString());
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    if ((left.IsString() && right.IsUnassigned()) || (left.IsUnassigned() && right.IsString())) {
        // Both sides are strings after this conversion, so the recursion goes one level deep and
        // ends in the first branch.
        return CompareValues(Value(left.ToString()), Value(right.ToString()));
    }
    // Integers are compared as integers because a double holds them exactly only up to 2^53:
    // 9007199254740993 and 9007199254740992 would come out equal as reals.
    if (left.IsInteger() && right.IsInteger()) {
        const std::int64_t a = left.ToInteger();
        const std::int64_t b = right.ToInteger();
        return a < b ? -1 : a > b ? 1 : 0;
    }
    if (left.IsBoolean() && right.IsBoolean()) {
        return static_cast<int>(left.ToBoolean()) - static_cast<int>(right.ToBoolean());
    }
    const double a = left.ToReal();
    const double b = right.ToReal();
    return a < b ? -1 : a > b ? 1 : 0;
}

// Objects, sets and arrays are settled before CompareValues, which orders plain values. An object
// against anything else is simply unequal, while a set against a non-set, or an array on either
// side, raises an error.
bool ValuesEqual(const Value& left, const Value& right)
{
    if (left.IsObject() || right.IsObject()) {
        if (!left.IsObject() || !right.IsObject()) {
            return false;
        }
        // A freed object compares equal to nil.
        return ObjectIdentity(left) == ObjectIdentity(right);
    }
    if (left.IsSet() && right.IsSet()) {
        return left.ToSet() == right.ToSet();
    }
    if (left.IsArray() || right.IsArray() || left.IsSet() || right.IsSet()) {
        ThrowScriptError("Incompatible types");
    }
    return CompareValues(left, right) == 0;
}

// Dispatches by operator first and then by operand kinds. Sets are tested before strings and
// numbers because `+`, `-`, `*`, `<=` and `>=` have a meaning of their own for them. Both operands
// are already evaluated here, so nothing is short-circuited inside this function.
Value ApplyBinary(Operator op, const Value& left, const Value& right)
{
    switch (op) {
    case Operator::Add:
        if (left.IsSet() && right.IsSet()) {
            return SetOperation(op, left.ToSet(), right.ToSet());
        }
        if (IsStringLike(left) && IsStringLike(right)) {
            // Strings are joined without copying them first, so that the length is checked before any
            // memory is taken.
            const std::string leftOther = left.IsString() ? std::string() : left.ToString();
            const std::string rightOther = right.IsString() ? std::string() : right.ToString();
            // The views point into the operands or into the two local strings above, so those must
            // outlive the append below.
            const std::string_view head = left.IsString() ? left.TextView() : leftOther;
            const std::string_view tail = right.IsString() ? right.TextView() : rightOther;
            CheckStringLength(head.size() + tail.size());
            std::string joined;
            joined.reserve(head.size() + tail.size());
            return Value(joined.append(head).append(tail));
        }
        return Arithmetic(op, left, right);
    case Operator::Subtract:
    case Operator::Multiply:
        if (left.IsSet() && right.IsSet()) {
            return SetOperation(op, left.ToSet(), right.ToSet());
        }
        return Arithmetic(op, left, right);
    case Operator::Divide:
    case Operator::IntDivide:
    case Operator::Modulo:
    case Operator::ShiftLeft:
    case Operator::ShiftRight:
        return Arithmetic(op, left, right);
    case Operator::And:
    case Operator::Or:
    case Operator::Xor:
        // One Boolean operand is enough to make the operation logical; only when neither is
        // Boolean does it work on bits.
        if (left.IsBoolean() || right.IsBoolean()) {
            const bool a = left.ToBoolean();
            const bool b = right.ToBoolean();
            return Value(op == Operator::And ? a && b : op == Operator::Or ? a || b : a != b);
        }
        return Value(IntegerOperation(op, left.ToInteger(), right.ToInteger()));
    case Operator::Equal:
        return Value(ValuesEqual(left, right));
    case Operator::NotEqual:
        return Value(!ValuesEqual(left, right));
    case Operator::Less:
        return Value(CompareValues(left, right) < 0);
    case Operator::Greater:
        return Value(CompareValues(left, right) > 0);
    case Operator::LessEqual:
        if (left.IsSet() && right.IsSet()) {
            return SetOperation(op, left.ToSet(), right.ToSet());
        }
        return Value(CompareValues(left, right) <= 0);
    case Operator::GreaterEqual:
        if (left.IsSet() && right.IsSet()) {
            return SetOperation(op, left.ToSet(), right.ToSet());
        }
        return Value(CompareValues(left, right) >= 0);
    case Operator::In: {
        const std::int64_t ordinal = OrdinalOf(left);
        // The range is tested before the bit, since a negative ordinal would turn into a huge
        // index: 300 in a set is plainly False and not an error.
        return Value(ordinal >= 0 && ordinal < 256 && right.ToSet().test(static_cast<std::size_t>(ordinal)));
    }
    default:
        break;
    }
    ThrowScriptError("Invalid operation");
}

// `not` flips all bits of an integer, so not 5 is -6, and is logical negation for other values.
Value ApplyUnary(Operator op, const Value& operand)
{
    switch (op) {
    case Operator::Not:
        if (operand.IsInteger()) {
            return Value(~operand.ToInteger());
        }
        return Value(!operand.ToBoolean());
    case Operator::Negate:
        // Reals are negated directly, which keeps the sign of zero; 0 - 0.0 would give a positive
        // zero.
        if (operand.IsReal()) {
            return Value(-operand.ToReal());
        }
        // Plus first turns text into a number, so negating '12' computes 0 - 12 and gives the
        // integer -12. Subtracting the string itself would give a real. The integer subtraction
        // also wraps for the lowest Int64.
        return ApplyBinary(Operator::Subtract, Value(std::int64_t{0}), ApplyUnary(Operator::Plus, operand));
    case Operator::Plus:
        if (operand.IsReal()) {
            return operand;
        }
        if (operand.IsString()) {
            std::int64_t integer = 0;
            // Integer text stays an integer, and only other text is read as a real.
            return TryTextToInteger(operand.ToString(), integer) ? Value(integer) : Value(operand.ToReal());
        }
        return Value(operand.ToInteger());
    default:
        break;
    }
    ThrowScriptError("Invalid operation");
}

} // namespace almanest::script
