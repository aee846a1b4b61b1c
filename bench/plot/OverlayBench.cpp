// What the regression overlay and the function curve add to a redraw: `plot` of three
// 1,000,000-point series with and without their degree-8 fits, and of the 20,000-sample curve
// with and without the curve. Compare each pair; the fit alone is measured too.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "core/plot/Regression.h"
#include "figure/Renderer.h"
#include "plot/HeadlessApp.h"

namespace {

constexpr int kRows = 1'000'000;

quorvex::Dataset big_dataset() {
    quorvex::Dataset ds;
    ds.path = "/bench/big.csv";
    ds.headers = {"t", "a", "b", "c"};
    for (int i = 0; i < kRows; ++i) {
        const double t = 1000.0 + i * 1e-3;  // times far from zero: the raw normal equations fail here
        ds.rows.begin_row();
        ds.rows.append_number(t);
        ds.rows.append_number(std::sin(t));
        ds.rows.append_number(std::cos(0.5 * t));
        ds.rows.append_number(1e-3 * t * t);
    }
    ds.x_name = "t";
    ds.y_names = {"a", "b", "c"};
    return ds;
}

struct Session {
    quorvex::plot::HeadlessApp headless;
    quorvex::plot::AppComponents& app = headless.app;
    QImage image{880, 560, QImage::Format_ARGB32_Premultiplied};

    explicit Session(bool with_data) {
        if (with_data) {
            static const quorvex::Dataset ds = big_dataset();
            headless.state.datasets.push_back(ds);
        }
        app.view.draw_now = [this] {
            QPainter painter(&image);
            quorvex::figure::draw_figure(app.figure, painter);
        };
    }
};

void BM_PlotThreeMillionPointSeries(benchmark::State& state) {
    Session s(true);
    auto& fit = s.headless.state.plot.fit;
    fit.fit_enable_var.set(state.range(0) != 0);
    fit.fit_type_var.set("多項式");
    fit.fit_degree_var.set(8);
    for (auto _ : state) s.app.composer.plot();
}
BENCHMARK(BM_PlotThreeMillionPointSeries)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FitDegree8(benchmark::State& state) {
    std::vector<double> xs(kRows), ys(kRows);
    for (int i = 0; i < kRows; ++i) {
        xs[i] = 1000.0 + i * 1e-3;
        ys[i] = std::sin(xs[i]);
    }
    for (auto _ : state) benchmark::DoNotOptimize(quorvex::plot::_polyfit_normal_eq(xs, ys, 8));
}
BENCHMARK(BM_FitDegree8)->Unit(benchmark::kMillisecond);

void BM_PlotFunctionCurve(benchmark::State& state) {
    Session s(false);
    auto& f = s.headless.state.plot.func;
    f.func_enable_var.set(true);
    f.func_samples_var.set(20000);
    f.func_expr_var.set(state.range(0) != 0 ? "sin(x) * exp(-x / 5) + sqrt(x)" : "x");
    for (auto _ : state) s.app.composer.plot();
}
BENCHMARK(BM_PlotFunctionCurve)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
