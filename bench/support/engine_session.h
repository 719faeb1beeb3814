// The engine as a benchmark of one command finds it: a fresh engine with its session started (a
// session view of 2000 lines attached and the data window made), the worksheet empty.
#pragma once
#include "app/startup/engine_reset.h"
#include "command/command_feed.h"
#include "command/session_loop.h"
#include "session/line_store.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

namespace ksxbench {

inline void startEngineSession() {
    mDeleteWorkBook();
    mResetEngineState();
    mResetSessionView(2000);
    mAttachSessionToEngine();
    mCreateDeditWindow();
    mStartSession();
}

} // namespace ksxbench
