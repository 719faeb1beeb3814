// FFACTORIAL of a replicated two-level design as a user runs it (build/bin/ksx13 --console with the
// commands on its input): the 2^7 full factorial, four replicates (512 runs), with the full model
// of all 127 terms, and with the model of the main effects and the two- and three-factor
// interactions (63 terms), against the same session that only reads the data ("compute" is the
// difference, of processor time and on the clock). In the same run, when Rscript is installed,
// bench/ffactorial_lm.R times lm + anova of the full model on the same file (best of three): the
// counters "r_seconds" and "r_peak_mb" show it, "ratio" is ours (processor) over R's.
//
// Measured here (8 cores shared, load about 20; R 4.2), full model: ours about 0.19 s of processor
// time while the adjusted sums of squares refitted the model without each source -> 0.03-0.08 s
// from the coefficients and (X'X)^-1 of the full model, peak 26 MB; R 0.011-0.014 s, peak 56 MB.
// With the fit going on with the basis of its estimability check (load 25-30): 0.039-0.041 s,
// peak 25 MB; R 0.013-0.021 s in the same runs. With -1/+1 columns projected once instead of two
// Gram-Schmidt passes (load 31, twenty fits in one session so that the start-up's noise averages
// out, the program before and after in the same runs): 0.018-0.020 -> 0.006-0.007 s a fit (135
// -> 37 million instructions); R 0.005-0.008 s. R doing what the command prints (summary,
// hatvalues, rstandard and the table printed besides lm + anova) takes 0.032-0.035 s. With each
// projection of a -1/+1 column made once for each pattern of rows where the two columns' signs
// differ (kept by the pattern) instead of once for each pair, the terms' sign bits taken from the
// factors', the bits counted by the processor's instruction where it has one and (X'X)^-1 without
// the terms of R's zeros (load 1-2, twenty fits in one session, the program before and after and R
// alternately in the same 15 rounds): 0.0052-0.0069 -> 0.0014-0.0022 s a fit (37 -> 11.7 million
// instructions, the fit itself 32 -> 7.6 million), peak 18.1-18.5 -> 17.5-17.9 MB; R 0.008-0.011
// s (ratio 0.59-0.86 -> 0.14-0.27), its same output 0.032-0.043 s. One fit a session, as here:
// 0.0075-0.014 -> 0.0028-0.0075 s (the first fit's new memory pages), this program's counters
// 0.0039-0.0048 s against R's 0.009-0.012 s (ratio 0.33-0.53).
#include "bench/support/bench_paths.h"
#include "bench/support/session_timing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using ksxbench::uniform;

fs::path folder() {
    static const fs::path dir = ksxbench::runFolder("ksx_bench_ffactorial");
    return dir;
}

// The data file: seven factors at -1 and 1 in standard order, four replicates, then a response
// with three main effects, two interactions and uniform noise. Made once.
std::string dataFile() {
    const std::string name = "ff_2_7_x4.txt";
    if (fs::exists(folder() / name))
        return name;
    std::ofstream out(folder() / name);
    uint64_t state = 20261217;
    char line[160];
    for (int replicate = 0; replicate < 4; ++replicate)
        for (int run = 0; run < 128; ++run) {
            int x[7];
            for (int f = 0; f < 7; ++f)
                x[f] = (run >> (6 - f)) & 1 ? 1 : -1;
            const double y = 50 + 3 * x[0] - 2 * x[1] + x[2] + 0.8 * x[0] * x[1] - 0.4 * x[3] * x[4] +
                             2 * (uniform(state) - 0.5);
            std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %.4f\n", x[0], x[1], x[2], x[3], x[4],
                          x[5], x[6], y);
            out << line;
        }
    return name;
}

void BM_FFactorial(benchmark::State& state) {
    const std::string data = dataFile();
    const std::string read = "READ '" + data + "' C1-C8\n";
    const std::string job = state.range(0) == 7 ? "FFACTORIAL C8 = C1|C2|C3|C4|C5|C6|C7.\n"
                                                : "FFACTORIAL C8 = (C1 C2 C3 C4 C5 C6 C7)3.\n";
    const std::string where = folder().string(), whole = read + job;
    const double processor =
        ksxbench::timeJobAgainstReading(state, where.c_str(), read.c_str(), "ffactorial", whole.c_str());
    if (processor < 0 || state.range(0) != 7)
        return;
    const ksxbench::PeerRun r = ksxbench::runRScript(folder().string().c_str(), "ffactorial_lm.R", data);
    if (r.seconds <= 0)
        return;
    state.counters["r_seconds"] = r.seconds;
    state.counters["r_peak_mb"] = r.megabytes;
    state.counters["ratio"] = processor / r.seconds;
}
// the argument: the order of the model's highest interactions
BENCHMARK(BM_FFactorial)->Arg(7)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
