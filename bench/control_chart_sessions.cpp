// ICHART and MRCHART of 10^5 and 10^6 points as a user runs them (build/bin/ksx13 --console with
// the commands on its input), without tests and with TEST 1, on a process whose mean shifts by
// four standard deviations halfway (so that about a sixth of the points fail test 1 and each
// gets its label on the chart), against numpy computing the same limits and test 1
// (bench/control_chart_sessions_numpy.py, the reading excluded). "compute" is a session minus
// the session that only READs the data, on the clock and of processor time (which moves little with
// the machine's load); memory is the peak resident set of the whole process.
// Two sizes show whether the time grows linearly with the points. Three interleaved rounds (or as
// many as the first argument says: one, run alternately with another build's program, compares
// the two); the printed ranges are what the README's table shows.
//
// Measured on the 8-core build machine under a load of 28-32 (clock times moved by a factor of
// three; processor time of the whole session, the READ's 0.3-0.4 s included):
//   ICHART 10^6, no tests   before: 19.4 s of processor time (87 s on the clock), 1285 MB
//                           after (marker lists, no kept copy of the graph): 2.4 s, 334-341 MB
//   ICHART 10^6, TEST 1     before: quadratic in the failed points (10^4 points 1.4 s, the
//                           issue's 2 x 10^4 points 55 s); after: 12.2 s, 665-681 MB (10^5: 1.2 s)
//   this program, processor time less the READ's (clock times 1.1-1.7 times these):
//     10^5 points: ichart 0.29-0.72 s 55 MB, ichart_test 1.24-1.78 s 87 MB, mrchart 0.50-0.67 s,
//                  mrchart_test 0.56-0.81 s; numpy 0.01-0.04 s, 33 MB
//     10^6 points: ichart 3.9-5.1 s 334 MB, ichart_test 14.5 s 665 MB, mrchart 5.3-5.5 s 334 MB,
//                  mrchart_test 4.2-6.0 s 354 MB; numpy 0.04-0.16 s, 53 MB
//   after the test marks alike share one segment and long limit lines keep the ends of their
//   level stretches (load 20-28):
//     10^5 points: ichart 0.33-0.50 s 47 MB, ichart_test 0.26-0.50 s 52 MB, mrchart 0.21-0.49 s,
//                  mrchart_test 0.35-0.37 s; numpy 0.008-0.06 s, 33 MB
//     10^6 points: ichart 2.8-3.3 s 262 MB, ichart_test 3.7-3.9 s 302 MB, mrchart 2.3-3.4 s 254 MB,
//                  mrchart_test 2.8-3.4 s 256 MB; numpy 0.04-0.16 s, 53 MB
//   after the markers and records read and write the points where they lie, with no copies of the
//   column, the statistic, the moving ranges or the positions (load 20):
//     10^5 points: ichart 0.19-0.40 s 41 MB, ichart_test 0.28-0.49 s 46 MB, mrchart 0.28-0.35 s,
//                  mrchart_test 0.23-0.50 s; numpy 0.009-0.03 s, 33 MB
//     10^6 points: ichart 1.6-2.2 s 175 MB, ichart_test 2.6-3.4 s 231 MB, mrchart 1.6-2.0 s 175 MB,
//                  mrchart_test 1.8-2.5 s 176 MB; numpy 0.03-0.13 s, 53 MB
//   after the marker lists keep no row number a point, the symbols share the connect line's point
//   lists, the request has no index column, the series go before the graph is drawn and many test
//   marks are one record of numbered labels, and the connect line is drawn from its points where
//   they lie (load 5-8; the program before these run just after, in brackets):
//     10^5 points: ichart 0.06-0.13 s 34 MB (0.11-0.12 s 40 MB), ichart_test 0.03-0.22 s 39 MB
//                  (0.16-0.20 s 45 MB), mrchart 0.09-0.14 s 35 MB (0.13-0.25 s 40 MB), mrchart_test
//                  0.13-0.24 s 38 MB (0.08-0.26 s 42 MB); numpy 0.004-0.01 s, 33 MB
//     10^6 points: ichart 0.68-0.83 s 114 MB (0.83-1.22 s 174 MB), ichart_test 1.09-1.47 s 154 MB
//                  (1.16-2.12 s 231 MB), mrchart 0.57-1.16 s 115 MB (0.76-1.40 s 174 MB),
//                  mrchart_test 0.99-1.62 s 117 MB (0.95-1.18 s 176 MB); numpy 0.01-0.06 s, 53 MB
//   after the centre and limit lines are kept as runs of one value a stage, the statistic takes the
//   column's copy over, no stage list or test flags are kept without stages or tests, the graph's
//   values are read from the connect line's or the symbols' record, a moving range chart's
//   symbols stand on its connect line, and long lists get their fresh pages in one call (load
//   20-25; the program before these run alternately with it, two runs each, in brackets):
//     10^5 points: ichart 0.07-0.14 s 29 MB (0.13-0.20 s 30 MB), ichart_test 0.18-0.26 s 34 MB
//                  (0.12-0.36 s 35 MB), mrchart 0.04-0.20 s 29 MB (0.10-0.22 s 31 MB), mrchart_test
//                  0.07-0.29 s 33 MB (0.17-0.29 s 34 MB); numpy 0.004-0.03 s, 33 MB
//     10^6 points: ichart 0.63-0.81 s 95 MB (0.83-1.51 s 110 MB), ichart_test 0.92-1.71 s 146 MB
//                  (1.29-2.05 s 150 MB), mrchart 0.58-1.54 s 87 MB (1.02-1.49 s 110 MB),
//                  mrchart_test 0.72-1.37 s 109 MB (1.19-1.67 s 113 MB); numpy 0.02-0.09 s, 53 MB
//   (this program's data hold one level stretch of three equal values, whose middle point the
//   connect line leaves out: the symbols then keep lists of their own; on data without one the
//   ichart session peaks at 81 MB)
//   after the connect line's record keeps every point while its drawing leaves the middles of its
//   level stretches out (the symbols and the graph's values read its lists), the picture's items
//   are found by key through a table made on the first lookup, and the stages are kept as runs
//   (load 2-6; five rounds of one each, run alternately with the program before these, in
//   brackets):
//     10^5 points: ichart 0.05-0.09 s 28-29 MB (0.05-0.08 s 29 MB), ichart_test 0.09-0.10 s 33-34 MB
//                  (0.07-0.27 s 34-35 MB); numpy 0.003-0.005 s, 33 MB
//     10^6 points: ichart 0.25-0.37 s 80 MB (0.32-0.49 s 96 MB), ichart_test 0.48-0.66 s 130 MB
//                  (0.53-1.01 s 147 MB), mrchart 0.22-0.52 s 88 MB (0.35-0.55 s 88 MB), mrchart_test
//                  0.24-0.60 s 108-109 MB (0.31-0.76 s 109-110 MB); numpy 0.01-0.05 s, 53 MB
//   after the marker lists, the connect line and the chart's records take their points in the
//   caller's loop (no call a point, the window mapping and the tick positions read once, the
//   points mapped a block at a time), the columns' range is worked out once a graph, a limit
//   line level over a stage is known to keep its ends without a look at each point, the failed
//   points' numbers are written without the general formatting of a real and the labels of a
//   long run go into its segment opened once (load 6-8; three rounds of one each, run
//   alternately with the program before these, in brackets; the graph files of GSAVE are
//   byte-identical):
//     10^5 points: ichart 0.03-0.08 s 29-30 MB (0.05-0.06 s 30 MB), ichart_test 0.04-0.07 s
//                  34-35 MB (0.08-0.09 s 34-35 MB), mrchart 0.04-0.05 s 30-31 MB (0.06 s 30-31 MB),
//                  mrchart_test 0.07 s 34-35 MB (0.09 s 35 MB); numpy 0.001-0.002 s, 32-33 MB
//     10^6 points: ichart 0.16-0.19 s 81 MB (0.29-0.35 s 81-82 MB), ichart_test 0.31-0.40 s
//                  131 MB (0.49-0.57 s 132 MB), mrchart 0.14-0.23 s 89 MB (0.25-0.38 s 89-90 MB),
//                  mrchart_test 0.23-0.26 s 110 MB (0.37-0.44 s 110 MB); numpy 0.007-0.022 s, 53 MB
//   (instructions of the chart command alone, callgrind: ichart 624 M (1363 M), ichart_test
//   1159 M (2096 M), mrchart 682 M (1437 M), mrchart_test 842 M (1672 M). The memory left is the
//   picture's three lists of 10^6 points as the kit keeps them, 12 bytes a point, and the
//   request's two lists of the data line, 8 bytes a point each.)
//   after one stage and no transformation are computed without a look at each point's stage (the
//   limits' and moving ranges' loops, sampled with perf at 10^6 points: ICHART 23 -> 5 ms, MRCHART
//   34 -> 7 ms; load 4-10): 10^6 points ichart 0.09-0.17 s 81 MB, mrchart 0.08-0.17 s 89 MB;
//   numpy 0.012-0.028 s, 53 MB
//   after the symbols' marker list stands for the connect line's own buffer of points (a picture
//   item's points may be a stretch of a shared buffer, copied when the item is edited), the chart's
//   point numbers are a running list of one cell, a moving range chart's data line holds its absent
//   first point (the graph's values read it, no column of their own) and many passed or failed
//   points' symbols are masked lists over the data line's (load 2-3.5; eleven rounds of one each,
//   run alternately with the program before these, in brackets; GSAVE's files, PNG pictures, the
//   session's output and the stored columns byte-identical):
//     10^5 points: ichart 0.02-0.04 s 27-28 MB (0.02-0.05 s 29-30 MB), ichart_test 0.03-0.06 s
//                  32-33 MB (0.03-0.06 s 34-35 MB), mrchart 0.02-0.04 s 27-28 MB (0.03-0.04 s
//                  30-31 MB), mrchart_test 0.04-0.08 s 31-32 MB (0.05-0.08 s 34-35 MB); numpy
//                  0.001-0.002 s, 32-33 MB
//     10^6 points: ichart 0.05-0.15 s 62-63 MB (0.05-0.16 s 81-82 MB), ichart_test 0.15-0.31 s
//                  104-105 MB (0.18-0.35 s 131-132 MB), mrchart 0.05-0.17 s 62-63 MB (0.07-0.21 s
//                  89 MB), mrchart_test 0.09-0.26 s 82 MB (0.13-0.25 s 110 MB); numpy
//                  0.005-0.016 s, 53 MB
//   (medians ichart 0.11 s (0.13 s), ichart_test 0.22 s (0.27 s), mrchart 0.15 s (0.13 s),
//   mrchart_test 0.14 s (0.17 s): the times move within the READ's own spread of 0.07-0.14 s, the
//   memory does not)
//   after the symbols at every point of the data line stand for its buffer without mapping the
//   points again and comparing them, the data line's values go into the request as one block, the
//   kit checks the points finite a block of words at a time, and the chart's counting loops need
//   no break point a point and no look at test flags without tests (load 6-8, three rounds; GSAVE's
//   files, PNG pictures and the session's output byte-identical): the chart command's instructions
//   (callgrind) ichart 548 M -> 359 M, mrchart 587 M -> 398 M, ichart_test 1120 M -> 1083 M;
//     10^5 points: ichart 0.026-0.040 s 28 MB, ichart_test 0.041-0.052 s 33 MB, mrchart
//                  0.025-0.036 s 27-28 MB, mrchart_test 0.052-0.062 s 31-32 MB; numpy
//                  0.0011-0.0017 s, 32-33 MB
//     10^6 points: ichart 0.028-0.130 s 62 MB, ichart_test 0.27-0.31 s 105 MB, mrchart
//                  0.038-0.111 s 62-63 MB, mrchart_test 0.080-0.112 s 82 MB; numpy
//                  0.0054-0.0123 s, 53 MB
//   (at 10^5 points most of a chart's time is the fixed cost of the process's first graph: the
//   drawing module loaded and the font configuration read for the texts' extents)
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

