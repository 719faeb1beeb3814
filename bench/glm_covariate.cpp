// GLM of a response on two 10-level factors and a covariate (A, B, X: 20 design columns) over
// 10^6 rows with the default output (factor table, analysis of variance with sequential and
// adjusted sums of squares, coefficients, unusual observations), timed as a user runs it
// (build/bin/ksx13 --console with the commands on its input) against the same session that only
// reads the data: "compute" is the difference, of processor time and on the clock. In the same
// run, when Debian's python3 has statsmodels, bench/glm_covariate_statsmodels.py times an
// ordinary least-squares fit of the same model on the same file with its sequential and adjusted
// (type III) tables (best of three); "peer_seconds" shows it and "ratio" is ours (processor) over
// the peer's. "peak_mb" and "peer_peak_mb" are the most memory each process held, the data read
// included.
//
// Measured here (8 cores shared, load about 30; statsmodels 0.13 and numpy from Debian): ours 4.4-5.4 s
// of processor time before the design rows were built in place -> 2.5-2.9 s, peak 86-89 MB;
// statsmodels 16.7-20.2 s (its least-squares fit through the machine's BLAS), peak 1.19 GB.
#include "bench/support/bench_paths.h"
#include "bench/support/session_timing.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 1000000;

using ksxbench::uniform;

// The data file, made once: the response, the factors A and B (levels 1 to 10 in random order)
// and the covariate X (three decimals); the response is linear in them plus uniform noise.
fs::path folder() {
    static const fs::path dir = [] {
        const fs::path d = ksxbench::runFolder("ksx_bench_glm_covariate");
        std::ofstream out(d / "glm.txt");
        uint64_t state = 20261217;
        char line[128];
        for (int r = 0; r < kRows; ++r) {
            const int a = 1 + static_cast<int>(uniform(state) * 10),
                      b = 1 + static_cast<int>(uniform(state) * 10);
            const double x = static_cast<int>(uniform(state) * 10000) / 1000.0;
            const double y = 50 + 0.1 * a - 0.2 * b + 0.5 * x + 10 * (uniform(state) - 0.5);
            std::snprintf(line, sizeof line, "%.4f %d %d %.3f\n", y, a, b, x);
            out << line;
        }
        return d;
    }();
    return dir;
}

void BM_GlmCovariate(benchmark::State& state) {
    const std::string where = folder().string();
    const std::string read = "READ 'glm.txt' C1-C4\n";
    const std::string job = read + "GLM C1 = C2 C3 C4;\nCOVARIATES C4.\n";
    const double processor =
        ksxbench::timeJobAgainstReading(state, where.c_str(), read.c_str(), "glm", job.c_str());
    if (processor < 0)
        return;
    if (std::system("/usr/bin/python3 -c 'import statsmodels' > /dev/null 2>&1") != 0)
        return;
    const std::string command = "/usr/bin/python3 '" + std::string(ksxbench::benchSourceDir()) +
                                "/glm_covariate_statsmodels.py' glm.txt";
    const ksxbench::PeerRun peer = ksxbench::runPeerScript(where.c_str(), command, "peer_seconds.txt");
    if (peer.seconds <= 0)
        return;
    state.counters["peer_seconds"] = peer.seconds;
    state.counters["peer_peak_mb"] = peer.megabytes;
    state.counters["ratio"] = processor / peer.seconds;
}
BENCHMARK(BM_GlmCovariate)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
