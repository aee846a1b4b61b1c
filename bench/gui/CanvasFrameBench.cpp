// Frames of the real canvas, offscreen at 880 × 560, showing three series of a million noisy
// points with the program's default markers. BM_CanvasRedraw draws the unchanged figure at
// once (as after a change of a title or a legend); the frame benchmarks move the view by 1 %
// of its width (pan) or shrink it by 4 % around its centre (zoom) and ask for a redraw as the
// navigation toolbar does, timing each frame until it is painted. Counters: full_ms (one full
// drawing of a new view, every series drawn afresh) and settle_ms (from the last frame of a
// gesture until the canvas has drawn the figure in full, less the pause it waits for).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "bench/support/NoisyFigure.h"
#include "gui/plot/FigureCanvas.h"

namespace {

using quorvex::gui::FigureCanvas;

struct ShownCanvas {
    std::unique_ptr<quorvex::figure::Figure> figure =
        quorvex::bench::noisy_figure(3, 1'000'000, quorvex::figure::Marker::Circle);
    FigureCanvas canvas{*figure};

    ShownCanvas() {
        canvas.resize(880, 560);
        canvas.show();
        next_frame();  // shown: the summaries are made, and every series drawn
        canvas.draw();
    }
    // Runs the event loop until the canvas has painted again; milliseconds taken.
    double next_frame() {
        QElapsedTimer clock;
        clock.start();
        const int before = canvas.draw_count();
        while (canvas.draw_count() == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
    double full_drawing() {
        auto& x = figure->axes()[0]->xaxis();
        const auto [lo, hi] = x.limits();
        x.set_limits(lo, hi + 0.01 * (hi - lo));  // a new view, drawn at once in full
        QElapsedTimer clock;
        clock.start();
        canvas.draw();
        return static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
};

void BM_CanvasRedraw(benchmark::State& state) {
    ShownCanvas shown;
    for (auto _ : state) shown.canvas.draw();
    state.counters["full_ms"] = shown.full_drawing();
}
BENCHMARK(BM_CanvasRedraw)->Unit(benchmark::kMillisecond);

void frames(benchmark::State& state, bool zoom) {
    ShownCanvas shown;
    const double full = shown.full_drawing();
    auto& x = shown.figure->axes()[0]->xaxis();
    quorvex::bench::ViewSteps view(x, zoom);
    for (auto _ : state) {
        view.next();
        shown.canvas.draw_idle();
        state.SetIterationTime(shown.next_frame() / 1e3);
    }
    QElapsedTimer clock;
    clock.start();
    while (shown.canvas.showing_draft()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    state.counters["full_ms"] = full;
    state.counters["settle_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6 - FigureCanvas::kSettleMs;
}
void BM_CanvasPanFrames(benchmark::State& state) {
    frames(state, false);
}
void BM_CanvasZoomFrames(benchmark::State& state) {
    frames(state, true);
}
BENCHMARK(BM_CanvasPanFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);
BENCHMARK(BM_CanvasZoomFrames)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(60);

}  // namespace
