#include "core/base/FloatParse.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/base/Unicode.h"

namespace quorvex {
namespace {

bool equals_ignore_case(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Consumes digits with single underscores between them, appending the digits to out.
// Returns the number of digits taken, or -1 for a misplaced underscore.
int take_digits(std::string_view s, std::size_t& i, std::string& out) {
    int count = 0;
    while (i < s.size()) {
        if (s[i] == '_') {
            if (count == 0 || i + 1 >= s.size() || !is_digit(s[i + 1])) return -1;
            ++i;
            continue;
        }
        if (!is_digit(s[i])) break;
        out += s[i++];
        ++count;
    }
    return count;
}

// Maps Unicode decimal digits to ASCII; any other non-ASCII character rejects the text.
bool to_ascii(std::string_view text, std::string& ascii) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            ascii += text[pos++];
            continue;
        }
        const int digit = unicode::decimal_digit_value(unicode::next_code_point(text, pos));
        if (digit < 0) return false;
        ascii += static_cast<char>('0' + digit);
    }
    return true;
}

// Plain decimal text (digits, point, exponent, a leading minus) read in place: the common
// cell needs none of the copies that underscores and other digits do. Anything else, and
// any text this does not take whole, goes the long way.
std::optional<double> parse_plain(std::string_view s) {
    if (s.empty()) return std::nullopt;
    for (const char c : s)
        if (!is_digit(c) && c != '.' && c != 'e' && c != 'E' && c != '-' && c != '+') return std::nullopt;
    double value = 0.0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    if (res.ec != std::errc{} || res.ptr != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<double> parse_float(std::string_view text) {
    // Plain text has no spaces to trim.
    if (const auto plain = parse_plain(text)) return plain;
    if (const auto plain = parse_plain(unicode::trim(text))) return plain;
    std::string ascii;
    if (!to_ascii(unicode::trim(text), ascii) || ascii.empty()) return std::nullopt;

    std::string_view s = ascii;
    bool negative = false;
    if (s.front() == '+' || s.front() == '-') {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (equals_ignore_case(s, "inf") || equals_ignore_case(s, "infinity")) {
        const double inf = std::numeric_limits<double>::infinity();
        return negative ? -inf : inf;
    }
    if (equals_ignore_case(s, "nan")) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return negative ? -nan : nan;
    }

    std::string clean;
    std::size_t i = 0;
    const int int_digits = take_digits(s, i, clean);
    if (int_digits < 0) return std::nullopt;
    int frac_digits = 0;
    if (i < s.size() && s[i] == '.') {
        clean += '.';
        ++i;
        frac_digits = take_digits(s, i, clean);
        if (frac_digits < 0) return std::nullopt;
    }
    if (int_digits + frac_digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        clean += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) clean += s[i++];
        if (take_digits(s, i, clean) <= 0) return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;

    double value = 0.0;
    const auto res = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    // from_chars refuses overflow and underflow (subnormals too); the C library gives the
    // correctly rounded value there: infinity, a subnormal or zero.
    if (res.ec == std::errc::result_out_of_range) {
        static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t{});
        value = strtod_l(clean.c_str(), nullptr, c_locale);
    } else if (res.ec != std::errc{} || res.ptr != clean.data() + clean.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double to_float_or_nan(std::string_view cell) {
    return parse_float(cell).value_or(std::numeric_limits<double>::quiet_NaN());
}

}  // namespace quorvex
