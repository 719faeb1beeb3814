// The compiler's listing of statement and code records while the debug level is above 7.
#include "app/startup/engine_reset.h"
#include "command/macro/macro_compiler.h"
#include "command/macro/macro_errors.h"
#include "services/macro_state.h"
#include "services/session_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MacroRecordDump : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetMacroErrors();
        mClearPendingOutput();
    }
    void TearDown() override {
        g_MacroSwitches = MacroSwitches{};
        g_iMacroLevel = -99;
        mResetEngineState();
        mResetMacroErrors();
    }
    static std::vector<std::string> compile(const std::vector<std::string>& text) {
        std::size_t next = 0;
        const MacroLineSource source = [&](std::string& line) {
            if (next >= text.size())
                return false;
            line = text[next++];
            return true;
        };
        MacroFile file{"M", {}};
        mMacroCompileFile(source, file);
        std::vector<std::string> out;
        for (const auto& line : mGetPendingOutput())
            out.push_back(line.text);
        return out;
    }
};

TEST_F(MacroRecordDump, ListsStatementsThenCode) {
    const std::vector<std::string> text{"GMACRO",   "M",        "WHILE K1", "PRINT C1;",
                                        "BRIEF 1.", "ENDWHILE", "ENDMACRO"};
    g_MacroSwitches.debugLevel = 8;
    const std::vector<std::string> expected{
        // The statements as read: header, WHILE, the command with its subcommand line, ENDWHILE,
        // ENDMACRO; positions in words, texts from 1 with a separator after each line.
        "        0 type=    10 token size=     5 itval=      -1 line len=     1 pointer=       1",
        " line=M",
        "        5 type=     8 token size=     5 itval=      -1 line len=     8 pointer=       3",
        " line=WHILE K1",
        "       10 type=     2 token size=     7 itval=     189 line len=     9 pointer=      12",
        " line=PRINT C1;",
        "       17 type=     9 token size=     5 itval=      -1 line len=     8 pointer=      31",
        " line=ENDWHILE",
        "       22 type=    11 token size=     5 itval=      -1 line len=     8 pointer=      40",
        " line=ENDMACRO",
    };
    const std::vector<std::string> out = compile(text);
    ASSERT_GE(out.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(out[i], expected[i]) << i;
    // Then the code: a WHILE record followed by its 3-word exit jump, which has no text.
    bool jump = false;
    for (std::size_t i = expected.size(); i < out.size(); ++i)
        jump = jump || out[i].find("type=     5 token size=     3 itval=") != std::string::npos;
    EXPECT_TRUE(jump);
}

TEST_F(MacroRecordDump, NothingAtLevelSevenOrBelow) {
    for (const INT4 level : {0, 1, 7}) {
        g_MacroSwitches.debugLevel = level;
        mClearPendingOutput();
        EXPECT_TRUE(compile({"GMACRO", "M", "NOTE x", "ENDMACRO"}).empty()) << level;
    }
}

} // namespace
