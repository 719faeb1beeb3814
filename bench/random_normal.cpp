// RANDOM with the normal distribution: 10^7 values generated into a worksheet column by the
// command's generator (the engine's three-stream uniform generator and the polar method),
// against std::normal_distribution with std::mt19937_64 filling a vector of the same length.
#include "app/startup/engine_reset.h"
#include "numeric/dist_command_state.h"
#include "services/random.h"
#include "stats/dist/dist_command.h"
#include "worksheet/cell_store.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr INT4 kValues = 10000000;

// The state the reader leaves for "RANDOM 10000000 C1" with no subcommand.
void prepareCommand() {
    mDeleteWorkBook();
    mResetEngineState();
    mCreateDeditWindow();
    DistCommandState& s = g_DistCommandState;
    s = DistCommandState{};
    s.commandCode = DIST_RANDOM;
    s.distribution = DIST_NORMAL;
    s.argumentCount = 2;
    s.valuePairCount = 2;
    mAllocWorkArea(2, WORK_INTEGER, s.argumentIds);
    mAllocWorkArea(2, WORK_INTEGER, s.argumentKinds);
    g_CellStore.setInteger(s.argumentIds, kValues);
    g_CellStore.setInteger(s.argumentIds + 1, 1);
    g_DistParameters = DistParameters{};
    mSetRandomBase(12345.0);
}

void BM_RandomNormalColumn(benchmark::State& state) {
    prepareCommand();
    mGenerateRandomData(); // the column's cells are committed once, as the vector's are
    for (auto _ : state) {
        mGenerateRandomData();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_RandomNormalColumn)->Unit(benchmark::kMillisecond);

void BM_StdNormalVector(benchmark::State& state) {
    std::mt19937_64 engine(12345);
    std::normal_distribution<double> normal;
    std::vector<double> values(kValues);
    for (auto _ : state) {
        for (double& v : values)
            v = normal(engine);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_StdNormalVector)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
