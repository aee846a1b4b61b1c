/*
 * Computes where an axis's ticks go. Each locator's ticks() reads the view interval from a
 * TickContext, returns nothing for a non-finite or empty interval, and keeps its output under
 * kMaxTicks. AutoLocator first subtracts a power-of-ten offset from ranges far from zero. It then
 * picks the smallest candidate step not below the range per bin, and moves to smaller steps until
 * at least two ticks land in view. AutoMinorLocator splits the gap between the first two majors.
 * LogLocator emits multiples of decades, skipping decades when the axis has little room.
 */
#include "figure/Locator.h"

#include <algorithm>
#include <cmath>

namespace quorvex::figure {

namespace {

// Offset and power-of-ten scale that keep the step search precise for ranges far from 0.
std::pair<double, double> scale_range(double vmin, double vmax, int n) {
    const double dv = std::abs(vmax - vmin);
    const double meanv = (vmax + vmin) / 2;
    double offset = 0;
    // Example: 1000..1001 with n 5 gives dv 1 and mean 1000.5, a ratio of 1000.5, so the offset is
    // 1000 and the scale is 10^floor(log10 0.2), that is 0.1.
    if (std::abs(meanv) / dv >= 100)
        offset = std::copysign(std::pow(10.0, std::floor(std::log10(std::abs(meanv)))), meanv);
    const double scale = std::pow(10.0, std::floor(std::log10(dv / n)));
    return {scale, offset};
}

// Integer division tolerant to the loss of precision of a large offset.
struct Edge {
    double step;
    double offset;

