// Compute time of an individuals chart of 10^6 points with all eight tests for special causes:
// the centre line, the average moving range, the limits and the eight rules. Compare with
// bench/control_chart_tests_r.R, which times the same limits and rules written vectorised in R.
#include "services/ksx_message.h"
#include "stats/control_charts/chart_compute.h"
#include "stats/control_charts/chart_settings.h"
#include "stats/control_charts/special_causes.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr INT4 kPoints = 1000000;

void BM_IndividualsChartWithTests(benchmark::State& state) {
    std::mt19937_64 generator(20261216);
    std::normal_distribution<double> normal(10.0, 2.0);
    std::vector<double> x(kPoints);
    for (double& v : x)
        v = normal(generator);
    const std::vector<INT4> tests = {1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<INT4> flags(kPoints);
    for (auto _ : state) {
        mResetControlChartSettings(CHART_I, true);
        ControlChartSettings& s = g_ControlChartSettings;
        s.N = kPoints;
        s.stageOf.assign(kPoints, 1);
        ChartResult r;
        mComputeControlChart(x, {}, r);
        mEvaluateSpecialCauseTests(r.series[0].data(), kPoints, r.center[0], r.sigma[0], tests, s.K, false,
                                   flags.data());
        benchmark::DoNotOptimize(flags.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_IndividualsChartWithTests)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
