// What splitting a long voltammogram into its sweeps adds to a redraw: `plot` of a
// 1,000,000-point, 100-cycle trace (200 sweeps) drawn into an image the size of the canvas,
// once drawn whole and once as a CV target with the default rules, and the count label.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "figure/Renderer.h"
#include "plot/HeadlessApp.h"

namespace {

constexpr int kPoints = 1'000'000;
constexpr int kCycles = 100;

quorvex::Dataset voltammogram() {
    quorvex::Dataset ds;
    ds.path = "/bench/cv100.csv";
    ds.headers = {"E", "I"};
    ds.x_name = "E";
    ds.y_names = {"I"};
    const int per_sweep = kPoints / (2 * kCycles);
    for (int i = 0; i < kPoints; ++i) {
        const int k = i % (2 * per_sweep);
        const double e = k < per_sweep ? -0.2 + 1.0 * k / per_sweep : 0.8 - 1.0 * (k - per_sweep) / per_sweep;
        const double cycle = static_cast<double>(i / (2 * per_sweep));
        ds.rows.begin_row();
        ds.rows.append_number(e);
        ds.rows.append_number(1e-5 * std::exp(-cycle / 50) * std::exp(-std::pow((e - 0.4) / 0.06, 2)) + 1e-6 * e);
    }
    return ds;
}

struct Session {
    quorvex::plot::HeadlessApp headless;
    quorvex::plot::AppComponents& app = headless.app;
    QImage image{880, 560, QImage::Format_ARGB32_Premultiplied};

    explicit Session(bool segmented) {
        app.view.draw_now = [this] {
            QPainter painter(&image);
            quorvex::figure::draw_figure(app.figure, painter);
        };
        // Without markers on the lines: a million circles would cost the same either way and
        // drown the difference; the default rules still put circles on sweeps 1 and 2.
        headless.state.plot.series.markers_enabled_var.set(false);
        static const quorvex::Dataset data = voltammogram();
        app.files.append_dataset(data, "cv100.csv");
        headless.state.cvseg.cvseg_enable_var.set(true);  // rebuilds the target list
        if (segmented) app.cvseg.set_target_rows({0});
    }
};

// Arg 0: the series drawn whole; arg 1: split into its 200 sweeps.
void BM_PlotRedraw(benchmark::State& state) {
    Session s(state.range(0) == 1);
    for (auto _ : state) {
        s.app.composer.plot();
        benchmark::DoNotOptimize(s.image.bits());
    }
    state.counters["artists"] = static_cast<double>(s.app.view.ax->artists().size());
}
BENCHMARK(BM_PlotRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The series alone, on cleared axes, drawn into the image: the part of a redraw that
// segmenting changes, without reading the file's cells into numbers (the same either way).
void BM_SeriesRedraw(benchmark::State& state) {
    Session s(true);
    auto& app = s.app;
    const quorvex::Dataset& ds = app.state.datasets[0];
    const quorvex::plot::SeriesValues values = app.composer.series_values(ds, "I");
    const auto style = quorvex::plot::resolve_series_style(app.state.plot, ds, 0, "I");
    quorvex::figure::Axes& ax = app.view.main_axes();
    const quorvex::plot::DrawnSeries drawn{style.label, style.color, &ax, false, &values};
    for (auto _ : state) {
        ax.clear();
        if (state.range(0) == 1)
            app.cvseg_drawer.draw(0, drawn, style.line_props(), false);
        else
            ax.plot(values.xs, values.ys, style.line_props(), QString::fromStdString(style.label));
        QPainter painter(&s.image);
        quorvex::figure::draw_figure(app.figure, painter);
    }
    state.counters["artists"] = static_cast<double>(ax.artists().size());
}
BENCHMARK(BM_SeriesRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Turning points, segments, rules and styles of the series, without drawing.
void BM_SegmentPlan(benchmark::State& state) {
    Session s(true);
    auto& app = s.app;
    const quorvex::Dataset& ds = app.state.datasets[0];
    const quorvex::plot::SeriesValues values = app.composer.series_values(ds, "I");
    const auto style = quorvex::plot::resolve_series_style(app.state.plot, ds, 0, "I");
    const quorvex::plot::DrawnSeries drawn{style.label, style.color, nullptr, false, &values};
    for (auto _ : state) {
        auto plan = app.cvseg_drawer.plan(0, drawn, style.line_props(), false);
        benchmark::DoNotOptimize(plan);
    }
}
BENCHMARK(BM_SegmentPlan)->Unit(benchmark::kMillisecond);

// The count label over the same file (raw X column parsed, turning points found).
void BM_SegmentCount(benchmark::State& state) {
    Session s(true);
    for (auto _ : state) s.app.cvseg._cvseg_update_segcount();
    if (s.headless.state.cvseg.cvseg_segcount_var.get() != "セグメント数：200（対象1ファイル）")
        state.SkipWithError("unexpected count");
}
BENCHMARK(BM_SegmentCount)->Unit(benchmark::kMillisecond);

}  // namespace
