// Definition commands run end to end: a line typed into the session is read, scanned, checked
// against the argument patterns of its definition, and handed to an executor that the test
// registers; staged outputs reach the worksheet only when the executor succeeded.
#include "command/cdl/cdl_command.h"
#include "command/cdl/cdl_command_control.h"
#include "command/cdl/cdl_file.h"
#include "command/cdl/cdl_registry.h"
#include "command/cdl/cdl_scanner.h"
#include "command/cdl/cdl_source.h"
#include "command/command_feed.h"
#include "command/dialog/dialog_commands.h"
#include "command/subcommand_reader.h"
#include "host/exports/exports.h"
#include "services/output_state.h"
#include "services/run_state.h"
#include "session/line_store.h"
#include "support/scan_fixture.h"
#include "worksheet/output_variables.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace ksxtest;

namespace {

const char kDefinitions[] = R"(
command CORRELATION
  pattern A_COLS_PAT
    input TYPE=COL NUM_ARGS=2
  pattern B_COL_CON_PAT
    input TYPE=COL
    input TYPE=CON
end
command TTEST
  pattern ONLY_PAT
    input TYPE=COL NUM_ARGS=1-3
end
command TALLY
  pattern IN_OUT_PAT
    input TYPE=COL COL_TYPE=NUMERIC
    output TYPE=COL
  subcommand COUNTS
    exclude PERCENTS
  end
  subcommand PERCENTS
  end
  subcommand CUMULATIVE
    pattern K_PAT
      input TYPE=CON CELL_CHECKING=INTEGER MIN=1 MIN_EXCLUDED MAX=5
  end
  subcommand STORE
    pattern K_PAT
      output TYPE=CON
  end
  subcommand UPDATE
    pattern K_PAT
      output TYPE=CON WILL_BE_MODIFIED
  end
end
command STACK
  class 5
  pattern GROUPS_PAT
    input TYPE=COL NUM_ARGS=1-*
end
command MTITLE
end
)";

struct Seen {
    std::string pattern;
    std::vector<INT4> inputs;
    std::vector<std::string> subcommands;
    INT4 calls = 0;
};
Seen g_seen;
bool g_succeed = true;

bool recordingExecutor(CDLCommandBase* command) {
    ++g_seen.calls;
    g_seen.pattern = command->mGetPatternName().str();
    if (auto* standard = dynamic_cast<CDLKSXCommand*>(command)) {
        for (const CDLCommandArg& arg : standard->m_vInputArgs)
            g_seen.inputs.push_back(arg.m_pcmWorksheetVar ? arg.m_pcmWorksheetVar->cmVarId.mGetNumber() : -1);
        // The first output becomes a copy of the first input, doubled.
        if (!standard->m_vOutputArgs.empty()) {
            CmVariable* in = standard->mGetInputColumn(0);
            CmVariable* out = standard->mGetOutputColumn(0);
            std::vector<double> values;
            for (INT4 r = 1; r <= in->cmVarData.mGetRowCt(); ++r)
                values.push_back(2 * in->cmVarData.mGetNumeric(r, 1));
            out->cmVarData.mSetNumericVector(static_cast<INT4>(values.size()), 1, values, false);
        }
    }
    for (const auto& sub : command->mGetSubcommands())
        g_seen.subcommands.push_back(sub->mGetName().str());
    return g_succeed;
}

class CdlRunTest : public ScanTest {
protected:
    void SetUp() override {
        ScanTest::SetUp();
        mResetSubcommandReader();
        mSessionView().mEnableCommands(1);
        std::vector<CDLCommandDef> commands;
        std::vector<CDLSourceError> errors;
        ASSERT_TRUE(mCompileCDLSource(kDefinitions, "test.def", commands, errors));
        path_ = (std::filesystem::temp_directory_path() / ("cdl_run_" + std::to_string(::getpid()) + ".cmd"))
                    .string();
        const std::vector<uint8_t> image = mCDLWriteFileImage(commands);
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        CDLCmndDef::mReset(path_);
        for (const char* name : {"mExecCorrelation", "mExecTZIntervalTest", "mExecTally", "mExecStack"})
            host::registerExport(name, reinterpret_cast<host::ExportedFunction>(&recordingExecutor));
        g_seen = {};
        g_succeed = true;
        setColumn(1, {1, 2, 3});
        setColumn(2, {4, 5, 6});
        setColumn(3, {7, 8, 9});
        setConstant(1, 3);
    }
    void TearDown() override {
        mDiscardAllOutputs();
        CDLCmndDef::mReset();
        std::filesystem::remove(path_);
        ScanTest::TearDown();
    }

