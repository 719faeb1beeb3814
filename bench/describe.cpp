// Compute time of DESC and MEAN on one column of 10^7 values against one pass over its 80 MB:
// the describe step gathers the admitted values, sums in extended precision, takes the squares
// about the mean and selects the ten order statistics; MEAN takes the column's mean and
// standard deviation. Compare the describe figure with bench/describe_numpy.py on the same
// kind of data, and the mean figure with the memory pass (it should stay within 20 times).
// BM_DescribeCommand runs the whole executor of DESC C1 (gathering, statistics, the printed
// table) as a session runs it, compaction of the store after each command included.
#include "stats/basic/describe.h"
#include "app/startup/engine_reset.h"
#include "bench/support/engine_session.h"
#include "columns/column_moments.h"
#include "command/command_feed.h"
#include "command/session_loop.h"
#include "session/line_store.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/end_of_command.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr INT4 kRows = 10000000;

// A column of normal values in C1 of a fresh worksheet; with `session`, in the worksheet of a
// started session whose output the commands write to.
void fillColumn(bool session = false) {
    if (session) {
        ksxbench::startEngineSession();
    } else {
        mDeleteWorkBook();
        mResetEngineState();
        mAddWorksheet(1);
    }
    mAllocColumnStorage(kRows, 1, 0, 0, g_CellStore);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, 1);
    std::mt19937_64 generator(20261214);
    std::normal_distribution<double> normal(50.0, 10.0);
    for (INT4 r = 1; r <= kRows; ++r)
        g_CellStore.setReal(offset + r, normal(generator));
}

void BM_DescribeColumn(benchmark::State& state) {
    fillColumn();
    std::vector<double> buffer(kRows);
    for (auto _ : state) {
        const DescribeRecord r = mDescribeWholeColumn(1, buffer, g_CellStore);
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_DescribeCommand(benchmark::State& state) {
    fillColumn(true);
    for (auto _ : state) {
        mResetDescribeState();
        g_DescribeState.columns = {1};
        g_DescribeState.longest = g_DescribeState.shortest = kRows;
        mExecDescribe(g_CellStore);
        mCompactCellStore(g_CellStore);
        state.PauseTiming();
        mResetSessionView(2000);
        mAttachSessionToEngine();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_MeanColumn(benchmark::State& state) {
    fillColumn();
    for (auto _ : state) {
        double mean = 0.0, sd = 0.0;
        mColumnMeanStdDev(1, 1, mean, sd, g_CellStore);
        benchmark::DoNotOptimize(mean);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// One read pass over the column's 80 MB.
void BM_MemoryPass(benchmark::State& state) {
    fillColumn();
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, 1);
    for (auto _ : state) {
        double sum = 0.0;
        for (INT4 r = 1; r <= kRows; ++r)
            sum += g_CellStore.real(offset + r);
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * kRows * static_cast<int64_t>(sizeof(double)));
}

} // namespace

BENCHMARK(BM_DescribeColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DescribeCommand)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeanColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryPass)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
