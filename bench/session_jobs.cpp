// Whole sessions of the program on 10^6 rows, timed as a user runs them (build/bin/ksx13
// --console with the commands on its input), each against the same session that only reads the
// data: "compute" is the difference. TABLE C1 C2; CHISQUARE. of two factors (5 and 4 levels),
// CORRELATION of 10 columns, SAVE of a 10 x 10^6 worksheet and RETRIEVE of it, BLOG of a binary
// response on two covariates and two factors, SORT and DESCRIBE of 10^7 values, ONEWAY of 10^6
// rows in ten groups. When Rscript is installed, bench/session_jobs_r.R times R on the same files
// (table + chisq.test, cor, saveRDS(compress = FALSE), readRDS, glm with the binomial family,
// sort, the statistics of DESCRIBE, aov) and the counters "r_seconds" show it; when Debian's
// python3 has numpy, bench/session_jobs_numpy.py times numpy (bincount + chi-square, corrcoef,
// save, load, sort, mean/std/percentiles, bincount sums) and "numpy_seconds" shows it. The
// counters "peak_mb" and "read_peak_mb" are the most memory the program held in the whole session
// and in the session that only reads (MiB).
//
// Measured here (8 cores shared, load 12-31, so the clock moves by +-0.2 s from run to run; three
// interleaved rounds): compute seconds of processor time (clock in brackets), ours before -> after,
// and the peers (numpy 1.24 from Debian, R 4.2, best of 3):
//   TABLE C1 C2; CHISQUARE.  about 1.0 -> 0.10-0.11 -> 0.024-0.031
//                                                            R table+chisq.test 0.09-0.12,
//                                                            numpy bincount+chi2 0.004-0.005
//   (from RETRIEVE, 10       -> 0.006-0.008 -> 0.001-0.003    numpy bincount+chi2 0.004-0.0085
//   rounds)                  (the pairs four rows at a time) (best of three, on the clock, load 20)
//   CORRELATION C1-C10       about 1.7 -> 0.10-0.11 (0.08-0.12) R cor 0.22-0.25, numpy corrcoef
//   (from RETRIEVE)          (of which the pairs 0.06-0.11, bench/correlation.cpp) 0.13
//   SAVE (from RETRIEVE)     0.08-0.10 -> 0.04 (0.07-0.09: the file is forced to disk before it
//                            replaces the old one)           R saveRDS uncompressed 0.07-0.09
//                                                            (not forced to disk), numpy save 0.02-0.04
//   RETRIEVE                 about 0.7 -> 0.35 -> 0.11-0.13 -> 0.08-0.10 (0.10-0.15)
//                            -> 0.059-0.070 (0.083-0.097)    R readRDS 0.08-0.12, numpy load 0.02-0.04
//                            (each piece of a column looked over while in the cache, its pages
//                            given memory in one call; six rounds, load 20-30)
//   BLOG C1 = C2-C5          about 3.9 -> 2.1-2.6 (2.2-3.3)  R glm 2.8-3.8
//   SORT C1 C2 (10^7)        1.4-1.7 -> 0.82-0.99 -> 0.56 (0.66-0.72)
//                                                            R sort 0.72-0.99, numpy sort 0.93-1.11
//   DESCRIBE C1 (10^7)       0.22-0.33 (0.25-0.41)           R 1.16-1.47, numpy 0.45-0.57
//   ONEWAY C1 C2             0.06-0.08 -> 0.022-0.03         R aov 0.44-0.57, numpy bincount 0.005-0.008
//   (from RETRIEVE, 10       -> 0.004-0.009 (the factor       numpy's three bincounts 0.009-0.013
//   rounds)                  four rows at a time, a byte      (best of three, on the clock, load 20-25)
//                            per row, level sums by stretch)
// The memory of TABLE went from 182 MB to 87 MB and then 50 MB at its peak (ONEWAY 50 -> 43 MB) (the READ
// alone holds 38 MB). SORT of 10^7 values peaks at 331 -> 294 MB (R's scan and sort 305 MB); RETRIEVE at 96
// MB (R's readRDS 129 MB); SAVE writes the file as it goes, from the columns, and holds no more than the
// RETRIEVE before it, 96 MB (it held the whole file, 176 MB; R's readRDS and saveRDS 129 MB).
#include "bench/support/bench_paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 1000000;
constexpr int kBigRows = 10000000;

