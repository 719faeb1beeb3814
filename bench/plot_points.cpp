// PLOT of 10^6 points, whole sessions of the program as a user runs them (build/bin/ksx13
// --console with the commands on its input), against R drawing the same points with its cairo
// PNG device (bench/plot_points_r.R; python3-matplotlib is not installed on the build machine).
// Each round runs, interleaved: the session that only READs the data, the session that READs
// and PLOTs it into a graph file (GSAVE, the program's own "KGF"), the one that PLOTs it into a
// PNG picture (GSAVE; PNGC), and R reading only and R reading and plotting into a PNG. "compute"
// is a run minus its reading run; memory is the peak resident set of the whole process
// (wait4's maximum resident set size). Three rounds; the printed ranges are what the README shows.
//
// Measured on the 8-core build machine, loaded (3 rounds; compute seconds, whole-process peak):
//   before (one segment per point): PLOT + GSAVE graph file about 3.4 s, 880 MB, a 120 MB file
//   after (one marker list):        PLOT + GSAVE graph file 0.34-0.43 s, 113 MB, a 36 MB file;
//                                   PLOT + GSAVE PNG 1.46-1.69 s, 101 MB (READ alone: 38 MB)
//   R plot + png (cairo):           6.24-6.70 s, 119 MB (R reading alone: 96 MB)
#include "bench/support/bench_paths.h"

#include <algorithm>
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

fs::path folder() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / "ksx_bench_plot_points";
        fs::create_directories(d);
        std::ofstream out(d / "xy.txt");
        std::mt19937 gen(12345);
        std::normal_distribution<double> n(0, 1);
        char line[64];
        for (int i = 0; i < kPoints; ++i) {
            const double a = n(gen), b = n(gen);
            std::snprintf(line, sizeof line, "%.6f %.6f\n", a, 0.6 * a + 0.8 * b);
            out << line;
        }
        return d;
    }();
    return dir;
}

using Run = ksxbench::ProcessRun;

// One process run by the shell in the data folder: its clock time and peak resident set.
Run run(const std::string& command) {
    return ksxbench::runInFolder(folder().string().c_str(), command.c_str());
}

Run session(const std::string& name, const std::string& commands) {
    return ksxbench::runConsoleSession(folder().string().c_str(), name.c_str(), commands.c_str());
}

using ksxbench::Range;

} // namespace

int main() {
    const std::string read = "READ 'xy.txt' C1 C2\n";
    const bool haveR = std::system("command -v Rscript > /dev/null 2>&1") == 0;
    const std::string r = "Rscript '" + std::string(ksxbench::benchSourceDir()) + "/plot_points_r.R'";
    Range kgf, png, rPlot, kgfMemory, pngMemory, rMemory, readMemory, rReadMemory;
    double kgfBytes = 0;
    folder();
    for (int round = 0; round < 3; ++round) {
        const Run base = session("read", read);
        const Run toFile = session("kgf", read + "PLOT C2*C1;\n  GSAVE 'plot';\n  REPLACE.\n");
        const Run toPicture =
            session("png", read + "PLOT C2*C1;\n  GSAVE 'plot.png';\n  PNGC;\n  REPLACE.\n");
        if (base.seconds < 0 || toFile.seconds < 0 || toPicture.seconds < 0) {
            std::fprintf(stderr, "a session failed\n");
            return 1;
        }
        kgf.add(toFile.seconds - base.seconds);
        png.add(toPicture.seconds - base.seconds);
        kgfMemory.add(toFile.megabytes);
        pngMemory.add(toPicture.megabytes);
        readMemory.add(base.megabytes);
        std::error_code error;
        kgfBytes = static_cast<double>(fs::file_size(folder() / "plot.KGF", error));
        if (haveR) {
            const Run rBase = run(r + " read");
            const Run rWhole = run(r + " plot");
            if (rBase.seconds >= 0 && rWhole.seconds >= 0) {
                rPlot.add(rWhole.seconds - rBase.seconds);
                rMemory.add(rWhole.megabytes);
                rReadMemory.add(rBase.megabytes);
            }
        }
    }
    std::printf("PLOT of %d points, compute seconds (a run minus its READ-only run), peak MB:\n", kPoints);
    std::printf(
        "  ours PLOT + GSAVE graph file  %.2f-%.2f s  %.0f-%.0f MB (READ alone %.0f MB), file %.1f MB\n",
        kgf.low, kgf.high, kgfMemory.low, kgfMemory.high, readMemory.high, kgfBytes / 1e6);
    std::printf("  ours PLOT + GSAVE PNG         %.2f-%.2f s  %.0f-%.0f MB\n", png.low, png.high,
                pngMemory.low, pngMemory.high);
    if (rPlot.high >= rPlot.low)
        std::printf("  R plot + png (cairo)          %.2f-%.2f s  %.0f-%.0f MB (reading alone %.0f MB)\n",
                    rPlot.low, rPlot.high, rMemory.low, rMemory.high, rReadMemory.high);
    else
        std::printf("  R: not installed\n");
    std::error_code error;
    fs::remove_all(folder(), error);
    return 0;
}
