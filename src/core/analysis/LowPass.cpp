/*
 * Low-pass filtering of sampled curves. lowpass_series picks a centred moving average, a one-pole
 * RC filter or a Butterworth cascade of biquads, and for the recursive filters first derives
 * turning-point resets and step spacing from X. The recursive filters work in place on a copy of
 * Y, and ResetCursor walks the sorted reset points alongside the sample index. Zero phase reverses
 * the output, filters it again with mirrored resets and a backwards StepView, then reverses it
 * back. The spacing helpers turn |dx|, optionally divided by the scan rate, into per-step
 * coefficients or a sampling rate.
 */
#include "core/analysis/LowPass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace quorvex::analysis {
namespace {

// Serves as the "no state yet" marker of the one-pole filter and as the biquad's output before any
// non-NaN value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Walks increasing reset points alongside an increasing sample index.
class ResetCursor {
public:
    // at(i) must be called with non-decreasing i, because pos_ only moves forward. Example: idx
    // {3, 7} gives at(2) false, at(3) true, at(5) false (pos_ now on 7) and at(7) true.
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
    // When the input is already sorted, view refers to the caller's span, which must outlive this
    // object. Otherwise view refers to this object's own storage, so the object is used where it
    // is built and not copied.
    explicit SortedResets(std::span<const std::size_t> idx) : view(idx) {
        if (std::is_sorted(idx.begin(), idx.end())) return;
        storage.assign(idx.begin(), idx.end());
        std::sort(storage.begin(), storage.end());
        view = storage;
    }
};

// |dx| of every step, divided by the scan rate when `per_time`.
std::vector<double> step_list(std::span<const double> xs, bool per_time, double scan_rate) {
    std::vector<double> dt;
    // Fewer than two samples have no step, so the list is empty.
    if (xs.size() < 2) return dt;
    dt.reserve(xs.size() - 1);
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double d = std::abs(xs[i] - xs[i - 1]);
        dt.push_back(per_time ? d / scan_rate : d);
    }
    return dt;
}

// The upper median of the positive steps (the sorted one at floor(m / 2)), using `scratch`
// for the selection; absent when no step is positive.
std::optional<double> upper_median_step(std::span<const double> xs, bool per_time, double scan_rate,
                                        std::vector<double>& scratch) {
    // The scratch buffer is cleared first, so any buffer may be passed and its previous contents
    // are lost; lowpass_series passes its output vector.
    scratch.clear();
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double d = std::abs(xs[i] - xs[i - 1]);
        const double dt = per_time ? d / scan_rate : d;
        // The test also rejects NaN steps, because a comparison with NaN is false; infinite steps
        // are kept.
        if (dt > 0) scratch.push_back(dt);
    }
    if (scratch.empty()) return std::nullopt;
    // Example: the positive steps {0.1, 0.3, 0.2, 0.4} give m = 4 and index 2 of the sorted list,
    // so 0.3, not the mean 0.25.
    const auto mid = scratch.begin() + static_cast<std::ptrdiff_t>(scratch.size() / 2);
    std::nth_element(scratch.begin(), mid, scratch.end());
    return *mid;
}

std::optional<double> median_rate(std::optional<double> dt_med) {
    // dt_med is positive whenever present, so the division never divides by zero.
    return dt_med ? std::optional<double>(1.0 / *dt_med) : std::nullopt;
}

// The step list read straight from X, forwards or backwards, without storing it: entry k is
// what step_list would hold at k (of the reversed X when `reversed`).
struct StepView {
    std::span<const double> xs;
    bool per_time;
    double scan_rate;
    bool reversed;
    std::size_t size() const { return xs.size() < 2 ? 0 : xs.size() - 1; }
    bool empty() const { return size() == 0; }
    double operator[](std::size_t k) const {
        // Reversed, k = 0 maps to the last step. Example: with 5 samples, a = 3 reads |x4 - x3|,
        // which is the first step of the reversed X.
        const std::size_t a = reversed ? xs.size() - 2 - k : k;
        const double d = std::abs(xs[a + 1] - xs[a]);
        return per_time ? d / scan_rate : d;
    }
};

// The filters work in place: each sample is read before its output is written.

