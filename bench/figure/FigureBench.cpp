// Drawing and export speed of the plotting engine on large series.

#include "bench/support/NoisyFigure.h"
#include "core/base/Memory.h"
#include "figure/Export.h"
#include "figure/Renderer.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <tuple>

using namespace quorvex::figure;

namespace {

// Creates one QGuiApplication on the first call and keeps it for the life of the process; later
// calls do nothing. The offscreen platform is chosen only when QT_QPA_PLATFORM is unset, so
// benchmarks run without a display while a platform the user has chosen is kept.
void ensure_app() {
    static std::unique_ptr<QGuiApplication> app = [] {
        quorvex::keep_freed_memory();  // as the program does
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // argc and argv are static because QGuiApplication keeps references to them for its whole
        // life.
        static int argc = 1;
        static char name[] = "figure_bench";
        static char* argv[] = {name, nullptr};
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

std::unique_ptr<Figure> make_figure(int series, size_t points, Marker marker = Marker::None) {
    return quorvex::bench::noisy_figure(series, points, marker);
}

// Drawing as the canvas does; the benchmark's argument 0 draws without the series summaries,
// every point visited, for comparison.
RenderOptions canvas_options(const benchmark::State& state) {
    // A nonzero range(0) turns level of detail on; the registrations below pass 1 and then 0.
    RenderOptions options;
    options.simplify.level_of_detail = state.range(0) != 0;
    return options;
}

void redraw(benchmark::State& state, int series, size_t points, Marker marker = Marker::None) {
    ensure_app();
    auto fig = make_figure(series, points, marker);
    const QSizeF size = fig->size_px();
    // One image serves every iteration, so allocating it stays out of the timing.
    QImage image(size.toSize(), QImage::Format_ARGB32_Premultiplied);
    const RenderOptions options = canvas_options(state);
    {
        // The warm-up painter sits in its own scope so that it has ended before the loop opens
        // another painter on the same image. A paint device takes only one active painter at a
        // time.
        QPainter painter(&image);
        draw_figure(*fig, painter, options);  // the first drawing builds the summaries
    }
    for (auto _ : state) {
        QPainter painter(&image);
        draw_figure(*fig, painter, options);
        // Ending the painter before DoNotOptimize finishes the drawing on the image within the
        // timed iteration.
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

// Frames while panning or zooming: the view moves by `step` of its width (pan) or shrinks by
// `step` around its centre (zoom) before every frame.
void frames(benchmark::State& state, bool zoom) {
    ensure_app();
    auto fig = make_figure(3, 1'000'000, Marker::Circle);
    QImage image(fig->size_px().toSize(), QImage::Format_ARGB32_Premultiplied);
    const RenderOptions options = canvas_options(state);
    {
        QPainter painter(&image);
        draw_figure(*fig, painter, options);
    }
    // The first axes' x axis is the one that ViewSteps moves.
    Axis& x = fig->axes()[0]->xaxis();
    quorvex::bench::ViewSteps view(x, zoom);
    for (auto _ : state) {
        // The view moves before each drawing, so every timed frame shows a new view.
        view.next();
        QPainter painter(&image);
        draw_figure(*fig, painter, options);
        painter.end();
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_PanFrames3x1MWithMarkers(benchmark::State& state) {
    frames(state, false);
}
void BM_ZoomFrames3x1MWithMarkers(benchmark::State& state) {
    frames(state, true);
}

void BM_RedrawOneLineOfOneMillion(benchmark::State& state) {
    redraw(state, 1, 1'000'000);
}
void BM_RedrawTenSeriesOf100k(benchmark::State& state) {
    redraw(state, 10, 100'000);
}
// The program shows small circle markers on lines by default.
void BM_RedrawOneLineOf100kWithMarkers(benchmark::State& state) {
    redraw(state, 1, 100'000, Marker::Circle);
}
void BM_RedrawOneLineOfOneMillionWithMarkers(benchmark::State& state) {
    redraw(state, 1, 1'000'000, Marker::Circle);
}
// Three measured columns of a million rows, with the program's default markers, at the size
// of the canvas in the window.
void BM_Redraw3x1MWithMarkers(benchmark::State& state) {
    redraw(state, 3, 1'000'000, Marker::Circle);
}

void export_file(benchmark::State& state, const char* name, double dpi, int series = 1, Marker marker = Marker::None) {
    ensure_app();
    auto fig = make_figure(series, 1'000'000, marker);
    // The temporary folder and the exported file are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    ExportOptions options;
    // The PNG exports use 300 dpi; the PDF and SVG exports use 100.
    options.dpi = dpi;
    // Each iteration writes to the same path again, so the bytes counter gives the size of the
    // last export.
    for (auto _ : state) save_figure(*fig, path, options);
    state.counters["bytes"] = static_cast<double>(QFileInfo(path).size());
}

void BM_Png300DpiOneMillion(benchmark::State& state) {
    export_file(state, "f.png", 300);
}
void BM_PdfOneMillion(benchmark::State& state) {
    export_file(state, "f.pdf", 100);
}
void BM_SvgOneMillion(benchmark::State& state) {
    export_file(state, "f.svg", 100);
}
// Three series of a million points with markers, as the program draws them by default.
void BM_Png300Dpi3x1MWithMarkers(benchmark::State& state) {
    export_file(state, "m.png", 300, 3, Marker::Circle);
}
void BM_Svg3x1MWithMarkers(benchmark::State& state) {
    export_file(state, "m.svg", 100, 3, Marker::Circle);
}
void BM_Pdf3x1MWithMarkers(benchmark::State& state) {
    export_file(state, "m.pdf", 100, 3, Marker::Circle);
}

}  // namespace

// These are registered outside the anonymous namespace, which works because the functions are in
// the same file. Each redraw and frame benchmark runs with summaries (1), then without (0).
BENCHMARK(BM_RedrawOneLineOfOneMillion)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);
BENCHMARK(BM_RedrawTenSeriesOf100k)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);
BENCHMARK(BM_RedrawOneLineOf100kWithMarkers)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);
BENCHMARK(BM_RedrawOneLineOfOneMillionWithMarkers)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);
BENCHMARK(BM_Redraw3x1MWithMarkers)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);
BENCHMARK(BM_PanFrames3x1MWithMarkers)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);
BENCHMARK(BM_ZoomFrames3x1MWithMarkers)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(0);
BENCHMARK(BM_Png300DpiOneMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PdfOneMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SvgOneMillion)->Unit(benchmark::kMillisecond);
// The three-series exports run a fixed number of iterations: three for PNG, and one each for SVG
// and PDF.
BENCHMARK(BM_Png300Dpi3x1MWithMarkers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Svg3x1MWithMarkers)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Pdf3x1MWithMarkers)->Unit(benchmark::kMillisecond)->Iterations(1);

namespace {
void BM_MeasureOnlyOneMillion(benchmark::State& state) {
    ensure_app();
    auto fig = make_figure(1, 1'000'000);
    // prepare runs once outside the loop, so only render_figure is timed; BM_PrepareOneMillion
    // times prepare itself.
    fig->prepare();
    for (auto _ : state) benchmark::DoNotOptimize(render_figure(*fig, nullptr));
}
void BM_PrepareOneMillion(benchmark::State& state) {
    ensure_app();
    auto fig = make_figure(1, 1'000'000);
    // prepare is repeated on the same figure at every iteration.
    for (auto _ : state) fig->prepare();
}
}  // namespace
BENCHMARK(BM_MeasureOnlyOneMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareOneMillion)->Unit(benchmark::kMillisecond);
