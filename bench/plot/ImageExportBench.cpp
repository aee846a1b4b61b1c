// Writing a graph of 1,000,000 points as the save-image dialog does: PNG at 600 and 300 dpi,
// and the size of the vector files (reported as the "bytes" counter).

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>

#include "plot/HeadlessApp.h"
#include "plot/ImageExporter.h"

namespace {

namespace fs = std::filesystem;
using quorvex::image_export::ExportPlan;

struct Session {
    quorvex::plot::HeadlessApp headless;

    Session() {
        std::vector<double> xs(1'000'000), ys(1'000'000);
        std::mt19937_64 rng(7);
        std::normal_distribution<double> noise(0.0, 1e-7);
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const double t = static_cast<double>(i) * 1e-4;
            xs[i] = 0.5 * std::sin(t);
            ys[i] = 1e-5 * std::cos(t) + noise(rng);
        }
        headless.app.view.main_axes().plot(std::move(xs), std::move(ys), {}, "I");
    }
};

// The on-screen size (8.8 x 5.6 inch) at `dpi`, cropped with the default 2 mm margin.
ExportPlan plan(double dpi) {
    ExportPlan p;
    p.use_current_size = false;
    p.width_in = 8.8;
    p.height_in = 5.6;
    p.dpi = dpi;
    p.crop_margin_in = 2.0 / 25.4;
    return p;
}

void write(benchmark::State& state, const char* ext, double dpi) {
    Session s;
    const fs::path out = fs::temp_directory_path() / (std::string("quorvex-bench-export.") + ext);
    for (auto _ : state) s.headless.app.exporter.write(plan(dpi), out.string());
    state.counters["bytes"] = static_cast<double>(fs::file_size(out));
    fs::remove(out);
}

void BM_SavePng600(benchmark::State& state) {
    write(state, "png", 600);
}
void BM_SavePng300(benchmark::State& state) {
    write(state, "png", 300);
}
void BM_SavePdf(benchmark::State& state) {
    write(state, "pdf", 300);
}
void BM_SaveSvg(benchmark::State& state) {
    write(state, "svg", 300);
}
BENCHMARK(BM_SavePng600)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SavePng300)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SavePdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveSvg)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
