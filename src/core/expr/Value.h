#pragma once
// Values of the expression language and the arithmetic of its numeric tower: exact integers
// (a 64-bit fast path, GMP beyond it), doubles, complex numbers and the built-in functions
// as first-class values. Truth values of comparisons are the integers 1 and 0.
//
// Every operation that can fail returns false and leaves `out` unspecified; failures are
// plain results here because a failing point is routine (sqrt over a negative range), not
// exceptional, and must stay cheap.

#include <gmpxx.h>
#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace quorvex::expr {

struct Complex {
    double re = 0.0;
    double im = 0.0;
};

// The built-in functions. Their order is the order of the name table in Functions.cpp.
enum class Func : std::uint8_t {
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Atan2,
    Sinh,
    Cosh,
    Tanh,
    Exp,
    Log,
    Log10,
    Sqrt,
    Abs,
    Min,
    Max,
    Pow,
    Fabs,
    Floor,
    Ceil,
};

// index 0: small integer, 1: big integer (never one that fits in 64 bits), 2: real,
// 3: complex, 4: function.
using Value = std::variant<std::int64_t, mpz_class, double, Complex, Func>;

// Why a point failed, for the scripting interface; callers of the evaluator only need "it failed".
enum class Failure : std::uint8_t {
    None,
    ZeroDivision,
    Domain,
    Overflow,
    IntTooLarge,
    IntTooLargeForFloat,
    Type,
    NotCallable,
    ArgCount,
    UnknownName,
    UnboundName,
    NotInvertible,
    Complex,
};
std::string_view failure_text(Failure f);

// Integers past this many bits are refused: nothing a plotted value needs comes near it, and
// it keeps `9**9**9` from eating the machine.
inline constexpr std::size_t kMaxIntBits = 100'000;
// A modular power has a small result whatever it costs to compute: square-and-multiply takes
// about bits(m)^2 * bits(b) bit operations (fewer with GMP's fast products, so the estimate
// errs on the safe side). Past this budget, a few milliseconds of work, the point is refused
// like an oversized integer. Plain integer powers need no budget of their own: their size is
// checked before computing, which keeps them to a few products of numbers near the cap.
inline constexpr double kMaxPowModCost = 1e10;

enum class BinOp : std::uint8_t { Add, Sub, Mul, Div, FloorDiv, Mod, Pow };
enum class CmpOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

inline bool is_int(const Value& v) {
    return v.index() <= 1;
}

// Builds an integer value in canonical form (small when it fits).
Value make_int(mpz_class&& big);

bool truthy(const Value& v);

// Exact integer or real to double with round-half-even; fails on integers too large for a
// double and on complex numbers and functions.
bool to_double(const Value& v, double& out, Failure& why);

// The caller-side conversion of a result: integers and reals to double, everything else fails.
std::optional<double> result_to_double(const Value& v);

// |v| = mantissa * 2**exponent with mantissa in [0.5, 1) rounded to 53 bits; v nonzero integer.
void int_frexp(const Value& v, double& mantissa, long& exponent);

bool negate(const Value& a, Value& out, Failure& why);
bool unary_plus(const Value& a, Value& out, Failure& why);
bool binary(BinOp op, const Value& a, const Value& b, Value& out, Failure& why);
// Comparison result as a truth value, or a failure for unordered kinds (complex, functions).
bool compare(CmpOp op, const Value& a, const Value& b, bool& result, Failure& why);
// Power of two reals; a negative base with a fractional exponent gives a complex value.
bool real_power(double v, double w, Value& out, Failure& why);
// Modular power of three integers.
bool pow_mod(const Value& a, const Value& b, const Value& m, Value& out, Failure& why);

}  // namespace quorvex::expr
