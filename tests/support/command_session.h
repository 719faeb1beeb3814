// Fixture of the command tests that run a session in process: a clean engine with one open
// worksheet, the commands of the fixture's own registerCommands(), and typed lines in, the
// session window's lines out.
#pragma once
#include "app/startup/engine_reset.h"
#include "command/command_feed.h"
#include "command/dispatcher.h"
#include "command/session_loop.h"
#include "host/resource/strings.h"
#include "services/ksx_message.h"
#include "services/random.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "session/session_prefs.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/var_storage.h"
#include "worksheet/window/worksheet_frames.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

namespace ksxtest {

class CommandSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // the message texts: the table built beside the program
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        mDeleteWorkBook();
        mResetEngineState();
        mClearCommandRegistry();
        registerCommands();
        mGetSessionPrefs().commandsEnabled = true;
        mResetSessionView(2000);
        mSessionView().mEnableCommands(1);
        mAttachSessionToEngine();
        mSetInputWaitPump([this] { typeNext(); });
        ASSERT_NE(mCreateDeditWindow(), 0);
        mStartSession();
        mSetRandomBase(1.0);
    }
    // The command groups the tests need.
    virtual void registerCommands() = 0;

    void TearDown() override {
        mSetInputWaitPump(nullptr);
        mDeleteWorkBook();
    }

    // Column c with the given values.
    static void setColumn(INT4 c, const std::vector<double>& values) {
        // the errors of the last command would refuse the storage
        mSetErrorCount(0);
        mSetSevereErrorCount(0);
        mAllocColumnStorage(static_cast<INT4>(values.size()), c, 0, 0, g_CellStore);
        const INT4 at = mGetVarOffsetByRef(3, c);
        for (std::size_t r = 0; r < values.size(); ++r)
            g_CellStore.setReal(at + static_cast<INT4>(r) + 1, values[r]);
    }
    static std::vector<double> column(INT4 c) {
        std::vector<double> out;
        const INT4 rows = mGetRCRowCtByRef(3, c);
        const INT4 at = mGetVarOffsetByRef(3, c);
        for (INT4 r = 1; r <= rows; ++r)
            out.push_back(g_CellStore.real(at + r));
        return out;
    }
    static double constant(INT4 k) {
        double v = 0.0;
        mGetConstantByRef(k, v);
        return v;
    }

    // Types the lines (one command with its subcommand lines, or several commands) and runs
    // the session until they are used up; returns the session lines written meanwhile.
    std::vector<std::string> run(const std::vector<std::string>& lines) {
        pending_ = lines;
        next_ = 0;
        const INT4 first = mSessionView().lineCount();
        INT4 done = 0;
        while (next_ < pending_.size() || mBusyFlag(2) != 0) {
            if (!mRunSessionRound(done))
                break;
        }
        // the next round would write the last command's messages before reading on
        mFlushMessages();
        mSessionView().mFlushPendingOutput();
        std::vector<std::string> out;
        for (INT4 i = first; i < mSessionView().lineCount(); ++i)
            out.push_back(mSessionView().line(i).text);
        return out;
    }

    static std::string joined(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& l : lines)
            text += l + "\n";
        return text;
    }

private:
    void typeNext() {
        if (next_ < pending_.size())
            mSessionView().mTypeLine(pending_[next_++]);
        else
            mPostCloseRequest();
    }

    std::vector<std::string> pending_;
    std::size_t next_ = 0;
};

} // namespace ksxtest
