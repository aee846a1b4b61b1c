/*
 * Implements the arithmetic, comparisons and conversions of expression values. A value holds a
 * 64-bit integer, a big GMP integer, a double, a complex number or a function, and every operation
 * reports failure through a `Failure` code instead of throwing. `binary` and `compare` pick an
 * integer, real or complex path from the operand kinds. Integer results go back through
 * `make_int`, so any result that fits in 64 bits returns to the small form, and the integer paths
 * reject results longer than `kMaxIntBits`. Integer-to-double conversions and integer division
 * share `round_to_double`, which rounds exactly instead of going through lossy casts.
 */
#include "core/expr/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>

#include "core/expr/ComplexArith.h"

namespace quorvex::expr {
namespace {

// Integers with magnitude up to 2**53 convert to double exactly, so the fast paths below may use
// plain double arithmetic and comparison on them.
constexpr std::int64_t kExactInDouble = std::int64_t{1} << 53;

mpz_class as_mpz(const Value& v) {
    if (const auto* s = std::get_if<std::int64_t>(&v)) {
        mpz_class z;
        mpz_set_si(z.get_mpz_t(), static_cast<long>(*s));
        return z;
    }
    return std::get<mpz_class>(v);
}

int sign_of(const Value& v) {
    if (const auto* s = std::get_if<std::int64_t>(&v)) return (*s > 0) - (*s < 0);
    return sgn(std::get<mpz_class>(v));
}

std::size_t bit_length(const mpz_class& z) {
    return z == 0 ? 0 : mpz_sizeinbase(z.get_mpz_t(), 2);
}

std::size_t bit_length(const Value& v) {
    if (const auto* s = std::get_if<std::int64_t>(&v)) {
        // Negating in unsigned arithmetic gives INT64_MIN its magnitude 2**63 (64 bits) without
        // signed overflow; the zero check matters because `__builtin_clzll(0)` is undefined.
        const auto mag = *s < 0 ? -static_cast<std::uint64_t>(*s) : static_cast<std::uint64_t>(*s);
        return mag == 0 ? 0 : 64 - static_cast<std::size_t>(__builtin_clzll(mag));
    }
    return bit_length(std::get<mpz_class>(v));
}

// Every exact integer result that may have grown passes through here, so no value longer than
// `kMaxIntBits` bits is ever produced.
bool checked_int(mpz_class&& z, Value& out, Failure& why) {
    if (bit_length(z) > kMaxIntBits) {
        why = Failure::IntTooLarge;
        return false;
    }
    out = make_int(std::move(z));
    return true;
}

// mag * 2**exp2 (plus a nonzero tail below the last bit of mag when `sticky`), rounded to the
// nearest double, ties to even, subnormals included. mag must be positive and, when sticky is
// set, carry at least two bits beyond the 53 that are kept.
bool round_to_double(const mpz_class& mag, bool sticky, long exp2, bool negative, double& out) {
    // Example: a 60-bit mag with exp2 = 0 has top = 59 and keeps 53 bits, so drop = 7, rest is the
    // low 7 bits and half is 64; rest above 64 rounds up, and rest equal to 64 rounds up only when
    // sticky or kept is odd.
    const long length = static_cast<long>(bit_length(mag));
    const long top = length - 1 + exp2;  // exponent of the leading bit
    if (top > 1023) return false;
    long precision = 53;
    // Below the smallest normal exponent each step down loses one bit of precision; top = -1030
    // keeps 45 bits, which makes subnormal results round once, here, instead of twice.
    if (top < -1022) precision = 53 - (-1022 - top);
    const long drop = length - precision;
    double result;
    if (drop <= 0) {
        result = std::ldexp(mag.get_d(), static_cast<int>(exp2));
    } else {
        mpz_class kept, rest;
        mpz_tdiv_q_2exp(kept.get_mpz_t(), mag.get_mpz_t(), static_cast<mp_bitcnt_t>(drop));
        mpz_tdiv_r_2exp(rest.get_mpz_t(), mag.get_mpz_t(), static_cast<mp_bitcnt_t>(drop));
        mpz_class half;
        mpz_setbit(half.get_mpz_t(), static_cast<mp_bitcnt_t>(drop - 1));
        const int c = cmp(rest, half);
        if (c > 0 || (c == 0 && (sticky || mpz_odd_p(kept.get_mpz_t())))) ++kept;
        // An overflow check on `top` alone is not enough: rounding up may carry to 2**1024, which
        // ldexp turns into infinity, caught on the next line.
        result = std::ldexp(kept.get_d(), static_cast<int>(exp2 + drop));
    }
    if (std::isinf(result)) return false;
    out = negative ? -result : result;
    return true;
}

// a / b for integers, correctly rounded; b != 0.
bool int_true_divide(const Value& a, const Value& b, double& out, Failure& why) {
    const auto* sa = std::get_if<std::int64_t>(&a);
    const auto* sb = std::get_if<std::int64_t>(&b);
    // Both operands convert exactly, so one IEEE division already gives the correctly rounded
    // quotient.
    if (sa && sb && *sa <= kExactInDouble && *sa >= -kExactInDouble && *sb <= kExactInDouble &&
        *sb >= -kExactInDouble) {
        out = static_cast<double>(*sa) / static_cast<double>(*sb);
        return true;
    }
    const bool negative = (sign_of(a) < 0) != (sign_of(b) < 0);
    mpz_class num = abs(as_mpz(a));
    mpz_class den = abs(as_mpz(b));
    if (num == 0) {
        out = negative ? -0.0 : 0.0;
        return true;
    }
    // Scale so that the quotient carries 55 bits or more; the remainder is the sticky bit.
    const long shift = 55 + static_cast<long>(bit_length(den)) - static_cast<long>(bit_length(num));
    if (shift > 0)
        num <<= static_cast<mp_bitcnt_t>(shift);
    else if (shift < 0)
        den <<= static_cast<mp_bitcnt_t>(-shift);
    mpz_class q, r;
    mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), num.get_mpz_t(), den.get_mpz_t());
    // The scaled quotient is worth q * 2**-shift; failure here means the true quotient exceeds the
    // double range.
    if (!round_to_double(q, r != 0, -shift, negative, out)) {
        why = Failure::IntTooLargeForFloat;
        return false;
    }
    return true;
}

