// The benchmarks' source folder, where the peer scripts they time lie, the temporary folder of
// one run, and a command timed in a folder. They are compiled into one small support object rather than into
// every benchmark, so that the benchmarks compile the same in every checkout and a compiler cache shares them
// between clones.
#pragma once

namespace ksxbench {

// The folder bench/ of the checkout this build was made from, without a trailing slash.
const char* benchSourceDir();

// A new folder of this run's own in the temporary folder ($TMPDIR or /tmp), named after
// `prefix`, made on the first call and removed with everything in it when the program ends, so
// that two runs at once never share their files. The same folder on every call; the program
// stops with a message when it cannot be made.
const char* runFolder(const char* prefix);

// One command run by the shell in `folder`: its clock time in seconds, its processor time (user
// and system, which moves little with the machine's load) and its peak resident set in MiB, or -1
// for all when it could not run or ended with a status other than 0.
struct ProcessRun {
    double seconds = -1.0, megabytes = -1.0, processorSeconds = -1.0;
};
ProcessRun runInFolder(const char* folder, const char* command);

} // namespace ksxbench
