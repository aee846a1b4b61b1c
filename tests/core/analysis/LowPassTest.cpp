// The low-pass building blocks checked against their recurrences written out here once more,
// the biquad against the bilinear form of the same analogue section, and the Butterworth
// cascade's -3 dB point measured through its step response and stepped sines.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "core/analysis/LowPass.h"

namespace quorvex::analysis {
namespace {

using V = std::vector<double>;
using Idx = std::vector<std::size_t>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double pi = std::numbers::pi;

// Equal, NaN matching NaN, within a relative tolerance.
void expect_close(const V& got, const V& want, double tol = 1e-12, const char* what = "") {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (std::isnan(want[i])) {
            EXPECT_TRUE(std::isnan(got[i])) << what << " at " << i;
            continue;
        }
        EXPECT_NEAR(got[i], want[i], tol * std::max(1.0, std::abs(want[i]))) << what << " at " << i;
    }
}

V range(std::size_t n, double step = 1.0) {
    V x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = static_cast<double>(i) * step;
    return x;
}

V noisy(std::size_t n, unsigned seed, double nan_share = 0.0) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    V y(n);
    for (std::size_t i = 0; i < n; ++i) y[i] = u(gen) < nan_share ? kNaN : std::sin(0.05 * i) + 0.3 * noise(gen);
    return y;
}

// --- the recurrences, written out independently -------------------------------------------

V ref_moving_average(const V& y, int n) {
    if (n <= 1) return y;
    const int h = n / 2;
    V out(y.size());
    for (int i = 0; i < static_cast<int>(y.size()); ++i) {
        double s = 0;
        int c = 0;
        for (int j = i - h; j <= i + h; ++j) {
            if (j < 0 || j >= static_cast<int>(y.size()) || std::isnan(y[j])) continue;
            s += y[j];
            ++c;
        }
        out[i] = c ? s / c : kNaN;
    }
    return out;
}

// y[i] = a*x[i] + (1-a)*y[i-1], a = dt/(RC+dt), dt per step (0 or NaN: 0.2), restarting at resets.
V ref_one_pole(const V& y, const V& dt, double fc, const Idx& resets) {
    const double rc = 1 / (2 * pi * fc);
    V out(y.size());
    bool has = false;
    double prev = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        for (auto r : resets)
            if (r == i) has = false;
        if (std::isnan(y[i])) {
            out[i] = has ? prev : kNaN;
            continue;
        }
        if (!has) {
            prev = y[i];
            has = true;
        } else {
            const double d = dt[i - 1];
            const double a = d > 0 ? d / (rc + d) : 0.2;
            prev = a * y[i] + (1 - a) * prev;
        }
        out[i] = prev;
    }
    return out;
}

// Direct form I of b0..b2 / 1, a1, a2 from rest; after a reset point the state is the sample.
V ref_biquad(const Biquad& c, const V& x, const Idx& resets) {
    V out(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double in = std::isnan(x[i]) ? 0 : x[i];
        const double y = c.b0 * in + c.b1 * x1 + c.b2 * x2 - c.a1 * y1 - c.a2 * y2;
        bool after_reset = false;
        for (auto r : resets) after_reset = after_reset || (i > 0 && r == i - 1);
        if (after_reset) {
            x1 = x2 = in;
            y1 = y2 = y;
        } else {
            x2 = x1, x1 = in, y2 = y1, y1 = y;
        }
        out[i] = std::isnan(y) ? (i ? out[i - 1] : kNaN) : y;
    }
    return out;
}

// The same section from the bilinear transform of 1 / (s^2 + s/Q + 1) prewarped at w0.
Biquad bilinear_lpf(double fc, double fs, double q) {
    const double k = std::tan(pi * fc / fs);
    const double norm = 1 + k / q + k * k;
    return {k * k / norm, 2 * k * k / norm, k * k / norm, 2 * (k * k - 1) / norm, (1 - k / q + k * k) / norm};
}

