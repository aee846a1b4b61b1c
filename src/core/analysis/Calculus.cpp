#include "core/analysis/Calculus.h"

#include <cmath>
#include <limits>

namespace quorvex::analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool usable(double v) {
    return std::isfinite(v);
}

// Slope of the interval (a, b); NaN unless all four values are usable and the X differ.
double slope(std::span<const double> xs, std::span<const double> ys, std::size_t a, std::size_t b) {
    if (!usable(xs[a]) || !usable(xs[b]) || !usable(ys[a]) || !usable(ys[b]) || xs[b] == xs[a]) return kNaN;
    return (ys[b] - ys[a]) / (xs[b] - xs[a]);
}

}  // namespace

std::vector<double> _integrate_xy(std::span<const double> xs, std::span<const double> ys, IntegralMode mode,
                                  std::optional<double> scanrate, bool use_trapezoid, bool signed_dx) {
    const std::size_t n = std::min(xs.size(), ys.size());
    std::vector<double> z(n, 0.0);
    const double v = scanrate.value_or(0.0);
    double acc = 0.0;
    for (std::size_t i = 1; i < n; ++i) {
        const double x0 = xs[i - 1], x1 = xs[i], y0 = ys[i - 1], y1 = ys[i];
        if (usable(x0) && usable(x1) && usable(y0) && usable(y1)) {
            const double dx = x1 - x0;
            double step = 0.0;
            bool adds = true;
            if (mode == IntegralMode::dt) {
                adds = v > 0;  // also false for a NaN rate
                if (adds) step = std::abs(dx) / v;
            } else {
                step = signed_dx ? dx : std::abs(dx);
            }
            if (adds) acc += use_trapezoid ? 0.5 * (y0 + y1) * step : y1 * step;
        }
        z[i] = acc;
    }
    return z;
}

Derivative _differentiate_xy(std::span<const double> xs, std::span<const double> ys, DiffMode mode, DiffEdge) {
    const std::size_t n = std::min(xs.size(), ys.size());
    Derivative out;
    if (mode == DiffMode::segment) {
        if (n < 2) return out;
        out.xs.resize(n - 1);
        out.slope.resize(n - 1);
        for (std::size_t i = 1; i < n; ++i) {
            // A NaN X makes the midpoint NaN by itself; an infinite one makes it what it makes.
            out.xs[i - 1] = (xs[i - 1] + xs[i]) * 0.5;
            out.slope[i - 1] = slope(xs, ys, i - 1, i);
        }
        return out;
    }
    out.xs.assign(xs.begin(), xs.begin() + static_cast<std::ptrdiff_t>(n));
    out.slope.assign(n, kNaN);
    if (n < 2) return out;
    out.slope[0] = slope(xs, ys, 0, 1);
    out.slope[n - 1] = slope(xs, ys, n - 2, n - 1);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const double sL = slope(xs, ys, i - 1, i), sR = slope(xs, ys, i, i + 1);
        const double dxL = xs[i] - xs[i - 1], dxR = xs[i + 1] - xs[i];
        if (usable(sL) && usable(sR) && usable(dxL) && usable(dxR)) {
            // Each one-sided slope weighted by the other interval: exact for a parabola.
            const double sum = dxL + dxR;
            out.slope[i] = sum == 0.0 ? kNaN : (dxR * sL + dxL * sR) / sum;
        } else {
            out.slope[i] = usable(sL) ? sL : (usable(sR) ? sR : kNaN);
        }
    }
    return out;
}

}  // namespace quorvex::analysis
