#include "command/session_reset.h"

#include "command/command_files.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/macro_state.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/random.h"
#include "services/session_clock.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/test_defaults.h"
#include "session/history.h"
#include "session/line_store.h"
#include "session/session_output.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_constants.h"
#include "worksheet/engine_words.h"

#include <cstring>

namespace {

constexpr double kSeedFactor = 3250000.0;

bool g_keepSession = false;

} // namespace

void mKeepSessionOnReset() {
    g_keepSession = true;
}

void mResetApplication() {
    CmSession& session = mSessionView();
    if (!g_keepSession)
        session.mHandleOverflow(true);
    g_keepSession = false;
    session.mClearAll();
    session.mResetOverflowFile();
    mHistory().mClear();
    mWriteSessionHeader();
    mResyncResultsHeader();
}

void mResetSession() {
    StatementState& s = g_StatementState;
    if (s.iArgCount > 0) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    mClearBreakLatch();
    g_SessionControl.bConfirmPrompts = 1;
    const INT4 errorsBefore = mGetErrorCount();
    mCloseCommandFiles(3, 1);
    // A file that could not be closed leaves the settings as they are.
    if (mGetErrorCount() == errorsBefore) {
        mResetMacroState();
        mInitTestDefaults();

        g_SessionControl.bShowTitles = 1;
        s.iSectionKind = s.iTitleId = s.iLucidoraGraphId = 0;
        std::memset(s.szTitleText, ' ', sizeof s.szTitleText);
        s.iArgCount = 0;
        mSetErrorCount(0);

        s.iTextArgLength = 0;
        std::memset(g_FreeReadState.lineBuffer, ' ', 516);
        g_OutputState = OutputState{};
        g_SessionControl = SessionControl{};
        g_FreeReadState.lineLength = kDefaultInputWidth;
        s.iReaderMode = 0;
        g_EngineConstants.largestRowCount = 200;

        mInitCellStore(g_CellStore);

        mSetSevereErrorCount(0);
        mSetMessageContext(0);

        mSetRandomBase(mClockSeed() * kSeedFactor);

        mLineReset();
        mResetApplication();
        g_SessionControl.bProfessionalGraphics = 1;
    }
}
