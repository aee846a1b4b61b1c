// The window's responsiveness with a large file: the real main window, offscreen, adds a
// 1,000,000-row, four-column file through "追加" and draws it with "描画", while a 1 ms timer
// measures the longest time the event loop went without running. Reported counters:
// stall_ms (longest gap between two timer runs; add_stall_ms and draw_stall_ms for each
// step), add_ms (until the file is in the list) and draw_ms (from "描画" until the canvas has
// painted the new graph).

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cmath>

#include "bench/support/InstrumentFile.h"
#include "core/app/HeadlessUiServices.h"
#include "gui/app/MainWindow.h"
#include "gui/plot/FigureCanvas.h"

namespace {

using quorvex::gui::MainWindow;

// The longest time between two runs of a 1 ms timer, that is how long the event loop was
// kept from handling input and paint events.
class StallProbe {
public:
    StallProbe() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const double now = clock_.nsecsElapsed() / 1e6;
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    double longest_ms() const { return longest_; }
    // Starts measuring afresh.
    void reset() {
        longest_ = 0.0;
        last_ = clock_.nsecsElapsed() / 1e6;
    }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    double last_ = 0.0, longest_ = 0.0;
};

// Runs the event loop until `done` holds; milliseconds taken.
template <typename Done>
double run_until(Done&& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    return clock.nsecsElapsed() / 1e6;
}

// Argument 1: the window as it is, large work off its thread; 0: the runners detached, so the
// work runs on the window's thread as it did before there were runners.
void BM_AddAndDrawStall(benchmark::State& state) {
    const bool background = state.range(0) != 0;
    quorvex::bench::instrument_file_1m();
    double stall = 0, add_stall = 0, draw_stall = 0, add = 0, draw = 0;
    for (auto _ : state) {
        quorvex::AppState app_state;
        quorvex::HeadlessUiServices ui;
        app_state.read_defaults.default_header_rows_var.set(1);
        ui.open_files_answers.push_back({quorvex::bench::instrument_file_1m()});
        MainWindow window(app_state, &ui);
        if (!background) {
            window.components().files.set_runner(nullptr);
            window.composer().set_runner(nullptr);
        }
        window.resize(1200, 680);
        window.show();
        run_until([&] { return window.canvas()->draw_count() > 0; });

        StallProbe probe;
        QTimer::singleShot(0, [&] { window.components().files.add_files(); });
        add += run_until([&] { return !app_state.datasets.empty(); });
        add_stall = std::max(add_stall, probe.longest_ms());
        probe.reset();
        const int draws = window.canvas()->draw_count();
        QTimer::singleShot(0, [&] { window.context().hooks.plot(); });
        draw += run_until([&] {
            return window.canvas()->draw_count() > draws && app_state.status_var.get().starts_with("描画完了");
        });
        run_until([&, t = QElapsedTimer()]() mutable {
            if (!t.isValid()) t.start();
            return t.elapsed() > 50;
        });
        draw_stall = std::max(draw_stall, probe.longest_ms());
        stall = std::max({stall, add_stall, draw_stall});
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["stall_ms"] = stall;
    state.counters["add_stall_ms"] = add_stall;
    state.counters["draw_stall_ms"] = draw_stall;
    state.counters["add_ms"] = add / n;
    state.counters["draw_ms"] = draw / n;
}
BENCHMARK(BM_AddAndDrawStall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
