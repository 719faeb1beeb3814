// The benchmarks' source folder, where the peer scripts they time lie, the temporary folder of
// one run, a command timed in a folder, and the small helpers the benchmarks share (a range of
// measurements, a peer script's own timing, a uniform random number). The functions are compiled into one
// small support object rather than into every benchmark, so that the benchmarks compile the same in every
// checkout and a compiler cache shares them between clones.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace ksxbench {

// The folder bench/ of the checkout this build was made from, without a trailing slash.
const char* benchSourceDir();

// A new folder of this run's own in the temporary folder ($TMPDIR or /tmp), named after
// `prefix`, made on the first call and removed with everything in it when the program ends, so
// that two runs at once never share their files. The same folder on every call; the program
// stops with a message when it cannot be made.
const char* runFolder(const char* prefix);

// One command run by the shell in `folder`: its clock time in seconds, its peak resident set in
// MiB and the processor time (user and system) of the command and its children in seconds, which
// a loaded machine disturbs less than the clock; -1 for all when it could not run or ended with a
// status other than 0.
struct ProcessRun {
    double seconds = -1.0, megabytes = -1.0, processorSeconds = -1.0;
};
ProcessRun runInFolder(const char* folder, const char* command);

// A command run by the shell under /usr/bin/time, its output written to the file `log`: its clock
// time in seconds, its peak resident set in KiB, and whether it ended with status 0 (a failure is
// also reported on standard error).
struct TimedRun {
    double seconds = 0;
    long peakKb = 0;
    bool ok = false;
};
TimedRun runTimed(const std::string& command, const std::string& log);

// One session of the program beside the benchmark (build/bin/ksx13 --console) run in `folder`
// with `commands` on its input (written to the file NAME.ksx there), its output written to the
// file `output` in `folder`, or discarded when `output` is null.
ProcessRun runConsoleSession(const char* folder, const char* name, const char* commands,
                             const char* output = nullptr);

// A peer script's run: the seconds it measured for its own job (the number it prints first) and
// the peak resident set of its whole process in MiB; -1 for both when the command failed or printed
// no number.
struct PeerRun {
    double seconds = -1.0, megabytes = -1.0;
};
// Runs `command` by the shell in `folder` with its output written to the file `outFile` there,
// and reads the seconds back from that file.
PeerRun runPeerScript(const char* folder, const std::string& command, const std::string& outFile);
// Runs the R script `script` of the benchmarks' source folder on the data file `data` in `folder`
// (its seconds written to r_seconds.txt there); -1 for both when Rscript is not installed.
PeerRun runRScript(const char* folder, const std::string& script, const std::string& data);

// The lowest and highest of the measurements added; empty() until one is.
struct Range {
    double low = 1e300, high = -1e300;
    void add(double v) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    bool empty() const { return high < low; }
};

// A number uniform on [0, 1) from the 64-bit state, which it advances (splitmix64), so that the
// benchmarks' data are the same on every machine. Inline: the data loops call it per value.
inline double uniform(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return (z >> 11) * 0x1.0p-53;
}

} // namespace ksxbench
