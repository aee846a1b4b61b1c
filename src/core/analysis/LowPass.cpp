#include "core/analysis/LowPass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quorvex::analysis {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Walks increasing reset points alongside an increasing sample index.
class ResetCursor {
public:
    explicit ResetCursor(std::span<const std::size_t> idx) : idx_(idx) {}
    bool at(std::size_t i) {
        while (pos_ < idx_.size() && idx_[pos_] < i) ++pos_;
        return pos_ < idx_.size() && idx_[pos_] == i;
    }

private:
    std::span<const std::size_t> idx_;
    std::size_t pos_ = 0;
};

// The reset points in increasing order, without copying when they already are.
struct SortedResets {
    std::vector<std::size_t> storage;
    std::span<const std::size_t> view;
    explicit SortedResets(std::span<const std::size_t> idx) : view(idx) {
        if (std::is_sorted(idx.begin(), idx.end())) return;
        storage.assign(idx.begin(), idx.end());
        std::sort(storage.begin(), storage.end());
        view = storage;
    }
};

}  // namespace

std::vector<std::size_t> _an_turning_indices(std::span<const double> xs) {
    std::vector<std::size_t> out;
    int last = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double d = xs[i] - xs[i - 1];
        if (d == 0.0) continue;
        const int dir = d > 0 ? 1 : -1;  // NaN falls
        if (last != 0 && dir != last) out.push_back(i - 1);
        last = dir;
    }
    return out;
}

SampleSpacing _an_compute_dt(std::span<const double> xs, bool cv_mode, double scan_rate) {
    SampleSpacing out;
    if (xs.size() < 2) return out;
    const bool per_time = cv_mode && scan_rate > 0;
    out.dt_list.resize(xs.size() - 1);
    std::vector<double> positive;
    positive.reserve(out.dt_list.size());
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double d = std::abs(xs[i] - xs[i - 1]);
        const double dt = per_time ? d / scan_rate : d;
        out.dt_list[i - 1] = dt;
        if (dt > 0) positive.push_back(dt);
    }
    if (positive.empty()) return out;
    // The upper of the two middle values for an even count.
    const auto mid = positive.begin() + static_cast<std::ptrdiff_t>(positive.size() / 2);
    std::nth_element(positive.begin(), mid, positive.end());
    out.dt_med = *mid;
    if (!(cv_mode && !(scan_rate > 0))) out.fs = 1.0 / *out.dt_med;
    return out;
}

std::vector<double> _lp_moving_average(std::span<const double> ys, int window) {
    std::vector<double> out(ys.begin(), ys.end());
    if (window <= 1) return out;
    const std::size_t n = ys.size(), h = static_cast<std::size_t>(window / 2);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lo = i >= h ? i - h : 0, hi = std::min(n - 1, i + h);
        double sum = 0.0;
        std::size_t count = 0;
        for (std::size_t j = lo; j <= hi; ++j) {
            if (std::isnan(ys[j])) continue;
            sum += ys[j];
            ++count;
        }
        out[i] = count ? sum / static_cast<double>(count) : kNaN;
    }
    return out;
}

std::vector<double> _lp_one_pole(std::span<const double> xs, std::span<const double> ys, double fc,
                                 const std::vector<double>* dt_list, std::span<const std::size_t> reset_idx) {
    std::vector<double> out(ys.begin(), ys.end());
    if (!(fc > 0)) return out;
    const double rc = 1.0 / (2.0 * std::numbers::pi * fc);
    const bool per_step = dt_list && !dt_list->empty();
    std::optional<double> alpha0;
    if (!per_step) {
        double dt = _an_compute_dt(xs).dt_med.value_or(1.0);
        if (!(dt > 0)) dt = 1.0;
        alpha0 = dt / (rc + dt);
    }
    const SortedResets resets(reset_idx);
    ResetCursor reset(resets.view);
    double y_prev = kNaN;  // NaN: no state
    for (std::size_t i = 0; i < ys.size(); ++i) {
        if (reset.at(i)) y_prev = kNaN;
        const double y = ys[i];
        if (std::isnan(y)) {
            out[i] = y_prev;  // NaN without a state
            continue;
        }
        if (std::isnan(y_prev)) {
            y_prev = y;
        } else {
            double alpha = alpha0.value_or(0.2);
            if (per_step && i - 1 < dt_list->size()) {
                const double dt = (*dt_list)[i - 1];
                if (dt > 0) alpha = dt / (rc + dt);
            }
            y_prev = alpha * y + (1.0 - alpha) * y_prev;
        }
        out[i] = y_prev;
    }
    return out;
}

