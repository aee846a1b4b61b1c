// Saving and loading a project that holds the 1,000,000-row, four-column file (about 40 MB),
// as "プロット保存" and "プロット読込" do after their dialogs.
//
// Memory is the growth of the process's peak resident size over what it held before the
// operation, in multiples of the data file's size: an upper bound of what the operation
// needed at once. Peaks only grow, so run each benchmark in a process of its own for a clean
// figure (the load benchmark makes its project file first only when it is missing):
//   quorvex_persist_bench --benchmark_filter=Save
//   quorvex_persist_bench --benchmark_filter=Load

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/app/HeadlessUiServices.h"
#include "core/persist/ProjectBundle.h"

namespace {

namespace fs = std::filesystem;

const std::string& big_file() {
    static const std::string path = [] {
        const auto p = fs::temp_directory_path() / "quorvex-bench-1m.csv";
        if (!fs::exists(p)) {
            std::ofstream out(p, std::ios::binary);
            out << "t,E,I,Q\n";
            std::mt19937_64 rng(42);
            std::uniform_real_distribution<double> u(-1.0, 1.0);
            char line[128];
            for (int i = 0; i < 1'000'000; ++i) {
                const int n =
                    std::snprintf(line, sizeof line, "%.6f,%.6f,%.5e,%.4f\n", i * 1e-3, u(rng), u(rng) * 1e-5, u(rng));
                out.write(line, n);
            }
        }
        return p.string();
    }();
    return path;
}

const std::string kProject = (fs::temp_directory_path() / "quorvex-bench-1m.quorvexz").string();

struct Session {
    quorvex::AppState state;
    quorvex::HeadlessUiServices ui;
    quorvex::AppContext ctx{state, ui, {}};
    quorvex::FilesController files{ctx};
    quorvex::persist::ProjectBundle bundle{ctx, files};

    Session() { state.read_defaults.default_header_rows_var.set(1); }
};

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

long current_rss_kb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void report(benchmark::State& state, long rss_before_kb) {
    const double data_mb = static_cast<double>(fs::file_size(big_file())) / 1e6;
    const double growth_mb = static_cast<double>(peak_rss_kb() - rss_before_kb) / 1e3;
    state.counters["data_MB"] = data_mb;
    state.counters["project_MB"] = static_cast<double>(fs::file_size(kProject)) / 1e6;
    state.counters["peak_growth_MB"] = growth_mb;
    state.counters["peak_growth_x_data"] = growth_mb / data_mb;
}

void BM_SaveProject(benchmark::State& state) {
    Session s;
    s.files.add_paths({big_file()});
    malloc_trim(0);
    const long before = current_rss_kb();
    for (auto _ : state)
        if (!s.bundle.save_to(kProject)) state.SkipWithError("saving failed");
    report(state, before);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadProject(benchmark::State& state) {
    if (!fs::exists(kProject)) {
        Session maker;
        maker.files.add_paths({big_file()});
        maker.bundle.save_to(kProject);
    }
    malloc_trim(0);
    const long before = current_rss_kb();
    for (auto _ : state) {
        Session s;
        if (!s.bundle.load_from(kProject)) state.SkipWithError("loading failed");
        benchmark::DoNotOptimize(s.state.datasets.data());
    }
    report(state, before);
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
