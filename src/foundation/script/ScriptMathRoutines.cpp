// The arithmetic routines of the standard library: Round (half to even, as the old platform rounds), Trunc,
// Int, Frac, Abs, Sqrt, Sqr, Power, Max, Min and Random.
#include "foundation/script/ScriptBinding.h"
#include "foundation/script/ScriptOperators.h"
#include "foundation/script/ScriptStandardLibrary.h"

#include <cmath>
#include <random>

namespace almanest::script {
namespace {

// The test is written as a negated range so that NaN, which fails every comparison, is rejected
// together with values that do not fit. The upper limit is 2^63 and is excluded, while -2^63 fits
// and is accepted; casting a double outside this range would be undefined behaviour.
std::int64_t ToInt64(double value)
{
    if (!(value >= -9.2233720368547758e18 && value < 9.2233720368547758e18)) {
        throw ScriptException("Invalid floating point operation", "EInvalidOp");
    }
    return static_cast<std::int64_t>(value);
}

// Turns a NaN or infinite result into a script error: Sqrt(-1) gives NaN and Power(10, 400)
// overflows to infinity, and both raise EInvalidOp here.
double Checked(double value)
{
    if (!std::isfinite(value)) {
        throw ScriptException("Invalid floating point operation", "EInvalidOp");
    }
    return value;
}

// Each thread has its own generator, so runs on several threads never share one.
std::mt19937_64& Generator()
{
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return generator;
}

// The upper bound of the integer distribution is inclusive, hence range - 1: Random(6) yields 0 to
// 5. Without an argument the declared default of 0 selects the real number between 0 and 1.
Value Random(std::int64_t range)
{
    if (range <= 0) {
        return Value(std::uniform_real_distribution<double>(0, 1)(Generator()));
    }
    return Value(std::uniform_int_distribution<std::int64_t>(0, range - 1)(Generator()));
}

} // namespace

void AddMathRoutines(ScriptLibrary& library)
{
    // nearbyint follows the current rounding mode, which by default sends ties to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    BindRoutine(library, "function Round(X: Extended): Int64",
                [](double x) { return ToInt64(std::nearbyint(x)); });
    BindRoutine(library, "function Trunc(X: Extended): Int64",
                [](double x) { return ToInt64(std::trunc(x)); });
    BindRoutine(library, "function Int(X: Extended): Extended", [](double x) { return std::trunc(x); });
    BindRoutine(library, "function Frac(X: Extended): Extended", [](double x) { return x - std::trunc(x); });
    BindRoutine(library, "function Abs(const X: Variant): Variant", [](const Value& x) {
        if (x.IsInteger()) {
            // Negating through unsigned avoids signed overflow; the lowest Int64 has no positive
            // counterpart and wraps back to itself.
            const std::int64_t value = x.ToInteger();
            return Value(value < 0 ? static_cast<std::int64_t>(0 - static_cast<std::uint64_t>(value))
                                   : value);
        }
        return Value(std::fabs(x.ToReal()));
    });
    BindRoutine(library, "function Sqrt(X: Extended): Extended",
                [](double x) { return Checked(std::sqrt(x)); });
    // Multiplying through ApplyBinary keeps integers as integers, so Sqr(5) is the integer 25 and
    // Sqr(1.5) is 2.25.
    BindRoutine(library, "function Sqr(const X: Variant): Variant",
                [](const Value& x) { return ApplyBinary(Operator::Multiply, x, x); });
    BindRoutine(library, "function Power(Base, Exponent: Extended): Extended",
                [](double base, double exponent) { return Checked(std::pow(base, exponent)); });
    // On a tie the first argument is returned unchanged, here and in Min.
    BindRoutine(library, "function Max(const A, B: Variant): Variant",
                [](const Value& a, const Value& b) { return CompareValues(a, b) >= 0 ? a : b; });
    BindRoutine(library, "function Min(const A, B: Variant): Variant",
                [](const Value& a, const Value& b) { return CompareValues(a, b) <= 0 ? a : b; });
    BindRoutine(library, "function Random(Range: Integer = 0): Variant", Random);
    // Reseeds the generator of the calling thread only.
    BindRoutine(library, "procedure Randomize", [] { Generator().seed(std::random_device{}()); });
    library.AddClass("EInvalidOp", "Exception", std::type_index(typeid(ScriptExceptionObject)));
}

} // namespace almanest::script
