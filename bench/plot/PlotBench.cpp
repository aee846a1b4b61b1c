// Adding a 1,000,000-row, four-column file and drawing it, as the 追加 and 描画 buttons do.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <memory>

#include "bench/support/InstrumentFile.h"
#include "figure/Renderer.h"
#include "plot/HeadlessApp.h"

namespace {

// The whole application headless, answering the open-files dialog with the big file and
// drawing into an image the size of the canvas.
struct Session {
    quorvex::plot::HeadlessApp headless;
    quorvex::plot::AppComponents& app = headless.app;
    QImage image{880, 560, QImage::Format_ARGB32_Premultiplied};

    Session() {
        headless.state.read_defaults.default_header_rows_var.set(1);
        headless.ui.open_files_answers.push_back({quorvex::bench::instrument_file_1m()});
        app.view.draw_now = [this] {
            QPainter painter(&image);
            quorvex::figure::draw_figure(app.figure, painter);
        };
    }
};

void BM_AddAndDraw(benchmark::State& state) {
    quorvex::bench::instrument_file_1m();
    for (auto _ : state) {
        Session s;
        s.app.files.add_files();
        s.app.composer.plot();
        benchmark::DoNotOptimize(s.image.bits());
    }
}
BENCHMARK(BM_AddAndDraw)->Unit(benchmark::kMillisecond)->Iterations(3);

// 描画 alone, the file read beforehand: cells to numbers, the figure made and drawn. The first
// drawing after reading reads the columns as numbers; later ones (argument 1) find them read.
void BM_DrawAfterRead(benchmark::State& state) {
    quorvex::bench::instrument_file_1m();
    const bool again = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>();
        s->app.files.add_files();
        if (again) s->app.composer.plot();
        state.ResumeTiming();
        s->app.composer.plot();
        benchmark::DoNotOptimize(s->image.bits());
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DrawAfterRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

// A redraw after panning: the interactive cost once the data is on the axes.
void BM_Redraw(benchmark::State& state) {
    Session s;
    s.app.files.add_files();
    s.app.composer.plot();
    auto& x = s.app.view.ax->xaxis();
    for (auto _ : state) {
        const auto [a, b] = x.limits();
        x.set_limits(a + 1, b + 1);
        QPainter painter(&s.image);
        quorvex::figure::draw_figure(s.app.figure, painter);
    }
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

}  // namespace
