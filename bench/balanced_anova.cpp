// Balanced analysis of variance from cell totals: one pass over the rows fills the cells of
// every term, so the time should grow linearly with the rows. Three crossed factors (4, 5 and 6
// levels) with all their interactions, two responses; the rows per cell vary.
#include "stats/anova/balanced_sums.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

void BM_BalancedSums(benchmark::State& state) {
    const INT4 replicates = static_cast<INT4>(state.range(0));
    const BalancedDesign d{{4, 5, 6}, {1, 2, 4, 3, 5, 6, 7}, {1, 2, 4, 3, 5, 6, 7}};
    const INT4 rows = 4 * 5 * 6 * replicates;
    std::vector<INT4> levels;
    std::vector<double> values;
    std::uint32_t seed = 12345;
    for (INT4 r = 0; r < rows; ++r) {
        const INT4 cell = r / replicates;
        levels.push_back(cell / 30 + 1);
        levels.push_back((cell / 6) % 5 + 1);
        levels.push_back(cell % 6 + 1);
        for (int k = 0; k < 2; ++k) {
            seed = seed * 1664525u + 1013904223u;
            values.push_back(static_cast<double>(seed >> 8) / 16777216.0 + cell % 7);
        }
    }
    for (auto _ : state) {
        const CellSums sums = mComputeCellSums(d, levels, values, rows, 2);
        std::vector<INT4> df;
        std::vector<std::vector<double>> sscp;
        mComputeTermDf(d, rows, 0, df);
        mComputeTermSscp(d, sums, rows, sscp);
        benchmark::DoNotOptimize(sscp);
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

BENCHMARK(BM_BalancedSums)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