V ref_butterworth(const V& y, double fc, double fs, int order, const Idx& resets) {
    V data = y;
    for (int k = 1; k <= order / 2; ++k) {
        const double q = 1 / (2 * std::sin((2 * k - 1) * pi / (2 * order)));
        data = ref_biquad(bilinear_lpf(fc, fs, q), data, resets);
    }
    return data;
}

// --- building blocks -----------------------------------------------------------------------

TEST(LowPass, TurningPointsAndSpacing) {
    struct Case {
        V xs;
        Idx turns;
    };
    const Case cases[] = {
        {{0, 1, 2, 1, 0}, {2}},
        {{0, 1, 1, 2}, {}},               // a zero step is skipped
        {{0, 1, 1, 0}, {2}},              // and does not hide the turn after it
        {{0, 1, 2, 1, 0, 1, 2}, {2, 4}},  //
        {{0, 1, kNaN, 2}, {1}},           // a NaN step counts as falling
        {{5}, {}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(_an_turning_indices(c.xs), c.turns);

    auto s = _an_compute_dt(V{0, 1, 3, 6});
    expect_close(s.dt_list, {1, 2, 3});
    EXPECT_EQ(s.dt_med, 2.0);
    EXPECT_EQ(s.fs, 0.5);
    EXPECT_EQ(_an_compute_dt(V{0, 1, 2, 4, 8}).dt_med, 2.0);  // even count: the upper middle
    s = _an_compute_dt(V{0, 0.5, 1.0}, true, 0.1);
    expect_close(s.dt_list, {5, 5});
    EXPECT_DOUBLE_EQ(*s.fs, 0.2);
    s = _an_compute_dt(V{0, 0.5, 1.0}, true, 0.0);  // CV mode without a rate: steps in X, no rate
    expect_close(s.dt_list, {0.5, 0.5});
    EXPECT_EQ(s.dt_med, 0.5);
    EXPECT_FALSE(s.fs);
    s = _an_compute_dt(V{2, 2, 2});
    EXPECT_EQ(s.dt_list.size(), 2u);
    EXPECT_FALSE(s.dt_med);
    EXPECT_TRUE(_an_compute_dt(V{1}).dt_list.empty());
    s = _an_compute_dt(V{0, kNaN, 1});
    EXPECT_TRUE(std::isnan(s.dt_list[0]));
}

TEST(LowPass, MovingAverageCutsItsWindowAtTheEnds) {
    expect_close(_lp_moving_average(V{0, 3, 6, 9}, 3), {1.5, 3, 6, 7.5});
    const V y = noisy(200, 1, 0.1);
    expect_close(_lp_moving_average(y, 4), _lp_moving_average(y, 5), 0, "even N averages N+1");
    expect_close(_lp_moving_average(y, 1), y, 0);
    expect_close(_lp_moving_average(V{kNaN, kNaN, kNaN, 1}, 3), {kNaN, kNaN, 1, 1});
    for (int n : {2, 5, 11, 51}) expect_close(_lp_moving_average(y, n), ref_moving_average(y, n), 0, "reference");
}

TEST(LowPass, OnePoleFollowsItsRecurrence) {
    const V x{0, 1, 3, 3.5, 7, 8};  // uneven steps
    const V y{2, 4, kNaN, 1, 5, 3};
    auto dt = _an_compute_dt(x).dt_list;
    const V got = _lp_one_pole(x, y, 0.1, &dt, {});
    expect_close(got, ref_one_pole(y, dt, 0.1, {}));
    EXPECT_EQ(got[0], 2);       // the output starts at the input
    EXPECT_EQ(got[2], got[1]);  // a NaN repeats the last output
    const V lead_nan = _lp_one_pole(x, V{kNaN, 4, 1, 1, 1, 1}, 0.1, &dt, {});
    EXPECT_TRUE(std::isnan(lead_nan[0]));
    EXPECT_EQ(lead_nan[1], 4);

    // A zero step uses 0.2; without a step list the median step sets one coefficient.
    dt = {1, 0, 2};
    expect_close(_lp_one_pole(V{0, 1, 1, 3}, V{1, 2, 3, 4}, 1.0, &dt, {}), ref_one_pole({1, 2, 3, 4}, dt, 1.0, {}));
    expect_close(_lp_one_pole(V{0, 1, 1, 3}, V{1, 2, 3, 4}, 1.0, nullptr, {}),
                 ref_one_pole({1, 2, 3, 4}, {2, 2, 2}, 1.0, {}));  // upper median of 1, 2

    for (double fc : {0.0, -1.0, kNaN}) expect_close(_lp_one_pole(x, y, fc, &dt, {}), y, 0, "no cut-off");
    const V flat(50, 3.25);
    const V xs = range(50);
    expect_close(_lp_one_pole(xs, flat, 0.05, nullptr, {}), flat, 1e-15);

    const V big = noisy(2000, 2, 0.05), bx = range(2000, 0.01);
    const auto s = _an_compute_dt(bx);
    expect_close(_lp_one_pole(bx, big, 3.0, &s.dt_list, Idx{100, 700}), ref_one_pole(big, s.dt_list, 3.0, {100, 700}));
}

TEST(LowPass, BiquadIsTheStandardLowPassSection) {
    for (double fc : {1.0, 50.0, 200.0, 440.0})
        for (double q : {0.5412, 0.7071, 1.3066, 3.8306}) {
            const Biquad got = _biquad_lpf_coeffs(fc, 1000.0, q), want = bilinear_lpf(fc, 1000.0, q);
            EXPECT_NEAR(got.b0, want.b0, 1e-12);
            EXPECT_NEAR(got.b1, want.b1, 1e-12);
            EXPECT_NEAR(got.b2, want.b2, 1e-12);
            EXPECT_NEAR(got.a1, want.a1, 1e-12);
            EXPECT_NEAR(got.a2, want.a2, 1e-12);
            EXPECT_NEAR((got.b0 + got.b1 + got.b2) / (1 + got.a1 + got.a2), 1.0, 1e-9);  // unit DC gain
        }
    // w0 is held at 0.99 pi; a zero rate gives w0 = 0 (a section passing nothing through).
    const Biquad held = _biquad_lpf_coeffs(900, 1000, 0.7071), edge = _biquad_lpf_coeffs(495, 1000, 0.7071);
    EXPECT_DOUBLE_EQ(held.a1, edge.a1);
    const Biquad zero = _biquad_lpf_coeffs(10, 0, 0.7071);
    EXPECT_EQ(zero.b0, 0.0);

    const Biquad c = _biquad_lpf_coeffs(20, 1000, 0.7071);
    const V x = noisy(500, 3, 0.05);
    expect_close(_biquad_filter(c, x, Idx{99, 300}), ref_biquad(c, x, {99, 300}), 1e-12);
    const V inf_in{1, 1, std::numeric_limits<double>::infinity(), 1, 1};
    const V out = _biquad_filter(c, inf_in, {});
    for (std::size_t i = 3; i < out.size(); ++i) EXPECT_EQ(out[i], out[2]) << "NaN outputs repeat the last one";
}

TEST(LowPass, ButterworthCascade) {
    const V x = range(3000, 0.001), y = noisy(3000, 4, 0.02);
    for (int order : {2, 4, 6, 8, 10, 12})
        expect_close(_lp_butterworth(x, y, 40, order, std::nullopt, Idx{500, 2100}),
                     ref_butterworth(y, 40, 1000, order, {500, 2100}), 1e-9, "reference cascade");
    expect_close(_lp_butterworth(x, y, 40, 3, std::nullopt, {}), _lp_butterworth(x, y, 40, 4, std::nullopt, {}), 0,
                 "odd order raised");
    expect_close(_lp_butterworth(x, y, 40, 0, std::nullopt, {}), _lp_butterworth(x, y, 40, 2, std::nullopt, {}), 0,
                 "order below 2");
    expect_close(_lp_butterworth(x, y, 480, 4, std::nullopt, {}), _lp_butterworth(x, y, 450, 4, std::nullopt, {}), 0,
                 "fc above 0.45 fs");
    expect_close(_lp_butterworth(x, y, 40, 4, 2000.0, {}), ref_butterworth(y, 40, 2000, 4, {}), 1e-9, "fs hint");
    expect_close(_lp_butterworth(x, y, 0, 4, std::nullopt, {}), y, 0, "no cut-off");
    expect_close(_lp_butterworth(V(10, 1.0), V(10, 2.0), 5, 4, std::nullopt, {}), V(10, 2.0), 0, "no rate");

    const double q4[] = {1.3066, 0.5412}, q12[] = {3.8306, 1.3066, 0.8213, 0.6302, 0.5412, 0.5043};
    for (int k = 1; k <= 2; ++k) EXPECT_NEAR(butterworth_q(k, 4), q4[k - 1], 1e-4);
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(butterworth_q(k, 12), q12[k - 1], 1e-4);
}

// Step response: from rest at 0, settling at 1. Its difference is the impulse response, whose
// spectrum must cross -3 dB at fc; stepped sines measured in steady state agree.
TEST(LowPass, ButterworthIsThreeDecibelsDownAtTheCutOff) {
    const double fs = 1000, fc = 50;
    const V x = range(20000, 1 / fs);
    const double half_power = 1 / std::sqrt(2.0);
    for (int order = 2; order <= 12; order += 2) {
        const V step = _lp_butterworth(x, V(x.size(), 1.0), fc, order, std::nullopt, {});
        EXPECT_LT(step[0], 0.05) << order;
        EXPECT_NEAR(step.back(), 1.0, 1e-9) << order;
        const auto gain_of_impulse = [&](double f) {
            double re = 0, im = 0;
            for (std::size_t n = 0; n < step.size(); ++n) {
                const double h = step[n] - (n ? step[n - 1] : 0.0);
                re += h * std::cos(2 * pi * f * n / fs);
                im -= h * std::sin(2 * pi * f * n / fs);
            }
            return std::hypot(re, im);
        };
        double lo = 0.5 * fc, hi = 2 * fc;  // gain falls monotonically through half power
        for (int it = 0; it < 40; ++it) {
            const double mid = 0.5 * (lo + hi);
            (gain_of_impulse(mid) > half_power ? lo : hi) = mid;
        }
        EXPECT_NEAR(lo / fc, 1.0, 0.02) << "order " << order;

        const auto sine_gain = [&](double f) {
            V s(x.size());
            for (std::size_t n = 0; n < s.size(); ++n) s[n] = std::sin(2 * pi * f * n / fs);
            const V out = _lp_butterworth(x, s, fc, order, std::nullopt, {});
            // Amplitude over the last whole periods, by correlation with sine and cosine.
            const std::size_t periods = static_cast<std::size_t>(f * 5),
                              len = static_cast<std::size_t>(periods * fs / f);
            double a = 0, b = 0;
            for (std::size_t n = out.size() - len; n < out.size(); ++n) {
                a += out[n] * std::sin(2 * pi * f * n / fs);
                b += out[n] * std::cos(2 * pi * f * n / fs);
            }
            return 2 * std::hypot(a, b) / static_cast<double>(len);
        };
        EXPECT_GT(sine_gain(0.98 * fc), half_power) << order;
        EXPECT_LT(sine_gain(1.02 * fc), half_power) << order;
        EXPECT_NEAR(sine_gain(fc), half_power, 0.005) << order;
    }
}

// --- the series filter of the tab's settings -----------------------------------------------

TEST(LowPass, SeriesResetsAtTurningPointsWithAndWithoutZeroPhase) {
    const V x{0, 1, 2, 1, 0}, y{1, 5, 2, 8, 3};
    LowPassOptions o;
    o.method = LowPassMethod::one_pole;
    o.fc = 0.05;
    const auto dt = _an_compute_dt(x).dt_list;
    V got = lowpass_series(x, y, o);
    expect_close(got, ref_one_pole(y, dt, 0.05, {2}));
    EXPECT_EQ(got[2], y[2]);  // the state restarts at the vertex
    o.reset_at_turns = false;
    EXPECT_NE(lowpass_series(x, y, o)[2], y[2]);

    // Zero phase: the forward result run backwards with the mirrored reset points.
    o.reset_at_turns = true;
    o.zero_phase = true;
    const V fwd = ref_one_pole(y, dt, 0.05, {2});
    const V back = ref_one_pole(V(fwd.rbegin(), fwd.rend()), V(dt.rbegin(), dt.rend()), 0.05, {2});
    got = lowpass_series(x, y, o);
    expect_close(got, V(back.rbegin(), back.rend()));
    EXPECT_EQ(got[2], y[2]);

    // Uneven vertex placement: the mirrored point is n-1-r, not r.
    const V x6{0, 1, 0, 1, 2, 3}, y6{4, 1, 6, 2, 9, 5};
    const auto dt6 = _an_compute_dt(x6).dt_list;
    const V f6 = ref_one_pole(y6, dt6, 0.05, {1, 2});
    const V b6 = ref_one_pole(V(f6.rbegin(), f6.rend()), V(dt6.rbegin(), dt6.rend()), 0.05, {3, 4});
    expect_close(lowpass_series(x6, y6, o), V(b6.rbegin(), b6.rend()));

    o.method = LowPassMethod::butterworth;
    o.fc = 0.2;
    o.order = 2;
    const V bw_f = ref_butterworth(y6, 0.2, 1.0, 2, {1, 2});
    const V bw_b = ref_butterworth(V(bw_f.rbegin(), bw_f.rend()), 0.2, 1.0, 2, {3, 4});
    expect_close(lowpass_series(x6, y6, o), V(bw_b.rbegin(), bw_b.rend()), 1e-9);
}

TEST(LowPass, CvModeMeasuresTheCutOffInScanTime) {
    // dt = |dE| / v turns fc in Hz of the scan into fc / v per volt.
    const V e = range(400, 0.002), i = noisy(400, 5);
    LowPassOptions cv, plain;
    cv.cv_mode = true;
    cv.scan_rate = 0.1;
    cv.reset_at_turns = plain.reset_at_turns = false;
    for (auto method : {LowPassMethod::one_pole, LowPassMethod::butterworth}) {
        cv.method = plain.method = method;
        cv.fc = 1.0;
        plain.fc = 10.0;
        expect_close(lowpass_series(e, i, cv), lowpass_series(e, i, plain), 1e-9);
    }
    cv.method = LowPassMethod::moving_average;
    cv.window = 7;
    expect_close(lowpass_series(e, i, cv), _lp_moving_average(i, 7), 0);
}

TEST(LowPass, FcEstimateUsesTheTrueMedian) {
    EXPECT_DOUBLE_EQ(*median_step(V{0, 0.01, 0.02, 0.03}), 0.01);
    EXPECT_DOUBLE_EQ(*median_step(V{0, 1, 3, kNaN, 7, 7}), 2.0);  // steps 1, 2, 4: NaN and repeat skipped
    EXPECT_DOUBLE_EQ(*median_step(V{0, 1, 3, 6, 10}), 2.5);       // mean of the two middle steps
    EXPECT_FALSE(median_step(V{1, 1, kNaN}));
    const FcEstimate e = estimate_fc(0.01, std::nullopt);
    EXPECT_DOUBLE_EQ(e.fs, 100);
    EXPECT_DOUBLE_EQ(e.nyquist, 50);
    EXPECT_DOUBLE_EQ(e.fc, 5);
    EXPECT_DOUBLE_EQ(estimate_fc(0.01, 0.1).fc, 0.5);
    EXPECT_EQ(estimate_fc(1e300, std::nullopt).fc, 1e-12);
}

}  // namespace
}  // namespace quorvex::analysis
