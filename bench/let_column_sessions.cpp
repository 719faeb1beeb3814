// LET statements that read a column of 10^7 rows, as a user runs them (build/bin/ksx13 --console
// with the commands on its input): ten LET K1 = SUM(C1), and a global macro whose DO loop adds the
// first 1000 cells one at a time (LET K3 = K3 + C1(K2)), against numpy's ten sums and a Python loop
// over the same 1000 elements (bench/let_column_sessions_numpy.py, the reading excluded).
// "compute" is a session minus the session that only READs the data, on the clock and of processor
// time (which moves little with the machine's load); memory is the peak resident set of the whole
// process. Three interleaved rounds; the printed ranges are what the README's table shows.
//
// Measured under a load of 28-32 (processor time of whole sessions, the READ of 10^7 rows alone
// 2.2-3.1 s): before, each LET that named C1 copied it: ten sums 11.6 s, and each step of the
// macro 1.7 s (20 steps took 33 s); after, both are within the READ's own spread. numpy's ten sums
// 0.074-0.088 s.
#include "bench/support/bench_paths.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kRows = 10000000;

const char* folder() {
    return ksxbench::runFolder("ksx_bench_let_column_sessions");
}

void writeData() {
    std::ofstream out(fs::path(folder()) / "c1.txt");
    std::mt19937_64 generator(20261217);
    char line[32];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(line, sizeof line, "%.3f\n", static_cast<double>(generator() % 1000000) / 1000.0);
        out << line;
    }
    std::ofstream(fs::path(folder()) / "CELLS.MAC")
        << "GMACRO\nCELLS\nDO K2 = 1:1000\nLET K3 = K3 + C1(K2)\nENDDO\nENDMACRO\n";
}

ksxbench::ProcessRun session(const std::string& name, const std::string& commands) {
    return ksxbench::runConsoleSession(folder(), name.c_str(), commands.c_str());
}

// The seconds numpy prints for the job, and its peak memory.
ksxbench::PeerRun numpy(const std::string& job) {
    const std::string command = "/usr/bin/python3 '" + std::string(ksxbench::benchSourceDir()) +
                                "/let_column_sessions_numpy.py' " + job;
    return ksxbench::runPeerScript(folder(), command, "numpy_" + job + ".out");
}

using ksxbench::Range;

} // namespace

int main() {
    ::setenv("XDG_CONFIG_HOME", folder(), 1); // the program's settings stay in the run's folder
    writeData();
    const bool haveNumpy = std::system("/usr/bin/python3 -c 'import numpy' > /dev/null 2>&1") == 0;
    const std::string read = "NOECHO\nREAD 'c1.txt' C1\n";
    std::string sums;
    for (int i = 0; i < 10; ++i)
        sums += "LET K1 = SUM(C1)\n";
    struct Job {
        const char* name;
        std::string commands;
        const char* peer;
        Range seconds, processor, memory, peerSeconds, peerMemory;
    } jobs[] = {{"sum", read + sums, "sum", {}, {}, {}, {}, {}},
                {"cells", read + "LET K3 = 0\n%CELLS\n", "cells", {}, {}, {}, {}, {}}};
    Range readMemory;
    for (int round = 0; round < 3; ++round) {
        const ksxbench::ProcessRun base = session("read", read);
        if (base.seconds < 0) {
            std::fprintf(stderr, "the reading session failed\n");
            return 1;
        }
        readMemory.add(base.megabytes);
        for (Job& job : jobs) {
            const ksxbench::ProcessRun whole = session(job.name, job.commands);
            if (whole.seconds < 0) {
                std::fprintf(stderr, "the session %s failed\n", job.name);
                return 1;
            }
            job.seconds.add(whole.seconds - base.seconds);
            job.processor.add(whole.processorSeconds - base.processorSeconds);
            job.memory.add(whole.megabytes);
            if (haveNumpy) {
                const ksxbench::PeerRun peer = numpy(job.peer);
                if (peer.seconds >= 0) {
                    job.peerSeconds.add(peer.seconds);
                    job.peerMemory.add(peer.megabytes);
                }
            }
        }
    }
    std::printf("%d rows (READ alone peaks at %.0f MB); compute seconds, peak MB:\n", kRows, readMemory.high);
    for (const Job& job : jobs) {
        std::printf("  %-6s ours %.3f-%.3f s (processor %.3f-%.3f s) %4.0f-%4.0f MB", job.name,
                    job.seconds.low, job.seconds.high, job.processor.low, job.processor.high, job.memory.low,
                    job.memory.high);
        if (!job.peerSeconds.empty())
            std::printf("   numpy %.4f-%.4f s %3.0f-%3.0f MB", job.peerSeconds.low, job.peerSeconds.high,
                        job.peerMemory.low, job.peerMemory.high);
        std::printf("\n");
    }
    return 0;
}
