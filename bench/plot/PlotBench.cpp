// Adding a 1,000,000-row, four-column file and drawing it, as the 追加 and 描画 buttons do.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "figure/Renderer.h"
#include "plot/HeadlessApp.h"

namespace {

const std::string& big_file() {
    static const std::string path = [] {
        const auto p = std::filesystem::temp_directory_path() / "quorvex-bench-plot-1m.csv";
        if (!std::filesystem::exists(p)) {
            std::ofstream out(p, std::ios::binary);
            out << "time,E,I,Q\n";
            std::mt19937_64 rng(7);
            std::normal_distribution<double> noise(0.0, 1e-7);
            char line[128];
            for (int i = 0; i < 1'000'000; ++i) {
                const double t = i * 1e-4;
                const int n = std::snprintf(line, sizeof line, "%.4f,%.6f,%.6e,%.5e\n", t, 0.5 * std::sin(t),
                                            1e-5 * std::cos(t) + noise(rng), 1e-6 * t);
                out.write(line, n);
            }
        }
        return p.string();
    }();
    return path;
}

// The whole application headless, answering the open-files dialog with the big file and
// drawing into an image the size of the canvas.
struct Session {
    quorvex::plot::HeadlessApp headless;
    quorvex::plot::AppComponents& app = headless.app;
    QImage image{880, 560, QImage::Format_ARGB32_Premultiplied};

    Session() {
        headless.state.read_defaults.default_header_rows_var.set(1);
        headless.ui.open_files_answers.push_back({big_file()});
        app.view.draw_now = [this] {
            QPainter painter(&image);
            quorvex::figure::draw_figure(app.figure, painter);
        };
    }
};

void BM_AddAndDraw(benchmark::State& state) {
    big_file();
    for (auto _ : state) {
        Session s;
        s.app.files.add_files();
        s.app.composer.plot();
        benchmark::DoNotOptimize(s.image.bits());
    }
}
BENCHMARK(BM_AddAndDraw)->Unit(benchmark::kMillisecond)->Iterations(3);

// A redraw after panning: the interactive cost once the data is on the axes.
void BM_Redraw(benchmark::State& state) {
    Session s;
    s.app.files.add_files();
    s.app.composer.plot();
    auto& x = s.app.view.ax->xaxis();
    for (auto _ : state) {
        const auto [a, b] = x.limits();
        x.set_limits(a + 1, b + 1);
        QPainter painter(&s.image);
        quorvex::figure::draw_figure(s.app.figure, painter);
    }
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
