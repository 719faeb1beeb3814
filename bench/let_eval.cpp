// LET C3 = C1 * C2 + SQRT(C1) on 10^7 rows, compiled once and run column-wise, against a plain
// loop computing the same into a vector.
#include "data/let/let_language.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr INT4 kRows = 10000000;

std::vector<double> values(double start, double step) {
    std::vector<double> v(kRows);
    for (INT4 i = 0; i < kRows; ++i)
        v[static_cast<std::size_t>(i)] = start + step * (i % 1000);
    return v;
}

void BM_LetStatement(benchmark::State& state) {
    LetMemoryWorkspace ws;
    ws.setNumbers(1, values(1.0, 0.5));
    ws.setNumbers(2, values(2.0, 0.25));
    LetSource source;
    source.firstLine = "LET C3 = C1 * C2 + SQRT(C1)";
    LetProgram program;
    LetErrors errors;
    if (!mCompileLetStatement(source, ws, program, errors)) {
        state.SkipWithError("statement did not compile");
        return;
    }
    // One run first, so that the evaluator's buffers and the target column hold their storage,
    // as the plain loop's vectors do.
    LetEvaluator evaluator;
    evaluator.run(program, ws, errors);
    for (auto _ : state) {
        LetErrors runErrors;
        evaluator.run(program, ws, runErrors);
        benchmark::DoNotOptimize(ws.column(3).numbers.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_PlainLoop(benchmark::State& state) {
    const std::vector<double> c1 = values(1.0, 0.5), c2 = values(2.0, 0.25);
    std::vector<double> c3(kRows);
    for (auto _ : state) {
        for (std::size_t i = 0; i < c1.size(); ++i)
            c3[i] = c1[i] * c2[i] + std::sqrt(c1[i]);
        benchmark::DoNotOptimize(c3.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_LetStatement)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
