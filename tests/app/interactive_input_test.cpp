// Input at an interactive terminal is one rule (services/output_state.h): the session is
// interactive (BATCH turns it off, TSHARE on) and the current input unit is the terminal input
// unit. The console's standard input is that unit whether it is a terminal device or a pipe.
// Every case of the table below goes through each part of the engine that asks the rule, with
// the session shown at the console, and each must answer as the rule does.
#include "app/session/console.h"
#include "app/startup/engine_reset.h"
#include "command/dialog/dialog_commands.h"
#include "command/dispatcher.h"
#include "command/session_loop.h"
#include "command/statement_reader.h"
#include "command/subcommand_reader.h"
#include "data/entry/entry_support.h"
#include "host/resource/strings.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "services/statement_state.h"
#include "session/line_store.h"
#include "worksheet/cell_store.h"
#include "worksheet/end_of_command.h"
#include "worksheet/engine_words.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A unit that an exec file would be read from.
constexpr INT4 kExecFileUnit = 50;

// The session's lines, the current one last.
std::vector<std::string> sessionLines() {
    CmSession& session = mSessionView();
    session.mFlushPendingOutput();
    std::vector<std::string> lines;
    for (INT4 i = 0; i < session.lineCount(); ++i)
        lines.push_back(session.line(i).text);
    return lines;
}

struct Situation {
    const char* mode; // the session command that set the session's mode
    bool terminalUnit;
    ConsoleInput standardInput;
};

class InteractiveInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* folder = std::getenv("KSX13_RESOURCES"))
            host::openStringTable(std::string(folder) + "/KSX13.STR");
        out_ = std::tmpfile();
        ASSERT_NE(out_, nullptr);
    }
    void TearDown() override {
        mAttachConsoleOutput(stdout);
        mResetEngineState();
        std::fclose(out_);
    }

    // A fresh session at the console with the given standard input, its mode set by typing the
    // session command, and its input taken from the given unit.
    void enter(const Situation& s) {
        mResetEngineState();
        mAttachConsoleOutput(out_, s.standardInput);
        // a reply is typed as "y"; nothing else is typed
        mSetInputWaitPump([] { mSessionView().mTypeLine("y"); });
        mResetForCommand(1);
        mQueueCommandText(2, std::string(s.mode) + "\n");
        mBusyFlag(1);
        g_StatementState.iReaderMode = READ_COMMAND;
        mReadStatement();
        mPrepareCommandText();
        INT4 result = 0;
        mDispatchCommand(result);
        mResetForCommand(1);
        g_OutputState.iInputUnit = s.terminalUnit ? g_OutputState.iTerminalInputUnit : kExecFileUnit;
    }

    std::FILE* out_ = nullptr;
};

// A part of the engine that asks the rule: true when it acted as for input at an interactive
// terminal.
struct Consumer {
    const char* name;
    bool (*atInteractiveTerminal)();
};

const Consumer kConsumers[] = {
    {"the rule itself", [] { return mInputAtInteractiveTerminal(); }},
    {"the engine words of the command readers",
     [] { return mQueryInteractive() == 1 && mGetInputUnit() == mGetTerminalUnit(); }},
    {"the prompt writer writes \"SUBC> \"",
     [] {
         g_FreeReadState.promptNumber = 0;
         mWritePrompt(READ_SUBCOMMAND);
         const bool shown = sessionLines().back() == "SUBC> ";
         EXPECT_EQ(shown, g_FreeReadState.promptNumber == 3);
         return shown;
     }},
    {"a refused subcommand may be typed again",
     [] {
         INT4 ended = 0, last = 1;
         mIgnoreSubcommand(MSG_UNKNOWN_SUBCOMMAND, ended, last);
         const bool again = last == 0;
         // the line said so, and only a skipped one fails the command
         EXPECT_EQ(again, mGetErrorCount() == 0);
         return again;
     }},
    {"a refused data-entry subcommand may be typed again", [] { return mGoOnAfterRefusedSubcommand(); }},
    {"an unknown command is reported in its short form",
     [] {
         CmString text;
         mFormatMessageText(g_MessageCollector, MSG_UNKNOWN_COMMAND, text, {"FOO"});
         EXPECT_NE(text.str().find("Unknown KESTRIX command:  FOO"), std::string::npos) << text.str();
         return text.str().find("Misspelled") == std::string::npos;
     }},
    {"the statement starts with a clean error state",
     [] {
         mSetErrorCount(1);
         mSetSevereErrorCount(1);
         mCheckCellStoreAfterCommand(g_CellStore, 0);
         return mGetErrorCount() == 0 && mGetSevereErrorCount() == 0;
     }},
};

} // namespace

TEST_F(InteractiveInputTest, EveryPartFollowsTheOneRuleWhateverTheConsolesStandardInput) {
    struct Case {
        Situation situation;
        bool atInteractiveTerminal;
    };
    const Case cases[] = {
        {{"TSHARE", true, ConsoleInput::Pipe}, true},   {{"TSHARE", true, ConsoleInput::Terminal}, true},
        {{"TSHARE", false, ConsoleInput::Pipe}, false}, {{"TSHARE", false, ConsoleInput::Terminal}, false},
        {{"BATCH", true, ConsoleInput::Pipe}, false},   {{"BATCH", true, ConsoleInput::Terminal}, false},
        {{"BATCH", false, ConsoleInput::Pipe}, false},  {{"BATCH", false, ConsoleInput::Terminal}, false},
    };
    for (const Case& c : cases) {
        for (const Consumer& consumer : kConsumers) {
            enter(c.situation);
            EXPECT_EQ(consumer.atInteractiveTerminal(), c.atInteractiveTerminal)
                << consumer.name << " in a session after " << c.situation.mode << ", input from "
                << (c.situation.terminalUnit ? "the terminal" : "an exec file") << ", standard input a "
                << (c.situation.standardInput == ConsoleInput::Pipe ? "pipe" : "terminal");
        }
    }
}

// The "Continue? " question on a full screen belongs to the interactive session whatever the
// input: while an exec file supplies the commands its reply is still typed at the terminal.
TEST_F(InteractiveInputTest, TheContinueQuestionIsPutInEveryInteractiveSession) {
    const Situation situations[] = {
        {"TSHARE", true, ConsoleInput::Pipe},
        {"TSHARE", false, ConsoleInput::Terminal},
        {"BATCH", true, ConsoleInput::Pipe},
        {"BATCH", false, ConsoleInput::Terminal},
    };
    for (const Situation& s : situations) {
        enter(s);
        mLinePageControl(-3);
        const std::vector<std::string> lines = sessionLines();
        const bool asked = std::find(lines.begin(), lines.end(), "Continue? y") != lines.end();
        EXPECT_EQ(asked, std::string(s.mode) == "TSHARE")
            << s.mode << (s.terminalUnit ? " at the terminal" : " from an exec file");
        EXPECT_EQ(g_OutputState.bOutputStopped, 0);
    }
}
