// Cost per value of filling a column one value at a time through the variable data, and of
// reading it back, for 10^4 to 10^7 values: it stays flat because the own buffers grow
// geometrically.
#include "app/startup/engine_reset.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <benchmark/benchmark.h>

namespace {

void fillAndRead(benchmark::State& state, bool attached) {
    mResetEngineState();
    mDeleteWorkBook();
    // An attached column of a worksheet that is not current keeps its cells in its own buffers.
    mAddWorksheet(2);
    mAddWorksheet(1);
    const INT4 n = static_cast<INT4>(state.range(0));
    for (auto _ : state) {
        CmColumnVariable detached(1, 0);
        CmVariable* column = attached ? mFindWorksheet(2)->mGetVariable(1, COLUMN_VARIABLE) : &detached;
        CmVariableData& data = column->cmVarData;
        for (INT4 r = 1; r <= n; ++r)
            data.mSetNumeric(r, 1, r, true);
        double sum = 0.0;
        for (INT4 r = 1; r <= n; ++r)
            sum += data.mGetNumeric(r, 1);
        benchmark::DoNotOptimize(sum);
        if (data.mGetRowCt() != n)
            state.SkipWithError("wrong row count");
        column->mErase(true);
    }
    state.SetItemsProcessed(state.iterations() * n);
    mDeleteWorkBook();
}

void BM_DetachedColumn(benchmark::State& state) {
    fillAndRead(state, false);
}

void BM_AttachedColumn(benchmark::State& state) {
    fillAndRead(state, true);
}

BENCHMARK(BM_DetachedColumn)->RangeMultiplier(10)->Range(10000, 10000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttachedColumn)->RangeMultiplier(10)->Range(10000, 10000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