template <typename Steps>
void one_pole_in_place(std::span<const double> xs, std::span<double> y, double fc, const Steps* dt_list,
                       std::span<const std::size_t> reset_idx) {
    // Written as !(fc > 0) so that a NaN fc also leaves y untouched.
    if (!(fc > 0)) return;
    // Example: fc = 1 gives rc = 1 / 2π ≈ 0.159.
    const double rc = 1.0 / (2.0 * std::numbers::pi * fc);
    const bool per_step = dt_list && !dt_list->empty();
    std::optional<double> alpha0;
    if (!per_step) {
        std::vector<double> scratch;
        // A single alpha comes from the raw |dx| median, never divided by a scan rate; a dt of 1
        // is used when no step is positive. Example: dt = 0.01 and rc = 0.159 give alpha ≈ 0.059.
        double dt = upper_median_step(xs, false, 0.0, scratch).value_or(1.0);
        if (!(dt > 0)) dt = 1.0;
        alpha0 = dt / (rc + dt);
    }
    const SortedResets resets(reset_idx);
    ResetCursor reset(resets.view);
    double y_prev = kNaN;  // NaN: no state
    for (std::size_t i = 0; i < y.size(); ++i) {
        // A reset at i drops the state, so the output at the reset index equals its own input.
        if (reset.at(i)) y_prev = kNaN;
        const double in = y[i];
        // A NaN input leaves the state unchanged, and its output is the last output, or NaN before
        // any state exists.
        if (std::isnan(in)) {
            y[i] = y_prev;  // NaN without a state
            continue;
        }
        if (std::isnan(y_prev)) {
            y_prev = in;
        } else {
            // With a per-step list, alpha0 is absent, so a step whose dt is not positive, or lies
            // past the list, uses the 0.2 fallback.
            double alpha = alpha0.value_or(0.2);
            // i is at least 1 here, because a state exists only after an earlier sample. Entry i-1
            // is the step from sample i-1 to sample i.
            if (per_step && i - 1 < dt_list->size()) {
                const double dt = (*dt_list)[i - 1];
                if (dt > 0) alpha = dt / (rc + dt);
            }
            y_prev = alpha * in + (1.0 - alpha) * y_prev;
        }
        y[i] = y_prev;
    }
}

void biquad_in_place(const Biquad& c, std::span<double> data, std::span<const std::size_t> reset_idx) {
    const SortedResets resets(reset_idx);
    ResetCursor reset(resets.view);
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0, last = kNaN;
    for (std::size_t i = 0; i < data.size(); ++i) {
        // A NaN input enters the recursion as 0.
        const double x = std::isnan(data[i]) ? 0.0 : data[i];
        const double y = c.b0 * x + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        // The reset point is the vertex itself, so priming happens on the sample after it. That
        // sample's y is already computed from the old history; only the later samples see the
        // primed state.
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
        // A NaN output, for example from an infinite input, repeats the last non-NaN output, or
        // stays NaN if there is none yet.
        last = std::isnan(y) ? last : y;
        data[i] = last;
    }
}

void butterworth_in_place(std::span<const double> xs, std::span<double> data, double fc, int order,
                          std::optional<double> fs_hint, std::span<const std::size_t> reset_idx) {
    int n = std::max(order, 2);
    // The order is rounded up to an even number: 3 becomes 4, 1 becomes 2, and 5 becomes 6.
    if (n % 2) ++n;
    std::optional<double> fs = fs_hint;
    // The hint counts only when positive. Otherwise the rate is 1 / upper median of the raw |dx|,
    // without any scan rate.
    if (!fs || !(*fs > 0)) {
        std::vector<double> scratch;
        fs = median_rate(upper_median_step(xs, false, 0.0, scratch));
    }
    if (!fs || !(*fs > 0) || !(fc > 0)) return;
    // Example: fs = 100 caps fc at 45.
    fc = std::min(fc, 0.45 * *fs);
    // There are n / 2 sections, each run from rest over the whole series with the same resets.
    // Example: order 4 runs k = 1 and k = 2.
    for (int k = 1; k <= n / 2; ++k) biquad_in_place(_biquad_lpf_coeffs(fc, *fs, butterworth_q(k, n)), data, reset_idx);
}

}  // namespace