fs::path folder() {
    static const fs::path dir = [] {
        // A folder of this run's own, removed with the data files (about 200 MB) at the end.
        const fs::path d = ksxbench::runFolder("ksx_bench_session_jobs");
        uint64_t x = 88172645463325252ULL;
        auto next = [&x] {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            return x;
        };
        std::ofstream num(d / "num.txt");
        char line[256];
        for (int r = 0; r < kRows; ++r) {
            int n = 0;
            for (int c = 0; c < 10; ++c)
                n += std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), c ? " %.2f" : "%.2f",
                                   static_cast<double>(next() % 60000) / 100.0 - 300.0);
            num << line << '\n';
        }
        std::ofstream fac(d / "fac.txt");
        for (int r = 0; r < kRows; ++r)
            fac << 1 + next() % 5 << ' ' << 1 + next() % 4 << '\n';
        // A binary response of two covariates (two and one decimals) and two factors.
        std::ofstream blog(d / "blog.txt");
        auto uniform = [&next] { return static_cast<double>(next() >> 11) * 0x1.0p-53; };
        for (int r = 0; r < kRows; ++r) {
            const double x1 = std::round((uniform() * 6.0 - 3.0) * 100.0) / 100.0;
            const double x2 = std::round(uniform() * 100.0) / 10.0;
            const int f = 1 + static_cast<int>(next() % 3), g = 1 + static_cast<int>(next() % 4);
            const double eta = -0.5 + 0.8 * x1 + 0.1 * x2 + (f == 2 ? 0.3 : 0.0) - (g == 3 ? 0.2 : 0.0);
            const int y = uniform() < 1.0 / (1.0 + std::exp(-eta)) ? 1 : 0;
            std::snprintf(line, sizeof line, "%d %.2f %.1f %d %d\n", y, x1, x2, f, g);
            blog << line;
        }
        // SORT and DESCRIBE: 10^7 values of four decimals; ONEWAY: a response of three decimals in
        // ten groups.
        std::ofstream big(d / "big.txt");
        for (int r = 0; r < kBigRows; ++r) {
            std::snprintf(line, sizeof line, "%.4f\n", static_cast<double>(next() % 100000) / 10000.0 - 5.0);
            big << line;
        }
        std::ofstream groups(d / "groups.txt");
        for (int r = 0; r < kRows; ++r) {
            const int g = 1 + static_cast<int>(next() % 10);
            std::snprintf(line, sizeof line, "%.3f %d\n",
                          static_cast<double>(next() % 20000) / 1000.0 + g * 0.1, g);
            groups << line;
        }
        return d;
    }();
    return dir;
}

// The program beside this benchmark's folder: build/bin/ksx13.
std::string program() {
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "ksx13").string();
}

struct SessionSeconds {
    double wall = -1.0, processor = -1.0;
    double peakMegabytes = -1.0; // the most resident memory the program held
};

