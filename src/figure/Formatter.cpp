/*
 * Turns tick positions into label strings. ScalarFormatter can subtract an offset made of the
 * leading digits the ticks share. It switches to a power-of-ten order when magnitudes fall outside
 * a configured window, and it picks the fewest decimals that still show each scaled tick exactly;
 * the removed order and offset go into offset_text. LogFormatter labels exact decades with
 * superscript exponents. As a minor formatter on a view one decade wide or less, it labels each
 * positive tick in scientific form.
 */
#include "figure/Formatter.h"

#include "figure/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quorvex::figure {

QString with_minus(QString text) {
    // Replaces every ASCII hyphen with U+2212, but only while unicode_minus() is on.
    if (unicode_minus()) text.replace('-', QChar(0x2212));
    return text;
}

QString superscript_int(int n) {
    static const char16_t digits[] = {0x2070, 0x00B9, 0x00B2, 0x00B3, 0x2074, 0x2075, 0x2076, 0x2077, 0x2078, 0x2079};
    // The table is indexed by decimal digit, and a negative number gets a superscript minus: −3
    // becomes ⁻³.
    QString s = n < 0 ? QString(QChar(0x207B)) : QString();
    for (QChar c : QString::number(std::abs(n))) s += QChar(digits[c.digitValue()]);
    return s;
}

namespace {

QString fixed(double v, int decimals) {
    // %f prints every integer digit, so a value near 1e308 needs more than 300 characters.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    QString s = QString::fromLatin1(buf);
    // "-0.0" reads as a different number from "0.0" to the reader: drop the sign.
    bool all_zero = std::all_of(s.begin(), s.end(), [](QChar c) { return c == '-' || c == '0' || c == '.'; });
    if (all_zero && s.startsWith('-')) s.remove(0, 1);
    return s;
}

// "2.5×10⁻³", "10⁴", or plain text for moderate exponents.
QString scientific(double v, bool plain_when_moderate) {
    if (v == 0) return "0";
    int exponent = static_cast<int>(std::floor(std::log10(std::abs(v))));
    // Exponents −4 through 5 print plainly: 12345 gives "12345", 1e6 gives "10⁶".
    if (plain_when_moderate && exponent >= -4 && exponent < 6) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", v);
        return with_minus(QString::fromLatin1(buf));
    }
    double mantissa = v / std::pow(10.0, exponent);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", mantissa);
    QString m = QString::fromLatin1(buf);
    // %.10g can round a mantissa up to 10: 99999999999.9 has exponent 10 and mantissa "10", which
    // becomes "10¹¹".
    if (m == "10" || m == "-10") {
        m = m.startsWith('-') ? "-1" : "1";
        ++exponent;
    }
    const QString power = "10" + superscript_int(exponent);
    if (m == "1") return power;
    if (m == "-1") return with_minus("-") + power;
    return with_minus(m) + QChar(0x00D7) + power;
}

int floor_log10(double v) {
    return static_cast<int>(std::floor(std::log10(v)));
}

// Offset that takes the shared leading digits off ticks crowded around a large value.
double compute_offset(std::span<const double> locs, int threshold) {
    if (locs.empty()) return 0;
    const auto [lo_it, hi_it] = std::minmax_element(locs.begin(), locs.end());
    const double lmin = *lo_it, lmax = *hi_it;
    // There is no offset when the ticks are all equal or when they span zero.
    if (lmin == lmax || (lmin <= 0 && lmax >= 0)) return 0;
    const double abs_min = std::min(std::abs(lmin), std::abs(lmax));
    const double abs_max = std::max(std::abs(lmin), std::abs(lmax));
    const double sign = std::copysign(1.0, lmin);
    const int oom_max = static_cast<int>(std::ceil(std::log10(abs_max)));
    auto div = [](double a, int oom) { return std::floor(a / std::pow(10.0, oom)); };
    int oom = oom_max;
    while (oom > oom_max - 400 && div(abs_min, oom) == div(abs_max, oom)) --oom;
    ++oom;
    // When the spread is at most 1% of that order, the search restarts and settles on the lowest
    // order at which the floored parts differ by no more than one.
    if ((abs_max - abs_min) / std::pow(10.0, oom) <= 1e-2) {
        oom = oom_max;
        while (oom > oom_max - 400 && div(abs_max, oom) - div(abs_min, oom) <= 1) --oom;
        ++oom;
    }
    const double leading = div(abs_max, oom);
    // With threshold 4, leading 1000 qualifies, so the offset is 1000 × 10² = 100000.
    if (leading >= std::pow(10.0, threshold - 1)) return sign * leading * std::pow(10.0, oom);
    return 0;
}

}  // namespace

