// Parsing a large Gaussian 16 output: a synthetic file of about 200 MB made by repeating the
// hand-written output excerpts of the tests (optimisation + frequencies, open-shell TD-DFT,
// NMR). Each type is measured twice: on the text in memory, and as the whole extraction
// (read, decode, parse). Run one benchmark per process to read its peak memory:
//   quorvex_appendix_bench --benchmark_filter='Extract/Frequencies'

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>

#include "core/appendix/AppendixController.h"
#include "core/appendix/G16Extract.h"

namespace {

using namespace quorvex::appendix;

constexpr std::size_t kTargetBytes = 200'000'000;

const std::string& big_file() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "quorvex-bench-g16-200mb.log";
        if (!std::filesystem::exists(p) || std::filesystem::file_size(p) < kTargetBytes) {
            std::string block;
            for (const char* name : {"h2o_opt_freq.log", "radical_td.log", "benzene_nmr.log"})
                block += g16_read_text(std::string(QUORVEX_TEST_DATA) + "/appendix/" + name, "utf-8");
            std::ofstream out(p, std::ios::binary);
            for (std::size_t written = 0; written < kTargetBytes; written += block.size()) out << block;
        }
        return p.string();
    }();
    return path;
}

const std::string& big_text() {
    static const std::string text = g16_read_text(big_file(), "utf-8");
    return text;
}

double peak_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state, std::size_t bytes, std::size_t rows) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_rss_MB"] = peak_rss_mb();
}

void BM_Parse(benchmark::State& state, const char* type) {
    const std::string& text = big_text();
    std::size_t rows = 0;
    for (auto _ : state) {
        const G16Table t = g16_parse(type, text, "big.log", "", "");
        rows = t.rows.size();
        benchmark::DoNotOptimize(t.rows.data());
    }
    report(state, text.size(), rows);
}

void BM_Extract(benchmark::State& state, const char* type) {
    const std::string& path = big_file();
    std::size_t rows = 0;
    for (auto _ : state) {
        const G16Table t = g16_extract({{path}, type, "utf-8", "", ""});
        rows = t.rows.size();
        benchmark::DoNotOptimize(t.rows.data());
    }
    report(state, std::filesystem::file_size(path), rows);
}

// What the window does for "プレビュー": read, parse (with the counts the MO listing needs) and
// build the terminal text shown up to the default limit of 800 lines.
void BM_Preview(benchmark::State& state, const char* type) {
    const std::string& path = big_file();
    std::size_t lines = 0;
    for (auto _ : state) {
        const G16Extraction e =
            g16_extract_with_counts({{path}, type, "utf-8", "", ""}, std::string(type) == "MO Levels");
        const G16Preview p = g16_preview(e, type, "CLI表示", 800, false);
        lines = p.total;
        benchmark::DoNotOptimize(p.text.data());
    }
    report(state, std::filesystem::file_size(path), lines);
}

#define QUORVEX_G16_BENCH(label, type)                                                        \
    BENCHMARK_CAPTURE(BM_Parse, label, type)->Unit(benchmark::kMillisecond)->UseRealTime();   \
    BENCHMARK_CAPTURE(BM_Extract, label, type)->Unit(benchmark::kMillisecond)->UseRealTime(); \
    BENCHMARK_CAPTURE(BM_Preview, label, type)->Unit(benchmark::kMillisecond)->UseRealTime()

QUORVEX_G16_BENCH(MOLevels, "MO Levels");
QUORVEX_G16_BENCH(TDDFT, "TD-DFT");
QUORVEX_G16_BENCH(Frequencies, "Frequencies");
QUORVEX_G16_BENCH(Geometry, "Geometry");
QUORVEX_G16_BENCH(NMR, "NMR");
QUORVEX_G16_BENCH(Population, "Population");
QUORVEX_G16_BENCH(OptEnergy, "Opt Energy");

}  // namespace
