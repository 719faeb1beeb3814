// Compute time of k-means clustering of 10^6 rows of 5 columns into 5 clusters from the first 5
// rows: the columns are read, the observations are assigned and moved until a pass moves
// nothing, and the partition is summarised. Compare with bench/kmeans_r.R, which builds the same
// data and runs R's kmeans with the same algorithm (MacQueen) from the same centres.
#include "stats/cluster/kmeans.h"
#include "app/startup/engine_reset.h"
#include "stats/cluster/cluster_core.h"
#include "stats/cluster/final_partition.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr INT4 kRows = 1000000;
constexpr INT4 kColumns = 5;
constexpr INT4 kClusters = 5;

// Row i lies near centre i mod 5 (3 in column i mod 5, 0 elsewhere: the clusters overlap, so many passes are
// needed), plus a uniform value in 0..10 from the Park-Miller generator taken row by row (the same sequence
// as the R script).
void fillColumns() {
    mDeleteWorkBook();
    mResetEngineState();
    mAddWorksheet(1);
    for (INT4 c = 1; c <= kColumns; ++c)
        mAllocColumnStorage(kRows, c, 0, 0, g_CellStore);
    std::uint64_t state = 20261214;
    for (INT4 r = 1; r <= kRows; ++r)
        for (INT4 c = 1; c <= kColumns; ++c) {
            state = state * 16807 % 2147483647;
            const double u = static_cast<double>(state) / 2147483647.0;
            const double centre = (r - 1) % kClusters == c - 1 ? 3.0 : 0.0;
            g_CellStore.setReal(mGetVarOffsetByRef(COLUMN_VARIABLE, c) + r, centre + 10.0 * u);
        }
}

void BM_KMeansMillionRows(benchmark::State& state) {
    fillColumns();
    const std::vector<INT4> columns = {1, 2, 3, 4, 5};
    INT4 passes = 0;
    for (auto _ : state) {
        ClusterData data;
        mLoadClusterData(columns, kRows, data);
        std::vector<INT4> membership;
        mKMeansPartition(data, kClusters, {}, membership, passes);
        PartitionStats stats;
        mComputePartitionStats(data, kClusters, membership, stats);
        benchmark::DoNotOptimize(stats.withinSS.data());
    }
    state.counters["passes"] = passes;
}

} // namespace

BENCHMARK(BM_KMeansMillionRows)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