TickLabels ScalarFormatter::format(std::span<const double> ticks, double vmin, double vmax) const {
    TickLabels out;
    if (ticks.empty()) return out;
    const double offset = options_.use_offset ? compute_offset(ticks, options_.offset_threshold) : 0;

    int order = 0;
    {
        double val = 0;
        for (double t : ticks) val = std::max(val, std::abs(t));
        int oom = 0;
        // With an offset, the magnitude comes from the view span instead of the largest tick.
        if (offset != 0)
            oom = vmax > vmin ? floor_log10(vmax - vmin) : 0;
        else if (val > 0)
            oom = floor_log10(val);
        // The order is used only outside the window: a largest tick of 50000 with power_high 4
        // gives order 4.
        if (oom <= options_.power_low || oom >= options_.power_high) order = oom;
    }

    const double scale = std::pow(10.0, order);
    std::vector<double> scaled;
    for (double t : ticks) scaled.push_back((t - offset) / scale);
    const auto [mn, mx] = std::minmax_element(scaled.begin(), scaled.end());
    double range = *mx - *mn;
    if (range == 0) range = std::max(std::abs(*mn), std::abs(*mx));
    if (range == 0) range = 1;
    const int range_oom = floor_log10(range);
    // The search starts at 3 − range_oom decimals and lowers the count until a tick becomes
    // inexact. For 0, 0.5 and 1.0 it fails at 0 decimals, so one decimal is used. The count never
    // ends below 0.
    int decimals = std::max(0, 3 - range_oom);
    const double thresh = 1e-3 * std::pow(10.0, range_oom);
    // Fewest decimals at which every tick still shows its exact value.
    while (decimals >= 0) {
        const double unit = std::pow(10.0, decimals);
        const bool exact = std::all_of(scaled.begin(), scaled.end(),
                                       [&](double v) { return std::abs(v - std::round(v * unit) / unit) < thresh; });
        if (!exact) break;
        --decimals;
    }
    // A double holds no more than 17 significant digits; more decimals would only show noise.
    decimals = std::min(decimals + 1, 20);

    for (double v : scaled) out.labels.push_back(with_minus(fixed(v, decimals)));

    if (order != 0) out.offset_text = QChar(0x00D7) + QString("10") + superscript_int(order);
    // A negative offset takes its sign from scientific's text, so only a positive one needs "+";
    // 100000 gives "+100000".
    if (offset != 0) out.offset_text += (offset > 0 ? "+" : "") + scientific(offset, true);
    return out;
}

TickLabels LogFormatter::format(std::span<const double> ticks, double vmin, double vmax) const {
    TickLabels out;
    // Narrow means the view spans at most one decade.
    const bool narrow = vmin > 0 && vmax > vmin && std::log10(vmax / vmin) <= 1.0;
    for (double t : ticks) {
        if (!(t > 0)) {
            // Non-positive ticks get empty labels, so the labels stay aligned with the ticks.
            out.labels.emplace_back();
            continue;
        }
        const double exponent = std::log10(t);
        const bool decade = std::abs(exponent - std::round(exponent)) < 1e-10;
        if (decade && !minor_)
            out.labels.push_back("10" + superscript_int(static_cast<int>(std::round(exponent))));
        else if (minor_ && narrow)
            out.labels.push_back(scientific(t, false));
        else
            out.labels.emplace_back();
    }
    return out;
}

}  // namespace quorvex::figure
