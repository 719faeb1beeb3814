// A graph of 10^5 points: the graph window and the figure's segments are set up, 10^5 markers
// are mapped through the data clip region into the figure's data segment, and the figure is
// finished (segment tree, show). The target: under 1 s. A second case also connects the points
// with a line (drawn in pieces of 2000 segments) and writes the picture as a graph metafile.
#include "app/startup/engine_reset.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "host/gfx/gfx.h"
#include "services/statement_state.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 100000;

struct Points {
    std::vector<double> x, y;
    Points() {
        std::mt19937 gen(12345);
        std::uniform_real_distribution<double> u(0.21, 0.79);
        for (int i = 0; i < kPoints; ++i) {
            x.push_back(u(gen));
            y.push_back(u(gen));
        }
    }
};

void drawGraph(const Points& p, bool line) {
    std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
    mSetupGraphLayout();
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
    mDrawMarker(kPoints, p.x.data(), p.y.data());
    if (line)
        mDrawConnectLine(kPoints, p.x.data(), p.y.data());
    mCloseDrawingSegment();
    mCreateGraphSegments();
}

void BM_GraphOfPoints(benchmark::State& state) {
    static const Points points;
    const bool line = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        mResetEngineState();
        state.ResumeTiming();
        drawGraph(points, line);
        if (line)
            benchmark::DoNotOptimize(host::gfx::metafileText("/driver/msw/kestrix0", "").size());
    }
    // What the last run drew: every point a marker of the figure's data segment.
    host::gfx::beginContentsSearch("/driver/msw/kestrix0/Figure1/Object/Data", "markers");
    state.counters["markers"] = host::gfx::showContentsCount();
    host::gfx::endContentsSearch();
}
BENCHMARK(BM_GraphOfPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
