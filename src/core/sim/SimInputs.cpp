#include "core/sim/SimInputs.h"

#include <string>

#include <fmt/format.h>

#include "core/base/Error.h"
#include "core/base/FloatParse.h"
#include "core/base/NumberFormat.h"
#include "core/base/Unicode.h"

namespace quorvex::sim {
namespace {

// The field text as the conversion messages quote it: in single quotes, or in double quotes
// when it holds a single quote and no double one; backslashes, the chosen quote and ASCII
// control characters escaped, so that the message shows exactly what was typed.
std::string quoted(std::string_view text) {
    const bool double_quotes = text.find('\'') != std::string_view::npos && text.find('"') == std::string_view::npos;
    const char quote = double_quotes ? '"' : '\'';
    std::string out(1, quote);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == quote || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            out += fmt::format("\\x{:02x}", byte);
        } else {
            out += c;
        }
    }
    out += quote;
    return out;
}

// T in K from the °C value; at or below absolute zero every exponential factor of the
// kernels turns meaningless, so such a run is refused with the value shown both ways.
double kelvin(double TC) {
    const double T = 273.15 + TC;
    if (!(T > 0))
        throw Error(fmt::format("温度が不正です（{} ℃ → {} K ≤ 0）", format_shortest(TC), format_fixed(T, 2)));
    return T;
}

}  // namespace

double read_real_strict(std::string_view text) {
    if (const auto value = parse_float(text)) return *value;
    throw Error(fmt::format("could not convert string to float: {}", quoted(text)));
}

double read_real(std::string_view text, double fallback) {
    return text.empty() ? fallback : read_real_strict(text);
}

long long read_integer(std::string_view text, double fallback) {
    if (text.empty()) return static_cast<long long>(fallback);
    const std::string_view t = unicode::trim(text);
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    long long value = 0;
    bool digits = false, ok = i < t.size();
    // Decimal digits of any script count, as in the float fields (full-width ones included).
    auto digit_at = [&t](std::size_t& pos) {
        if (pos >= t.size()) return -1;
        if (static_cast<unsigned char>(t[pos]) < 0x80) {
            const char c = t[pos++];
            return c >= '0' && c <= '9' ? c - '0' : -1;
        }
        return unicode::decimal_digit_value(unicode::next_code_point(t, pos));
    };
    while (ok && i < t.size()) {
        if (t[i] == '_' && digits) {
            std::size_t after = i + 1;
            if (digit_at(after) >= 0) {
                ++i;
                continue;
            }
        }
        const int d = digit_at(i);
        if (d < 0 || value > 100'000'000'000'000LL) {
            ok = false;
            break;
        }
        value = value * 10 + d;
        digits = true;
    }
    if (!ok || !digits) throw Error(fmt::format("invalid literal for int() with base 10: {}", quoted(text)));
    return negative ? -value : value;
}

CvCommon _simcv_collect_common(const SimSettings& s) {
    CvCommon c{};
    c.v = read_real(s.simcv_v_var.get(), 0.1);
    c.dE = read_real(s.simcv_dE_var.get(), 0.001);
    c.A = read_real(s.simcv_A_var.get(), 0.0707);
    // The temperature quietly falls back to 25 °C: the field is easy to leave half-typed.
    c.T = kelvin(parse_float(unicode::trim(s.simcv_TC_var.get())).value_or(25.0));
    c.Ei = read_real(s.simcv_Ei_var.get(), -0.5);
    c.Ef = read_real(s.simcv_Ef_var.get(), -0.5);
    c.Elow = read_real(s.simcv_Elow_var.get(), -0.5);
    c.Ehigh = read_real(s.simcv_Ehigh_var.get(), 0.5);
    c.Edir = trunc_to_int(read_real(s.simcv_Edir_var.get(), 1));
    c.cycle = trunc_to_int(read_real(s.simcv_cycle_var.get(), 2));
    c.t_rest = read_real(s.simcv_trest_var.get(), 2.0);
    c.D_calc = read_real(s.simcv_Dcalc_var.get(), 1e-5);
    return c;
}

CaCommon _simit_collect_common(const SimSettings& s) {
    CaCommon c{};
    c.dT = read_real(s.simit_dT_var.get(), 0.001);
    c.t_total = read_real(s.simit_t_total_var.get(), 5.0);
    c.A = read_real(s.simit_A_var.get(), 0.0707);
    c.T = kelvin(read_real(s.simit_TC_var.get(), 25.0));
    c.D_calc = read_real(s.simit_Dcalc_var.get(), 1e-5);
    const std::string_view mode = unicode::trim(s.simit_prog_mode_var.get());
    c.program.mode = mode.empty() ? "単一ステップ" : std::string(mode);
    c.program.E_hold = read_real(s.simit_E_hold_var.get(), 0.0);
    c.program.t_hold = read_real(s.simit_t_hold_var.get(), 0.0);
    c.program.E1 = read_real(s.simit_E1_var.get(), 0.0);
    c.program.t1 = read_real(s.simit_t1_var.get(), 0.0);
    c.program.E2 = read_real(s.simit_E2_var.get(), 0.0);
    c.program.t2 = read_real(s.simit_t2_var.get(), 0.0);
    return c;
}

}  // namespace quorvex::sim
