// "検出を実行" over three drawn series of 1,000,000 points each, markers included: the
// search, the markers, the table and the legend, as the button runs them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "plot/HeadlessApp.h"

namespace {

// Slow oscillations, clean (a few hundred extrema) or with noise of the size of one step's
// change (about 176,000 extrema per series, the worst the table and markers meet).
void draw_series(quorvex::plot::HeadlessApp& h, double noise_sigma) {
    std::mt19937_64 rng(11);
    std::normal_distribution<double> noise(0.0, noise_sigma > 0 ? noise_sigma : 1.0);
    for (int s = 0; s < 3; ++s) {
        std::vector<double> xs(1'000'000), ys(1'000'000);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            xs[i] = static_cast<double>(i) * 1e-3;
            ys[i] = std::sin(xs[i] * (1 + s)) + (noise_sigma > 0 ? noise(rng) : 0.0);
        }
        h.app.view.main_axes().plot(std::move(xs), std::move(ys), {}, QString("series %1").arg(s));
    }
}

void BM_DetectThreeMillionPointSeries(benchmark::State& state) {
    quorvex::plot::HeadlessApp h;
    draw_series(h, state.range(0) ? 1e-3 : 0.0);
    h.app.view.main_axes().autoscale_view();
    auto& det = h.app.detect;
    h.state.detect.det_find_min_var.set(true);
    det._det_refresh_series_list();
    for (auto _ : state) det._det_run();
    state.counters["results"] = static_cast<double>(h.state.det_results_cache.size());
    state.counters["table"] = static_cast<double>(det.det_table_var.get().size());
}
BENCHMARK(BM_DetectThreeMillionPointSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
