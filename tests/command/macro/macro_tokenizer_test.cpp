// The macro tokenizer and its text routines.
#include "app/startup/engine_reset.h"
#include "command/macro/macro_errors.h"
#include "command/macro/macro_tokenizer.h"
#include "services/engine_support.h"
#include "services/macro_state.h"
#include "services/session_link.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Token {
    INT4 type;
    std::string text;
    double value;
    bool operator==(const Token&) const = default;
};

std::vector<Token> tokens(const std::string& text) {
    std::vector<Token> out;
    INT4 p = 1;
    const INT4 end = static_cast<INT4>(text.size());
    for (int guard = 0; guard < 100; ++guard) {
        INT4 type = 0, length = 0;
        double value = 0;
        char token[16];
        mMacroNextToken(text.data(), p, end, type, token, length, 16, value);
        if (type == MACRO_TOKEN_END)
            break;
        out.push_back({type, std::string(token, static_cast<std::size_t>(length)), value});
    }
    return out;
}

class MacroTokenizer : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetMacroErrors();
        mSetInputListSeparatorByRef(",");
    }
    void TearDown() override {
        mResetEngineState();
        mResetMacroErrors();
        mSetMacroConstantReader(nullptr);
    }
};

TEST_F(MacroTokenizer, Tokens) {
    EXPECT_EQ(tokens("  ,  X"), (std::vector<Token>{{234, "X", 0}}));
    EXPECT_EQ(tokens("-.5 - 5"), (std::vector<Token>{{1, "-.5", -0.5}, {-1, "-", 0}, {1, "5", 5}}));
    EXPECT_EQ(tokens("C5."), (std::vector<Token>{{234, "C5", 0}, {-1, ".", 0}}));
    EXPECT_EQ(tokens("1E400")[0].value, kMissingValue);
    EXPECT_EQ(tokens("1E-400")[0].value, 0.0);
    // small numbers a double holds keep their value (LET K1 = 2.5E-200 is not 0)
    EXPECT_DOUBLE_EQ(tokens("2.5E-200")[0].value, 2.5E-200);
    EXPECT_DOUBLE_EQ(tokens("-1E-100")[0].value, -1E-100);
    EXPECT_DOUBLE_EQ(tokens("3E-310")[0].value, 3E-310);
    EXPECT_EQ(tokens("2.5E")[0].value, 2.5);
    EXPECT_EQ(tokens("1.5e+3")[0].value, 1500.0);
    EXPECT_EQ(tokens("0.1")[0].value, 0.1);
    EXPECT_EQ(tokens("'*'")[0], (Token{1, "'*'", kMissingValue}));
    EXPECT_EQ(tokens("A_b.c2 ;"), (std::vector<Token>{{234, "A_b.c2", 0}, {-1, ";", 0}}));
    mSetInputListSeparatorByRef(";");
    EXPECT_EQ(tokens("  ,  X"), (std::vector<Token>{{-1, ",", 0}, {234, "X", 0}}));

    mClearPendingOutput();
    EXPECT_EQ(tokens("A.B.C")[0].type, -1);
    ASSERT_FALSE(mGetPendingOutput().empty());
    EXPECT_EQ(mGetPendingOutput().back().text, "** ERROR ** Syntax error: A.B.C");
    EXPECT_EQ(g_MacroErrors.counts[19], 1);
}

