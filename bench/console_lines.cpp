// Output lines through the whole console path: the line engine, the session link, the pending
// output buffer, the session window's line store (trimmed as it overflows) and the console's
// writer, which converts each final line to UTF-8 and writes it to a file (/dev/null). A number,
// a text and a fixed-point value per line, as a listing prints them.
//
// The whole program can be measured the same way with an exec file of NOTE lines, each a
// statement that prints one line:
//   python3 -c "print(''.join('NOTE output line %d\n' % i for i in range(1, 1000001)), end='')" > notes.ksx
//   echo "EXEC 'notes.ksx'" | time ksx13 --console > out.txt
#include "app/session/console.h"
#include "app/startup/engine_reset.h"
#include "host/win/msgbox.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "session/line_store.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_ConsoleLines(benchmark::State& state) {
    mResetEngineState();
    // The full session window is trimmed without saving its first half.
    host::setMessageBoxResponder([](const host::MessageBoxRequest&) { return host::IDNO; });
    std::FILE* sink = std::fopen("/dev/null", "w");
    mAttachConsoleOutput(sink);
    const INT4 lines = static_cast<INT4>(state.range(0));
    for (auto _ : state) {
        for (INT4 i = 1; i <= lines; ++i) {
            mLinePutInteger(i, 8);
            mLinePutText("  value ");
            mLinePutFixed(i * 0.125, 12, 3);
            mLineEnd();
        }
        mSessionView().mFlushPendingOutput();
    }
    state.counters["lines/s"] = benchmark::Counter(
        static_cast<double>(lines) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    std::fclose(sink);
    host::setMessageBoxResponder(nullptr);
    mResetEngineState();
}

} // namespace

BENCHMARK(BM_ConsoleLines)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
