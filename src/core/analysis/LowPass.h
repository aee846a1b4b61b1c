#pragma once
// Low-pass filters for sampled curves, voltammograms included: a centred moving average, a
// first-order (RC) recursive filter and a Butterworth cascade of second-order sections, with
// the turning points at which the recursive filters may restart and the sample spacing they
// derive their coefficients from. Inputs are lists of doubles; NaN marks a missing value and
// each filter treats it as documented below. The order of operations is part of the result.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace quorvex::analysis {

// Vertex samples of xs, increasing. Zero steps are skipped; a NaN step counts as falling.
std::vector<std::size_t> _an_turning_indices(std::span<const double> xs);

// Step lengths (|dx|, or |dx| / scan_rate in CV mode with a positive rate), one per step,
// their upper median over the positive steps, and the sampling rate 1 / median (absent in CV
// mode without a positive rate, or when no step is positive).
struct SampleSpacing {
    std::vector<double> dt_list;
    std::optional<double> dt_med;
    std::optional<double> fs;
};
SampleSpacing _an_compute_dt(std::span<const double> xs, bool cv_mode = false, double scan_rate = 0.0);

// Mean of the non-NaN values within floor(N/2) on either side, the window cut at both ends;
// NaN where the window holds none. N <= 1 returns the input.
std::vector<double> _lp_moving_average(std::span<const double> ys, int window);

// First-order RC filter with cut-off fc; dt_list (one entry per step, may be absent) gives
// each step its own coefficient. The state restarts at the reset points (increasing); a NaN
// input repeats the last output. fc NaN or <= 0 returns the input.
std::vector<double> _lp_one_pole(std::span<const double> xs, std::span<const double> ys, double fc,
                                 const std::vector<double>* dt_list, std::span<const std::size_t> reset_idx);

// Normalised coefficients of the standard (RBJ cookbook) low-pass biquad.
struct Biquad {
    double b0, b1, b2, a1, a2;
};
Biquad _biquad_lpf_coeffs(double fc, double fs, double q);

// One section in direct form I from rest; after each reset point the state is primed with the
// next sample. A NaN input counts as 0; a NaN output repeats the previous output.
std::vector<double> _biquad_filter(const Biquad& c, std::span<const double> data,
                                   std::span<const std::size_t> reset_idx);

// Butterworth low-pass of even order (odd raised, below 2 made 2) as a cascade of biquads.
// The sampling rate is fs_hint when above 0, else 1 / median |dx|; without one, or with fc
// NaN or <= 0, the input is returned. fc is held below 0.45 fs.
std::vector<double> _lp_butterworth(std::span<const double> xs, std::span<const double> ys, double fc, int order,
                                    std::optional<double> fs_hint, std::span<const std::size_t> reset_idx);

// Q of section k (from 1) of an order-N Butterworth cascade.
double butterworth_q(int k, int order);

// Reset points of the reversed series (r becomes n-1-r), increasing.
std::vector<std::size_t> mirrored(std::span<const std::size_t> reset_idx, std::size_t n);

enum class LowPassMethod { moving_average, one_pole, butterworth };

// One series through the chosen filter as the Analysis tab's settings describe it: the
// recursive filters restart at the turning points when asked (in CV mode and outside it),
// take their spacing in time in CV mode, and with zero phase run once more backwards.
struct LowPassOptions {
    LowPassMethod method = LowPassMethod::moving_average;
    int window = 5;
    double fc = 0.0;
    int order = 4;
    bool cv_mode = false;
    double scan_rate = 0.0;
    bool reset_at_turns = true;
    bool zero_phase = false;
};
std::vector<double> lowpass_series(std::span<const double> xs, std::span<const double> ys, const LowPassOptions& o);

// The estimate of a cut-off from the sample spacing: the (true) median of the positive finite
// steps between finite X values, fs = 1 / median or scan_rate / median, fc = fs / 20.
struct FcEstimate {
    double fs, nyquist, fc;
};
std::optional<double> median_step(std::span<const double> xs);  // absent: no usable step
FcEstimate estimate_fc(double median, std::optional<double> scan_rate);

}  // namespace quorvex::analysis
