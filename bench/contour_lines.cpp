// Compute time of contouring a 500 x 500 mesh at 20 levels: the lines of every level traced
// through the cells and joined (the work of the contour plot's lines), and, separately, the
// filled bands between the levels. Compare with bench/contour_lines_r.R, which times
// grDevices::contourLines on the same mesh and levels. On this machine (shared, busy) R took about
// 119 ms (median of five runs) for its 451 lines; this program took about 62 ms for the same 451
// lines, and about 128 ms for the bands. Through the smooth surface (what the contour plot draws,
// on meshes of at most 101 x 101 values) the lines took about 330 ms and the bands about 400 ms.
#include "graph/surfaces/contour_smooth.h"
#include "graph/surfaces/contour_trace.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr INT4 kSide = 500;
constexpr INT4 kLevels = 20;

struct Mesh {
    std::vector<double> x, y, z, levels;
};

// z(i, j) = sin(i / 30) cos(j / 25) + 0.3 sin((i + j) / 11) at x = i, y = j, and 20 levels evenly
// spaced inside the range of z.
Mesh makeMesh() {
    Mesh m;
    for (INT4 i = 1; i <= kSide; ++i) {
        m.x.push_back(i);
        m.y.push_back(i);
    }
    for (INT4 j = 1; j <= kSide; ++j)
        for (INT4 i = 1; i <= kSide; ++i)
            m.z.push_back(std::sin(i / 30.0) * std::cos(j / 25.0) + 0.3 * std::sin((i + j) / 11.0));
    for (INT4 k = 1; k <= kLevels; ++k)
        m.levels.push_back(-1.3 + 2.6 * k / (kLevels + 1));
    return m;
}

void BM_ContourLines(benchmark::State& state) {
    const Mesh m = makeMesh();
    const ContourGrid g{m.x.data(), m.y.data(), m.z.data(), kSide, kSide};
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (double level : m.levels)
            lines += mTraceContourLines(g, level).size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ContourLines)->Unit(benchmark::kMillisecond);

void BM_ContourBands(benchmark::State& state) {
    const Mesh m = makeMesh();
    const ContourGrid g{m.x.data(), m.y.data(), m.z.data(), kSide, kSide};
    for (auto _ : state) {
        const auto bands = mTraceContourBands(g, m.levels);
        benchmark::DoNotOptimize(bands.data());
    }
}
BENCHMARK(BM_ContourBands)->Unit(benchmark::kMillisecond);

// The same through the smooth surface, the lines the contour plot draws.
void BM_SmoothContourLines(benchmark::State& state) {
    const Mesh m = makeMesh();
    const ContourGrid g{m.x.data(), m.y.data(), m.z.data(), kSide, kSide};
    std::size_t lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (const auto& level : mTraceSmoothContourLevels(g, m.levels))
            lines += level.size();
        benchmark::DoNotOptimize(lines);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_SmoothContourLines)->Unit(benchmark::kMillisecond);

void BM_SmoothContourBands(benchmark::State& state) {
    const Mesh m = makeMesh();
    const ContourGrid g{m.x.data(), m.y.data(), m.z.data(), kSide, kSide};
    for (auto _ : state) {
        const auto bands = mTraceSmoothContourBands(g, m.levels);
        benchmark::DoNotOptimize(bands.data());
    }
}
BENCHMARK(BM_SmoothContourBands)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