bool int_pow(const Value& a, const Value& b, Value& out, Failure& why) {
    // b >= 0 here.
    if (sign_of(b) == 0) {
        out = std::int64_t{1};
        return true;
    }
    const auto* sa = std::get_if<std::int64_t>(&a);
    if (sa && (*sa == 0 || *sa == 1)) {
        out = *sa;
        return true;
    }
    const bool b_odd = std::holds_alternative<std::int64_t>(b) ? (std::get<std::int64_t>(b) & 1) != 0
                                                               : mpz_odd_p(std::get<mpz_class>(b).get_mpz_t()) != 0;
    // Only the parity matters for -1, so even exponents far too large for the checks below still
    // succeed.
    if (sa && *sa == -1) {
        out = std::int64_t{b_odd ? -1 : 1};
        return true;
    }
    const auto* sb = std::get_if<std::int64_t>(&b);
    const std::size_t base_bits = bit_length(a);
    // With |a| >= 2 here, |a| ** e is at least 2 ** (e * (base_bits - 1)), so this lower bound
    // rejects results that are surely too long before any work; big exponents are refused
    // outright, and b is known to be nonnegative, so the unsigned cast is exact.
    if (!sb || static_cast<std::uint64_t>(*sb) > kMaxIntBits ||
        static_cast<double>(*sb) * (static_cast<double>(base_bits) - 1.0) > static_cast<double>(kMaxIntBits)) {
        why = Failure::IntTooLarge;
        return false;
    }
    const auto e = static_cast<unsigned long>(*sb);
    if (sa) {
        // Square-and-multiply in 64 bits; for 3 ** 5 the loop gives result 3, base 9, then base
        // 81, then result 243, and the base is not squared after the last bit so it cannot
        // overflow needlessly.
        std::int64_t result = 1, base = *sa;
        unsigned long left = e;
        bool overflow = false;
        while (left && !overflow) {
            if (left & 1) overflow = __builtin_mul_overflow(result, base, &result);
            left >>= 1;
            if (left && !overflow) overflow = __builtin_mul_overflow(base, base, &base);
        }
        if (!overflow) {
            out = result;
            return true;
        }
    }
    mpz_class r;
    // Reached when a is big or the 64-bit loop overflowed; the size check above keeps this
    // bounded, and `checked_int` enforces the exact limit.
    mpz_pow_ui(r.get_mpz_t(), as_mpz(a).get_mpz_t(), e);
    return checked_int(std::move(r), out, why);
}

