// Cost per value of appending to a column of the current worksheet one value at a time through
// the worksheet access functions (each write lies one row past the end), for 10^4 to 10^7 rows.
// It stays flat: a column block at the top of the store grows in place, so no append copies the
// rows before it. A second column keeps the first one from starting at the top.
#include "app/startup/engine_reset.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

namespace {

void BM_AppendThroughAccessFunctions(benchmark::State& state) {
    const INT4 n = static_cast<INT4>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        mDeleteWorkBook();
        mResetEngineState();
        mAddWorksheet(1);
        mSetNumericCell(1, 1, 0.0);
        mSetNumericCell(2, 1, 0.0);
        state.ResumeTiming();
        for (INT4 r = 2; r <= n; ++r)
            mSetNumericCell(1, r, r);
        if (mGetRCRowCt(COLUMN_VARIABLE, 1) != n || mGetNumericCell(1, n) != n)
            state.SkipWithError("wrong column");
    }
    state.SetItemsProcessed(state.iterations() * (n - 1));
    mDeleteWorkBook();
}

} // namespace

BENCHMARK(BM_AppendThroughAccessFunctions)
    ->RangeMultiplier(10)
    ->Range(10000, 10000000)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
