#pragma once
// Number texts used wherever the program shows or writes a number.

#include <string>

namespace quorvex {

// C printf "%.{p}g": p significant digits, plain for exponents -4..p-1, else "1.5e+20".
// NaN is "nan" (never "-nan"), infinities "inf" / "-inf".
std::string format_general(double x, int significant_digits);

// Plain notation with exactly `decimals` digits after the point ("%.{d}f").
std::string format_fixed(double x, int decimals);

// Fewest digits that read back to the same double: plain notation with at least one
// digit after the point for decimal exponents -4..15 ("0.0001", "1e+16" otherwise: "1e-05").
std::string format_shortest(double x);

// Rounds half to even at `ndigits` decimals, on the exact binary value of x.
double round_half_even(double x, int ndigits = 0);

}  // namespace quorvex