    // Types `text` and runs its first statement as a definition command; true when it had one.
    static bool run(const std::string& text) {
        mClearMessages(); // as the session loop does before every statement
        mQueueCommandText(2, text);
        mBusyFlag(1);
        g_StatementState.iReaderMode = READ_COMMAND;
        mReadStatement();
        INT4 found = 0;
        mDoCDLCommand(g_StatementState.szCommandWord, 4, found);
        return found == 1;
    }
    static bool wrote(const std::string& start) {
        for (const std::string& l : lines())
            if (l.find(start) != std::string::npos)
                return true;
        return false;
    }

    std::string path_;
};

struct MatchCase {
    const char* line;
    const char* pattern; // the winner, or "" when the line is refused
    const char* message; // text of the decisive message when refused
};

TEST_F(CdlRunTest, PatternMatchingChoosesTheWinnerAndTheDecisiveMessage) {
    const MatchCase cases[] = {
        {"CORR C1 C2.", "A_COLS_PAT", ""},
        {"CORR C1 K1.", "B_COL_CON_PAT", ""},
        {"CORR C1 3.", "B_COL_CON_PAT", ""},
        // M1 is refused by both patterns; the one left last decides.
        {"CORR C1 M1.", "", "Argument is a column or matrix, but a constant was expected."},
        {"CORR C1.", "", "1 is too few arguments."},
        {"TTES C1 C2 C3 C1.", "", "4 is too many arguments."},
        {"TTES.", "", "0 is too few arguments."},
        {"TTES K1.", "", "Argument is a constant or matrix, but a column was expected."},
        {"TTES C1 C2.", "ONLY_PAT", ""},
        {"MTIT.", "", ""},
        {"MTIT C1.", "", "1 is too many arguments."},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.line);
        g_seen = {};
        mClearPendingOutput();
        mClearMessages();
        ASSERT_TRUE(run(std::string(c.line) + "\n"));
        if (*c.message == 0) {
            EXPECT_EQ(g_seen.calls, std::string(c.line).rfind("MTIT", 0) == 0 ? 0 : 1);
            EXPECT_EQ(g_seen.pattern, c.pattern);
        } else {
            EXPECT_EQ(g_seen.calls, 0);
            std::string all;
            for (const std::string& l : lines())
                all += l + "|";
            EXPECT_TRUE(wrote(c.message)) << all;
        }
    }
    run("TTES C3 C1 C2.\n");
    EXPECT_EQ(g_seen.inputs, (std::vector<INT4>{3, 1, 2}));
}

TEST_F(CdlRunTest, AnExecutorThatIsNotRegisteredIsReportedNotRun) {
    host::registerExport("mExecTZIntervalTest", nullptr);
    mClearMessages();
    ASSERT_TRUE(run("TTES C1.\n"));
    EXPECT_TRUE(queued(48191));
}

TEST_F(CdlRunTest, OutputsReachTheWorksheetOnlyAfterTheExecutorSucceeded) {
    nameColumn(4, "Twice");
    setColumn(4, {0});
    g_succeed = false;
    ASSERT_TRUE(run("TALLY C1 C4.\n"));
    EXPECT_EQ(g_seen.calls, 1);
    CmVariable* c4 = sheet().mGetVariable(4, COLUMN_VARIABLE);
    EXPECT_EQ(c4->cmVarData.mGetRowCt(), 1);
    EXPECT_EQ(c4->cmVarData.mGetNumeric(1, 1), 0);
    EXPECT_EQ(mCountOutputVariables(), 0);

    g_succeed = true;
    ASSERT_TRUE(run("TALLY C1 C4.\n"));
    c4 = sheet().mGetVariable(4, COLUMN_VARIABLE);
    ASSERT_EQ(c4->cmVarData.mGetRowCt(), 3);
    EXPECT_EQ(c4->cmVarData.mGetNumeric(3, 1), 6);
    EXPECT_EQ(c4->mGetName(true).str(), "Twice");
    EXPECT_EQ(mCountOutputVariables(), 0);
}