bool is_odd_integer(double v) {
    // Large doubles are all even integers and fractions leave a non-1 remainder, so only odd
    // integral values give exactly 1.0: 3.0 gives 1, 3.5 gives 1.5.
    return std::fmod(std::fabs(v), 2.0) == 1.0;
}

}  // namespace

// The special cases run in a fixed order, and it matters: a zero exponent yields 1 even for a NaN
// base, and a NaN exponent yields NaN except for base 1.
bool real_power(double v, double w, Value& out, Failure& why) {
    if (w == 0.0) {
        out = 1.0;
        return true;
    }
    if (std::isnan(v)) {
        out = v;
        return true;
    }
    if (std::isnan(w)) {
        out = v == 1.0 ? 1.0 : w;
        return true;
    }
    // Infinite exponent: |v| above 1 with +inf, or below 1 with -inf, gives +inf; the other cases
    // give 0.
    if (std::isinf(w)) {
        v = std::fabs(v);
        if (v == 1.0)
            out = 1.0;
        else if ((w > 0.0) == (v > 1.0))
            out = std::fabs(w);
        else
            out = 0.0;
        return true;
    }
    // An infinite base keeps its sign only under an odd integral exponent; a negative exponent
    // gives a zero carrying that sign.
    if (std::isinf(v)) {
        const bool odd = is_odd_integer(w);
        if (w > 0.0)
            out = odd ? v : std::fabs(v);
        else
            out = odd ? std::copysign(0.0, v) : 0.0;
        return true;
    }
    // Zero to a negative power is a ZeroDivision failure; an odd integral exponent keeps the sign
    // of a negative zero.
    if (v == 0.0) {
        if (w < 0.0) {
            why = Failure::ZeroDivision;
            return false;
        }
        out = is_odd_integer(w) ? v : 0.0;
        return true;
    }
    bool negate_result = false;
    if (v < 0.0) {
        // A negative base with a fractional exponent leaves the reals.
        if (w != std::floor(w)) return complex_pow({v, 0.0}, {w, 0.0}, out, why);
        // Raising |v| and restoring the sign afterwards keeps std::pow away from negative bases.
        v = -v;
        negate_result = is_odd_integer(w);
    }
    if (v == 1.0) {
        out = negate_result ? -1.0 : 1.0;
        return true;
    }
    // The infinity check detects overflow even when std::pow does not set errno, and an underflow
    // to zero is cleared so it yields 0.0 instead of a failure.
    errno = 0;
    double r = std::pow(v, w);
    if (errno == 0 && std::isinf(r))
        errno = ERANGE;
    else if (errno == ERANGE && r == 0.0)
        errno = 0;
    if (negate_result) r = -r;
    if (errno != 0) {
        why = Failure::Overflow;
        return false;
    }
    out = r;
    return true;
}