const char* folder() {
    return ksxbench::runFolder("ksx_bench_control_chart_sessions");
}

void writeData(int points) {
    std::ofstream out(fs::path(folder()) / ("shift_" + std::to_string(points) + ".txt"));
    std::mt19937_64 generator(20261217);
    std::normal_distribution<double> normal(0.0, 1.0);
    char line[32];
    for (int i = 0; i < points; ++i) {
        std::snprintf(line, sizeof line, "%.4f\n", (i < points / 2 ? 10.0 : 14.0) + normal(generator));
        out << line;
    }
}

ksxbench::ProcessRun session(const std::string& name, const std::string& commands) {
    return ksxbench::runConsoleSession(folder(), name.c_str(), commands.c_str());
}

// The seconds numpy prints for the job, and its peak memory.
ksxbench::PeerRun numpy(const std::string& job, int points) {
    const std::string command = "/usr/bin/python3 '" + std::string(ksxbench::benchSourceDir()) +
                                "/control_chart_sessions_numpy.py' " + job + " " + std::to_string(points);
    return ksxbench::runPeerScript(folder(), command, "numpy_" + job + ".out");
}

using ksxbench::Range;

struct Job {
    std::string name, chart, subcommands, peer;
    Range seconds, processor, memory, peerSeconds, peerMemory;
};

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    ::setenv("XDG_CONFIG_HOME", folder(), 1); // the program's settings stay in the run's folder
    const bool haveNumpy = std::system("/usr/bin/python3 -c 'import numpy' > /dev/null 2>&1") == 0;
    for (const int points : {100000, 1000000}) {
        writeData(points);
        const std::string read = "READ 'shift_" + std::to_string(points) + ".txt' C1\n";
        std::vector<Job> jobs = {{"ichart", "ICHART C1", "", "ichart", {}, {}, {}, {}, {}},
                                 {"ichart_test", "ICHART C1", "TEST 1", "ichart", {}, {}, {}, {}, {}},
                                 {"mrchart", "MRCHART C1", "", "mrchart", {}, {}, {}, {}, {}},
                                 {"mrchart_test", "MRCHART C1", "TEST 1", "mrchart", {}, {}, {}, {}, {}}};
        Range readMemory;
        for (int round = 0; round < rounds; ++round) {
            const ksxbench::ProcessRun base = session("read", read);
            if (base.seconds < 0) {
                std::fprintf(stderr, "the reading session failed\n");
                return 1;
            }
            readMemory.add(base.megabytes);
            for (Job& job : jobs) {
                const std::string commands =
                    read + job.chart + (job.subcommands.empty() ? ".\n" : ";\n  " + job.subcommands + ".\n");
                const ksxbench::ProcessRun whole = session(job.name, commands);
                if (whole.seconds < 0) {
                    std::fprintf(stderr, "the session %s failed\n", job.name.c_str());
                    return 1;
                }
                job.seconds.add(whole.seconds - base.seconds);
                job.processor.add(whole.processorSeconds - base.processorSeconds);
                job.memory.add(whole.megabytes);
                if (haveNumpy) {
                    const ksxbench::PeerRun peer = numpy(job.peer, points);
                    if (peer.seconds >= 0) {
                        job.peerSeconds.add(peer.seconds);
                        job.peerMemory.add(peer.megabytes);
                    }
                }
            }
        }
        std::printf("%d points (READ alone peaks at %.0f MB); compute seconds, peak MB:\n", points,
                    readMemory.high);
        for (const Job& job : jobs) {
            std::printf("  %-13s ours %.3f-%.3f s (processor %.3f-%.3f s) %4.0f-%4.0f MB", job.name.c_str(),
                        job.seconds.low, job.seconds.high, job.processor.low, job.processor.high,
                        job.memory.low, job.memory.high);
            if (!job.peerSeconds.empty())
                std::printf("   numpy %.4f-%.4f s %3.0f-%3.0f MB", job.peerSeconds.low, job.peerSeconds.high,
                            job.peerMemory.low, job.peerMemory.high);
            std::printf("\n");
        }
    }
    return 0;
}
