// GLM of a response on two crossed factors of 10 levels each (A, B, A*B: 100 design columns)
// over 1,000,000 rows, with the default output (factor table, analysis of variance, unusual
// observations). The whole command is timed: reading, row checks, level coding, the fit with
// sequential and adjusted sums of squares, coefficients and the per-row diagnostics. Compare
// with bench/glm_crossed_lm.R (lm + anova on the same kind of data).
#include "app/startup/engine_reset.h"
#include "bench/support/bench_paths.h"
#include "command/command_feed.h"
#include "command/dispatcher.h"
#include "command/session_loop.h"
#include "commands/command_registration.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "services/variable_kind.h"
#include "session/line_store.h"
#include "session/session_prefs.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr INT4 kRows = 1000000;
constexpr INT4 kLevels = 10;

using ksxbench::uniform;

bool g_typed = false;

void typeCommand() {
    if (!g_typed) {
        g_typed = true;
        mSessionView().mTypeLine("GLM C1 = C2 C3 C2*C3.");
    } else {
        mPostCloseRequest();
    }
}

// The response in C1, the factors (levels 1 to 10 in random order) in C2 and C3.
void setUpWorksheet() {
    static bool done = false;
    if (done)
        return;
    done = true;
    mDeleteWorkBook();
    mResetEngineState();
    mClearCommandRegistry();
    mRegisterAnovaCommands();
    mGetSessionPrefs().commandsEnabled = true;
    mResetSessionView(2000);
    mSessionView().mEnableCommands(1);
    mAttachSessionToEngine();
    mSetInputWaitPump(typeCommand);
    mCreateDeditWindow();
    mStartSession();
    uint64_t state = 20261214;
    for (INT4 c = 1; c <= 3; ++c)
        mAllocColumnStorage(kRows, c, 0, 0, g_CellStore);
    const INT4 y = mGetVarOffsetByRef(COLUMN_VARIABLE, 1), a = mGetVarOffsetByRef(COLUMN_VARIABLE, 2),
               b = mGetVarOffsetByRef(COLUMN_VARIABLE, 3);
    for (INT4 i = 1; i <= kRows; ++i) {
        const INT4 la = 1 + static_cast<INT4>(uniform(state) * kLevels);
        const INT4 lb = 1 + static_cast<INT4>(uniform(state) * kLevels);
        g_CellStore.setReal(a + i, la);
        g_CellStore.setReal(b + i, lb);
        g_CellStore.setReal(y + i,
                            50.0 + 0.1 * la - 0.2 * lb + 0.01 * la * lb + 10.0 * (uniform(state) - 0.5));
    }
}

void BM_GlmCrossed(benchmark::State& state) {
    setUpWorksheet();
    for (auto _ : state) {
        g_typed = false;
        INT4 done = 0;
        while (!g_typed || mBusyFlag(2) != 0) {
            if (!mRunSessionRound(done))
                break;
        }
        mFlushMessages();
        state.PauseTiming();
        mSessionView().mFlushPendingOutput();
        mResetSessionView(2000);
        mSessionView().mEnableCommands(1);
        mAttachSessionToEngine();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GlmCrossed)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
