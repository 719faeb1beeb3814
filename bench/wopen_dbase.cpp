// WOPEN of a dBase table of 10^6 records (seven numeric fields, three character fields, written
// by R's foreign::write.dbf: bench/wopen_dbase_r.R make) against foreign::read.dbf of the same
// table, whole processes as a user runs them: build/bin/ksx13 --console with the commands on its
// input, and Rscript. Each round runs, interleaved: our session that only starts (INFO of the
// empty worksheet), our session that WOPENs the table, R loading the package only, and R reading
// the table. "compute" is a run minus its start-only run; memory is the peak resident set of the
// whole process (wait4's maximum resident set size). Three rounds (the first also brings the
// file into the page cache); the printed ranges are what the README shows.
//
// Measured on the 8-core build machine, loaded (load 10-27; 3 rounds; compute seconds, peak):
//   before (every numeric field through the general number reader, the whole file held, read
//   whole a second time by a detector): ours 3.8-4.5 s, 281 MB
//   after (the plain numeric form read in place with the same arithmetic, the records a block at
//   a time, the detectors reading the first line only): ours 1.89-2.29 s, 124 MB
//   R read.dbf(as.is = TRUE): 2.79-3.33 s, 254 MB (ratio 0.57-0.77; memory 0.49)
//
// usage: bench_wopen_dbase [KSX13]
#include "bench/support/bench_paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using Run = ksxbench::ProcessRun;

// One process run by the shell in `where`: its clock time and peak resident set.
Run run(const fs::path& where, const std::string& command) {
    return ksxbench::runInFolder(where.string().c_str(), command.c_str());
}

struct Range {
    double low = 1e300, high = -1e300;
    void add(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool any() const { return high >= low; }
};

} // namespace

int main(int argc, char** argv) {
    const fs::path folder = ksxbench::runFolder("ksx_bench_wopen_dbase");
    const std::string ksx13 =
        argc > 1
            ? argv[1]
            : (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "ksx13").string();
    const std::string r = "Rscript '" + std::string(ksxbench::benchSourceDir()) + "/wopen_dbase_r.R'";
    if (run(folder, r + " make table.dbf > make.log 2>&1").seconds < 0) {
        std::printf("R with its package foreign is needed to write the table (see %s)\n",
                    (folder / "make.log").string().c_str());
        return 0;
    }
    std::ofstream(folder / "start.ksx") << "INFO\n";
    std::ofstream(folder / "wopen.ksx") << "WOPEN \"table.dbf\".\nINFO\n";
    const std::string ours = "'" + ksx13 + "' --console < ";
    Range mine, theirs, mineMemory, theirMemory, mineStart, theirStart;
    for (int round = 0; round < 3; ++round) {
        const Run start = run(folder, ours + "start.ksx > start.log");
        const Run whole = run(folder, ours + "wopen.ksx > wopen.log");
        const Run rStart = run(folder, r + " start > r_start.log");
        const Run rWhole = run(folder, r + " read table.dbf > r_read.log");
        if (start.seconds < 0 || whole.seconds < 0) {
            std::fprintf(stderr, "a session failed (see %s)\n", (folder / "wopen.log").string().c_str());
            return 1;
        }
        mine.add(whole.seconds - start.seconds);
        mineMemory.add(whole.megabytes);
        mineStart.add(start.megabytes);
        if (rStart.seconds >= 0 && rWhole.seconds >= 0) {
            theirs.add(rWhole.seconds - rStart.seconds);
            theirMemory.add(rWhole.megabytes);
            theirStart.add(rStart.megabytes);
        }
    }
    std::printf("WOPEN of a dBase table of 10^6 x 10 (7 numeric, 3 character fields), compute seconds "
                "(a run minus its start-only run), peak MB:\n");
    std::printf("  ours WOPEN          %.2f-%.2f s  %.0f-%.0f MB (start alone %.0f MB)\n", mine.low,
                mine.high, mineMemory.low, mineMemory.high, mineStart.high);
    if (!theirs.any()) {
        std::printf("  R read.dbf: failed, no ratio\n");
        return 0;
    }
    std::printf("  R read.dbf          %.2f-%.2f s  %.0f-%.0f MB (start alone %.0f MB)\n", theirs.low,
                theirs.high, theirMemory.low, theirMemory.high, theirStart.high);
    std::printf("  ratio (ours / R)    %.2f-%.2f (time), %.2f (peak memory)\n", mine.low / theirs.high,
                mine.high / theirs.low, mineMemory.high / theirMemory.low);
    return 0;
}
