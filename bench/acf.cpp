// Compute time of the autocorrelations of 10^6 values at 40 lags (the work of ACF between
// reading the column and printing: the mean, the sum of squares and the lagged products).
// Compare with bench/acf_r.R, which times R's acf on the same kind of data.
#include "stats/timeseries/correlation.h"

#include <benchmark/benchmark.h>

#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr INT4 kValues = 1000000;
constexpr INT4 kLags = 40;

void BM_Autocorrelations(benchmark::State& state) {
    std::mt19937_64 generator(20261214);
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> x(kValues);
    double previous = 0.0;
    for (double& v : x) // an autoregressive series, so that the correlations are not all near 0
        v = previous = 0.6 * previous + normal(generator);
    std::vector<double> r(kLags);
    for (auto _ : state) {
        const double mean = std::accumulate(x.begin(), x.end(), 0.0) / kValues;
        double ss = 0.0;
        for (double v : x)
            ss += (v - mean) * (v - mean);
        mAutocorrelations(x.data(), kValues, r.data(), kLags, mean, ss);
        benchmark::DoNotOptimize(r.data());
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Autocorrelations)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
