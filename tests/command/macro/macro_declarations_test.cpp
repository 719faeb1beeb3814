// Templates, declarations and default statements of local macros.
#include "app/startup/engine_reset.h"
#include "command/macro/macro_compiler.h"
#include "command/macro/macro_errors.h"
#include "services/engine_support.h"
#include "services/macro_state.h"
#include "services/session_link.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MacroDeclarations : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetMacroErrors();
        mClearPendingOutput();
    }
    void TearDown() override {
        mSetInputListSeparatorByRef(" ");
        mResetEngineState();
        mResetMacroErrors();
        g_iMacroLevel = -99;
    }

    // Compiles one local routine; its head lines, then a body of one NOTE.
    static MacroRoutine compile(const std::vector<std::string>& head) {
        g_iMacroLevel = -99;
        mResetMacroErrors();
        mClearPendingOutput();
        std::vector<std::string> lines{"MACRO"};
        lines.insert(lines.end(), head.begin(), head.end());
        lines.emplace_back("NOTE body");
        lines.emplace_back("ENDMACRO");
        std::size_t next = 0;
        const MacroLineSource source = [&](std::string& line) {
            if (next >= lines.size())
                return false;
            line = lines[next++];
            return true;
        };
        MacroFile file;
        mMacroCompileFile(source, file);
        return file.routines.empty() ? MacroRoutine{} : file.routines[0];
    }
    static std::vector<std::string> output() {
        std::vector<std::string> out;
        for (const auto& line : mGetPendingOutput())
            if (!line.text.empty())
                out.push_back(line.text);
        return out;
    }
};

std::string entries(const MacroRoutine& r) {
    std::string out;
    for (const MacroTemplateEntry& e : r.arguments)
        out += std::to_string(e.kind) + ":" + e.name + ":" + std::to_string(e.first) + ":" +
               std::to_string(e.last) + " ";
    return out;
}

std::string declarations(const MacroRoutine& r) {
    std::string out;
    for (const MacroDeclaration& d : r.declarations)
        out += std::to_string(d.code) + ":" + d.name + ":" + std::to_string(d.first) + ":" +
               std::to_string(d.last) + " ";
    return out;
}

TEST_F(MacroDeclarations, TemplatesAndDeclarations) {
    struct Case {
        std::vector<std::string> head;
        std::string arguments;
        std::string declared;
    };
    const std::vector<Case> cases{
        {{"SUB X", "MCONSTANT X W"}, "98:SUB X:-1:-1 12:X:0:0 ", "12:X:0:0 2:W:0:0 "},
        {{"SUB X Y.1-Y.N;", "OPT Z.", "MCOLUMN X Y.1-Y.N Z", "MCONSTANT OPT"},
         "98:SUB X Y.1-Y.N;:-1:-1 13:X:0:0 13:Y:1:-99 19:N:0:0 99:OPT:-1:-1 13:Z:0:0 ",
         "13:X:0:0 13:Y:1:-99 13:Z:0:0 99:OPT:-1:-1 "},
        {{"SUB (A B)", "PCONSTANT A", "MMATRIX B"},
         "98:SUB (A B):-1:-1 12:A:0:0 14:B:0:0 ",
         "12:A:0:0 14:B:0:0 "},
        {{"SUB", "MCOLUMN T.1-T.3 &", "U", "MFREE V"}, "98:SUB:-1:-1 ", "3:T:1:3 3:U:0:0 7:V:0:0 "},
        // STORED CONSTANT declares the names after CONSTANT.
        {{"SUB", "STORED CONSTANT S1 S2"}, "98:SUB:-1:-1 ", "2:S1:0:0 2:S2:0:0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.front());
        const MacroRoutine r = compile(c.head);
        EXPECT_EQ(entries(r), c.arguments);
        EXPECT_EQ(declarations(r), c.declared);
        EXPECT_EQ(output(), std::vector<std::string>{});
    }
}

TEST_F(MacroDeclarations, Errors) {
    struct Case {
        std::vector<std::string> head;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {{"SUB X"}, {"** ERROR ** Undeclared arguments: X"}},
        {{"SUB X X", "MCOLUMN X"},
         {"** ERROR ** Illegal variable name: X",
          "   Possible causes: Variable name is used twice, or variable and subcommand",
          "   use the same name, or Suffixed variables do not appear in one block"}},
        {{"SUB", "MCOLUMN W W"},
         {"** ERROR ** Suffixed variables do not appear in one block",
          "            or a variable is declared twice: W"}},
        {{"SUB", "MCONSTANT LONGNAME9"}, {"** ERROR ** Name too long: LONGNAME9"}},
        {{"SUB Y.1-Y.4", "MCOLUMN Y.1-Y.5"}, {"** ERROR ** Illegal suffixed variable: Y.5"}},
        {{"SUB Y.1-Y.4", "MCOLUMN Y.2-Y.4"}, {"** ERROR ** Illegal suffixed variable: Y.2"}},
        {{"SUB Y.1-Y.N Z.1-Z.M", "MCOLUMN Y.1-Y.N Z.1-Z.M"},
         {"** ERROR ** Second variable length argument M is illegal."}},
        {{"SUB A-B", "MCOLUMN A"}, {"** ERROR ** Illegal through construct on line: SUB A-B"}},
        {{"SUB (A (B))"}, {"** ERROR ** Syntax error: SUB (A (B))"}},
        {{"SUB (A", "MCOLUMN A"}, {"** ERROR ** Unbalanced quotes or parentheses in: SUB (A"}},
        {{"SUB X;", "OPTION A;", "OPTIONS B.", "MCOLUMN X A B"},
         {"** ERROR ** Duplicate subcommand: OPTIONS"}},
        {{"SUB X", "MCOLUMN X.1"}, {"** ERROR ** Argument declaration error: X"}},
        {{"SUB", "MCOLUMN 5"}, {"** ERROR ** Syntax error: MCOLUMN 5"}},
        {{"SUB", "MCOLUMN W", "NOTE x", "MCOLUMN V"},
         {"** ERROR ** Illegal line inside the routine: MCOLUMN V"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.front() + " / " + c.head.back());
        compile(c.head);
        EXPECT_EQ(output(), c.expected);
    }
}

TEST_F(MacroDeclarations, DefaultsAndDecimal) {
    mSetInputListSeparatorByRef(";");
    const MacroRoutine r = compile({"SUB X", "MCONSTANT X", "DEFAULT X = 1 &", "  + 2", "DECIMAL ,"});
    EXPECT_EQ(r.defaults, (std::vector<std::string>{"DEFAULT X = 1     + 2"}));
    EXPECT_EQ(r.decimal[0], 1);
    EXPECT_EQ(r.decimal[1], 2);
    EXPECT_EQ(output(), std::vector<std::string>{});
}

} // namespace
