// RSREGRESS of a response on the full quadratic model in three continuous factors (3 linear, 3
// square and 3 interaction terms) over 10^5 and 10^6 rows, with the default output, timed as a
// user runs it (build/bin/ksx13 --console with the commands on its input) against the same
// session that only reads the data: "compute" is the difference, of processor time and on the
// clock. With continuous factors nearly every row is a design point of its own, so the pure-error
// groups must be found in one pass for the time to grow linearly with the rows. In the same run,
// when Rscript is installed, bench/rsregress_lm.R times lm + anova on the same file (best of three)
// and the counters "r_seconds" and "r_peak_mb" show it; "ratio" is ours (processor) over R's.
// "peak_mb" and "r_peak_mb" are the most memory each process held, the data read included.
//
// Measured here (8 cores shared, load about 30; R 4.2): 10^5 rows, ours about 38 s before the
// pure-error points were hashed -> 0.58 s -> 0.37 s of processor time, peak 62 -> 34 MB; R 0.04-0.05
// s, peak 106 MB. 10^6 rows, ours 5.1 -> 4.2 s, peak 240 -> 162 MB; R 3.8-7.4 s, peak 424 MB.
// With the responses read from their columns' cells and the model's row checks without a storage
// look-up per cell (load 20-32): 10^5 rows 0.25-0.33 s against R 0.05-0.09 s in the same runs;
// 10^6 rows 2.9-3.5 s against R 5.8-7.8 s. With the rows folded by the kernel's row update, the
// design rows from a flat table and one sort for the pure-error check (load 30-45, the program
// before and after in the same runs): 10^5 rows 0.20-0.30 -> 0.15-0.25 s (727 -> 480 million
// instructions a fit) against R 0.027-0.067 s; 10^6 rows 1.95-2.99 -> 1.81-2.29 s against R
// 2.4-3.6 s. R doing what the command prints (summary, hatvalues, rstandard and the unusual rows
// printed besides lm + anova) takes 0.24-0.26 s on 10^5 rows: the script here times less.
// With four rows folded in step (their divisions and square roots overlapping), eight rows'
// leverages solved side by side, each row's statistics made as the unusual-observation pass reaches
// them rather than kept for every row, the pure-error groups from one in-place sort of the first
// settings and the result sink called only when it stores (load 12-19, the program before and after
// in the same runs, every printed number and stored column the same bit for bit): 10^5 rows
// 0.14-0.26 -> 0.055-0.13 s against R 0.024-0.057 s, peak 28 -> 23 MB; 10^6 rows 2.0-2.9 ->
// 0.73-1.66 s against R 1.4-3.8 s, peak 155 -> 115 MB. Most of what is left at 10^5 is the first
// touch of the memory the rows are copied into and sorted in, and the rotations themselves.
// With the design rows made a column at a time over blocks of rows, the fold of the rows run as a
// pipeline (every row in flight folds one column a step, two rows to an instruction, two pairs of
// rows interleaved), the near-agreement check of the pure error walked in the order of the groups'
// own sort with the rows' settings fetched ahead, and the responses and settings read a column at
// a time (load 4-8; medians of sessions run alternately with the program before; every printed
// number, stored column and saved worksheet the same bit for bit): 10^5 rows 0.093 -> 0.061 s
// against R 0.039-0.060 s, 485 -> 310 million instructions a fit; 10^6 rows 0.88 -> 0.51 s against
// R 0.81-0.83 s, peak 122 -> 107 MB. bench/least_squares.cpp times the fold alone (about 230 ns a
// row of ten columns).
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

using ksxbench::uniform;

fs::path folder() {
    static const fs::path dir = ksxbench::runFolder("ksx_bench_rsregress");
    return dir;
}

// The data file of `rows` rows: the response, then the factors A, B, C uniform on (-1, 1) with
// six decimals; the response a quadratic in them plus uniform noise (so that no row is unusual
// by its residual). Made once per size.
std::string dataFile(int64_t rows) {
    const std::string name = "rs_" + std::to_string(rows) + ".txt";
    if (fs::exists(folder() / name))
        return name;
    std::ofstream out(folder() / name);
    uint64_t state = 20261217;
    char line[128];
    for (int64_t r = 0; r < rows; ++r) {
        const double a = 2 * uniform(state) - 1, b = 2 * uniform(state) - 1, c = 2 * uniform(state) - 1;
        const double y = 50 + 3 * a - 2 * b + c + 1.5 * a * a - b * b + 0.5 * c * c + 0.8 * a * b -
                         0.4 * b * c + 0.3 * a * c + (uniform(state) - 0.5);
        std::snprintf(line, sizeof line, "%.6f %.6f %.6f %.6f\n", y, a, b, c);
        out << line;
    }
    return name;
}

void BM_RsRegressQuadratic(benchmark::State& state) {
    const std::string data = dataFile(state.range(0));
    const std::string read = "READ '" + data + "' C1-C4\n";
    const std::string job = "RSREGRESS C1 = C2 C3 C4 C2*C2 C3*C3 C4*C4 C2*C3 C2*C4 C3*C4.\n";
    const std::string where = folder().string(), whole = read + job;
    const double processor =
        ksxbench::timeJobAgainstReading(state, where.c_str(), read.c_str(), "rsregress", whole.c_str());
    if (processor < 0)
        return;
    const ksxbench::PeerRun r = ksxbench::runRScript(folder().string().c_str(), "rsregress_lm.R", data);
    if (r.seconds <= 0)
        return;
    state.counters["r_seconds"] = r.seconds;
    state.counters["r_peak_mb"] = r.megabytes;
    state.counters["ratio"] = processor / r.seconds;
}
BENCHMARK(BM_RsRegressQuadratic)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