Biquad _biquad_lpf_coeffs(double fc, double fs, double q) {
    double w0 = fs != 0.0 ? 2.0 * std::numbers::pi * fc / fs : 0.0;
    if (std::isnan(w0)) w0 = 0.0;
    w0 = std::clamp(w0, 0.0, 0.99 * std::numbers::pi);
    const double c = std::cos(w0), s = std::sin(w0), alpha = s / (2.0 * q);
    const double a0 = 1.0 + alpha;
    return {(1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

std::vector<double> _biquad_filter(const Biquad& c, std::span<const double> data,
                                   std::span<const std::size_t> reset_idx) {
    std::vector<double> out(data.size());
    const SortedResets resets(reset_idx);
    ResetCursor reset(resets.view);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, last = kNaN;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const double x = std::isnan(data[i]) ? 0.0 : data[i];
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        if (i > 0 && reset.at(i - 1)) {
            // The first sample after a vertex starts the section afresh from itself.
            x1 = x2 = x;
            y1 = y2 = y;
        } else {
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
        }
        last = std::isnan(y) ? last : y;
        out[i] = last;
    }
    return out;
}

double butterworth_q(int k, int order) {
    return 1.0 / (2.0 * std::sin((2.0 * k - 1.0) * std::numbers::pi / (2.0 * order)));
}

std::vector<double> _lp_butterworth(std::span<const double> xs, std::span<const double> ys, double fc, int order,
                                    std::optional<double> fs_hint, std::span<const std::size_t> reset_idx) {
    int n = std::max(order, 2);
    if (n % 2) ++n;
    std::optional<double> fs;
    if (fs_hint && *fs_hint > 0)
        fs = fs_hint;
    else
        fs = _an_compute_dt(xs).fs;
    if (!fs || !(*fs > 0) || !(fc > 0)) return {ys.begin(), ys.end()};
    fc = std::min(fc, 0.45 * *fs);
    std::vector<double> data(ys.begin(), ys.end());
    for (int k = 1; k <= n / 2; ++k)
        data = _biquad_filter(_biquad_lpf_coeffs(fc, *fs, butterworth_q(k, n)), data, reset_idx);
    return data;
}

std::vector<std::size_t> mirrored(std::span<const std::size_t> reset_idx, std::size_t n) {
    std::vector<std::size_t> out;
    out.reserve(reset_idx.size());
    for (auto it = reset_idx.rbegin(); it != reset_idx.rend(); ++it)
        if (*it < n) out.push_back(n - 1 - *it);
    return out;
}

namespace {

template <typename T>
std::vector<T> reversed(std::span<const T> v) {
    return {v.rbegin(), v.rend()};
}

}  // namespace

std::vector<double> lowpass_series(std::span<const double> xs, std::span<const double> ys, const LowPassOptions& o) {
    if (o.method == LowPassMethod::moving_average) return _lp_moving_average(ys, o.window);
    const std::vector<std::size_t> resets = o.reset_at_turns ? _an_turning_indices(xs) : std::vector<std::size_t>{};
    SampleSpacing spacing = _an_compute_dt(xs, o.cv_mode, o.scan_rate);
    const auto pass = [&](std::span<const double> x, std::span<const double> y, const std::vector<double>& dt,
                          std::span<const std::size_t> r) {
        return o.method == LowPassMethod::one_pole ? _lp_one_pole(x, y, o.fc, &dt, r)
                                                   : _lp_butterworth(x, y, o.fc, o.order, spacing.fs, r);
    };
    std::vector<double> y = pass(xs, ys, spacing.dt_list, resets);
    if (!o.zero_phase) return y;
    const std::size_t n = ys.size();
    std::reverse(y.begin(), y.end());
    const std::vector<double> rx = reversed(xs);
    std::vector<double> rdt = reversed(std::span<const double>(spacing.dt_list));
    y = pass(rx, y, rdt, mirrored(resets, n));
    std::reverse(y.begin(), y.end());
    return y;
}

std::optional<double> median_step(std::span<const double> xs) {
    std::vector<double> steps;
    std::optional<double> prev;
    for (double x : xs) {
        if (!std::isfinite(x)) continue;
        if (prev) {
            const double d = std::abs(x - *prev);
            if (d > 0 && std::isfinite(d)) steps.push_back(d);
        }
        prev = x;
    }
    if (steps.empty()) return std::nullopt;
    std::sort(steps.begin(), steps.end());
    const std::size_t m = steps.size();
    return m % 2 ? steps[m / 2] : (steps[m / 2 - 1] + steps[m / 2]) / 2.0;
}

FcEstimate estimate_fc(double median, std::optional<double> scan_rate) {
    const double fs = scan_rate ? *scan_rate / median : 1.0 / median;
    const double nyquist = fs / 2.0;
    return {fs, nyquist, std::max(1e-12, 0.1 * nyquist)};
}

}  // namespace quorvex::analysis
