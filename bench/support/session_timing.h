// Timing a console session's job against the session that only reads its data, inside a Google
// Benchmark loop: each iteration runs the reading session untimed and then the job's session (the
// same reading plus the job), and the counters report the difference, so the job's own cost shows.
#pragma once
#include "bench/support/bench_paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace ksxbench {

// Runs `read` and `job` (the job's script, which reads the data too) in `folder` once per
// iteration and sets the counters compute_seconds, compute_cpu_seconds, peak_mb and read_peak_mb.
// Returns the job's mean processor seconds, or -1 after a session failed (the run is skipped).
inline double timeJobAgainstReading(benchmark::State& state, const char* folder, const char* read,
                                    const char* jobName, const char* job) {
    double compute = 0.0, processor = 0.0, peak = 0.0, readPeak = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        const ProcessRun base = runConsoleSession(folder, "read", read);
        state.ResumeTiming();
        const ProcessRun whole = runConsoleSession(folder, jobName, job);
        if (base.seconds < 0 || whole.seconds < 0) {
            state.SkipWithError("the session failed");
            return -1.0;
        }
        compute += whole.seconds - base.seconds;
        processor += whole.processorSeconds - base.processorSeconds;
        peak = std::max(peak, whole.megabytes);
        readPeak = std::max(readPeak, base.megabytes);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["compute_seconds"] = compute / n;
    state.counters["compute_cpu_seconds"] = processor / n;
    state.counters["peak_mb"] = peak;
    state.counters["read_peak_mb"] = readPeak;
    return processor / n;
}

} // namespace ksxbench
