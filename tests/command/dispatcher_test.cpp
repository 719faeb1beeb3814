#include "command/command_dictionary.h"
#include "command/dispatcher.h"
#include "commands/command_ids.h"
#include "services/ksx_message.h"
#include "services/output_state.h"
#include "services/output_units.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/yield_loop.h"
#include "support/session_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

namespace {

class DispatchTest : public SessionFixture {
protected:
    // The registry is the program's, not the engine's: a test elsewhere may leave commands in it.
    void SetUp() override {
        SessionFixture::SetUp();
        mClearCommandRegistry();
    }
    void TearDown() override {
        mClearCommandRegistry();
        mResetDispatcherState();
        SessionFixture::TearDown();
    }
    static bool queued(UINT4 id) { return g_MessageCollector.find(id) != nullptr; }
};

TEST_F(DispatchTest, DetailLevelSettings) {
    const struct {
        const char* line;
        INT4 level;
        bool refused;
    } cases[] = {
        {"BRIEF 7", 6, false}, {"BRIEF 9", 6, true}, {"BRIEF -1", 6, true},   {"NOBRIEF", 3, false},
        {"BRIEF 0", 0, false}, {"BRIEF", 2, false},  {"NOBRIEF 4", 4, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), COMMAND_CONTINUE);
        EXPECT_EQ(g_OutputState.iDetailLevel, c.level);
        EXPECT_EQ(queued(2), c.refused);
    }
}

TEST_F(DispatchTest, DetailLevelOfACommandsOwnSubcommandLastsForThatCommand) {
    mRegisterCommand(GROUP_SESSION, CMD_DESC, {[](INT4&) { g_OutputState.iDetailLevel = 5; }, nullptr});
    run("BRIEF 3");
    run("DESC C1");
    EXPECT_EQ(g_OutputState.iDetailLevel, 3);
}

TEST_F(DispatchTest, WidthAndHeightSettings) {
    run("OW 40");
    EXPECT_EQ(g_OutputState.iOutputWidth, 40);
    EXPECT_EQ(g_OutputState.iRestoredOutputWidth, 40);
    EXPECT_EQ(g_SessionControl.iFieldsPerLine, 3);
    EXPECT_EQ(g_SessionControl.iGraphWidth, 22);
    for (const char* refused :
         {"OW 29", "OW 133", "OH 9", "IW 8", "IW 513", "WIDTH 9", "WIDTH 151", "HEIGHT 4", "HEIGHT 401"}) {
        SCOPED_TRACE(refused);
        run(refused);
        EXPECT_TRUE(queued(2));
    }
    EXPECT_EQ(g_OutputState.iOutputWidth, 40);
    EXPECT_EQ(g_OutputState.iScreenHeight, 0);
    EXPECT_EQ(g_FreeReadState.lineLength, 160);
    EXPECT_EQ(g_SessionControl.iGraphWidth, 22);
    EXPECT_EQ(g_SessionControl.iGraphHeight, 17);

    run("OH 20");
    EXPECT_EQ(g_OutputState.iScreenHeight, 20);
    EXPECT_EQ(g_OutputState.iPageLength, 20);
    EXPECT_EQ(g_OutputState.iBatchHeight, 60);
    run("OH 0");
    EXPECT_EQ(g_OutputState.iPageLength, 0);
    run("IW 200");
    EXPECT_EQ(g_FreeReadState.lineLength, 200);
    run("WIDTH 150");
    EXPECT_EQ(g_SessionControl.iGraphWidth, 150);
    run("HEIGHT 400");
    EXPECT_EQ(g_SessionControl.iGraphHeight, 400);
}

TEST_F(DispatchTest, OutputHeightOfABatchSessionAndOfAnOutputFile) {
    run("BATCH");
    run("OH 30");
    EXPECT_EQ(g_OutputState.iBatchHeight, 30);
    EXPECT_EQ(g_OutputState.iScreenHeight, 0);
    EXPECT_EQ(g_OutputState.iPageLength, 30);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    mAttachOutputUnit(20, file); // an output file with a page height of 60
    g_OutputState.iOutputUnit = 20;
    run("OH 70");
    EXPECT_EQ(g_OutputState.iPageLength, 60);
    run("OH 0");
    EXPECT_EQ(g_OutputState.iPageLength, 60); // h + the file height
    g_OutputState.iOutputUnit = g_OutputState.iTerminalUnit;
    mDetachOutputUnit(20);
    std::fclose(file);
}

