// Memory kept per command over a long session: many thousand typed commands run through the
// reader, the dispatcher and the session window (trimmed as it overflows, output to /dev/null),
// as a batch run of an exec file does. What a session keeps per command must stay bounded: the
// counter "bytes/command" is the growth of the resident memory divided by the commands run, and
// should be near 0 once the history list and the session window are full.
//
// The whole program can be measured the same way:
//   python3 -c "print('LET K1 = 1 + 2 + 3 + 4\n' * 400000, end='')" > many.ksx
//   /usr/bin/time -f "%M KB" ksx13 --console < many.ksx > /dev/null
#include "app/session/console.h"
#include "app/startup/engine_reset.h"
#include "command/session_loop.h"
#include "commands/command_registration.h"
#include "host/win/msgbox.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "worksheet/window/worksheet_frames.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The resident memory of the process, in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    double pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096.0;
}

void runCommands(INT4 count) {
    INT4 done = 0;
    for (INT4 i = 0; i < count; ++i)
        mRunSessionRound(done);
}

void BM_SessionMemory(benchmark::State& state) {
    mResetEngineState();
    mRegisterAllCommands();
    // The full session window is trimmed without saving its first half.
    host::setMessageBoxResponder([](const host::MessageBoxRequest&) { return host::IDNO; });
    std::FILE* sink = std::fopen("/dev/null", "w");
    mAttachConsoleOutput(sink);
    // Each time the reader waits for input, a command is typed.
    mSetInputWaitPump([] { mSessionView().mTypeLine("LET K1 = 1 + 2 + 3 + 4"); });
    mCreateDeditWindow();
    mStartSession();
    // The history list and the session window fill first.
    runCommands(20000);
    const INT4 commands = static_cast<INT4>(state.range(0));
    double growth = 0;
    for (auto _ : state) {
        const double before = residentBytes();
        runCommands(commands);
        growth += residentBytes() - before;
    }
    state.counters["bytes/command"] =
        growth / (static_cast<double>(commands) * static_cast<double>(state.iterations()));
    mSetInputWaitPump(nullptr);
    std::fclose(sink);
    host::setMessageBoxResponder(nullptr);
    mResetEngineState();
}

} // namespace

BENCHMARK(BM_SessionMemory)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
