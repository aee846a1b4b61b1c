// The undo history on a 1,000,000-row file of four columns: 1,000 edits of the Files list and
// the settings, each one step, then all undone and all redone. Reports the time for the whole
// round and the bytes the history holds besides the file's own cells.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/app/HeadlessUiServices.h"
#include "core/app/ManualScheduler.h"
#include "core/data/FilesController.h"
#include "core/history/UndoHistory.h"

namespace {

// The file is written once with cyclic values and kept in the temporary folder. An existing file
// is reused as it is, without checking its size.
std::string million_rows() {
    const auto p = std::filesystem::temp_directory_path() / "quorvex-bench-history-1m.csv";
    if (!std::filesystem::exists(p)) {
        std::ofstream out(p, std::ios::binary);
        out << "t,E,I,Q\n";
        char line[128];
        for (int i = 0; i < 1'000'000; ++i) {
            const int n = std::snprintf(line, sizeof line, "%.6f,%.6f,%.5e,%.4f\n", i * 1e-3, (i % 2000) * 1e-3,
                                        (i % 977) * 1e-8, (i % 13) * 0.25);
            out.write(line, n);
        }
    }
    return p.string();
}

void BM_HistoryThousandStepsMillionRows(benchmark::State& bench) {
    using namespace std::chrono_literals;
    quorvex::AppState state;
    quorvex::HeadlessUiServices ui;
    quorvex::AppContext ctx{state, ui, {}};
    quorvex::FilesController files(ctx);
    quorvex::ManualScheduler scheduler;
    quorvex::history::UndoHistory history(state, scheduler);
    // One header row makes the "t,E,I,Q" line the column names; it is set before the file is
    // added.
    state.read_defaults.default_header_rows_var.set(1);
    files.add_paths({million_rows()});
    // Lets the scheduler run what is pending now, so adding the file is settled before timing
    // starts.
    scheduler.advance(0ms);
    std::size_t most = 0;
    for (auto _ : bench) {
        for (int i = 0; i < 1000; ++i) {
            // The four kinds of edit take turns, 250 each. In case 0, i % 8 is either 0 or 4, so
            // the colour alternates between green (i = 0, 8, …) and red (i = 4, 12, …).
            switch (i % 4) {
                case 0:
                    state.datasets[0].color = i % 8 ? "#ff0000" : "#00ff00";
                    state.status_var.set("色を設定しました。");
                    break;
                case 1:
                    state.files.sel_file_visible_var.set(!state.files.sel_file_visible_var.get());
                    files._on_toggle_selected_file_visible();
                    break;
                case 2:
                    state.plot.axes.grid_var.set(!state.plot.axes.grid_var.get());
                    break;
                default:
                    state.files.file_x_expr_var.set("x+" + std::to_string(i));
                    files._apply_file_expr();
            }
            // Advancing after each edit lets the history close it as one step.
            scheduler.advance(0ms);
        }
        // The size is read after all 1,000 edits and before any undo, and the largest value over
        // all iterations is kept.
        most = std::max(most, history.memory_bytes());
        while (history.can_undo_var.get()) history.undo();
        while (history.can_redo_var.get()) history.redo();
    }
    // These counters are read after the loop, when every step has been redone.
    bench.counters["history_bytes"] = static_cast<double>(most);
    bench.counters["cells_bytes"] = static_cast<double>(state.datasets[0].rows.memory_bytes());
    bench.counters["steps"] = static_cast<double>(history.undo_steps());
}
BENCHMARK(BM_HistoryThousandStepsMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
