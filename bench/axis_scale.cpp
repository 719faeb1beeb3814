// The axis scale search over typical and wide tick-count ranges, and the automatic histogram
// intervals of 100000 values.
#include "graph/regions/axis_scale.h"
#include "graph/regions/histogram_bins.h"

#include <benchmark/benchmark.h>

#include <random>

static void BM_AxisScaleDefaults(benchmark::State& state) {
    double hi = 1.0;
    for (auto _ : state) {
        hi = hi * 1.37 > 1e6 ? 1.0 : hi * 1.37;
        benchmark::DoNotOptimize(mComputeAxisScale(ScaleSettings{}, -0.3 * hi, hi));
    }
}
BENCHMARK(BM_AxisScaleDefaults);

static void BM_AxisScaleManyTicks(benchmark::State& state) {
    ScaleSettings s;
    s.NMIN = 2;
    s.NMAX = 100;
    for (auto _ : state)
        benchmark::DoNotOptimize(mComputeAxisScale(s, 0.013, 987.6));
}
BENCHMARK(BM_AxisScaleManyTicks);

static void BM_HistogramIntervals(benchmark::State& state) {
    std::mt19937 gen(7);
    std::normal_distribution<double> normal(50, 10);
    std::vector<double> x(100000);
    for (double& v : x)
        v = normal(gen);
    for (auto _ : state) {
        const HistogramIntervals r = mChooseHistogramIntervals({x}, 0, 0);
        INT4 placed = 0;
        benchmark::DoNotOptimize(mCountHistogramValues(r.cuts, x, placed));
    }
}
BENCHMARK(BM_HistogramIntervals);

BENCHMARK_MAIN();