TEST_F(DispatchTest, SwitchCommands) {
    const struct {
        const char* line;
        const INT4* flag;
        INT4 value;
    } cases[] = {
        {"ECHO", &g_SessionControl.bEchoExecLines, 1},
        {"NOECHO", &g_SessionControl.bEchoExecLines, 0},
        {"NOCONSTANT", &g_SessionControl.bFitConstant, 0},
        {"CONSTANT", &g_SessionControl.bFitConstant, 1},
        {"NOTITLE", &g_SessionControl.bShowTitles, 0},
        {"TITLE", &g_SessionControl.bShowTitles, 1},
        {"NOPROMPT", &g_SessionControl.bConfirmPrompts, 0},
        {"GSTD", &g_SessionControl.bProfessionalGraphics, 0},
        {"GPRO", &g_SessionControl.bProfessionalGraphics, 1},
        {"BATCH", &g_OutputState.bInteractive, 0},
        {"TSHARE", &g_OutputState.bInteractive, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        run(c.line);
        EXPECT_EQ(*c.flag, c.value);
    }
    run("NOYIELD");
    EXPECT_FALSE(mIsYieldEnabled());
    run("YIELD");
    EXPECT_TRUE(mIsYieldEnabled());
    run("UC");
    EXPECT_EQ(mGetCaseSwitch(), 1);
    run("LC");
    EXPECT_EQ(mGetCaseSwitch(), 0);
}

TEST_F(DispatchTest, ResultWords) {
    const struct {
        const char* line;
        INT4 result;
    } cases[] = {
        {"STOP", COMMAND_LEAVE},      {"EXIT", COMMAND_LEAVE},         {"QUIT", COMMAND_LEAVE},
        {"RESTART", COMMAND_RESTART}, {"%MACRO", COMMAND_MACRO},       {"MCEXEC", COMMAND_MACRO},
        {"END", COMMAND_CONTINUE},    {"NOTE text", COMMAND_CONTINUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(c.line), c.result);
        EXPECT_EQ(mGetErrorCount(), 0);
    }
}

TEST_F(DispatchTest, UnregisteredCommandIsNotAvailable) {
    for (const char* line :
         {"DESC C1", "REGRESS C1 1 C2", "TYPE 'x'", "PLOT C1 C2", "FFDESIGN 3 8", "CORR C1 C2"}) {
        SCOPED_TRACE(line);
        mClearMessages();
        run(line);
        const KsxMessageRecord* record = g_MessageCollector.find(48191);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->text.str(),
                  std::string(line).substr(0, std::string(line).find_first_of(" ")).substr(0, 4) +
                      " is not available in this version of Kestrix.");
    }
}

TEST_F(DispatchTest, RegisteredRoutinesRunReaderThenExecutor) {
    static std::vector<std::string> calls;
    calls.clear();
    mRegisterCommand(GROUP_SESSION, CMD_DESC,
                     {[](INT4&) { calls.push_back("reader"); }, [](INT4&) { calls.push_back("executor"); }});
    mRegisterCommand(GROUP_ARITHMETIC, CMD_CLASS_COLUMN_STATISTIC,
                     {[](INT4&) {
                          calls.push_back("column statistic " +
                                          std::to_string(g_StatementState.iCommandSubcode));
                      },
                      nullptr});
    run("DESCRIBE C1");
    EXPECT_EQ(g_StatementState.iStatementStatus, 28); // group 2 commands carry their number
    run("MEAN C1");
    EXPECT_EQ(calls, (std::vector<std::string>{"reader", "executor", "column statistic 2"}));
}

TEST_F(DispatchTest, ProfessionalGraphCommandsNeedProfessionalGraphics) {
    run("GSTD");
    run("CHART C1");
    EXPECT_TRUE(queued(141));
    EXPECT_EQ(g_SessionControl.bProfessionalGraphics, 0);
    EXPECT_NE(sessionText().find("* NOTE  * Character graphs are obsolete."), std::string::npos);
}

TEST_F(DispatchTest, ObsoleteAndUnsupportedCommands) {
    run("NEWS");
    EXPECT_NE(sessionText().find("* NOTE * Command not supported in this version of Kestrix."),
              std::string::npos);
    run("SYSTEM");
    EXPECT_NE(sessionText().find("* ERROR * Unknown KESTRIX command:  SYST"), std::string::npos);
}

TEST_F(DispatchTest, SevereErrorStaysInABatchSessionUntilZerr) {
    run("BATCH");
    run("BASE 1 2");
    EXPECT_EQ(mGetSevereErrorCount(), 1);
    run("OW 40"); // finds the error in force and does nothing
    EXPECT_EQ(mGetErrorCount(), 1);
    EXPECT_EQ(g_OutputState.iOutputWidth, 79);
    run("ZERR");
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(mGetSevereErrorCount(), 0);
    run("OW 40");
    EXPECT_EQ(g_OutputState.iOutputWidth, 40);
}

TEST_F(DispatchTest, TypedCommandsOfAnInteractiveSessionStartClean) {
    run("BASE 1 2");
    EXPECT_EQ(mGetSevereErrorCount(), 1);
    run("OW 40");
    EXPECT_EQ(g_OutputState.iOutputWidth, 40);
}

TEST_F(DispatchTest, SettingsCommandsForgetTheirOwnSevereErrors) {
    run("BATCH");
    run("OH 5"); // refused at severity level 3
    run("OW 40");
    EXPECT_EQ(g_OutputState.iOutputWidth, 40);
}

} // namespace
