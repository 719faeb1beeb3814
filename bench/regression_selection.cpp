// Stepwise selection, the binary logistic fit and the rank-regression dispersion on generated
// data: the stepwise engine's sweeps against the number of candidates, the logistic fit against
// the number of rows with many rows per pattern and with one row per pattern, and one Jaeckel
// dispersion (a sort and a pass) against the number of rows.
#include "stats/regression/logistic_fit.h"
#include "stats/regression/rank_regression.h"
#include "stats/regression/stepwise_engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

std::vector<std::vector<double>> gaussian(std::size_t rows, std::size_t columns, unsigned seed) {
    std::mt19937 engine(seed);
    std::normal_distribution<double> normal;
    std::vector<std::vector<double>> x(columns, std::vector<double>(rows));
    for (auto& column : x)
        for (double& v : column)
            v = normal(engine);
    return x;
}

void BM_StepwiseSelection(benchmark::State& state) {
    const std::size_t m = static_cast<std::size_t>(state.range(0)), n = 2000;
    const auto x = gaussian(n, m, 1);
    std::vector<double> y(n);
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t j = 0; j < m; j += 3)
            y[r] += x[j][r];
    for (auto _ : state) {
        StepwiseSettings st;
        st.m = static_cast<INT4>(m);
        st.maxStepsPerPage = st.stepsPerPage = 7;
        StepwiseEngine engine;
        StepwiseCallbacks cb;
        cb.readRow = [&](INT4 row, std::vector<double>& v) {
            v[0] = 1.0;
            for (std::size_t j = 0; j < m; ++j)
                v[1 + j] = x[j][static_cast<std::size_t>(row) - 1];
            v[1 + m] = y[static_cast<std::size_t>(row) - 1];
            return true;
        };
        mStepwiseSelect(cb, static_cast<INT4>(n), st, engine);
        benchmark::DoNotOptimize(engine.totalSteps);
    }
}
BENCHMARK(BM_StepwiseSelection)->Arg(10)->Arg(40)->Unit(benchmark::kMillisecond);

// range(0) rows; range(1) distinct covariate values (patterns).
void BM_LogisticFit(benchmark::State& state) {
    const std::size_t n = static_cast<std::size_t>(state.range(0)),
                      levels = static_cast<std::size_t>(state.range(1));
    std::mt19937 engine(2);
    std::uniform_real_distribution<double> u;
    std::vector<LogisticPattern> patterns(levels);
    for (std::size_t i = 0; i < levels; ++i)
        patterns[i].x = {1.0, static_cast<double>(i) / levels, std::sin(static_cast<double>(i))};
    for (std::size_t r = 0; r < n; ++r) {
        LogisticPattern& p = patterns[r % levels];
        const double eta = -0.5 + 2.0 * p.x[1] + 0.7 * p.x[2];
        p.trials += 1.0;
        p.events += u(engine) < 1.0 / (1.0 + std::exp(-eta)) ? 1.0 : 0.0;
    }
    for (auto _ : state) {
        LogisticFit fit;
        mFitBinaryLogistic(patterns, LogisticFitOptions{}, fit);
        benchmark::DoNotOptimize(fit.ll);
    }
}
BENCHMARK(BM_LogisticFit)
    ->Args({100000, 50})
    ->Args({10000, 10000})
    ->Args({100000, 100000})
    ->Unit(benchmark::kMillisecond);

void BM_RankDispersion(benchmark::State& state) {
    const INT4 n = static_cast<INT4>(state.range(0));
    const auto e = gaussian(static_cast<std::size_t>(n), 1, 3);
    const RankScores scores = mRankScores(n, 1, 0.0);
    std::vector<INT4> rank;
    for (auto _ : state)
        benchmark::DoNotOptimize(mRankDispersion(e[0], scores, rank));
}
BENCHMARK(BM_RankDispersion)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
