// One row per macro error that a macro text can reach: the text is compiled (and run when the
// error belongs to the run) and the row's code must have been reported.
#include "app/startup/engine_reset.h"
#include "command/macro/macro_compiler.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_executor.h"
#include "command/macro/macro_invocation_check.h"
#include "services/macro_state.h"
#include "services/session_link.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/workbook.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class MacroErrorTable : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetMacroErrors();
        mSetMacroConditionEvaluator([](const std::string&, std::vector<double>& values) {
            values.assign(1, 1.0);
            return true;
        });
    }
    void TearDown() override {
        mSetMacroConditionEvaluator(nullptr);
        mDeleteWorkBook();
        mResetEngineState();
        mResetMacroErrors();
        g_iMacroLevel = -99;
    }
};

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return out;
}

std::string nestedIfs(int n) {
    std::string text = "GMACRO\nM\n";
    for (int i = 0; i < n; ++i)
        text += "IF 1\n";
    for (int i = 0; i < n; ++i)
        text += "ENDIF\n";
    return text + "ENDMACRO";
}

// An invoking line of `count` number arguments, continued over lines of 50.
std::string manyArguments(int count) {
    std::string text = "%M";
    for (int i = 0; i < count; ++i)
        text += i > 0 && i % 50 == 0 ? " &\n1" : " 1";
    return text;
}

// An invoking line of `count` text constants.
std::string textArguments(int count) {
    std::string text = "%M";
    for (int i = 0; i < count; ++i)
        text += " 'text'";
    return text;
}

// A current worksheet whose constants are all in use.
void fillConstants() {
    mDeleteWorkBook();
    mAddWorksheet(1);
    for (INT4 k = 1; k <= 1000; ++k)
        mSetConstant(k, 1.0);
}

// A current worksheet with one free constant.
void oneFreeConstant() {
    mDeleteWorkBook();
    mAddWorksheet(1);
    for (INT4 k = 1; k <= 999; ++k)
        mSetConstant(k, 1.0);
}

void freshWorksheet() {
    mDeleteWorkBook();
    mAddWorksheet(1);
}

// A cell store with a few hundred free cells: no room for a routine's frame.
void smallStore() {
    INT4 top = 0;
    mGetCellStoreTop(top);
    mSetCellStoreSize(top + 300);
}

std::string selfCalls() {
    return "GMACRO\nM\nCALL M\nENDMACRO";
}

// The invoking line's own check: what it lets through and the first error it stops at.
TEST_F(MacroErrorTable, InvokingLineCheck) {
    struct Row {
        std::string line;
        INT4 code; // 0: accepted
    };
    const Row rows[] = {
        {"%M C1-C3 K2 'A name' 1:3 -4 M1", 0},
        {"%M C1 &\nC2-C4;\nSUB K1-K3.", 0},
        {"%'my file' C1", 0},
        {"%M C4001", 21},
        {"%M C1-K2", 51},
        {"%M C1-", 27},
        {"%M C1-X", 21},
        {"%M 'A'-C2", 11},
        {"%M C1 = 2", 27},
        {"%M \"C1", 50},
        {"%M C1;\nSUB K1, K2.", 27},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        mResetMacroErrors();
        EXPECT_EQ(mMacroCheckInvocation(lines(row.line)), row.code == 0);
        for (INT4 code = 1; code <= 58; ++code)
            EXPECT_EQ(g_MacroErrors.counts[code], code == row.code ? 1 : 0) << "code " << code;
        if (row.code != 0) {
            EXPECT_EQ(g_MacroErrors.highestSeverity, 6);
        }
    }
}