// Seconds of one session with these commands, run in the data folder: on the clock and of
// processor time (the latter hardly moves with the machine's load), and its peak memory (the
// shell's and the program's, whichever is larger: the program's).
SessionSeconds runSession(const std::string& name, const std::string& commands) {
    const fs::path script = folder() / (name + ".ksx");
    std::ofstream(script) << commands;
    const std::string command = "cd '" + folder().string() + "' && '" + program() + "' --console < '" +
                                script.string() + "' > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            seconds(usage.ru_utime) + seconds(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Seconds that a peer's script prints for `job` (run in the data folder), or -1 when the peer is
// not installed or the script fails.
double peerSeconds(const std::string& interpreter, const std::string& script, const std::string& job) {
    if (job.empty() || std::system(("command -v " + interpreter + " > /dev/null 2>&1").c_str()) != 0)
        return -1.0;
    const std::string command = "cd '" + folder().string() + "' && " + interpreter + " " +
                                ksxbench::benchSourceDir() + "/" + script + " " + job;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return -1.0;
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    const bool ok = pclose(pipe) == 0;
    char* end = nullptr;
    const double seconds = std::strtod(output.c_str(), &end);
    return ok && end != output.c_str() ? seconds : -1.0;
}

void timeJob(benchmark::State& state, const std::string& name, const std::string& read,
             const std::string& job, const std::string& rJob, const std::string& numpyJob = "") {
    double compute = 0.0, processor = 0.0, peak = 0.0, readPeak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const SessionSeconds base = runSession(name + "_read", read);
        state.ResumeTiming();
        const SessionSeconds whole = runSession(name, read + job);
        if (base.wall < 0 || whole.wall < 0)
            state.SkipWithError("the session failed");
        compute += whole.wall - base.wall;
        processor += whole.processor - base.processor;
        peak = std::max(peak, whole.peakMegabytes);
        readPeak = std::max(readPeak, base.peakMegabytes);
    }
    state.counters["compute_seconds"] = compute / static_cast<double>(state.iterations());
    state.counters["compute_cpu_seconds"] = processor / static_cast<double>(state.iterations());
    // MiB at the peak of the whole session, and of the session that only reads the data
    state.counters["peak_mb"] = peak;
    state.counters["read_peak_mb"] = readPeak;
    const double r = peerSeconds("Rscript", "session_jobs_r.R", rJob);
    if (r >= 0)
        state.counters["r_seconds"] = r;
    const double numpy = peerSeconds("/usr/bin/python3", "session_jobs_numpy.py", numpyJob);
    if (numpy >= 0)
        state.counters["numpy_seconds"] = numpy;
}

void BM_TableChiSquare(benchmark::State& state) {
    // From a worksheet file: the spread of a READ of the text is many times TABLE's time.
    (void)runSession("table_source", "READ 'fac.txt' C1 C2\nSAVE 'fac.ksw';\nREPLACE.\n");
    timeJob(state, "table", "RETRIEVE 'fac.ksw'\n", "TABLE C1 C2;\nCHISQUARE.\n", "table", "table");
}

void BM_Correlation(benchmark::State& state) {
    // The columns come from a worksheet file, as for SAVE: the spread of a READ of the text
    // would hide most of CORRELATION's time.
    (void)runSession("corr_source", "READ 'num.txt' C1-C10\nSAVE 'corr.ksw';\nREPLACE.\n");
    timeJob(state, "corr", "RETRIEVE 'corr.ksw'\n", "CORR C1-C10\n", "cor", "cor");
}

void BM_SaveWorksheet(benchmark::State& state) {
    // The worksheet comes from a file of its own, a short read, so that the time of SAVE is not
    // lost in the spread of a READ of the text many times as long.
    (void)runSession("save_source", "READ 'num.txt' C1-C10\nSAVE 'source.ksw';\nREPLACE.\n");
    timeJob(state, "save", "RETRIEVE 'source.ksw'\n", "SAVE 'bench.ksw';\nREPLACE.\n", "save", "save");
}

void BM_RetrieveWorksheet(benchmark::State& state) {
    (void)runSession("save", "READ 'num.txt' C1-C10\nSAVE 'bench.ksw';\nREPLACE.\n");
    timeJob(state, "retrieve", "", "RETRIEVE 'bench.ksw'\n", "load", "load");
}

void BM_BinaryLogistic(benchmark::State& state) {
    timeJob(state, "blog", "READ 'blog.txt' C1-C5\n", "BLOG C1 = C2 C3 C4 C5;\nFACTORS C4 C5.\n", "glm");
}

void BM_Sort(benchmark::State& state) {
    timeJob(state, "sort", "READ 'big.txt' C1\n", "SORT C1 C2\n", "sort", "sort");
}

void BM_Describe(benchmark::State& state) {
    timeJob(state, "describe", "READ 'big.txt' C1\n", "DESCRIBE C1\n", "describe", "describe");
}

void BM_OneWay(benchmark::State& state) {
    // From a worksheet file: the spread of a READ of the text is many times ONEWAY's time.
    (void)runSession("oneway_source", "READ 'groups.txt' C1 C2\nSAVE 'groups.ksw';\nREPLACE.\n");
    timeJob(state, "oneway", "RETRIEVE 'groups.ksw'\n", "ONEWAY C1 C2\n", "oneway", "oneway");
}

} // namespace

BENCHMARK(BM_BinaryLogistic)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_TableChiSquare)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Correlation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SaveWorksheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RetrieveWorksheet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Describe)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OneWay)->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
