#include "command/session_reset.h"

#include "app/random.h"
#include "command/ksx_message.h"
#include "command/macro_state.h"
#include "command/session_control.h"
#include "command/statement_state.h"
#include "session/output_state.h"
#include "stats/control/test_defaults.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_constants.h"

#include <chrono>
#include <cstring>

void mResetSession() {
    if (g_StatementState.iArgCount > 0) {
        mQueueMessage(4, ERROR_MSG);
        return;
    }
    g_SessionControl.bConfirmPrompts = 1;
    mResetMacroState();
    mInitTestDefaults();

    g_SessionControl.bShowTitles = 1;
    std::memset(g_StatementState.szRequestText, ' ', sizeof g_StatementState.szRequestText);
    g_StatementState.iArgCount = 0;
    mSetErrorCount(0);

    g_StatementState.iTextArgLength = 0;
    std::memset(g_FreeReadState.lineBuffer, ' ', 516);
    g_OutputState = OutputState{};
    g_SessionControl = SessionControl{};
    g_FreeReadState.lineLength = 160;
    g_StatementState.iReaderMode = 0;
    g_EngineConstants.largestRowCount = 200;

    mInitCellStore(g_CellStore);

    mSetSevereErrorCount(0);
    mSetMessageContext(0);

    // A base from the clock, so that each session draws different numbers until BASE is given.
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    mSetRandomBase(static_cast<double>(ticks % 1000000) * 3250000.0);
}
