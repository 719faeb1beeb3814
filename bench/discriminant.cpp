// DISCRIMINANT of a response in ten groups on three predictors that hardly separate them, so that
// most rows are misclassified and the command lists them all (the default output level): 10^4 and
// 10^5 rows. The time of the two sizes shows whether the command grows linearly with the rows.
//
// Measured here (8 cores, load 1-2): each group label of the output was formatted from the
// response column's display format, which is worked out over the whole column, for every label
// of every listed row, so the command grew with the square of the rows: 10^4 rows 2.0 s, 3 x 10^4
// 15.4 s, 10^5 198 s (whole sessions). With the labels formatted once a command: 10^4 rows 0.08 s,
// 10^5 0.8 s (sessions; 10^6 rows 10.4 s, writing 9 x 10^6 lines of output).
#include "stats/multivariate/discriminant.h"
#include "bench/support/engine_session.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

double uniform(std::uint64_t& state) {
    state = state * 16807 % 2147483647;
    return static_cast<double>(state) / 2147483647.0;
}

void fillColumns(INT4 rows) {
    ksxbench::startEngineSession();
    for (INT4 c = 1; c <= 4; ++c)
        mAllocColumnStorage(rows, c, 0, 0, g_CellStore);
    std::uint64_t state = 20261219;
    const INT4 group = mGetVarOffsetByRef(COLUMN_VARIABLE, 1);
    for (INT4 r = 1; r <= rows; ++r) {
        const double level = 1.0 + static_cast<double>((r - 1) % 10);
        g_CellStore.setReal(group + r, level);
        for (INT4 c = 2; c <= 4; ++c)
            g_CellStore.setReal(mGetVarOffsetByRef(COLUMN_VARIABLE, c) + r,
                                0.01 * level * c + uniform(state) + uniform(state));
    }
}

void BM_DiscriminantListingRows(benchmark::State& state) {
    const auto rows = static_cast<INT4>(state.range(0));
    fillColumns(rows);
    for (auto _ : state) {
        g_DiscriminantSettings = DiscriminantSettings{};
        g_DiscriminantSettings.response = 1;
        g_DiscriminantSettings.predictors = {2, 3, 4};
        mRunDiscriminant(g_CellStore);
        state.PauseTiming();
        mResetSessionView(2000);
        mAttachSessionToEngine();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_DiscriminantListingRows)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_MAIN();
