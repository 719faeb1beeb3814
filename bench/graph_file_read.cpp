// Reading a graph file whose segment holds many named subsegments (a picture of many labelled
// pieces, as GVIEW reads it): a file of N sibling segments, each with a marker, is written once,
// then read back into a fresh segment (case "kit": the metafile reader alone) and opened as a
// graph window the way GVIEW opens it (case "gview": read twice, the window made and shown).
// Reading must be near-linear in N: the target is 10^5 siblings in about a second.
#include "app/startup/engine_reset.h"
#include "graph/files/graph_export.h"
#include "host/gfx/gfx.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string graphFile(int siblings) {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("ksx_bench_graph_" + std::to_string(::getpid()) + "_" + std::to_string(siblings) + ".mgf"))
            .string();
    if (std::filesystem::exists(path))
        return path;
    host::gfx::resetKit();
    host::gfx::openSegment("/bench/picture");
    for (int i = 0; i < siblings; ++i) {
        host::gfx::openSegment("piece " + std::to_string(i));
        host::gfx::insertMarker(
            {static_cast<float>(i % 100) / 100.0f, static_cast<float>(i / 100) / 1000.0f, 0});
        host::gfx::closeSegment();
    }
    host::gfx::closeSegment();
    host::gfx::writeMetafile("/bench/picture", path, "overwrite");
    host::gfx::resetKit();
    return path;
}

void BM_ReadGraphFileKit(benchmark::State& state) {
    const int siblings = static_cast<int>(state.range(0));
    const std::string path = graphFile(siblings);
    for (auto _ : state) {
        state.PauseTiming();
        host::gfx::resetKit();
        state.ResumeTiming();
        if (!host::gfx::readMetafile(path, "/bench/read", ""))
            state.SkipWithError("the graph file was not read");
    }
    host::gfx::beginSegmentSearch("/bench/read/*");
    state.counters["segments"] = host::gfx::showSegmentCount();
    host::gfx::endSegmentSearch();
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadGraphFileKit)->Arg(10000)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_OpenGraphFileAsGview(benchmark::State& state) {
    const int siblings = static_cast<int>(state.range(0));
    const std::string path = graphFile(siblings);
    for (auto _ : state) {
        state.PauseTiming();
        mResetEngineState();
        state.ResumeTiming();
        if (!mOpenGraphFile(path, false))
            state.SkipWithError("the graph file was not opened");
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_OpenGraphFileAsGview)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
