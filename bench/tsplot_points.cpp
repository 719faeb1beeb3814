// TSPLOT of 10^6 values, whole sessions of the program as a user runs them (build/bin/ksx13
// --console with the commands on its input), against PLOT of the same points (the values against
// their index, a column of its own) and against R drawing the series with its cairo PNG device
// (bench/tsplot_points_r.R; python3-matplotlib is not installed on the build machine). Each round
// runs, interleaved: the session that only READs the data, TSPLOT, TSPLOT into a graph file
// (GSAVE, the program's own "KGF"), PLOT, and R reading only and R reading and drawing. "compute"
// is a run minus its reading run, on the clock and of processor time (which moves little with the
// machine's load); memory is the peak resident set of the whole process. Three rounds; the
// printed ranges are what the README's table shows.
//
// Measured on the 8-core build machine under a load of 20-35 (processor time less the READ's):
//   before (a copy of the graph's values, the points and each run of the line held apart), one
//   run: TSPLOT 0.7 s, 94 MB
//   after (the points held once, each run of the line a stretch of them), two runs of this
//   program: TSPLOT 0.25-0.76 s, 87 MB; PLOT of the same points 0.39-0.95 s, 87 MB; TSPLOT into a
//   graph file 1.5-3.4 s, 167 MB, PLOT into one 1.3-2.4 s, 98 MB; R plot(type = "o") into a PNG
//   20-39 s, 593 MB
//   after the graph-file command writes its file in pieces as the text is made (load 12-20; the
//   program before this change run just before it, in brackets): TSPLOT 0.23-0.38 s, 76 MB
//   (0.28-0.61 s, 76 MB); TSPLOT into a graph file 0.45-0.63 s, 76 MB (1.17-2.13 s, 156 MB); PLOT
//   0.26-0.38 s, 76 MB; PLOT into a graph file 0.34-0.39 s, 76 MB (0.67-1.66 s, 87 MB); R 21-24 s,
//   593 MB
//   after the graph file's reals are written by a shortest-text writer of the program's own (the
//   library's characters, in about half its time), a line's points without a string a number, and
//   TSPLOT's drawer asks once whether an axis is a log one and gathers its line without a
//   std::function call a point (load 4-11; two runs of this program, each after a run of the
//   program before the change, in brackets): TSPLOT 0.15-0.25 s, 78 MB (0.04-0.23 s, 79 MB);
//   TSPLOT into a graph file 0.28-0.49 s, 78 MB (0.42-0.69 s, 79 MB); PLOT 0.08-0.26 s, 78 MB
//   (0.13-0.20 s, 79 MB); PLOT into a graph file 0.22-0.42 s, 78 MB (0.26-0.50 s, 79 MB); R 33-41 s,
//   593 MB. The plain sessions' times are mostly noise; their instructions (callgrind, less the
//   READ) are steady: TSPLOT 0.57 -> 0.50 G, PLOT 0.47 G; into a graph file TSPLOT 3.14 -> 1.97 G,
//   PLOT 2.00 -> 1.59 G. The graph files are byte for byte the same; TSPLOT's holds the line's
//   2*10^6 reals besides the markers' (54 MB of text against PLOT's 36 MB).
//   after the markers of a series without a break stand for its line's buffer of points (no point
//   mapped again, no second copy of them), counted with callgrind less the READ (load 13; the same
//   graph files byte for byte; the program before this change counted in the same way): TSPLOT
//   0.39 -> 0.28 G instructions, peak 80 -> 68 MB; into a graph file 1.40 -> 1.29 G, 80 -> 68 MB;
//   PLOT 0.43 G, 79 MB, into a graph file 1.06 G; processor time (three runs,
//   less the READ's 0.23-0.26 s) TSPLOT 0.06-0.11 s, into a graph file 0.28-0.33 s, PLOT 0.07-0.15 s,
//   into a graph file 0.16-0.26 s
#include "bench/support/bench_paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = 1000000;

