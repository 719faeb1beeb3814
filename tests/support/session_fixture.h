// A session for tests of the reader, the dispatcher and the main loop: lines are queued as if
// typed, the line engine writes into the session window, and the session's text can be read back.
#pragma once
#include "app/startup/engine_reset.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_commands.h"
#include "command/dispatcher.h"
#include "command/session_loop.h"
#include "command/statement_reader.h"
#include "services/ksx_message.h"
#include "services/run_state.h"
#include "services/statement_state.h"
#include "session/line_store.h"

#include <gtest/gtest.h>

#include <string>

class SessionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mSessionView().mEnableCommands(1);
        mAttachSessionToEngine();
        // No typed input beyond what a case queues: the program is asked to close.
        mSetInputWaitPump([] { mPostCloseRequest(); });
    }
    void TearDown() override { mResetEngineState(); }

    // Queues lines ("\n" between them) as command text waiting to be read.
    static void type(const std::string& lines) {
        mQueueCommandText(2, lines + "\n");
        mBusyFlag(1);
    }
    // Reads one statement in `mode`.
    static void read(INT4 mode = READ_COMMAND) {
        g_StatementState.iReaderMode = mode;
        mReadStatement();
    }
    // Reads and runs one statement as a round of the main loop does; the result word.
    static INT4 run(const std::string& line) {
        mResetForCommand(1);
        // The line stands for a typed one: an error of the last command does not drop it.
        mClearQueueInterrupt();
        type(line);
        read();
        INT4 result = -1;
        if (g_StatementState.iStatementStatus > 0) {
            mPrepareCommandText();
            mDispatchCommand(result);
        }
        return result;
    }
    static std::string word() { return std::string(g_StatementState.szCommandWord, 4); }
    // The session's text, lines joined by "\n", pending output included; the empty line the
    // caret waits on at the end is left out.
    static std::string sessionText() {
        CmSession& session = mSessionView();
        session.mFlushPendingOutput();
        std::string text;
        for (INT4 i = 0; i < session.lineCount(); ++i)
            text += (i > 0 ? "\n" : "") + session.line(i).text;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
};
