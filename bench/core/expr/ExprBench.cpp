// Evaluating one compiled expression point by point: 2,000,000 samples of a typical curve,
// as the function plot generates them.

#include <benchmark/benchmark.h>

#include "core/expr/SafeExpr.h"

namespace {

using namespace quorvex::expr;

constexpr std::int64_t kSamples = 2'000'000;
constexpr const char* kText = "sin(x)*exp(-x/10) + x**2/(1+i)";

// Compiled once, evaluated with the basic names (x, y, i, N bound) for every sample.
void BM_TwoMillionBasic(benchmark::State& state) {
    const CompileResult compiled = _compile_safe_expr(kText, NameSet::Basic);
    double sum = 0.0;
    for (auto _ : state) {
        Value v;
        Failure why;
        for (std::int64_t k = 0; k < kSamples; ++k) {
            const double x = static_cast<double>(k) * 1e-5;
            if (compiled.expr->evaluate(Point{x, 0.0, k, kSamples}, v, why)) sum += *result_to_double(v);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.counters["ns_per_eval"] = benchmark::Counter(static_cast<double>(state.iterations() * kSamples),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TwoMillionBasic)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same through the extended evaluation (NaN for failures), as the function plot calls it.
void BM_TwoMillionExtended(benchmark::State& state) {
    const ExtendedExpr f(kText);
    double sum = 0.0;
    for (auto _ : state) {
        for (std::int64_t k = 0; k < kSamples; ++k) sum += f(Point{static_cast<double>(k) * 1e-5, {}, k, kSamples});
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TwoMillionExtended)->Unit(benchmark::kMillisecond)->Iterations(5);

// The per-point entry of the Files tab, text in hand at every call.
void BM_TwoMillionSafeEvalXy(benchmark::State& state) {
    double sum = 0.0;
    for (auto _ : state) {
        for (std::int64_t k = 0; k < kSamples; ++k) {
            const auto v = _safe_eval_expr_xy(kText, static_cast<double>(k) * 1e-5, 0.0, k, kSamples);
            if (v) sum += *result_to_double(*v);
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TwoMillionSafeEvalXy)->Unit(benchmark::kMillisecond)->Iterations(5);

// Half the points fail (square root of a negative number): failures must stay cheap.
void BM_TwoMillionHalfFailing(benchmark::State& state) {
    const ExtendedExpr f("sqrt(x - 10)");
    double sum = 0.0;
    for (auto _ : state) {
        for (std::int64_t k = 0; k < kSamples; ++k) sum += f(Point{static_cast<double>(k) * 1e-5, {}, k, kSamples});
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_TwoMillionHalfFailing)->Unit(benchmark::kMillisecond)->Iterations(5);

// Compilation itself, for a text near the length limit.
void BM_Compile(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(_compile_safe_expr(
            "sin(x)*exp(-x/10) + x**2/(1+i) + (log(abs(y)+1, 10) if x > 0 and y != 0 else min(x, y, 0)) - "
            "atan2(y, x) * sqrt(abs(x)) + pow(i, 2) % 7 + N // 3",
            NameSet::Basic));
    }
}
BENCHMARK(BM_Compile)->Unit(benchmark::kMicrosecond);

}  // namespace
