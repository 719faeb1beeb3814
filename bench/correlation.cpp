// Compute time of the Pearson correlations of 10 columns of 1,000,000 rows, every pair: the one
// pass over row blocks that CORRELATION takes (BM_CorrelationPairs), against each pair taken on
// its own over the columns (BM_CorrelationEachPair, the same sums in the same order). Compare with
// bench/correlation_numpy.py (numpy.corrcoef of the same shape). Measured here (8 cores shared,
// load 12-36): pairs 60-110 ms, each pair 110-320 ms, numpy.corrcoef 140-180 ms (ratio about
// 0.4-0.7; the whole CORR C1-C10 session, READ excluded, is in bench/session_jobs.cpp).
#include "stats/basic/simple/simple_math.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t kRows = 1000000;
constexpr std::size_t kColumns = 10;

const std::vector<std::vector<double>>& columns() {
    static const std::vector<std::vector<double>> values = [] {
        std::vector<std::vector<double>> v(kColumns, std::vector<double>(kRows));
        uint64_t x = 88172645463325252ULL;
        for (auto& column : v)
            for (double& value : column) {
                x ^= x << 13, x ^= x >> 7, x ^= x << 17;
                value = static_cast<double>(x % 2000000) / 100.0 - 10000.0;
            }
        return v;
    }();
    return values;
}

std::vector<double> means() {
    std::vector<double> m;
    for (const auto& column : columns())
        m.push_back(simple::mSummarize(column).mean);
    return m;
}

void BM_CorrelationPairs(benchmark::State& state) {
    const std::vector<double> m = means();
    for (auto _ : state) {
        const std::vector<simple::Correlation> pairs = simple::mCorrelationPairs(columns(), m);
        benchmark::DoNotOptimize(pairs.data());
    }
}

void BM_CorrelationEachPair(benchmark::State& state) {
    const std::vector<double> m = means();
    for (auto _ : state)
        for (std::size_t i = 0; i < kColumns; ++i)
            for (std::size_t j = 0; j < i; ++j) {
                const simple::Correlation c = simple::mCorrelation(columns()[i], columns()[j], m[i], m[j]);
                benchmark::DoNotOptimize(c);
            }
}

} // namespace

BENCHMARK(BM_CorrelationPairs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CorrelationEachPair)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
