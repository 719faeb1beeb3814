// The macro compiler (statements, block structure, labels, calls) and the executor's control
// flow on programs without session commands.
#include "app/startup/engine_reset.h"
#include "command/macro/macro_compiler.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_executor.h"
#include "services/macro_state.h"
#include "services/session_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MacroCompiler : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetMacroErrors();
        mClearPendingOutput();
    }
    void TearDown() override {
        mSetMacroStatementBudget(0);
        mResetEngineState();
        mResetMacroErrors();
        g_iMacroLevel = -99;
    }

    static MacroFile compile(const std::vector<std::string>& lines) {
        g_iMacroLevel = -99;
        std::size_t next = 0;
        const MacroLineSource source = [&](std::string& line) {
            if (next >= lines.size())
                return false;
            line = lines[next++];
            return true;
        };
        MacroFile file;
        mMacroCompileFile(source, file);
        return file;
    }
    static std::vector<std::string> output() {
        std::vector<std::string> out;
        for (const auto& line : mGetPendingOutput())
            out.push_back(line.text);
        return out;
    }
};

std::vector<std::string> routine(const std::vector<std::string>& body) {
    std::vector<std::string> lines{"GMACRO", "TEST"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.emplace_back("ENDMACRO");
    return lines;
}

// The kinds and links of the compiled records, as "kind:link".
std::vector<std::string> shape(const MacroRoutine& r) {
    std::vector<std::string> out;
    for (const MacroRecord& record : r.code)
        out.push_back(std::to_string(record.kind) + ":" + std::to_string(record.link));
    return out;
}

TEST_F(MacroCompiler, JumpsAreLinked) {
    struct Case {
        std::vector<std::string> body;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        // IF without ELSE: the conditional jump goes to the ENDIF.
        {{"IF K1", "ZERR", "ENDIF"}, {"15:1", "4:-1", "5:4", "2:1", "6:-1", "8:-1"}},
        // IF, ELSEIF, ELSE: each false branch goes to the next test, each taken one to the ENDIF.
        {{"IF K1", "ZERR", "ELSEIF K2", "ZERR", "ELSE", "ZERR", "ENDIF"},
         {"15:1", "4:-1", "5:5", "2:1", "7:10", "19:-1", "5:9", "2:1", "7:10", "2:1", "6:-1", "8:-1"}},
        // WHILE with BREAK and NEXT inside an IF: BREAK goes to the ENDWHILE, NEXT to the WHILE.
        {{"WHILE K1", "IF K2", "BREAK", "ELSE", "NEXT", "ENDIF", "ENDWHILE"},
         {"15:1", "9:1", "5:10", "4:-1", "5:7", "14:10", "7:8", "13:1", "6:-1", "18:1", "10:-1", "8:-1"}},
        // DO and the label depth of MLABEL; GOTO out of the loop to the top level.
        {{"DO K1 = 1:2", "MLABEL 7", "GOTO 8", "ENDDO", "MLABEL 8"},
         {"15:1", "11:1", "5:6", "16:1", "3:7", "17:1", "12:-1", "16:0", "8:-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.front());
        mResetMacroErrors();
        const MacroFile file = compile(routine(c.body));
        ASSERT_EQ(file.routines.size(), 1u);
        EXPECT_TRUE(file.routines[0].compiled);
        EXPECT_EQ(shape(file.routines[0]), c.expected);
    }
}

TEST_F(MacroCompiler, StructureErrors) {
    struct Case {
        std::vector<std::string> body;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {{"DO K1 = 1:3"},
         {"** ERROR ** Un-closed Do loop. May need an ENDDO.",
          "** ERROR ** Macro syntax error. Parsing stopped at: ENDMACRO"}},
        {{"WHILE K1"},
         {"** ERROR ** Un-closed WHILE loop. May need an ENDWHILE.",
          "** ERROR ** Macro syntax error. Parsing stopped at: ENDMACRO"}},
        {{"IF K1", "ELSE", "ELSE"},
         {"** ERROR ** IF structure not complete. May need an ENDIF.",
          "** ERROR ** Macro syntax error. Parsing stopped at: ELSE"}},
        {{"ENDDO"},
         {"** ERROR ** Missing DO statement.", "** ERROR ** Macro syntax error. Parsing stopped at: ENDDO"}},
        {{"ENDWHILE"},
         {"** ERROR ** Missing WHILE statement.",
          "** ERROR ** Macro syntax error. Parsing stopped at: ENDWHILE"}},
        {{"ELSE"},
         {"** ERROR ** Missing IF statement.", "** ERROR ** Macro syntax error. Parsing stopped at: ELSE"}},
        {{"NEXT"}, {"", "** ERROR ** Macro syntax error. Parsing stopped at: NEXT"}},
        {{"IF K1", "NEXT", "ENDIF"}, {"** ERROR ** Macro syntax error. Parsing stopped at: NEXT"}},
        {{"GOTO 3"}, {"** ERROR ** Illegal GOTO, no label for: 3"}},
        {{"GOTO 3", "WHILE K1", "MLABEL 3", "ENDWHILE"},
         {"** ERROR ** Illegal jump into a block, label is:3"}},
        {{"MLABEL 3", "MLABEL 3"}, {"** ERROR ** Duplicate MLABEL statement: 3"}},
        {{"GOTO X1"},
         {"** ERROR **  Illegal labels: X1", "             Labels are integers up to 8 digits."}},
        {{"MCONSTANT K"}, {"** ERROR ** Declaration not allowed in all global macro mode."}},
        {{"NOTE a", "DECIMAL ."}, {"** ERROR ** Illegal line inside the routine: DECIMAL ."}},
        {{"FROBNICATE 3"}, {"** ERROR ** Unknown Kestrix command: FROBNICATE 3"}},
        {{"PRINT C1 &", "IF K1"},
         {"** ERROR ** Expecting a subcommand or a continuation line. Line encountered:", "          IF K1",
          "** NOTE ** Last line was: PRINT C1 &"}},
        {{"ENDIF extra"},
         {"* WARNING * Line has extra text:ENDIF extra", "", "** ERROR ** Missing IF statement.",
          "** ERROR ** Macro syntax error. Parsing stopped at: ENDIF"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.front());
        mResetMacroErrors();
        mClearPendingOutput();
        const MacroFile file = compile(routine(c.body));
        std::vector<std::string> lines = output();
        std::erase(lines, std::string());
        std::vector<std::string> expected = c.expected;
        std::erase(expected, std::string());
        EXPECT_EQ(lines, expected);
        ASSERT_FALSE(file.routines.empty());
        EXPECT_FALSE(file.routines[0].compiled);
    }
}

TEST_F(MacroCompiler, FileErrors) {
    const MacroFile stray = compile({"NOTE one", "NOTE two", "GMACRO", "X", "ENDMACRO"});
    EXPECT_TRUE(stray.routines.empty());
    EXPECT_EQ(output(),
              (std::vector<std::string>{"** ERROR ** Expecting a macro header. Found instead: NOTE one",
                                        "** ERROR ** Expecting a macro header. Found instead: NOTE two"}));
    mClearPendingOutput();
    mResetMacroErrors();
    const MacroFile unfinished = compile({"GMACRO", "X", "ZERR"});
    EXPECT_EQ(output(), (std::vector<std::string>{"** ERROR ** Unexpected end of file."}));
    mClearPendingOutput();
    mResetMacroErrors();
    const MacroFile mixed = compile({"GMACRO", "X", "ENDMACRO", "MACRO", "Y", "ENDMACRO"});
    EXPECT_EQ(output(), (std::vector<std::string>{"** ERROR ** Cannot mix global and local macros."}));
    mClearPendingOutput();
    mResetMacroErrors();
    const MacroFile supplied = compile({"GMACRO", "X", "GMACRO", "Y", "ENDMACRO"});
    ASSERT_EQ(supplied.routines.size(), 2u);
    EXPECT_TRUE(supplied.routines[0].compiled);
    EXPECT_TRUE(supplied.routines[1].compiled);
    EXPECT_EQ(output(),
              (std::vector<std::string>{"** NOTE ** Missing an ENDMACRO. An ENDMACRO is supplied."}));
}

TEST_F(MacroCompiler, CallsAreResolved) {
    MacroProgram program;
    program.files.push_back({"MAIN", {}});
    program.files[0] = compile({"GMACRO", "MAIN", "CALL SECOND", "%OTHER", "MC other", "CALL MISSING",
                                "ENDMACRO", "GMACRO", "SECOND", "ENDMACRO"});
    program.files[0].name = "MAIN";
    mClearPendingOutput();
    mMacroResolveCalls(program, 0);
    const std::vector<MacroRecord>& code = program.files[0].routines[0].code;
    EXPECT_EQ(code[1].link, 1);
    EXPECT_EQ(code[2].link, 100);
    EXPECT_EQ(code[3].link, 100);
    EXPECT_EQ(code[4].link, -1);
    ASSERT_EQ(program.files.size(), 2u);
    EXPECT_EQ(program.files[1].name, "OTHER");
    EXPECT_EQ(output(), (std::vector<std::string>{"** ERROR ** Undefined routine: MISSING"}));
}

// A run that never ends stops at the statement budget and says so.
TEST_F(MacroCompiler, StatementBudgetEndsTheRunAndSaysSo) {
    MacroProgram program;
    program.files.push_back(compile(routine({"MLABEL 1", "GOTO 1"})));
    ASSERT_TRUE(program.files[0].routines[0].compiled);
    mSetMacroStatementBudget(1000);
    mClearPendingOutput();
    INT4 reset = 0;
    mMacroExecute(program, reset);
    EXPECT_EQ(output(), (std::vector<std::string>{
                            "* Macro exiting: the limit of 2147000000 statements in one run was reached."}));
    EXPECT_EQ(reset, 1);
}

TEST_F(MacroCompiler, LoopAndCallLimits) {
    // 21 nested loops end the run.
    std::vector<std::string> body;
    for (int i = 0; i < 21; ++i)
        body.emplace_back("WHILE 1");
    for (int i = 0; i < 21; ++i)
        body.emplace_back("ENDWHILE");
    MacroProgram loops;
    loops.files.push_back(compile(routine(body)));
    mClearPendingOutput();
    INT4 reset = 0;
    mSetMacroConditionEvaluator([](const std::string&, std::vector<double>& values) {
        values.assign(1, 1.0);
        return true;
    });
    mMacroExecute(loops, reset);
    mSetMacroConditionEvaluator(nullptr);
    EXPECT_EQ(output(), (std::vector<std::string>{"** ERROR ** Too many nested layers of loops."}));
}

} // namespace