TEST_F(MacroTokenizer, Variables) {
    auto suffix = [](const std::string& t) {
        INT4 name = 0, length = 0, s = 0;
        mMacroParseVariable(t.data(), static_cast<INT4>(t.size()), name, length, s);
        return s;
    };
    EXPECT_EQ(suffix("X.7"), 7);
    EXPECT_EQ(suffix("X.N"), -1);
    EXPECT_EQ(suffix("X"), 0);
    EXPECT_EQ(g_MacroErrors.counts[3], 0);
    suffix("X.0");
    suffix("X.1234567");
    EXPECT_EQ(g_MacroErrors.counts[3], 2);

    mSetMacroConstantReader([](INT4 k, double& v) {
        v = k == 5 ? 3.004 : k == 6 ? 3.02 : kEmptyMarker;
        return v == kEmptyMarker ? 0 : 1;
    });
    auto literal = [](const std::string& t) {
        INT4 kind = 0, local = 0, global = 0;
        mMacroParseVariableLiteral(t.data(), static_cast<INT4>(t.size()), kind, local, global);
        return std::vector<INT4>{kind, local, global};
    };
    EXPECT_EQ(literal("C5"), (std::vector<INT4>{3, 4005, 5}));
    EXPECT_EQ(literal("k12"), (std::vector<INT4>{2, 1012, 12}));
    EXPECT_EQ(literal("M100"), (std::vector<INT4>{4, 200, 100}));
    EXPECT_EQ(literal("M101"), (std::vector<INT4>{-1, -1, -1}));
    EXPECT_EQ(literal("CK5"), (std::vector<INT4>{3, 4003, 3}));
    EXPECT_EQ(literal("CK6"), (std::vector<INT4>{-1, -1, -1}));
    EXPECT_EQ(literal("CK7"), (std::vector<INT4>{-1, -1, -1}));
    EXPECT_EQ(literal("C"), (std::vector<INT4>{-1, -1, -1}));
    EXPECT_EQ(literal("C5X"), (std::vector<INT4>{-1, -1, -1}));
}

TEST_F(MacroTokenizer, TextRoutines) {
    auto trim = [](const std::string& t) {
        INT4 first = 0, last = 0, lastNonBlank = 0;
        mMacroTrimStatement(t.data(), static_cast<INT4>(t.size()), first, last, lastNonBlank);
        return std::vector<INT4>{first, last, lastNonBlank};
    };
    EXPECT_EQ(trim("  LET C1 = 2  # note "), (std::vector<INT4>{3, 12, 20}));
    EXPECT_EQ(trim("  'a#b' "), (std::vector<INT4>{3, 7, 7}));
    EXPECT_EQ(trim("   "), (std::vector<INT4>{0, 0, 0}));
    EXPECT_EQ(trim("# all comment"), (std::vector<INT4>{1, 0, 13}));

    const std::string quoted = "'it''s' x";
    INT4 closing = 0;
    mFindClosingQuote(quoted.data(), static_cast<INT4>(quoted.size()), static_cast<INT4>(quoted.size()), 1,
                      closing);
    EXPECT_EQ(closing, 7);
    mFindClosingQuote("'abc", 4, 4, 1, closing);
    EXPECT_EQ(closing, -1);

    char target[10];
    INT4 n = 0;
    mMacroCollapseQuotes("it''s", 5, 5, target, 10, n, 10);
    EXPECT_EQ(std::string(target, static_cast<std::size_t>(n)), "it's");
    mClearPendingOutput();
    mMacroCollapseQuotes("abcdefghijkl", 12, 12, target, 10, n, 10);
    EXPECT_EQ(n, 10);
    EXPECT_EQ(mGetPendingOutput().back().text, "** ERROR ** Text data overflow.");

    char upper[] = "abc-d";
    mMacroUpperCaseText(upper, 5, 2, 5);
    EXPECT_EQ(std::string(upper), "aBC-D");
    char copy[6];
    mMacroCopyText("xyz", 3, copy, 6, 2);
    EXPECT_EQ(std::string(copy, 6), "xy    ");
}

TEST(MacroErrors, ReportForms) {
    mResetEngineState();
    mResetMacroErrors();
    mClearPendingOutput();
    mMacroReportError(0, 0, 5, "");
    EXPECT_EQ(g_MacroErrors.currentSeverity, 5);
    EXPECT_EQ(g_MacroErrors.highestSeverity, 5);
    EXPECT_TRUE(mGetPendingOutput().empty());
    mMacroReportError(21, 1, 4, "K3");
    mMacroReportError(27, 0, 4, "ignored");
    mMacroReportError(46, 0, 4, "");
    std::vector<std::string> lines;
    for (const OutputLine& l : mGetPendingOutput())
        lines.push_back(l.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "** ERROR ** Illegal argument K3 on subcommand.",
                         "** ERROR ** Syntax error on main command.",
                         "** ERROR ** Not enough work space for macro processor.",
                         "         ** Increase worksheet size or erase unnecessary variables."}));
    EXPECT_EQ(g_MacroErrors.currentSeverity, 4);
    EXPECT_EQ(g_MacroErrors.highestSeverity, 5);
    mMacroReportError(59, 0, 4, "");
    EXPECT_EQ(g_MacroErrors.counts[21], 1);
    mResetEngineState();
}

} // namespace
