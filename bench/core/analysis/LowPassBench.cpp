// Each low-pass filter, zero phase included, on a million-point noisy voltammogram with ten
// sweeps (so the recursive filters also restart at the turning points); and the expression
// transform on two million rows.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "core/analysis/LowPass.h"
#include "core/analysis/Transforms.h"

namespace quorvex::analysis {
namespace {

// Seed 7 fixes the noise, so every run filters the same points.
struct Series {
    std::vector<double> xs, ys;
    explicit Series(std::size_t n) : xs(n), ys(n) {
        std::mt19937 gen(7);
        std::normal_distribution<double> noise(0.0, 0.01);
        // There are ten sweeps of n / 10 points each; for n = 1,000,000 a sweep is 100,000 points.
        const std::size_t sweep = n / 10;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = i % sweep;
            // Even sweeps rise from 0 toward 1 and odd ones fall from 1. At i = 150,000, sweep 1
            // is odd, k = 50,000 and e = 0.5.
            const double e = (i / sweep) % 2 ? 1.0 - static_cast<double>(k) / sweep : static_cast<double>(k) / sweep;
            xs[i] = e;
            // A smooth step centred at e = 0.5, plus Gaussian noise with a standard deviation of
            // 0.01.
            ys[i] = std::tanh(8 * (e - 0.5)) + noise(gen);
        }
    }
};

// Options arrive by value with only the method's own fields set. CV mode, scan rate and zero phase
// are set here for all three methods, and a nonzero range(1) selects zero phase.
void filter(benchmark::State& bench, LowPassOptions o) {
    const Series s(static_cast<std::size_t>(bench.range(0)));
    o.cv_mode = true;
    o.scan_rate = 0.1;
    o.zero_phase = bench.range(1) != 0;
    for (auto _ : bench) {
        auto y = lowpass_series(s.xs, s.ys, o);
        benchmark::DoNotOptimize(y.data());
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_MovingAverage(benchmark::State& bench) {
    filter(bench, {.method = LowPassMethod::moving_average, .window = 5});
}
void BM_OnePole(benchmark::State& bench) {
    filter(bench, {.method = LowPassMethod::one_pole, .fc = 2.0});
}
void BM_Butterworth(benchmark::State& bench) {
    // The third argument, range(2), is the filter order: 4 or 12 in the registrations below.
    filter(bench, {.method = LowPassMethod::butterworth, .fc = 2.0, .order = static_cast<int>(bench.range(2))});
}
BENCHMARK(BM_MovingAverage)->Args({1'000'000, 0})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OnePole)->Args({1'000'000, 0})->Args({1'000'000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Butterworth)
    ->Args({1'000'000, 0, 4})
    ->Args({1'000'000, 1, 4})
    ->Args({1'000'000, 1, 12})
    ->Unit(benchmark::kMillisecond);

// Both expressions go in as text on every call, so whatever it costs to prepare them is timed
// along with the evaluation.
void BM_ExpressionTransform(benchmark::State& bench) {
    const Series s(static_cast<std::size_t>(bench.range(0)));
    for (auto _ : bench) {
        auto out = expression_transform(s.xs, s.ys, "x*1000", "y*2 + 1");
        benchmark::DoNotOptimize(out.ys.data());
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}
BENCHMARK(BM_ExpressionTransform)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex::analysis
