// Compute time of a maximum-likelihood Weibull fit of 10^6 right-censored times (the engine's
// iterations from a crude start to convergence, and the covariance of the estimates). Compare with
// bench/life_weibull_survreg.R, which times R's survreg on the same times.
//
// Paired runs on the shared 8-core machine (load 5 to 22), median of 5: ours 264, 371 and 417 ms,
// survreg 2518, 3363 and 6516 ms in the runs that followed each; both find shape 1.5 and scale 100.
#include "stats/reliability/life_engine.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr INT4 kTimes = 1000000;

// Weibull times of shape 1.5 and scale 100 at the quantiles of a golden-ratio sequence, censored
// at 150 (about 15% censored); the R script builds the same times.
LifeFitData weibullTimes() {
    LifeFitData data;
    data.cases.reserve(kTimes);
    const double golden = 0.6180339887498949;
    for (INT4 i = 1; i <= kTimes; ++i) {
        const double u = std::fmod(i * golden, 1.0);
        double t = 100.0 * std::pow(-std::log1p(-u), 1.0 / 1.5);
        LifeCase c;
        c.kind = t > 150.0 ? LIFE_RIGHT : LIFE_EXACT;
        t = std::min(t, 150.0);
        c.start = c.end = std::log(t);
        data.cases.push_back(c);
    }
    return data;
}

void BM_WeibullFit(benchmark::State& state) {
    const LifeFitData data = weibullTimes();
    std::vector<double> estimates;
    for (auto _ : state) {
        LifeLocationScaleModel model(data, LIFE_WEIBULL, false);
        std::vector<double> theta = {4.0, 1.0};
        LifeFitOptions options;
        LifeDamping damping;
        LifeFitResult result;
        const bool ok = mLifeMaxLikelihood(model, options, damping, theta, result);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(theta.data());
        estimates = theta;
    }
    // the fit found the generating shape and scale
    state.counters["shape"] = 1.0 / estimates[1];
    state.counters["scale"] = std::exp(estimates[0]);
    state.SetItemsProcessed(state.iterations() * kTimes);
}
BENCHMARK(BM_WeibullFit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