namespace {

// Floor division and remainder of reals with the remainder taking the divisor's sign; the
// quotient is snapped to the nearest integral value as fmod leaves it slightly off.
void real_div_mod(double vx, double wx, double& floordiv, double& mod) {
    // Example: -7 and 2 give fmod -1 and quotient -3; the signs differ, so the remainder becomes 1
    // and the quotient -4.
    mod = std::fmod(vx, wx);
    double div = (vx - mod) / wx;
    if (mod != 0.0) {
        if ((wx < 0) != (mod < 0)) {
            mod += wx;
            div -= 1.0;
        }
    } else {
        // An exact multiple gets a zero remainder signed like the divisor.
        mod = std::copysign(0.0, wx);
    }
    if (div != 0.0) {
        floordiv = std::floor(div);
        // The quotient is rounded to the nearest integral value, so a value just under an integer
        // is not floored one too low.
        if (div - floordiv > 0.5) floordiv += 1.0;
    } else {
        // A zero quotient keeps the sign the true quotient would have, e.g. -0.0 for 1 / -5.
        floordiv = std::copysign(0.0, vx / wx);
    }
}

bool real_binary(BinOp op, double a, double b, Value& out, Failure& why) {
    switch (op) {
        case BinOp::Add:
            out = a + b;
            return true;
        case BinOp::Sub:
            out = a - b;
            return true;
        case BinOp::Mul:
            out = a * b;
            return true;
        case BinOp::Div:
            // Div, FloorDiv and Mod by zero break out to the shared ZeroDivision failure after the
            // switch.
            if (b == 0.0) break;
            out = a / b;
            return true;
        case BinOp::FloorDiv:
        case BinOp::Mod: {
            if (b == 0.0) break;
            double q, r;
            real_div_mod(a, b, q, r);
            out = op == BinOp::Mod ? r : q;
            return true;
        }
        case BinOp::Pow:
            return real_power(a, b, out, why);
    }
    why = Failure::ZeroDivision;
    return false;
}

// Integers and doubles join complex arithmetic as real parts; a big integer outside the double
// range or a function fails here.
bool to_complex(const Value& v, Complex& out, Failure& why) {
    if (const auto* c = std::get_if<Complex>(&v)) {
        out = *c;
        return true;
    }
    double d;
    if (!to_double(v, d, why)) return false;
    out = {d, 0.0};
    return true;
}

bool complex_binary(BinOp op, const Value& a, const Value& b, Value& out, Failure& why) {
    Complex x, y;
    if (!to_complex(a, x, why) || !to_complex(b, y, why)) return false;
    switch (op) {
        case BinOp::Add:
            out = Complex{x.re + y.re, x.im + y.im};
            return true;
        case BinOp::Sub:
            out = Complex{x.re - y.re, x.im - y.im};
            return true;
        case BinOp::Mul:
            out = complex_product(x, y);
            return true;
        case BinOp::Div:
            return complex_divide(x, y, out, why);
        case BinOp::Pow:
            return complex_pow(x, y, out, why);
        // Floor division and remainder have no complex meaning and fail with Type.
        case BinOp::FloorDiv:
        case BinOp::Mod:
            break;
    }
    why = Failure::Type;
    return false;
}

// The 64-bit fast path; false means "does not fit", and the caller redoes it exactly.
// Divisors are nonzero here.
bool small_int_binary(BinOp op, std::int64_t a, std::int64_t b, Value& out) {
    std::int64_t r;
    switch (op) {
        case BinOp::Add:
            if (__builtin_add_overflow(a, b, &r)) return false;
            break;
        case BinOp::Sub:
            if (__builtin_sub_overflow(a, b, &r)) return false;
            break;
        case BinOp::Mul:
            if (__builtin_mul_overflow(a, b, &r)) return false;
            break;
        case BinOp::FloorDiv:
            // INT64_MIN / -1 overflows 64 bits, so it goes to the exact path.
            if (a == INT64_MIN && b == -1) return false;
            r = a / b;
            // C++ truncates toward zero; the step down makes the quotient floor when the signs
            // differ, so -7 / 2 becomes -4.
            if (a % b != 0 && ((a < 0) != (b < 0))) --r;
            break;
        case BinOp::Mod:
            // Anything modulo -1 is 0; handling it first avoids INT64_MIN % -1, which is undefined
            // in C++.
            if (b == -1) {
                r = 0;
                break;
            }
            r = a % b;
            // The remainder takes the divisor's sign: -7 mod 2 gives -1, then 1.
            if (r != 0 && ((r < 0) != (b < 0))) r += b;
            break;
        default:
            return false;
    }
    out = r;
    return true;
}

bool int_binary(BinOp op, const Value& a, const Value& b, Value& out, Failure& why) {
    // True division of integers always yields a double, correctly rounded even for big operands.
    if (op == BinOp::Div) {
        if (sign_of(b) == 0) {
            why = Failure::ZeroDivision;
            return false;
        }
        double d;
        if (!int_true_divide(a, b, d, why)) return false;
        out = d;
        return true;
    }
    if (op == BinOp::Pow) {
        // Nonnegative exponents stay exact; a negative exponent gives a fractional result, so both
        // operands become doubles.
        if (sign_of(b) >= 0) return int_pow(a, b, out, why);
        // A negative integer exponent goes through the reals.
        double x, y;
        if (!to_double(a, x, why) || !to_double(b, y, why)) return false;
        return real_power(x, y, out, why);
    }
    if ((op == BinOp::FloorDiv || op == BinOp::Mod) && sign_of(b) == 0) {
        why = Failure::ZeroDivision;
        return false;
    }
    const auto* sa = std::get_if<std::int64_t>(&a);
    const auto* sb = std::get_if<std::int64_t>(&b);
    if (sa && sb && small_int_binary(op, *sa, *sb, out)) return true;
    const mpz_class x = as_mpz(a), y = as_mpz(b);
    mpz_class r;
    switch (op) {
        case BinOp::Add:
            r = x + y;
            break;
        case BinOp::Sub:
            r = x - y;
            break;
        case BinOp::Mul:
            // A product has bits(x) + bits(y) or one fewer bits, so a sum above the limit plus one
            // is surely too long and is refused before multiplying.
            if (bit_length(x) + bit_length(y) > kMaxIntBits + 1) {
                why = Failure::IntTooLarge;
                return false;
            }
            r = x * y;
            break;
        case BinOp::FloorDiv:
        case BinOp::Mod:
            // The fdiv variants floor, matching the 64-bit path and the real path.
            if (op == BinOp::FloorDiv)
                mpz_fdiv_q(r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
            else
                mpz_fdiv_r(r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
            break;
        case BinOp::Div:
        case BinOp::Pow:
            break;
    }
    return checked_int(std::move(r), out, why);
}

// Sign of (integer - real) for a real that is not NaN, exactly.
int compare_int_real(const Value& a, double d) {
    // Within ±2**53 the integer converts exactly and a double comparison suffices; larger ones use
    // GMP's exact comparison with the double.
    if (const auto* s = std::get_if<std::int64_t>(&a); s && *s <= kExactInDouble && *s >= -kExactInDouble) {
        const double x = static_cast<double>(*s);
        return (x > d) - (x < d);
    }
    const int c = mpz_cmp_d(as_mpz(a).get_mpz_t(), d);
    return (c > 0) - (c < 0);
}

bool order_result(CmpOp op, int c) {
    switch (op) {
        case CmpOp::Eq:
            return c == 0;
        case CmpOp::Ne:
            return c != 0;
        case CmpOp::Lt:
            return c < 0;
        case CmpOp::Le:
            return c <= 0;
        case CmpOp::Gt:
            return c > 0;
        case CmpOp::Ge:
            return c >= 0;
    }
    return false;
}

bool real_compare(CmpOp op, double a, double b) {
    switch (op) {
        case CmpOp::Eq:
            return a == b;
        case CmpOp::Ne:
            return a != b;
        case CmpOp::Lt:
            return a < b;
        case CmpOp::Le:
            return a <= b;
        case CmpOp::Gt:
            return a > b;
        case CmpOp::Ge:
            return a >= b;
    }
    return false;
}

// Equality only: complex values and functions have no order.
bool unordered_equal(const Value& a, const Value& b) {
    // A function equals only an equal function, never a number.
    if (std::holds_alternative<Func>(a) || std::holds_alternative<Func>(b))
        return std::holds_alternative<Func>(a) && std::holds_alternative<Func>(b) &&
               std::get<Func>(a) == std::get<Func>(b);
    const bool ca = std::holds_alternative<Complex>(a);
    // The caller only gets here when at least one operand is complex or a function, so after the
    // function test one side is complex.
    const Complex& c = ca ? std::get<Complex>(a) : std::get<Complex>(b);
    const Value& other = ca ? b : a;
    if (const auto* o = std::get_if<Complex>(&other)) return c.re == o->re && c.im == o->im;
    if (const auto* d = std::get_if<double>(&other)) return c.re == *d && c.im == 0.0;
    // An integer equals a complex value only when the imaginary part is zero and the real part
    // matches exactly; the NaN test meets the precondition of `compare_int_real`.
    return c.im == 0.0 && !std::isnan(c.re) && compare_int_real(other, c.re) == 0;
}

}  // namespace

std::string_view failure_text(Failure f) {
    switch (f) {
        case Failure::None:
            return "";
        case Failure::ZeroDivision:
            return "division by zero";
        case Failure::Domain:
            return "math domain error";
        case Failure::Overflow:
            return "math range error";
        case Failure::IntTooLarge:
            return "integer too large";
        case Failure::IntTooLargeForFloat:
            return "integer too large to convert to float";
        case Failure::Type:
            return "unsupported operand type";
        case Failure::NotCallable:
            return "object is not callable";
        case Failure::ArgCount:
            return "wrong number of arguments";
        case Failure::UnknownName:
            return "name is not defined";
        case Failure::UnboundName:
            return "variable is not bound here";
        case Failure::NotInvertible:
            return "base is not invertible for the given modulus";
        case Failure::Complex:
            return "result is complex";
    }
    return "";
}

// Where long is 64 bits, a big result that fits returns to the int64 form, so negating INT64_MIN
// and then negating back ends up as an int64 again.
Value make_int(mpz_class&& big) {
    if (mpz_fits_slong_p(big.get_mpz_t()) && sizeof(long) == sizeof(std::int64_t))
        return static_cast<std::int64_t>(mpz_get_si(big.get_mpz_t()));
    return std::move(big);
}

bool truthy(const Value& v) {
    // The index cases follow the order of the alternatives: int64, big integer, double, complex,
    // then anything else.
    switch (v.index()) {
        case 0:
            return std::get<std::int64_t>(v) != 0;
        case 1:
            return true;  // big integers are never zero
        case 2:
            return std::get<double>(v) != 0.0;
        case 3:
            return std::get<Complex>(v).re != 0.0 || std::get<Complex>(v).im != 0.0;
        default:
            return true;
    }
}

// Complex values and functions fail with Type; a big integer outside the double range fails with
// IntTooLargeForFloat.
bool to_double(const Value& v, double& out, Failure& why) {
    switch (v.index()) {
        case 0:
            out = static_cast<double>(std::get<std::int64_t>(v));
            return true;
        case 1: {
            const mpz_class& z = std::get<mpz_class>(v);
            if (round_to_double(abs(z), false, 0, z < 0, out)) return true;
            why = Failure::IntTooLargeForFloat;
            return false;
        }
        case 2:
            out = std::get<double>(v);
            return true;
        default:
            why = Failure::Type;
            return false;
    }
}

// The failure reason is dropped, so the caller only learns whether a double exists.
std::optional<double> result_to_double(const Value& v) {
    double d;
    Failure why;
    if (!to_double(v, d, why)) return std::nullopt;
    return d;
}

// Splits an integer into a mantissa in [0.5, 1) and a power of two, rounding the mantissa
// correctly even for integers beyond the double range.
void int_frexp(const Value& v, double& mantissa, long& exponent) {
    const mpz_class mag = abs(as_mpz(v));
    exponent = static_cast<long>(bit_length(mag));
    round_to_double(mag, false, -exponent, false, mantissa);
    // Example: 2**54 - 1 has 54 bits, and its scaled value rounds to 1.0, so the result becomes
    // 0.5 with exponent 55.
    if (mantissa == 1.0) {  // rounding carried into the next power of two
        mantissa = 0.5;
        ++exponent;
    }
}

bool negate(const Value& a, Value& out, Failure& why) {
    switch (a.index()) {
        case 0: {
            const auto s = std::get<std::int64_t>(a);
            // -INT64_MIN does not fit in 64 bits, so it is computed as a big integer.
            if (s == INT64_MIN)
                out = make_int(-as_mpz(a));
            else
                out = -s;
            return true;
        }
        case 1:
            out = make_int(-std::get<mpz_class>(a));
            return true;
        case 2:
            out = -std::get<double>(a);
            return true;
        case 3:
            out = Complex{-std::get<Complex>(a).re, -std::get<Complex>(a).im};
            return true;
        default:
            why = Failure::Type;
            return false;
    }
}

bool unary_plus(const Value& a, Value& out, Failure& why) {
    // Unary plus accepts every number, complex included, and rejects only functions.
    if (std::holds_alternative<Func>(a)) {
        why = Failure::Type;
        return false;
    }
    out = a;
    return true;
}

bool binary(BinOp op, const Value& a, const Value& b, Value& out, Failure& why) {
    // Two doubles, the most common case, skip all other dispatching.
    if (const auto* x = std::get_if<double>(&a)) {
        if (const auto* y = std::get_if<double>(&b)) return real_binary(op, *x, *y, out, why);
    }
    if (std::holds_alternative<Func>(a) || std::holds_alternative<Func>(b)) {
        why = Failure::Type;
        return false;
    }
    if (is_int(a) && is_int(b)) return int_binary(op, a, b, out, why);
    // From here on, at least one operand is complex, or one is an integer and the other a double.
    if (std::holds_alternative<Complex>(a) || std::holds_alternative<Complex>(b))
        return complex_binary(op, a, b, out, why);
    double x, y;
    // Mixed integer and double operands use real arithmetic, so an integer outside the double
    // range fails with IntTooLargeForFloat.
    if (!to_double(a, x, why) || !to_double(b, y, why)) return false;
    return real_binary(op, x, y, out, why);
}

bool compare(CmpOp op, const Value& a, const Value& b, bool& result, Failure& why) {
    const auto* x = std::get_if<double>(&a);
    const auto* y = std::get_if<double>(&b);
    if (x && y) {
        result = real_compare(op, *x, *y);
        return true;
    }
    // Alternatives from the complex one onward have no order, so only Eq and Ne are allowed for
    // them.
    const bool unordered = a.index() >= 3 || b.index() >= 3;
    if (unordered) {
        if (op != CmpOp::Eq && op != CmpOp::Ne) {
            why = Failure::Type;
            return false;
        }
        result = unordered_equal(a, b) == (op == CmpOp::Eq);
        return true;
    }
    if (is_int(a) && is_int(b)) {
        const auto* sa = std::get_if<std::int64_t>(&a);
        const auto* sb = std::get_if<std::int64_t>(&b);
        const int c = sa && sb ? (*sa > *sb) - (*sa < *sb) : cmp(as_mpz(a), as_mpz(b));
        result = order_result(op, (c > 0) - (c < 0));
        return true;
    }
    // One integer and one real, compared exactly.
    const double d = x ? *x : *y;
    // A NaN is unequal to every integer, so only Ne holds.
    if (std::isnan(d)) {
        result = op == CmpOp::Ne;
        return true;
    }
    // `compare_int_real` gives the sign of integer minus real, so the sign is flipped when the
    // double is on the left.
    const int c = x ? -compare_int_real(b, d) : compare_int_real(a, d);
    result = order_result(op, c);
    return true;
}

bool pow_mod(const Value& a, const Value& b, const Value& m, Value& out, Failure& why) {
    if (!is_int(a) || !is_int(b) || !is_int(m)) {
        why = Failure::Type;
        return false;
    }
    mpz_class mod = as_mpz(m);
    if (mod == 0) {
        why = Failure::Domain;
        return false;
    }
    // A negative modulus gives a result in (m, 0]: 3 ** 1 mod -5 computes 3 mod 5 = 3, then 3 - 5
    // = -2.
    const bool negative_output = mod < 0;
    mod = abs(mod);
    // Modulus 1 or -1 always gives 0, whatever the base and exponent, even when the base has no
    // inverse.
    if (mod == 1) {
        out = std::int64_t{0};
        return true;
    }
    const double modulus_bits = static_cast<double>(bit_length(mod));
    // The cost estimate grows with the square of the modulus length times the exponent length, and
    // is checked before any GMP work.
    if (modulus_bits * modulus_bits * static_cast<double>(bit_length(b)) > kMaxPowModCost) {
        why = Failure::IntTooLarge;
        return false;
    }
    mpz_class base = as_mpz(a), exponent = as_mpz(b);
    // A negative exponent uses the modular inverse of the base, e.g. 3 ** -1 mod 7 = 5; with no
    // inverse it fails with NotInvertible.
    if (exponent < 0) {
        mpz_class inverse;
        if (mpz_invert(inverse.get_mpz_t(), base.get_mpz_t(), mod.get_mpz_t()) == 0) {
            why = Failure::NotInvertible;
            return false;
        }
        base = inverse;
        exponent = -exponent;
    }
    mpz_class r;
    mpz_powm(r.get_mpz_t(), base.get_mpz_t(), exponent.get_mpz_t(), mod.get_mpz_t());
    if (negative_output && r != 0) r -= mod;
    out = make_int(std::move(r));
    return true;
}

}  // namespace quorvex::expr
