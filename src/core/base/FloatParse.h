#pragma once
// The cell-to-number rule: exactly the float syntax of a standard scientific parser.

#include <optional>
#include <string_view>

namespace quorvex {

// Surrounding whitespace, an optional sign, decimal or exponent form with underscores
// allowed between digits, Unicode decimal digits, and nan / inf / infinity in any case.
// Anything else (decimal comma, hexadecimal, empty text) is not a number.
std::optional<double> parse_float(std::string_view text);

// parse_float, or NaN when the text is not a number.
double to_float_or_nan(std::string_view cell);

}  // namespace quorvex
