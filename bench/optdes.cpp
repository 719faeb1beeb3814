// Compute time of a D-optimal design: 30 points chosen from 1000 candidate points for the full
// quadratic model in 4 factors (15 parameters), built by the sequential method and improved by
// Fedorov's method, and the same with 2-point exchange. The candidates are uniform in [-1, 1]^4
// from the Park-Miller generator. Target: under a second each.
#include "doe/optimal/optdes_engine.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr INT4 kCandidates = 1000;
constexpr INT4 kFactors = 4;
constexpr INT4 kPoints = 30;

DOptCandidates candidates() {
    DOptCandidates c;
    c.rows = kCandidates;
    c.p = 1 + 2 * kFactors + kFactors * (kFactors - 1) / 2;
    c.usable.assign(kCandidates, 1);
    std::uint64_t state = 20261216;
    for (INT4 r = 0; r < kCandidates; ++r) {
        double x[kFactors];
        for (double& v : x) {
            state = state * 16807 % 2147483647;
            v = 2.0 * static_cast<double>(state) / 2147483647.0 - 1.0;
        }
        c.F.push_back(1.0);
        for (double v : x)
            c.F.push_back(v);
        for (double v : x)
            c.F.push_back(v * v);
        for (INT4 i = 0; i < kFactors; ++i)
            for (INT4 j = i + 1; j < kFactors; ++j)
                c.F.push_back(x[i] * x[j]);
    }
    return c;
}

void run(benchmark::State& state, bool fedorov) {
    const DOptCandidates c = candidates();
    for (auto _ : state) {
        DOptSettings s;
        s.points = kPoints;
        s.fedorov = fedorov;
        s.exchange = fedorov ? 0 : 2;
        DOptResult result;
        const bool ok = mRunDOptimal(c, s, result);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(result.trials.front().logDet);
    }
}

void BM_OptDesFedorov(benchmark::State& state) {
    run(state, true);
}
void BM_OptDesExchange(benchmark::State& state) {
    run(state, false);
}

} // namespace

BENCHMARK(BM_OptDesFedorov)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptDesExchange)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
