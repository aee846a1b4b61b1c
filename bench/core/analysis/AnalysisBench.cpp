// The integral and derivative previews on a million-row record: reading the two columns,
// the transform, the PreviewResult and its (limited) text.

#include <benchmark/benchmark.h>

#include <cmath>

#include "core/analysis/AnalysisController.h"
#include "core/app/HeadlessUiServices.h"

namespace quorvex::analysis {
namespace {

// Members are built in declaration order, and each later member takes references to earlier ones
// (ctx to state and ui, files to ctx, an to ctx and files), so reordering them would pass
// references to members not yet built.
struct Workbench {
    AppState state;
    HeadlessUiServices ui;
    AppContext ctx{state, ui, {}};
    FilesController files{ctx};
    AnalysisController an{ctx, files};

    explicit Workbench(std::size_t rows) {
        AnalysisDataset rec;
        rec.headers = {"E", "I"};
        rec.rows.reserve(rows * 24, rows * 2, rows);
        for (std::size_t i = 0; i < rows; ++i) {
            // E advances 0.001 per row, so a million rows run from 0 to 999.999, with I =
            // sin(E)·1e-5 as a smooth current.
            const double e = 0.001 * static_cast<double>(i);
            rec.rows.begin_row();
            rec.rows.append_number(e);
            rec.rows.append_number(std::sin(e) * 1e-5);
        }
        an._an_add_dataset(std::move(rec), "big", true);
    }
};

// The record is built once before the timed loop, so each iteration times only the preview call.
// Items processed count rows, so the rate reads as rows per second.
void run(benchmark::State& bench, void (AnalysisController::*op)()) {
    Workbench w(static_cast<std::size_t>(bench.range(0)));
    for (auto _ : bench) {
        (w.an.*op)();
        benchmark::DoNotOptimize(w.state.an_preview_cache->ys.data());
    }
    bench.SetItemsProcessed(bench.iterations() * bench.range(0));
}

void BM_IntegratePreview(benchmark::State& bench) {
    run(bench, &AnalysisController::_an_preview_intxy);
}
void BM_DiffPreview(benchmark::State& bench) {
    run(bench, &AnalysisController::_an_preview_diff);
}
BENCHMARK(BM_IntegratePreview)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffPreview)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvex::analysis
