// The Sim tab's outputs end to end without the widgets: the default mechanism-10 run and its
// E–I plot drawn into an image the size of the canvas, and the profile plots that run the
// simulation with one row or one element recorded.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "figure/Renderer.h"
#include "plot/HeadlessApp.h"

namespace {

struct Session {
    quorvex::plot::HeadlessApp headless;
    quorvex::plot::AppComponents& app = headless.app;
    QImage image{880, 560, QImage::Format_ARGB32_Premultiplied};

    Session() {
        app.view.draw_now = [this] {
            QPainter painter(&image);
            quorvex::figure::draw_figure(app.figure, painter);
        };
    }
};

void BM_Code10RunAndEiPlot(benchmark::State& state) {
    Session s;
    for (auto _ : state) {
        s.app.sim._simcv_plot_ei();
        benchmark::DoNotOptimize(s.image.bits());
    }
}
BENCHMARK(BM_Code10RunAndEiPlot)->Unit(benchmark::kMillisecond);

void BM_Code10DistanceProfile(benchmark::State& state) {
    Session s;
    s.headless.state.sim.simcv_prof_t_var.set("10");
    for (auto _ : state) {
        s.app.sim._simcv_plot_profile_distance();
        benchmark::DoNotOptimize(s.image.bits());
    }
}
BENCHMARK(BM_Code10DistanceProfile)->Unit(benchmark::kMillisecond);

void BM_Code10TimeProfile(benchmark::State& state) {
    Session s;
    s.headless.state.sim.simcv_prof_x_var.set("0.001");
    for (auto _ : state) {
        s.app.sim._simcv_plot_profile_time();
        benchmark::DoNotOptimize(s.image.bits());
    }
}
BENCHMARK(BM_Code10TimeProfile)->Unit(benchmark::kMillisecond);

}  // namespace
