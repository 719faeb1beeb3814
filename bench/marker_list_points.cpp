// Single points of a plot of 10^6 points held in one marker list: what a click in the graph
// editor costs (the pick at a point, which scans the list's points; taking the point picked out
// of the list into a segment of its own), what a rectangle around some 3000 of them costs, and what
// painting the picture costs before and after 100 points were taken out. The counters give the
// bytes the kit holds before and after, so that taking points out is seen not to give up the
// list's memory.
//
// Measured on the 8-core build machine, loaded (load 30-35; Release):
//   pick at a point           210-260 ms before the picks mapped the list's points one by one
//                             (each pick made a copy of them all), 2.8-3.1 ms after
//   take one point out        0.7-0.8 ms (a copy of the list's points)
//   rectangle of 2941 points  18-21 ms, picked and taken out
//   paint 640 x 480           620-670 ms, the same after 100 points were taken out and restyled
//   memory held               12.00 MB; 12.07 MB after 100 points were taken out
// Through the graph editor on a plot of 10^6 points (a quick measurement, not kept as a test):
// a click that selects a point 7-11 ms (the graph's first click 150-270 ms), Select All 5-9 ms
// (about 7 s while an area picked each point of a list as an entry of its own).
#include "host/gfx/gfx.h"
#include "host/gfx/gfx_render.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace gfx = host::gfx;

namespace {

constexpr int kPoints = 1000000;
constexpr const char* kDriver = "/driver/msw/bench";

const std::vector<gfx::Point>& cloud() {
    static const std::vector<gfx::Point> points = [] {
        std::mt19937 gen(12345);
        std::normal_distribution<float> n(0, 0.3f);
        std::vector<gfx::Point> p;
        p.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i)
            p.push_back({std::clamp(n(gen), -0.95f, 0.95f), std::clamp(n(gen), -0.95f, 0.95f), 0});
        return p;
    }();
    return points;
}

// A fresh kit with the cloud as one marker list of rows 1, 2, ...; its key.
gfx::Key plot() {
    gfx::resetKit();
    gfx::setDriverWindowSize(kDriver, {640, 480});
    gfx::openSegment(kDriver);
    gfx::openSegment("Points");
    gfx::setMarkerSymbol("(*)");
    const gfx::Key list = gfx::insertMarkerList(cloud(), 1, 1);
    gfx::closeSegment();
    gfx::closeSegment();
    return list;
}

void BM_PickAtAPoint(benchmark::State& state) {
    plot();
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> which(0, kPoints - 1);
    for (auto _ : state) {
        const gfx::Point& at = cloud()[static_cast<std::size_t>(which(gen))];
        benchmark::DoNotOptimize(gfx::computeSelectionByPoint(kDriver, at.x, at.y, 0.0079f));
    }
}
BENCHMARK(BM_PickAtAPoint)->Unit(benchmark::kMillisecond);

void BM_TakeOutOnePoint(benchmark::State& state) {
    std::mt19937 gen(7);
    std::uniform_int_distribution<std::size_t> which(0, kPoints - 1);
    for (auto _ : state) {
        state.PauseTiming();
        const gfx::Key list = plot();
        state.ResumeTiming();
        benchmark::DoNotOptimize(gfx::takeOutMarkerListPoints(list, {which(gen)}));
    }
}
BENCHMARK(BM_TakeOutOnePoint)->Unit(benchmark::kMillisecond);

void BM_PickAndTakeOutARectangle(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        const gfx::Key list = plot();
        state.ResumeTiming();
        // a small rectangle in the thick of the cloud: about 3000 points
        const int found = gfx::computeSelectionByArea(kDriver, -0.02f, 0.02f, -0.02f, 0.02f);
        std::vector<std::size_t> picked;
        for (gfx::Picked p; gfx::findSelection(p);)
            picked.push_back(static_cast<std::size_t>(p.point));
        benchmark::DoNotOptimize(gfx::takeOutMarkerListPoints(list, picked));
        state.counters["points"] = found;
    }
}
BENCHMARK(BM_PickAndTakeOutARectangle)->Unit(benchmark::kMillisecond);

void BM_Paint(benchmark::State& state) {
    const gfx::Key list = plot();
    const long whole = gfx::memoryHeld();
    if (state.range(0) != 0) {
        // 100 points taken out, as 100 clicks would, each restyled
        std::vector<std::size_t> picked;
        for (std::size_t i = 0; i < 100; ++i)
            picked.push_back(i * 9973);
        for (const gfx::Key marker : gfx::takeOutMarkerListPoints(list, picked)) {
            gfx::openSegmentByKey(gfx::showOwnerByKey(marker));
            gfx::setColorByIndex("markers", 2);
            gfx::closeSegment();
        }
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::renderToRaster(kDriver, 640, 480));
    state.counters["MB before"] = static_cast<double>(whole) / 1e6;
    state.counters["MB held"] = static_cast<double>(gfx::memoryHeld()) / 1e6;
}
BENCHMARK(BM_Paint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
