// Compute time of the response optimizer's search: 5 quadratic responses in 6 factors, searched
// from 100 starting points spread over the factor box (each: the correction into the acceptable
// region, the reduced-gradient local search and the Newton refinement; then the simplex
// refinement of the best local solutions), and the best point kept.
// Target: under 0.2 s for the whole search.
#include "doe/optimizer/mr_optimizer.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr INT4 kResponses = 5;
constexpr INT4 kFactors = 6;
constexpr INT4 kStarts = 100;

// Uniform values in [0, 1) from the Park-Miller generator.
struct Generator {
    std::uint64_t state = 20261216;
    double next() {
        state = state * 16807 % 2147483647;
        return static_cast<double>(state) / 2147483647.0;
    }
};

// Concave quadratics with peaks spread over the box; goals alternate maximize, minimize and target.
void setUp(CmMROptimizer& optimizer, std::vector<CmDoubles>& starts) {
    Generator random;
    const INT4 coefficients = kFactors * (kFactors - 1) / 2 + 2 * kFactors + 1;
    std::vector<CmDoubles> models;
    CmMROptimizer::Goals goals;
    for (INT4 r = 0; r < kResponses; ++r) {
        CmDoubles c(static_cast<std::size_t>(coefficients), 0.0);
        c[0] = 50.0 + 10.0 * random.next();
        for (INT4 i = 0; i < kFactors; ++i) {
            c[static_cast<std::size_t>(1 + i)] = 8.0 * random.next() - 4.0;
            c[static_cast<std::size_t>(1 + kFactors + i)] = -(1.0 + 2.0 * random.next());
        }
        for (INT4 i = 1 + 2 * kFactors; i < coefficients; ++i)
            c[static_cast<std::size_t>(i)] = random.next() - 0.5;
        models.push_back(c);
        const INT4 goal = r % 3 == 0 ? 3 : r % 3 == 1 ? 1 : 2;
        goals.goal.push_back(goal);
        goals.lower.push_back(35.0);
        goals.target.push_back(goal == 1 ? 40.0 : goal == 2 ? 50.0 : 60.0);
        goals.upper.push_back(goal == 3 ? 60.0 : 65.0);
        goals.weight.push_back(1.0 + r % 2);
        goals.importance.push_back(1.0 + 0.5 * r);
    }
    optimizer.mSetProblem(goals, std::vector<CmFactorLevels>(kFactors, {CmFactorLevels::NUMERIC, -1.0, 1.0}),
                          models);
    optimizer.mInitialize();
    starts.clear();
    for (INT4 s = 0; s < kStarts; ++s) {
        CmDoubles x(kFactors);
        for (double& v : x)
            v = 2.0 * random.next() - 1.0;
        starts.push_back(x);
    }
}

void BM_MROptimizeSearch(benchmark::State& state) {
    CmMROptimizer optimizer;
    std::vector<CmDoubles> starts;
    setUp(optimizer, starts);
    double best = 0.0;
    for (auto _ : state) {
        best = optimizer.mSearchFrom(starts, false);
        benchmark::DoNotOptimize(best);
    }
    state.counters["composite"] = best;
}

} // namespace

BENCHMARK(BM_MROptimizeSearch)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