// Example: xs {0, 1, 2, 1, 0, 1} has step directions +, +, -, -, +, which give vertices {2, 4}.
std::vector<std::size_t> _an_turning_indices(std::span<const double> xs) {
    std::vector<std::size_t> out;
    int last = 0;
    for (std::size_t i = 1; i < xs.size(); ++i) {
        const double d = xs[i] - xs[i - 1];
        // A zero step leaves last as it is, so a plateau does not break the direction. Example:
        // {0, 1, 1, 0} records vertex 2, the end of the plateau.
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
    // In CV mode without a positive rate, dt_list and dt_med fall back to raw |dx|, but fs stays
    // absent.
    const bool per_time = cv_mode && scan_rate > 0;
    out.dt_list = step_list(xs, per_time, scan_rate);
    std::vector<double> scratch;
    out.dt_med = upper_median_step(xs, per_time, scan_rate, scratch);
    if (!(cv_mode && !(scan_rate > 0))) out.fs = median_rate(out.dt_med);
    return out;
}

std::vector<double> _lp_moving_average(std::span<const double> ys, int window) {
    std::vector<double> out(ys.begin(), ys.end());
    if (window <= 1) return out;
    // h = window / 2, so an even window of 4 also spans 5 samples: i-2 through i+2.
    const std::size_t n = ys.size(), h = static_cast<std::size_t>(window / 2);
    for (std::size_t i = 0; i < n; ++i) {
        // The bounds are clamped before the subtraction, which keeps the unsigned index from
        // wrapping below 0.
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
    // The public wrappers copy their input and filter the copy in place.
    one_pole_in_place(xs, out, fc, dt_list, reset_idx);
    return out;
}

Biquad _biquad_lpf_coeffs(double fc, double fs, double q) {
    // fs = 0 and a NaN w0 both map to 0. The clamp keeps w0 below π.
    double w0 = fs != 0.0 ? 2.0 * std::numbers::pi * fc / fs : 0.0;
    if (std::isnan(w0)) w0 = 0.0;
    w0 = std::clamp(w0, 0.0, 0.99 * std::numbers::pi);
    const double c = std::cos(w0), s = std::sin(w0), alpha = s / (2.0 * q);
    const double a0 = 1.0 + alpha;
    // The coefficients are in the order b0, b1, b2, a1, a2, each divided by a0.
    return {(1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

std::vector<double> _biquad_filter(const Biquad& c, std::span<const double> data,
                                   std::span<const std::size_t> reset_idx) {
    std::vector<double> out(data.begin(), data.end());
    biquad_in_place(c, out, reset_idx);
    return out;
}

double butterworth_q(int k, int order) {
    // Example: order 4 gives Q ≈ 1.307 for k = 1 and Q ≈ 0.541 for k = 2.
    return 1.0 / (2.0 * std::sin((2.0 * k - 1.0) * std::numbers::pi / (2.0 * order)));
}

std::vector<double> _lp_butterworth(std::span<const double> xs, std::span<const double> ys, double fc, int order,
                                    std::optional<double> fs_hint, std::span<const std::size_t> reset_idx) {
    std::vector<double> out(ys.begin(), ys.end());
    butterworth_in_place(xs, out, fc, order, fs_hint, reset_idx);
    return out;
}

std::vector<std::size_t> mirrored(std::span<const std::size_t> reset_idx, std::size_t n) {
    std::vector<std::size_t> out;
    out.reserve(reset_idx.size());
    // Walking the input backwards keeps the output increasing. Points at or beyond n are dropped.
    // Example: n = 6 and {2, 4} give {1, 3}.
    for (auto it = reset_idx.rbegin(); it != reset_idx.rend(); ++it)
        if (*it < n) out.push_back(n - 1 - *it);
    return out;
}

std::vector<double> lowpass_series(std::span<const double> xs, std::span<const double> ys, const LowPassOptions& o) {
    // The moving average ignores X and every option but the window.
    if (o.method == LowPassMethod::moving_average) return _lp_moving_average(ys, o.window);
    const std::size_t n = ys.size();
    const std::vector<std::size_t> resets = o.reset_at_turns ? _an_turning_indices(xs) : std::vector<std::size_t>{};
    const std::vector<std::size_t> back_resets = o.zero_phase ? mirrored(resets, n) : std::vector<std::size_t>{};
    const bool per_time = o.cv_mode && o.scan_rate > 0;
    // The backward pass reads X only for its spacing, whose steps are the same backwards; so
    // the X list is passed as it is.
    std::vector<double> y;
    if (o.method == LowPassMethod::one_pole) {
        // The backward StepView yields the steps from last to first, matching the reversed y in
        // the second pass.
        const StepView forward{xs, per_time, o.scan_rate, false}, backward{xs, per_time, o.scan_rate, true};
        y.assign(ys.begin(), ys.end());
        one_pole_in_place(xs, y, o.fc, &forward, resets);
        if (!o.zero_phase) return y;
        std::reverse(y.begin(), y.end());
        one_pole_in_place(xs, y, o.fc, &backward, back_resets);
    } else {
        // The output buffer serves first as the scratch of the median step.
        std::optional<double> fs = median_rate(upper_median_step(xs, per_time, o.scan_rate, y));
        // In CV mode without a positive rate, the rate is cleared, and butterworth_in_place then
        // derives it from raw |dx|.
        if (o.cv_mode && !per_time) fs.reset();
        y.assign(ys.begin(), ys.end());
        butterworth_in_place(xs, y, o.fc, o.order, fs, resets);
        if (!o.zero_phase) return y;
        std::reverse(y.begin(), y.end());
        butterworth_in_place(xs, y, o.fc, o.order, fs, back_resets);
    }
    // This is reached only with zero phase; it restores the original order after the backward
    // pass.
    std::reverse(y.begin(), y.end());
    return y;
}

std::optional<double> median_step(std::span<const double> xs) {
    std::vector<double> steps;
    std::optional<double> prev;
    for (double x : xs) {
        // A non-finite X is skipped without breaking the chain, so the next step is measured from
        // the last finite value. Example: {0, NaN, 0.2, 0.3} gives steps {0.2, 0.1} and median
        // 0.15.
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
    // Example: median 0.001 with scan rate 0.05 gives fs = 50, nyquist = 25 and fc = 2.5. The
    // floor keeps fc positive.
    return {fs, nyquist, std::max(1e-12, 0.1 * nyquist)};
}

}  // namespace quorvex::analysis