const char* folder() {
    return ksxbench::runFolder("ksx_bench_tsplot_points");
}

// A random walk with noise, its index beside it (the first axis of the PLOT).
void writeData() {
    std::ofstream out(fs::path(folder()) / "series.txt");
    std::mt19937_64 generator(20261217);
    std::normal_distribution<double> normal(0.0, 1.0);
    double level = 100;
    char line[48];
    for (int i = 0; i < kPoints; ++i) {
        level += 0.05 * normal(generator);
        std::snprintf(line, sizeof line, "%d %.4f\n", i + 1, level + normal(generator));
        out << line;
    }
}

using ksxbench::ProcessRun;
using ksxbench::Range;

ProcessRun session(const std::string& name, const std::string& commands) {
    return ksxbench::runConsoleSession(folder(), name.c_str(), commands.c_str());
}

struct Job {
    std::string name, commands;
    Range seconds, processor, memory;
};

} // namespace

int main() {
    ::setenv("XDG_CONFIG_HOME", folder(), 1); // the program's settings stay in the run's folder
    writeData();
    const std::string read = "READ 'series.txt' C2 C1\n";
    std::vector<Job> jobs = {{"tsplot", read + "TSPLOT C1.\n", {}, {}, {}},
                             {"tsplot_kgf", read + "TSPLOT C1;\n  GSAVE 'ts';\n  REPLACE.\n", {}, {}, {}},
                             {"plot", read + "PLOT C1*C2.\n", {}, {}, {}},
                             {"plot_kgf", read + "PLOT C1*C2;\n  GSAVE 'plot';\n  REPLACE.\n", {}, {}, {}}};
    const bool haveR = std::system("command -v Rscript > /dev/null 2>&1") == 0;
    const std::string r = "Rscript '" + std::string(ksxbench::benchSourceDir()) + "/tsplot_points_r.R'";
    Range readMemory, rSeconds, rProcessor, rMemory;
    for (int round = 0; round < 3; ++round) {
        const ProcessRun base = session("read", read);
        if (base.seconds < 0) {
            std::fprintf(stderr, "the reading session failed\n");
            return 1;
        }
        readMemory.add(base.megabytes);
        for (Job& job : jobs) {
            const ProcessRun whole = session(job.name, job.commands);
            if (whole.seconds < 0) {
                std::fprintf(stderr, "the session %s failed\n", job.name.c_str());
                return 1;
            }
            job.seconds.add(whole.seconds - base.seconds);
            job.processor.add(whole.processorSeconds - base.processorSeconds);
            job.memory.add(whole.megabytes);
        }
        if (haveR) {
            const ProcessRun rBase = ksxbench::runInFolder(folder(), (r + " read").c_str());
            const ProcessRun rWhole = ksxbench::runInFolder(folder(), (r + " plot").c_str());
            if (rBase.seconds >= 0 && rWhole.seconds >= 0) {
                rSeconds.add(rWhole.seconds - rBase.seconds);
                rProcessor.add(rWhole.processorSeconds - rBase.processorSeconds);
                rMemory.add(rWhole.megabytes);
            }
        }
    }
    std::printf("%d points (READ alone peaks at %.0f MB); compute seconds (processor), peak MB:\n", kPoints,
                readMemory.high);
    for (const Job& job : jobs)
        std::printf("  %-11s ours %.3f-%.3f s (processor %.3f-%.3f s) %4.0f-%4.0f MB\n", job.name.c_str(),
                    job.seconds.low, job.seconds.high, job.processor.low, job.processor.high, job.memory.low,
                    job.memory.high);
    if (!rSeconds.empty())
        std::printf(
            "  R plot(type = \"o\") + png (cairo) %.3f-%.3f s (processor %.3f-%.3f s) %4.0f-%4.0f MB\n",
            rSeconds.low, rSeconds.high, rProcessor.low, rProcessor.high, rMemory.low, rMemory.high);
    else
        std::printf("  R: not installed\n");
    return 0;
}