TEST_F(MacroErrorTable, EveryReachableCode) {
    struct Row {
        INT4 code;
        std::string text;
        bool run;                              // the error belongs to the run
        std::string invocation = "";           // the invoking line of a run
        std::function<void()> setup = nullptr; // the worksheet the run needs
    };
    const std::vector<Row> rows{
        {1, "MACRO\nM\nMCONSTANT LONGNAME9\nENDMACRO", false},
        {2, "MACRO\nM X\nNOTE x\nENDMACRO", false},
        {3, "MACRO\nM Y.1-Y.4\nMCOLUMN Y.1-Y.5\nENDMACRO", false},
        {4, "MACRO\nM X X\nMCOLUMN X\nENDMACRO", false},
        {5, "MACRO\nM\nMCOLUMN W W\nENDMACRO", false},
        {6, "GMACRO\nM\nNOTE x", false},
        {7, "MACRO\nM X\nMCOLUMN X.1\nENDMACRO", false},
        {8, "GMACRO\nM\nPRINT C1 &\nIF K1\nENDMACRO", false},
        {9, "MACRO\nM Y.1-Y.N Z.1-Z.M\nENDMACRO", false},
        {10, "GMACRO\nM\nFROBNICATE\nENDMACRO", false},
        {12, nestedIfs(120), false},
        {13, "GMACRO\nM\nENDDO\nENDMACRO", false},
        {14, "GMACRO\nM\nDO 'K1 = 1:2\nENDDO\nENDMACRO", true},
        {15, "GMACRO\nM\nNOTE x\nDECIMAL .\nENDMACRO", false},
        {16, "NOTE x\nGMACRO\nM\nENDMACRO", false},
        {18, "GMACRO\nM\nCALL NOWHERE\nENDMACRO", false},
        {19, "GMACRO\nM\nA.B.C\nENDMACRO", false},
        {24, "GMACRO\nM\nDO K1 = 1:2/-1\nENDDO\nENDMACRO", true},
        {25, "GMACRO\nM\nKKSET NONAME 'x'\nENDMACRO", true},
        {28, "GMACRO\nM\nENDMACRO\nMACRO\nN\nENDMACRO", false},
        {29, "GMACRO\n5\nENDMACRO", false},
        {30, "MACRO\nM A-B\nENDMACRO", false},
        {31, "GMACRO\nM\nMLABEL 1\nMLABEL 1\nENDMACRO", false},
        {32, "GMACRO\nM X\nENDMACRO", false},
        {33, "GMACRO\nM\nMCOLUMN X\nENDMACRO", false},
        {34, "GMACRO\nM\nDEFAULT X = 1\nENDMACRO", false},
        {35, "MACRO\nM (A\nMCOLUMN A\nENDMACRO", false},
        {37, "GMACRO\nM\nIF 1\nBREAK\nENDIF\nENDMACRO", true},
        {38, "GMACRO\nM\nGOTO 1\nWHILE 1\nMLABEL 1\nENDWHILE\nENDMACRO", false},
        {39, "GMACRO\nM\nGOTO 1\nENDMACRO", false},
        {40, selfCalls(), true},
        {42, "GMACRO\nM\nDO K1 1:2\nENDDO\nENDMACRO", true},
        {43, "GMACRO\nM\nDO C1 = 1:2\nENDDO\nENDMACRO", true},
        {44, "GMACRO\nM\nDO K1 = 1 )\nENDDO\nENDMACRO", true},
        {52, "MACRO\nM X;\nOPTION A;\nOPTIONS B.\nMCOLUMN X A B\nENDMACRO", false},
        {53, "GMACRO\nM\nGOTO X\nENDMACRO", false},
        {54, "GMACRO\nM\nKKCAT K1 K2 K3\nENDMACRO", true},
        {20, "MACRO\nM X;\nS F.\nMCOLUMN X\nMCONSTANT F S\nDEFAULT X = 1\nENDMACRO", true, "%M C1"},
        {21, "MACRO\nM X\nMCOLUMN X\nENDMACRO", true, "%M K1"},
        {22, "MACRO\nM X\nMCOLUMN X\nENDMACRO", true, "%M C1;"},
        {36, "MACRO\nM X\nMCOLUMN X\nENDMACRO", true, "%M C1 C2"},
        {51, "MACRO\nM X\nMCOLUMN X\nENDMACRO", true, "%M C1-K2"},
        {57, "MACRO\nM X\nMCONSTANT X\nENDMACRO", true, "%M 1:C2"},
        {49, "MACRO\nM X;\nS F.\nMCOLUMN X\nMCONSTANT F S\nDEFAULT F = 'x'\nENDMACRO", true, "%M C1"},
        {23, "MACRO\nM X\nMCONSTANT X\nENDMACRO", true, "%M 5", fillConstants},
        {48, "MACRO\nM\nMFREE F\nENDMACRO", true, "%M"},
        {47, "MACRO\nM\nMCONSTANT A B\nENDMACRO", true, "%M", oneFreeConstant},
        {58, "MACRO\nM X\nMCONSTANT X\nENDMACRO", true, manyArguments(300)},
        {11, "MACRO\nM X\nMCOLUMN X\nENDMACRO", true, "%M 'A'-C2"},
        {27, "MACRO\nM X\nMCOLUMN X\nENDMACRO", true, "%M (C2)"},
        {50, "MACRO\nM X\nMCOLUMN X\nENDMACRO", true, "%M C1;\nSUB 'C2.\nEND"},
        {46, "GMACRO\nM\nNOTE x\nENDMACRO", true, "%M", smallStore},
        // Last: its closing message stays queued.
        {56, "MACRO\nM X.1-X.N\nMCONSTANT X.1-X.N N\nENDMACRO", true, textArguments(26), freshWorksheet},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("macro error " + std::to_string(row.code));
        mResetMacroErrors();
        mClearPendingOutput();
        g_iMacroLevel = -99;
        const INT4 storeSize = mGetCellStoreSize();
        const std::vector<std::string> text = lines(row.text);
        std::size_t next = 0;
        const MacroLineSource source = [&](std::string& line) {
            if (next >= text.size())
                return false;
            line = text[next++];
            return true;
        };
        MacroProgram program;
        program.files.push_back({"M", {}});
        mMacroCompileFile(source, program.files[0]);
        if (!row.run || g_MacroErrors.counts[row.code] > 0) {
            mMacroResolveCalls(program, 0);
        } else {
            ASSERT_FALSE(program.files[0].routines.empty());
            ASSERT_TRUE(program.files[0].routines[0].compiled);
            mMacroResolveCalls(program, 0);
            program.invocation = lines(row.invocation);
            if (row.setup)
                row.setup();
            if (row.code == 22)
                program.invocation.push_back("OTHER C2.");
            INT4 reset = 0;
            if (mMacroCheckInvocation(program.invocation))
                mMacroExecute(program, reset);
        }
        mSetCellStoreSize(storeSize);
        EXPECT_GE(g_MacroErrors.counts[row.code], 1) << [] {
            std::string s;
            for (const auto& l : mGetPendingOutput())
                s += l.text + "\n";
            return s;
        }();
    }
}

} // namespace
