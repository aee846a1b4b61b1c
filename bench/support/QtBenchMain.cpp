// The main of the benchmarks that need Qt's graphics: offscreen, and with freed memory kept as
// the program keeps it. Built with QUORVEX_BENCH_WIDGETS for benchmarks of widgets.

#include <benchmark/benchmark.h>

#include "core/base/Memory.h"

#ifdef QUORVEX_BENCH_WIDGETS
#include <QApplication>
using BenchApplication = QApplication;
#else
#include <QGuiApplication>
using BenchApplication = QGuiApplication;
#endif

int main(int argc, char** argv) {
    quorvex::keep_freed_memory();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
