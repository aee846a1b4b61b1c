// Reading a large numeric data file: 1,000,000 rows of four columns (about 40 MB).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/data/Reader.h"

namespace {

const std::string& big_file() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "quorvex-bench-1m.csv";
        if (!std::filesystem::exists(p)) {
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

long peak_rss_kb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LoadSingleFile(benchmark::State& state) {
    const std::string& path = big_file();
    const double file_mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    const long rss_before = peak_rss_kb();
    std::size_t held = 0;
    for (auto _ : state) {
        const quorvex::Dataset ds = quorvex::load_single_file(path, "utf-8-sig", "auto", 1);
        held = ds.rows.memory_bytes();
        benchmark::DoNotOptimize(ds.rows.rows());
    }
    state.counters["file_MB"] = file_mb;
    state.counters["held_MB"] = static_cast<double>(held) / 1e6;
    state.counters["held_x_file"] = static_cast<double>(held) / 1e6 / file_mb;
    state.counters["peak_rss_growth_MB"] = static_cast<double>(peak_rss_kb() - rss_before) / 1e3;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file_mb * 1e6));
}
BENCHMARK(BM_LoadSingleFile)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
