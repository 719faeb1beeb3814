// ONEWAY of a response over 1,000,000 rows in 10 levels with its default output (table and
// interval chart of the level means): the executor takes the levels of the factor, collects the
// level codes, accumulates the centred sums per level and prints. Compare with
// bench/oneway_scipy.py (scipy.stats.f_oneway on the same kind of data, with the split of the
// stacked data into groups). Only the executor is timed; the columns are filled once before.
#include "stats/anova/oneway.h"
#include "app/startup/engine_reset.h"
#include "bench/support/bench_paths.h"
#include "bench/support/engine_session.h"
#include "command/command_feed.h"
#include "command/session_loop.h"
#include "services/variable_kind.h"
#include "session/line_store.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

constexpr INT4 kRows = 1000000;
constexpr INT4 kLevels = 10;

using ksxbench::uniform;

// The response in C1 and the level (1 to 10, in random order) in C2.
void setUpWorksheet() {
    static bool done = false;
    if (done)
        return;
    done = true;
    ksxbench::startEngineSession();
    uint64_t state = 20261214;
    mAllocColumnStorage(kRows, 1, 0, 0, g_CellStore);
    mAllocColumnStorage(kRows, 2, 0, 0, g_CellStore);
    const INT4 y = mGetVarOffsetByRef(COLUMN_VARIABLE, 1), g = mGetVarOffsetByRef(COLUMN_VARIABLE, 2);
    for (INT4 i = 1; i <= kRows; ++i) {
        const INT4 level = 1 + static_cast<INT4>(uniform(state) * kLevels);
        g_CellStore.setReal(g + i, level);
        g_CellStore.setReal(y + i, 50.0 + 0.1 * level + 10.0 * (uniform(state) - 0.5));
    }
}

void BM_OneWay(benchmark::State& state) {
    setUpWorksheet();
    for (auto _ : state) {
        mResetOneWayState();
        OneWayState& s = g_OneWayState;
        s.i4Response = 1;
        s.i4Factor = 2;
        s.i4RowCt = kRows;
        INT4 result = 0;
        mRunOneWayAnova(result);
        state.PauseTiming();
        mResetSessionView(2000);
        mAttachSessionToEngine();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OneWay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
