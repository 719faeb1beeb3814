// Whole-program time of WOPEN on a comma-separated text file of 10^6 rows of 10 numbers (with a
// line of names) against pandas.read_csv on the same file (bench/wopen_text_pandas.py, run with
// /usr/bin/python3), each as its own process, timed from start to end with its peak resident
// memory (and the program's time with WOPEN's default settings, which find the file's form from its
// first lines). The ratio is the program's time over the peer's. The file is made once in the folder
// given as the first argument (default: a folder in the temporary folder).
//
// usage: bench_wopen_text [FOLDER [KSX13 [PEER_SCRIPT]]]
#include "bench/support/bench_paths.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using Run = ksxbench::TimedRun;
using ksxbench::runTimed;

void makeFile(const fs::path& path) {
    if (fs::exists(path))
        return;
    fs::create_directories(path.parent_path());
    std::mt19937_64 generator(20261214);
    std::normal_distribution<double> normal(50.0, 10.0);
    std::ofstream out(path);
    out << "v1,v2,v3,v4,v5,v6,v7,v8,v9,v10\n";
    char text[32];
    for (int i = 0; i < 1000000; ++i)
        for (int k = 0; k < 10; ++k) {
            std::snprintf(text, sizeof text, "%.10g", normal(generator));
            out << text << (k == 9 ? '\n' : ',');
        }
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "ksx_bench_wopen";
    const fs::path self = fs::canonical("/proc/self/exe").parent_path();
    const std::string ksx13 = argc > 2 ? argv[2] : (self.parent_path() / "bin" / "ksx13").string();
    const std::string peer =
        argc > 3 ? argv[3] : std::string(ksxbench::benchSourceDir()) + "/wopen_text_pandas.py";
    const fs::path data = folder / "numbers.csv";
    makeFile(data);
    const fs::path script = folder / "wopen.ksx";
    std::ofstream(script) << "WOPEN \"numbers.csv\";\nFTYPE;\nTEXT;\nFIELD;\nCOMMA.\nINFO\nSTOP\n";
    // The same file opened with the defaults, as a user types it: the form of the file is
    // found from its first lines.
    const fs::path plain = folder / "wopen_defaults.ksx";
    std::ofstream(plain) << "WOPEN \"numbers.csv\".\nINFO\nSTOP\n";
    // Twice each: the first run also brings the file into the page cache.
    Run ours, theirs;
    for (int i = 0; i < 2; ++i) {
        ours = runTimed("sh -c \"cd '" + folder.string() + "' && '" + ksx13 + "' --console < '" +
                            script.string() + "'\"",
                        folder / "wopen.log");
        theirs = runTimed("/usr/bin/python3 '" + peer + "' '" + data.string() + "'", folder / "pandas.log");
    }
    std::printf("WOPEN of 10^6 x 10 numbers (comma-separated): %.3f s, %ld MB peak\n", ours.seconds,
                ours.peakKb / 1024);
    const Run defaults = runTimed("sh -c \"cd '" + folder.string() + "' && '" + ksx13 + "' --console < '" +
                                      plain.string() + "'\"",
                                  folder / "wopen_defaults.log");
    std::printf("the same WOPEN with the default settings:     %.3f s, %ld MB peak\n", defaults.seconds,
                defaults.peakKb / 1024);
    // a peer that failed (pandas not installed) has no time to compare with
    if (!theirs.ok) {
        std::printf("pandas.read_csv of the same file:            failed (see %s), no ratio\n",
                    (folder / "pandas.log").string().c_str());
        return ours.ok ? 0 : 1;
    }
    std::printf("pandas.read_csv of the same file:            %.3f s, %ld MB peak\n", theirs.seconds,
                theirs.peakKb / 1024);
    std::printf("ratio (ours / pandas): %.2f\n", ours.seconds / theirs.seconds);
    return ours.ok ? 0 : 1;
}
