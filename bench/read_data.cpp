// Whole-program times of the data entry commands on large data files against pandas and numpy
// on the same files (bench/read_data_pandas.py, run with /usr/bin/python3):
//   READ of 10^7 values one a line, READ of 10^6 rows of 10 values, READ with TAB of the same
//   rows tab-delimited and of the column of 10^7 values, SET and INSERT from a data file, WRITE
//   of a column of 10^7 values (against numpy savetxt), and READ followed by DESCRIBE (against read_csv and
//   numpy's mean, standard deviation and percentiles).
// Each job runs as its own process, timed from start to end with its peak resident memory; the
// ratio is the program's time over the peer's. The data files are made once in the folder
// given as the first argument (default: a folder in the temporary folder).
//
// usage: bench_read_data [FOLDER [KSX13 [PEER_SCRIPT]]]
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

void makeFiles(const fs::path& folder) {
    fs::create_directories(folder);
    std::mt19937_64 generator(20261214);
    std::normal_distribution<double> normal(50.0, 10.0);
    char text[32];
    if (!fs::exists(folder / "one_column.txt")) {
        std::ofstream out(folder / "one_column.txt");
        for (int i = 0; i < 10000000; ++i) {
            std::snprintf(text, sizeof text, "%.10g\n", normal(generator));
            out << text;
        }
    }
    if (!fs::exists(folder / "ten_columns.txt") || !fs::exists(folder / "ten_columns_tab.txt")) {
        std::ofstream blank(folder / "ten_columns.txt");
        std::ofstream tab(folder / "ten_columns_tab.txt");
        for (int i = 0; i < 1000000; ++i)
            for (int k = 0; k < 10; ++k) {
                std::snprintf(text, sizeof text, "%.10g", normal(generator));
                blank << text << (k == 9 ? '\n' : ' ');
                tab << text << (k == 9 ? '\n' : '\t');
            }
    }
}

Run runSession(const std::string& ksx13, const fs::path& folder, const std::string& name,
               const std::string& lines) {
    const fs::path script = folder / (name + ".ksx");
    std::ofstream(script) << lines;
    return runTimed("sh -c \"cd '" + folder.string() + "' && '" + ksx13 + "' --console < '" +
                        script.string() + "'\"",
                    folder / (name + ".log"));
}

Run runPeer(const std::string& peer, const fs::path& folder, const std::string& name,
            const std::string& args) {
    return runTimed("sh -c \"cd '" + folder.string() + "' && /usr/bin/python3 '" + peer + "' " + args + "\"",
                    folder / (name + ".peer.log"));
}

void report(const std::string& job, const Run& ours, const Run& peer, const std::string& peerName) {
    std::printf("%-34s %7.2f s %8.1f MB   %-24s %7.2f s %8.1f MB   ratio %.2f\n", job.c_str(), ours.seconds,
                static_cast<double>(ours.peakKb) / 1024.0, peerName.c_str(), peer.seconds,
                static_cast<double>(peer.peakKb) / 1024.0, ours.seconds / peer.seconds);
}

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "ksx_bench_read_data";
    const std::string ksx13 =
        argc > 2 ? argv[2]
                 : (fs::absolute(fs::path(argv[0])).parent_path().parent_path() / "bin" / "ksx13").string();
    const std::string peer =
        argc > 3 ? argv[3] : std::string(ksxbench::benchSourceDir()) + "/read_data_pandas.py";
    makeFiles(folder);
    const Run empty = runSession(ksx13, folder, "empty", "");
    std::printf("program start and end alone: %.2f s, %.1f MB\n", empty.seconds,
                static_cast<double>(empty.peakKb) / 1024.0);

    report("READ 10^7 values, one a line", runSession(ksx13, folder, "read1", "READ 'one_column.txt' C1\n"),
           runPeer(peer, folder, "read1", "read one_column.txt none"), "pandas read_csv");
    report("READ 10^6 rows of 10 values",
           runSession(ksx13, folder, "read10", "READ 'ten_columns.txt' C1-C10\n"),
           runPeer(peer, folder, "read10", "read ten_columns.txt blank"), "pandas read_csv");
    report("READ with TAB, 10^6 rows of 10",
           runSession(ksx13, folder, "tab10", "READ 'ten_columns_tab.txt' C1-C10;\nTAB;\nNONAMES.\n"),
           runPeer(peer, folder, "tab10", "read ten_columns_tab.txt tab"), "pandas read_csv");
    report("READ with TAB, 10^7 values in one",
           runSession(ksx13, folder, "tab1", "READ 'one_column.txt' C1;\nTAB;\nNONAMES.\n"),
           runPeer(peer, folder, "tab1", "read one_column.txt tab"), "pandas read_csv");
    const Run pandasOne = runPeer(peer, folder, "set1", "read one_column.txt none");
    report("SET from a file, 10^7 values", runSession(ksx13, folder, "set1", "SET 'one_column.txt' C1\n"),
           pandasOne, "pandas read_csv");
    report("INSERT from a file, 10^6 rows of 10",
           runSession(ksx13, folder, "insert10",
                      "READ C1-C10\n1 2 3 4 5 6 7 8 9 10\nEND\nINSERT 'ten_columns.txt' C1-C10\n"),
           runPeer(peer, folder, "insert10", "read ten_columns.txt blank"), "pandas read_csv");
    // WRITE alone: the run that also writes, less the run that only reads.
    const Run readOnly = runSession(ksx13, folder, "read1w", "READ 'one_column.txt' C1\n");
    Run write = runSession(ksx13, folder, "write1", "READ 'one_column.txt' C1\nWRITE 'written.txt' C1\n");
    write.seconds -= readOnly.seconds;
    Run savetxt = runPeer(peer, folder, "write1", "write one_column.txt saved.txt");
    const Run peerRead = runPeer(peer, folder, "write1read", "read one_column.txt none");
    savetxt.seconds -= peerRead.seconds;
    report("WRITE of 10^7 values (less READ)", write, savetxt, "numpy savetxt");
    report("READ and DESCRIBE of 10^7 values",
           runSession(ksx13, folder, "describe1", "READ 'one_column.txt' C1\nDESCRIBE C1\n"),
           runPeer(peer, folder, "describe1", "describe one_column.txt"), "read_csv, numpy stats");
    std::printf("(peak memory: whole process; the column of 10^7 values holds 76.3 MB)\n");
    return 0;
}