TEST_F(CdlRunTest, SubcommandsAreCheckedAndAttached) {
    ASSERT_TRUE(run("TALLY C1 C5;\nCOUNTS;\nCUMULATIVE 3.\n"));
    EXPECT_EQ(g_seen.subcommands, (std::vector<std::string>{"COUNTS", "CUMULATIVE"}));

    // At the keyboard a failing subcommand is ignored and the command runs without it.
    g_seen = {};
    mClearPendingOutput();
    ASSERT_TRUE(run("TALLY C1 C5;\nCUMULATIVE 1;\nCOUNTS;\nPERCENTS.\n"));
    EXPECT_TRUE(wrote("1 is an invalid value."));
    EXPECT_TRUE(wrote("The subcommand: PERCENTS is not permitted"));
    EXPECT_TRUE(wrote("* Subcommand ignored."));
    EXPECT_EQ(g_seen.subcommands, (std::vector<std::string>{"COUNTS"}));

    // Elsewhere (an exec file, a batch session) it stops the command.
    g_OutputState.bInteractive = 0;
    g_seen = {};
    mClearPendingOutput();
    ASSERT_TRUE(run("TALLY C1 C5;\nCUMULATIVE 1;\nCOUNTS.\n"));
    EXPECT_EQ(g_seen.calls, 0);
    EXPECT_TRUE(wrote("1 is an invalid value."));
    EXPECT_TRUE(wrote("* Remaining subcommands ignored."));
    g_OutputState.bInteractive = 1;

    g_seen = {};
    mClearPendingOutput();
    ASSERT_TRUE(run("TALLY C1 C5;\nCOUNTS\n.\n"));
    std::string all;
    for (const std::string& l : lines())
        all += l + "|";
    EXPECT_TRUE(wrote("Subcommand does not end in . or ; (; assumed).")) << all;
    EXPECT_EQ(g_seen.calls, 1);
}

struct StorageCase {
    const char* subcommand;
    const char* message; // the decisive message; "" when the subcommand is accepted
};

// A constant that the command only writes may not exist yet; one that it reads (an input, or an
// output it modifies in place) must be defined.
TEST_F(CdlRunTest, StoredConstantsMustBeDefinedOnlyWhenTheCommandReadsThem) {
    const StorageCase cases[] = {
        {"STORE K5", ""},
        {"STORE K1", ""},
        {"UPDATE K5", "Undefined constant."},
        {"UPDATE K1", ""},
        {"CUMULATIVE K5", "Undefined constant."},
        {"CUMULATIVE K1", ""},
    };
    for (const StorageCase& c : cases) {
        SCOPED_TRACE(c.subcommand);
        g_seen = {};
        mClearPendingOutput();
        setConstant(1, 3); // an output that the executor left alone came back empty
        ASSERT_TRUE(run(std::string("TALLY C1 C5;\n") + c.subcommand + ".\n"));
        EXPECT_EQ(g_seen.calls, 1);
        const std::string word = std::string(c.subcommand).substr(0, std::string(c.subcommand).find(' '));
        if (*c.message == 0) {
            EXPECT_EQ(g_seen.subcommands, std::vector<std::string>{word});
            EXPECT_FALSE(wrote("* ERROR *"));
        } else {
            EXPECT_TRUE(g_seen.subcommands.empty());
            EXPECT_TRUE(wrote(c.message));
            EXPECT_TRUE(wrote("* Subcommand ignored."));
        }
    }
}

struct GroupCase {
    const char* line;
    std::vector<INT4> numbers;
    std::vector<INT4> groups;
    UINT4 message;
};

TEST_F(CdlRunTest, GroupScannerNumbersArgumentsByGroup) {
    const GroupCase cases[] = {
        {"STACK (C1 C2) (C3 C4).", {1, 2, 3, 4}, {1, 1, 2, 2}, 0},
        {"STACK (C1-C3) (C4-C6).", {1, 2, 3, 4, 5, 6}, {1, 1, 1, 2, 2, 2}, 0},
        {"STACK C4-C1.", {4, 3, 2, 1}, {1, 2, 3, 4}, 0},
        {"STACK (C1 C2) C3.", {}, {}, 339},
        {"STACK C1 (C2 C3).", {}, {}, 339},
        {"STACK (C1 C2.", {}, {}, 76},
        {"STACK C1) C2.", {}, {}, 76},
        {"STACK K1-C3.", {}, {}, 81},
        {"STACK C1 M1.", {}, {}, 207},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.line);
        mClearMessages();
        line(c.line);
        g_FreeReadState.scanPosition = 6;
        CDLParenGroupScanner scanner("STACK", "STACK");
        bool end = false, more = false;
        const bool ok = scanner.mScan(false, end, more);
        if (c.message == 0) {
            ASSERT_TRUE(ok) << (g_MessageCollector.queue.empty() ? 0u : g_MessageCollector.queue.back().id);
            std::vector<INT4> numbers;
            for (INT4 i = 0; i < scanner.mGetNumArgs(); ++i)
                numbers.push_back(scanner.mGetArg(i)->i4VarNum);
            EXPECT_EQ(numbers, c.numbers);
            EXPECT_EQ(scanner.m_vi4GroupNums, c.groups);
            EXPECT_TRUE(end);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(queued(static_cast<INT4>(c.message)));
        }
    }
}

} // namespace
