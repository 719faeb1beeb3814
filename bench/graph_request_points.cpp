// A request of 10^5 points from start to finish as a statistical command builds it: the request
// opened, the values stored as a temporary column, the graph and its title, axis and marker
// records written into the cell store, the run (records decoded, the figure laid out, 10^5
// markers drawn into the kit's data segment, the figure finished) and the close. Target: under 1 s.
#include "app/startup/engine_reset.h"
#include "graph/requests/graph_request.h"
#include "host/gfx/gfx.h"
#include "worksheet/cell_store.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr int kPoints = 100000;

void BM_RequestOfPoints(benchmark::State& state) {
    std::mt19937 gen(12345);
    std::normal_distribution<double> normal(10.0, 2.0);
    std::vector<double> x, y;
    for (int i = 0; i < kPoints; ++i) {
        x.push_back(i + 1);
        y.push_back(normal(gen));
    }
    for (auto _ : state) {
        state.PauseTiming();
        mDeleteWorkBook();
        mResetEngineState();
        mAddWorksheet(1);
        mResetGraphRequests();
        state.ResumeTiming();
        mOpenGraphRequest(-1);
        mMarkRequestText("Plot of 100000 points<");
        const INT4 temp = mStoreTempColumn(y.data(), kPoints);
        mResetGraphRequest();
        mAddGraphToRequest(0, temp, kPoints, DRAWER_PLOT);
        mBeginRequestRecords();
        mAddTextRecord("Plot of 100000 points<");
        mAddCode26Record(1, kMissingValue, kMissingValue);
        mAddTextItem("Row<");
        mAddArrayPairRecord(GREC_LINES, kPoints, x.data(), y.data());
        mRunPlotRequest();
        mCloseGraphRequest();
    }
    host::gfx::beginContentsSearch("/driver/msw/kestrix0/Figure1/Object/Data", "markers");
    state.counters["markers"] = host::gfx::showContentsCount();
    host::gfx::endContentsSearch();
}
BENCHMARK(BM_RequestOfPoints)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
