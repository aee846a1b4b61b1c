/*
 * Complex multiply, divide and power, with errno as the error channel between helpers and
 * wrappers. The helpers set EDOM for a zero divisor or zero base and leave ERANGE to the math
 * library. The public wrappers clear errno first, then map its final value to a Failure.
 * complex_pow uses repeated squaring for small integer exponents and the polar formula otherwise.
 */
#include "core/expr/ComplexArith.h"

#include <cerrno>
#include <cmath>
#include <limits>

namespace quorvex::expr {
namespace {

// Complex arithmetic as the common scientific scripting runtimes define it, operation by
// operation, so that results agree to the last bit.
Complex c_prod(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Dividing through by the larger component of b avoids forming |b|², which could overflow or
// underflow.
Complex c_quot(Complex a, Complex b) {
    const double abs_re = std::fabs(b.re), abs_im = std::fabs(b.im);
    if (abs_re >= abs_im) {
        if (abs_re == 0.0) {
            errno = EDOM;
            return {0.0, 0.0};
        }
        const double ratio = b.im / b.re;
        const double denom = b.re + b.im * ratio;
        return {(a.re + a.im * ratio) / denom, (a.im - a.re * ratio) / denom};
    }
    if (abs_im >= abs_re) {
        const double ratio = b.re / b.im;
        const double denom = b.re * ratio + b.im;
        return {(a.re * ratio + a.im) / denom, (a.im * ratio - a.re) / denom};
    }
    // Reached only when a component of b is NaN, since both comparisons are then false.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    return {nan, nan};
}

Complex c_pow(Complex a, Complex b) {
    // Any base, zero included, to the power zero gives 1.
    if (b.re == 0.0 && b.im == 0.0) return {1.0, 0.0};
    if (a.re == 0.0 && a.im == 0.0) {
        if (b.im != 0.0 || b.re < 0.0) errno = EDOM;
        return {0.0, 0.0};
    }
    const double vabs = std::hypot(a.re, a.im);
    double len = std::pow(vabs, b.re);
    const double at = std::atan2(a.im, a.re);
    double phase = at * b.re;
    if (b.im != 0.0) {
        len /= std::exp(at * b.im);
        phase += b.im * std::log(vabs);
    }
    return {len * std::cos(phase), len * std::sin(phase)};
}

Complex c_powu(Complex x, long n) {
    Complex r{1.0, 0.0}, p = x;
    // The mask > 0 test stops before the shift overflows. Example: n = 5 (binary 101) multiplies r
    // by x and x⁴.
    for (long mask = 1; mask > 0 && n >= mask; mask <<= 1) {
        if (n & mask) r = c_prod(r, p);
        p = c_prod(p, p);
    }
    return r;
}

}  // namespace

Complex complex_product(Complex a, Complex b) {
    return c_prod(a, b);
}

bool complex_divide(Complex a, Complex b, Value& out, Failure& why) {
    errno = 0;
    const Complex q = c_quot(a, b);
    if (errno == EDOM) {
        why = Failure::ZeroDivision;
        return false;
    }
    out = q;
    return true;
}

bool complex_pow(Complex a, Complex b, Value& out, Failure& why) {
    errno = 0;
    Complex p;
    // Integer exponents within ±100 use exact multiplication; 2.5 or 101 go through c_pow.
    if (b.im == 0.0 && b.re == std::floor(b.re) && std::fabs(b.re) <= 100.0) {
        const long n = static_cast<long>(b.re);
        // A negative n gives 1 over x to the |n|; a zero base then divides by zero and sets EDOM.
        p = n > 0 ? c_powu(a, n) : c_quot({1.0, 0.0}, c_powu(a, -n));
    } else {
        p = c_pow(a, b);
    }
    // An infinite result counts as overflow even when no function set errno, and ERANGE with a
    // finite result, as from underflow, is cleared.
    if (std::isinf(p.re) || std::isinf(p.im)) {
        if (errno == 0) errno = ERANGE;
    } else if (errno == ERANGE) {
        errno = 0;
    }
    if (errno == EDOM) {
        why = Failure::ZeroDivision;
        return false;
    }
    if (errno == ERANGE) {
        why = Failure::Overflow;
        return false;
    }
    out = p;
    return true;
}

}  // namespace quorvex::expr
