// A scatter plot of 10^6 points drawn to a PNG picture: the graph (markers mapped into the
// figure's data segment, the figure finished) is made once; what is timed is the renderer drawing
// the picture at the window's size (682 by 468, antialiased) and the PNG written from it. Compare
// with bench/scatter_picture_r.R, which draws the same number of filled points with R's
// png(type = "cairo") at the same size. The target: no slower than R. Measured on the 8-core
// build machine (loaded by other builds): 3.3 s a picture here, 7.8 s for R.
// Argument 0 traces and fills every marker, as pictures did before the markers were stamped;
// argument 1 stamps them from masks of one marker (what pictures of many markers do).
#include "app/startup/engine_reset.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"
#include "host/raster/image_files.h"
#include "services/statement_state.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr int kPoints = 1000000;

// The graph of the points, drawn once: a scatter of normal pairs with correlation 0.6.
const char* graph() {
    static bool drawn = false;
    if (!drawn) {
        std::mt19937 gen(12345);
        std::normal_distribution<double> n(0, 1);
        std::vector<double> x, y;
        for (int i = 0; i < kPoints; ++i) {
            const double a = n(gen), b = n(gen);
            // Figure units: the data region's middle, about 0.21 to 0.79.
            x.push_back(0.5 + 0.07 * a);
            y.push_back(0.5 + 0.07 * (0.6 * a + 0.8 * b));
        }
        mResetEngineState();
        std::memcpy(g_StatementState.szCommandWord, "PLOT", 4);
        mSetupGraphLayout();
        mOpenDrawingSegment("Object/Data");
        mSetClipRegion();
        mDrawMarker(kPoints, x.data(), y.data());
        mCloseDrawingSegment();
        mCreateGraphSegments();
        drawn = true;
    }
    return "/driver/msw/kestrix0";
}

void BM_ScatterToPng(benchmark::State& state) {
    const char* path = graph();
    const size_t before = host::gfx::setStampedCirclesFrom(state.range(0) == 0 ? kPoints * 2 : 4096);
    size_t bytes = 0;
    for (auto _ : state) {
        const host::raster::Raster image = host::gfx::renderToRaster(path, 682, 468);
        bytes = host::raster::encodePng(image, 24).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
    host::gfx::setStampedCirclesFrom(before);
}
BENCHMARK(BM_ScatterToPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
