// SORT C1 C2 of 10^7 random doubles (the executor: permutation, stable sort by the key column,
// output column filled in the new order) against std::stable_sort of the same doubles paired
// with their row index, and the row sort alone. The target: SORT within 2 times the plain stable sort. The
// worksheet (or the copy of the pairs) is set up again with the timer paused before each run.
// "bytes_per_value" is the peak memory of SORT per row: the input column's 8 bytes and the most
// it holds beyond them (permutation, sort keys, output column) while it runs.
#include "app/startup/engine_reset.h"
#include "bench/peak_memory.h"
#include "columns/levels.h"
#include "data/sort/sort_command.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

namespace {

constexpr INT4 kRows = 10000000;
constexpr CellIndex kStoreCells = 64000000;

const std::vector<double>& keys() {
    static std::vector<double> v;
    if (v.empty()) {
        v.resize(kRows);
        uint64_t state = 42;
        for (double& x : v) {
            state += 0x9E3779B97F4A7C15ull;
            uint64_t z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            x = static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53 * 1E6 - 5E5;
        }
    }
    return v;
}

// A fresh worksheet whose C1 holds the keys; the command state of SORT C1 C2.
bool prepareWorksheet() {
    mDeleteWorkBook();
    mResetEngineState(kStoreCells);
    mAddWorksheet(1);
    mAllocColumnStorage(kRows, 1, 0, 1, g_CellStore);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, 1);
    if (offset <= 0)
        return false;
    const std::vector<double>& v = keys();
    for (INT4 r = 0; r < kRows; ++r)
        g_CellStore.setReal(offset + r + 1, v[static_cast<std::size_t>(r)]);
    SortCommandState& s = g_SortCommandState;
    s = SortCommandState{};
    s.pairs = 1;
    s.inputs = {1};
    s.outputs = {2};
    s.inputOffsets = {offset};
    s.inputWidths = {0};
    s.cellsPerRow = 1;
    s.byColumns = {1};
    return true;
}

void BM_SortCommand(benchmark::State& state) {
    bench::PeakMemory memory;
    double peak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = prepareWorksheet();
        memory.start();
        state.ResumeTiming();
        if (!ready || !mSortColumns(g_SortCommandState, g_CellStore)) {
            state.SkipWithError("SORT failed");
            break;
        }
        peak = std::max(peak, memory.extraMegabytes());
    }
    state.counters["bytes_per_value"] = 8.0 + peak * 1024.0 * 1024.0 / kRows;
    const double first = mGetNumericCell(2, 1), last = mGetNumericCell(2, kRows);
    if (!(first <= last))
        state.SkipWithError("not sorted");
    state.SetItemsProcessed(state.iterations() * kRows);
    mDeleteWorkBook();
    mResetEngineState();
}

void BM_StdStableSortPairs(benchmark::State& state) {
    const std::vector<double>& v = keys();
    std::vector<std::pair<double, INT4>> pairs(kRows);
    for (auto _ : state) {
        state.PauseTiming();
        for (INT4 r = 0; r < kRows; ++r)
            pairs[static_cast<std::size_t>(r)] = {v[static_cast<std::size_t>(r)], r + 1};
        state.ResumeTiming();
        std::stable_sort(pairs.begin(), pairs.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(pairs.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The row sort alone (the part of SORT that std::stable_sort stands for), on an index array
// filled again with 1..R before each run. Shapes: 0 the random keys; 1 ten distinct values, so
// that a million rows share each key; 2 keys already ascending; 3 one value in every row.
void BM_RowSortOnly(benchmark::State& state) {
    if (!prepareWorksheet()) {
        state.SkipWithError("no worksheet");
        return;
    }
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, 1);
    const std::vector<double>& v = keys();
    for (INT4 r = 0; r < kRows; ++r) {
        const double x = v[static_cast<std::size_t>(r)];
        const double shaped[] = {x, std::floor((x + 5E5) / 1E5), static_cast<double>(r), 7.0};
        g_CellStore.setReal(offset + r + 1, shaped[state.range(0)]);
    }
    std::vector<INT4> index(kRows);
    for (auto _ : state) {
        state.PauseTiming();
        std::iota(index.begin(), index.end(), 1);
        state.ResumeTiming();
        mSortRowIndex(offset, kRows, 0, index.data(), 0, 0, g_CellStore);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    mDeleteWorkBook();
    mResetEngineState();
}

} // namespace

BENCHMARK(BM_SortCommand)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StdStableSortPairs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RowSortOnly)->ArgName("shape")->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
