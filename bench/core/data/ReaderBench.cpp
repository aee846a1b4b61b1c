// Reading large numeric data files: 1,000,000 and 10,000,000 rows of four columns (about 40
// and 400 MB), in one pass and in two halves at once, with the time, the memory the dataset
// holds and the peak memory of the read. The files are written to the temporary folder on
// first use and removed at exit.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/data/Reader.h"

namespace {

// The generated files, removed when the benchmarks end.
struct BigFiles {
    std::string paths[2];
    ~BigFiles() {
        for (const auto& p : paths)
            if (!p.empty()) std::filesystem::remove(p);
    }
};

const std::string& big_file(int rows) {
    static BigFiles files;
    std::string& path = files.paths[rows > 1'000'000 ? 1 : 0];
    if (!path.empty()) return path;
    const auto p = std::filesystem::temp_directory_path() /
                   ("quorvex-bench-" + std::to_string(rows / 1'000'000) + "m-" + std::to_string(::getpid()) + ".csv");
    {
        std::ofstream out(p, std::ios::binary);
        out << "t,E,I,Q\n";
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        char line[128];
        for (int i = 0; i < rows; ++i) {
            const int n =
                std::snprintf(line, sizeof line, "%.6f,%.6f,%.5e,%.4f\n", i * 1e-3, u(rng), u(rng) * 1e-5, u(rng));
            out.write(line, n);
        }
    }
    path = p.string();
    return path;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string key;
    long value = 0;
    while (in >> key) {
        if (key == std::string(field) + ":" && in >> value) return value;
        in.ignore(1 << 20, '\n');
    }
    return 0;
}

// Peak memory from here on: the kernel forgets the peak so far (Linux 4.0 and later).
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void load(benchmark::State& state, int rows) {
    const std::size_t split_bytes = state.range(0) == 2 ? 0 : SIZE_MAX;  // two halves or one pass
    const std::string& path = big_file(rows);
    const double file_mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::size_t held = 0;
    double peak_growth_mb = 0;
    for (auto _ : state) {
        const long rss_before = status_kb("VmRSS");
        reset_peak();
        {
            const quorvex::Dataset ds =
                quorvex::load_single_file(path, "utf-8-sig", "auto", 1, {.split_bytes = split_bytes});
            held = ds.rows.memory_bytes();
            benchmark::DoNotOptimize(ds.rows.rows());
        }
        peak_growth_mb = std::max(peak_growth_mb, static_cast<double>(status_kb("VmHWM") - rss_before) / 1e3);
    }
    state.counters["file_MB"] = file_mb;
    state.counters["held_MB"] = static_cast<double>(held) / 1e6;
    state.counters["held_x_file"] = static_cast<double>(held) / 1e6 / file_mb;
    state.counters["peak_growth_MB"] = peak_growth_mb;
    state.counters["peak_x_file"] = peak_growth_mb / file_mb;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file_mb * 1e6));
}

void BM_LoadSingleFile(benchmark::State& state) {
    load(state, 1'000'000);
}
BENCHMARK(BM_LoadSingleFile)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(5);

void BM_LoadTenMillionRows(benchmark::State& state) {
    load(state, 10'000'000);
}
BENCHMARK(BM_LoadTenMillionRows)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(2);

}  // namespace
