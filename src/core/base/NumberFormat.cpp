#include "core/base/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace quorvex {
namespace {

// Non-finite values are spelled the same way by every format.
bool special_text(double x, std::string& out) {
    if (std::isnan(x)) {
        out = "nan";
        return true;
    }
    if (std::isinf(x)) {
        out = x < 0 ? "-inf" : "inf";
        return true;
    }
    return false;
}

// Locale-independent printf-style text ("as if by printf in the C locale").
std::string c_locale_text(double x, std::chars_format fmt, int precision) {
    std::string buf(400 + static_cast<std::size_t>(precision), '\0');
    const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), x, fmt, precision);
    buf.resize(static_cast<std::size_t>(res.ptr - buf.data()));
    return buf;
}

}  // namespace

std::string format_general(double x, int significant_digits) {
    std::string s;
    if (special_text(x, s)) return s;
    return c_locale_text(x, std::chars_format::general, significant_digits < 0 ? 6 : significant_digits);
}

std::string format_fixed(double x, int decimals) {
    std::string s;
    if (special_text(x, s)) return s;
    return c_locale_text(x, std::chars_format::fixed, decimals < 0 ? 0 : decimals);
}

std::string format_shortest(double x) {
    std::string s;
    if (special_text(x, s)) return s;
    // Shortest digits in scientific form, e.g. "-1.2345e+03", then laid out our own way.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
    const bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    const auto e_pos = sci.find('e');
    const int exponent = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
    std::string digits;
    for (char c : sci.substr(0, e_pos))
        if (c != '.') digits += c;

    // Built with append(): operator+ chains here trip a false -Wrestrict in g++ 12 at -O3.
    std::string out;
    if (negative) out.push_back('-');
    if (exponent >= -4 && exponent <= 15) {
        const int point = exponent + 1;  // digits before the decimal point
        if (point <= 0) {
            out.append("0.").append(static_cast<std::size_t>(-point), '0').append(digits);
        } else if (static_cast<std::size_t>(point) >= digits.size()) {
            out.append(digits).append(static_cast<std::size_t>(point) - digits.size(), '0').append(".0");
        } else {
            const auto p = static_cast<std::size_t>(point);
            out.append(digits, 0, p).append(".").append(digits, p);
        }
        return out;
    }
    out.push_back(digits.front());
    if (digits.size() > 1) out.append(".").append(digits, 1);
    char exp_buf[16];
    std::snprintf(exp_buf, sizeof exp_buf, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return out.append(exp_buf);
}

double round_half_even(double x, int ndigits) {
    if (!std::isfinite(x)) return x;
    if (ndigits >= 0) {
        if (ndigits > 340) return x;
        // Fixed formatting rounds the exact binary value half to even, as decimal rounding should.
        const std::string text = c_locale_text(x, std::chars_format::fixed, ndigits);
        double rounded = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), rounded);
        return rounded;
    }
    const double scale = std::pow(10.0, -ndigits);
    return std::nearbyint(x / scale) * scale;
}

}  // namespace quorvex