    // The tolerance grows with the digits the offset takes from the step. Offset 1000 and step 0.1
    // give 4 digits and a tolerance of 1e-8, clamped to [1e-10, 0.4999].
    bool close_to(double ms, double edge) const {
        double tol = 1e-10;
        if (offset > 0) {
            const double digits = std::log10(offset / step);
            tol = std::min(0.4999, std::max(1e-10, std::pow(10.0, digits - 12)));
        }
        return std::abs(ms - edge) < tol;
    }
    // Index of the last multiple of step at or below x; a remainder within tolerance of a whole
    // step counts as the next multiple.
    double le(double x) const {
        const double d = std::floor(x / step);
        const double m = x - d * step;
        return close_to(m / step, 1) ? d + 1 : d;
    }
    // Index of the first multiple at or above x; a remainder within tolerance of zero counts as
    // exact.
    double ge(double x) const {
        const double d = std::floor(x / step);
        const double m = x - d * step;
        return close_to(m / step, 0) ? d : d + 1;
    }
};

bool valid_interval(const TickContext& c) {
    return std::isfinite(c.vmin) && std::isfinite(c.vmax) && c.vmax > c.vmin;
}

}  // namespace

AutoLocator::AutoLocator(int nbins, std::vector<double> steps) : nbins_(nbins), steps_(std::move(steps)) {}

std::vector<double> AutoLocator::ticks(const TickContext& c) const {
    if (!valid_interval(c)) return {};
    const int nbins = nbins_ > 0 ? nbins_ : std::clamp(c.tick_space, 1, 9);
    const auto [scale, offset] = scale_range(c.vmin, c.vmax, nbins);
    const double vmin = c.vmin - offset;
    const double vmax = c.vmax - offset;
    // Steps extended one decade down and up so the search always finds a bracket.
    std::vector<double> steps;
    // With the default steps and scale 0.1 the list is 0.01, 0.02, 0.025, 0.05, then 0.1 to 1,
    // then 2.
    for (size_t i = 0; i + 1 < steps_.size(); ++i) steps.push_back(0.1 * steps_[i] * scale);
    for (double s : steps_) steps.push_back(s * scale);
    if (steps_.size() > 1) steps.push_back(10 * steps_[1] * scale);
    const double raw_step = (vmax - vmin) / nbins;
    size_t istep = 0;
    while (istep + 1 < steps.size() && steps[istep] < raw_step) ++istep;
    std::vector<double> result;
    // From the chosen step downwards, the first step giving two visible ticks wins. Example:
    // 1000..1001 gives offset 0..1 and raw step 0.2, so step 0.2 yields 0, 0.2, …, 1 (six
    // visible), then 1000 to 1001 once the offset is added back.
    for (size_t k = istep + 1; k-- > 0;) {
        const double step = steps[k];
        const double best_vmin = std::floor(vmin / step) * step;
        const Edge edge{step, offset};
        const double low = edge.le(vmin - best_vmin);
        const double high = edge.ge(vmax - best_vmin);
        result.clear();
        int visible = 0;
        // Counted, not stepped by += 1: far from zero a double does not move by 1.
        const double count = std::min(high - low + 1, static_cast<double>(kMaxTicks));
        for (double k = 0; k < count; ++k) {
            const double t = (low + k) * step + best_vmin;
            if (t >= vmin && t <= vmax) ++visible;
            result.push_back(t);
        }
        if (visible >= 2) break;
    }
    for (double& t : result) t += offset;
    return result;
}

MultipleLocator::MultipleLocator(double base) : base_(base) {}

std::vector<double> MultipleLocator::ticks(const TickContext& c) const {
    if (!valid_interval(c) || !(base_ > 0) || !std::isfinite(base_)) return {};
    // The 1e-9 keeps a quotient a hair off a multiple, like 2.9999999999, on that multiple. Base
    // 0.5 over 0.2..1.3 gives indices 0..3, that is 0, 0.5, 1, 1.5.
    const double first = std::floor(c.vmin / base_ + 1e-9);
    const double last = std::ceil(c.vmax / base_ - 1e-9);
    // Too many ticks gives none at all rather than a truncated list.
    if (last - first + 1 > static_cast<double>(kMaxTicks)) return {};
    std::vector<double> result;
    for (double k = 0; k <= last - first; ++k) result.push_back((first + k) * base_);
    return result;
}

FixedLocator::FixedLocator(std::vector<double> values) : values_(std::move(values)) {}

std::vector<double> FixedLocator::ticks(const TickContext&) const {
    return values_;
}

AutoMinorLocator::AutoMinorLocator(int ndivs) : ndivs_(ndivs) {}

std::vector<double> AutoMinorLocator::ticks(const TickContext& c) const {
    // The major spacing is taken from the first two majors alone.
    if (!valid_interval(c) || c.scale != Scale::Linear || c.majors.size() < 2) return {};
    const double major_step = c.majors[1] - c.majors[0];
    if (!(major_step > 0)) return {};
    int ndivs = ndivs_;
    if (ndivs <= 0) {
        // For negative logs fmod is negative, and +1 brings it into [0, 1). Step 0.25 gives -0.602
        // + 1 and a mantissa of 2.5, so 5 divisions. Step 0.1 gives a mantissa of 10, which is why
        // 10 is listed.
        const double mantissa =
            std::pow(10.0, std::fmod(std::log10(major_step), 1.0) + (std::log10(major_step) < 0 ? 1 : 0));
        ndivs = 4;
        for (double m : {1.0, 2.5, 5.0, 10.0})
            if (std::abs(mantissa - m) < 1e-8 * m) ndivs = 5;
    }
    const double minor_step = major_step / ndivs;
    const double t0 = c.majors[0];
    // Indices of minor ticks counted from the first major, rounded, so an end may fall one minor
    // step outside the view.
    const double tmin = std::round((c.vmin - t0) / minor_step);
    const double tmax = std::round((c.vmax - t0) / minor_step);
    if (tmax - tmin + 1 > static_cast<double>(kMaxTicks)) return {};
    std::vector<double> result;
    for (double k = 0; k <= tmax - tmin; ++k) result.push_back(t0 + (tmin + k) * minor_step);
    return result;
}

LogLocator::LogLocator(std::vector<double> subs) : subs_(std::move(subs)) {}

std::vector<double> LogLocator::ticks(const TickContext& c) const {
    if (!valid_interval(c) || c.vmin <= 0) return {};
    const double log_min = std::log10(c.vmin);
    const double log_max = std::log10(c.vmax);
    const bool decades_only = subs_.size() == 1 && subs_[0] == 1.0;
    const double numdec = std::floor(log_max) - std::ceil(log_min);
    const int room = std::max(2, c.tick_space);
    // Example: 1e-3..1e9 with tick_space 5 gives 12 whole decades and a stride of ceil(12/4) = 3.
    const double stride = std::max(1.0, std::ceil(numdec / (room - 1)));
    // Subdivisions of every decade only make sense while every decade gets a tick.
    if (!decades_only && stride > 1) return {};
    std::vector<double> result;
    // The loop starts one stride below the view and ends one stride above it, so both edges stay
    // bracketed.
    for (double d = std::floor(log_min) - stride; d <= std::ceil(log_max) + stride; d += stride) {
        const double decade = std::pow(10.0, d);
        for (double s : subs_) result.push_back(s * decade);
        if (result.size() > kMaxTicks) return {};
    }
    return result;
}

}  // namespace quorvex::figure
