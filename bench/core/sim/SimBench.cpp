// Speed and memory of the simulation engine on the runs users sweep interactively.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "core/sim/CaRun.h"
#include "core/sim/CvRun.h"
#include "core/sim/SimSettings.h"

namespace {

using namespace quorvex::sim;

// Makes the mechanism with this code the selected procedure and ensures its panel, before the
// callers change dE and the rest time.
void select(SimSettings& s, int code) {
    s.simcv_proc_var.set(find_mechanism(code)->entry);
    s.mechanism.ensure_panel(code);
}

// A whole run from the settings, as an output operation does it.
void run_cv_bench(benchmark::State& state, int code, const char* dE, const char* t_rest) {
    SimSettings s;
    select(s, code);
    s.simcv_dE_var.set(dE);
    s.simcv_trest_var.set(t_rest);
    // The plan comes from the same settings, outside the timed loop, and feeds only the counters.
    const CvPlan plan = plan_cv(s);
    for (auto _ : state) benchmark::DoNotOptimize(_simcv_run(s));
    // Work per run is points × kmax × species. kIsIterationInvariantRate multiplies this by
    // iterations and divides by time. For example, 2,000 points, kmax 100 and 2 species give
    // 400,000 updates per run.
    const double updates = static_cast<double>(plan.program.plist_all.size()) * plan.kmax * plan.species;
    state.counters["points"] = static_cast<double>(plan.program.plist_all.size());
    state.counters["kmax"] = plan.kmax;
    state.counters["element_updates/s"] = benchmark::Counter(updates, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Code10InitialSettings(benchmark::State& state) {
    run_cv_bench(state, 10, "0.001", "2");
}
BENCHMARK(BM_Code10InitialSettings)->Unit(benchmark::kMillisecond);

void BM_Code41FineStep(benchmark::State& state) {
    run_cv_bench(state, 41, "0.0001", "2");
}
BENCHMARK(BM_Code41FineStep)->Unit(benchmark::kMillisecond);

void BM_Code10FineStep(benchmark::State& state) {
    run_cv_bench(state, 10, "0.0001", "2");
}
BENCHMARK(BM_Code10FineStep)->Unit(benchmark::kMillisecond);

void BM_Code50InitialSettings(benchmark::State& state) {
    run_cv_bench(state, 50, "0.001", "2");
}
BENCHMARK(BM_Code50InitialSettings)->Unit(benchmark::kMillisecond);

// Uses the default settings, with no mechanism selected.
void BM_ChronoamperometryInitial(benchmark::State& state) {
    SimSettings s;
    for (auto _ : state) benchmark::DoNotOptimize(_simit_run(s));
}
BENCHMARK(BM_ChronoamperometryInitial)->Unit(benchmark::kMillisecond);

// 200,001 program points (no rest), with a distance profile and a time profile recorded as
// the profile outputs ask; peak resident memory of the process is reported.
void BM_Code10TwoHundredThousandPoints(benchmark::State& state) {
    SimSettings s;
    // A step of 0.00001 with no rest gives the 200,001 program points named above.
    s.simcv_dE_var.set("0.00001");
    s.simcv_trest_var.set("0");
    const CvPlan plan = plan_cv(s);
    // scan_points() - 1 is the index of the last scan point.
    const ProfileRequest request{{static_cast<std::size_t>(plan.scan_points() - 1)}, {0}, false};
    for (auto _ : state) benchmark::DoNotOptimize(execute_cv(plan, request));
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives MB. It is the peak of the
    // whole process, including any benchmark run earlier in it.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["points"] = static_cast<double>(plan.program.plist_all.size());
    state.counters["kmax"] = plan.kmax;
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["element_updates/s"] =
        benchmark::Counter(static_cast<double>(plan.program.plist_all.size()) * plan.kmax * plan.species,
                           benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Code10TwoHundredThousandPoints)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
