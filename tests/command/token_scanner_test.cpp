// The token scanner: numbers with their exponents and limits, variable references and names,
// quoted texts and names, and function constructs.
#include "support/scan_fixture.h"

#include <cmath>

using namespace ksxtest;

namespace {

struct NumberCase {
    const char* text;
    INT4 mode;
    double value; // the token's value when no message is expected
    INT4 message; // 0: none
};

class TokenTest : public ScanTest {
protected:
    // Reads the first token of `text`.
    static void first(const std::string& text, INT4& cls, INT4& type, INT4 mode = READ_COMMAND) {
        line(text, mode);
        char ch = ' ';
        mScanArgument(cls, type, ch);
    }
};

TEST_F(TokenTest, NumbersReadWithTheirExponentsAndLimits) {
    const NumberCase cases[] = {
        {"1.5E3", READ_COMMAND, 1500, 0},
        {"1.5e+3", READ_COMMAND, 1500, 0},
        {"1500", READ_COMMAND, 1500, 0},
        {"1.5 E3", READ_COMMAND, 1.5, 0}, // one blank before E does not make an exponent
        {"1.5E 3", READ_COMMAND, 1500, 0},
        {"-.25", READ_COMMAND, -0.25, 0},
        {"+7", READ_COMMAND, 7, 0},
        {"0E50", READ_COMMAND, 0, 0},
        {"2E37", READ_COMMAND, 2E37, 0},
        {"1E-37", READ_COMMAND, 1E-37, 0},
        {"1.23456E30", READ_COMMAND, 1.23456E30, 0},
        {"0.1", READ_COMMAND, 0.1, 0},
        {"1.5.", READ_COMMAND, 1.5, 0},
        {"5.", READ_COMMAND, 5, 0},
        {"12345678901234567890123456789012345", READ_COMMAND, 12345678901234567890123456789012345.0, 0},
        {"123456789012345678901234567890123456", READ_COMMAND, 0, 24},
        {"1E38", READ_COMMAND, 0, 24},
        {"3E37", READ_COMMAND, 0, 24},
        {"1E-40", READ_COMMAND, 1E-40, 0},
        {"3e-38", READ_COMMAND, 3E-38, 0},
        {"1E-300", READ_COMMAND, 1E-300, 0},
        {"4.9E-324", READ_COMMAND, 4.9E-324, 0},
        {"1E12345", READ_COMMAND, 0, 24},
        {"1.2.3", READ_COMMAND, 0, 25},
        {"1.5+3", READ_DATA_FREE, 1500, 0},
        {"1.5-3", READ_DATA_FREE, 0.0015, 0},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        mResetEngineState();
        INT4 cls = 0, type = 0;
        first(c.text, cls, type, c.mode);
        EXPECT_EQ(type, TOKEN_NUMBER);
        if (c.message == 0) {
            EXPECT_EQ(errors(), 0);
            EXPECT_EQ(g_FreeReadState.tokenKind, 1);
            EXPECT_EQ(g_FreeReadState.tokenValue, c.value);
        } else {
            EXPECT_TRUE(queued(c.message));
            EXPECT_EQ(g_FreeReadState.tokenKind, -1);
        }
    }
}

TEST_F(TokenTest, SignAfterNumberOutsideDataLinesStartsTheNextNumber) {
    line("1.5+3");
    INT4 cls = 0, type = 0;
    char ch = ' ';
    mScanArgument(cls, type, ch);
    EXPECT_EQ(g_FreeReadState.tokenValue, 1.5);
    mScanArgument(cls, type, ch);
    EXPECT_EQ(type, TOKEN_NUMBER);
    EXPECT_EQ(g_FreeReadState.tokenValue, 3);
    mScanArgument(cls, type, ch);
    EXPECT_EQ(type, TOKEN_END);
}

TEST_F(TokenTest, FinalPeriodOrSemicolonEndsTheStatementWithoutMovingOn) {
    line("C1;");
    INT4 cls = 0, type = 0;
    char ch = ' ';
    mScanArgument(cls, type, ch);
    EXPECT_EQ(g_FreeReadState.tokenKind, COLUMN_VARIABLE);
    mScanArgument(cls, type, ch);
    EXPECT_EQ(type, TOKEN_END);
    EXPECT_EQ(g_FreeReadState.lineBuffer[g_FreeReadState.scanPosition - 1], ';');
}

struct ReferenceCase {
    const char* text;
    INT4 kind;
    INT4 number;
    INT4 message;
};

TEST_F(TokenTest, VariableReferencesAndTheirLimits) {
    setConstant(5, 3);
    setConstant(6, 4001);
    setConstant(7, 101);
    const ReferenceCase cases[] = {
        {"C1", COLUMN_VARIABLE, 1, 0},
        {"c12", COLUMN_VARIABLE, 12, 0},
        {"C4000", COLUMN_VARIABLE, 4000, 0},
        {"K1000", CONSTANT_VARIABLE, 1000, 0},
        {"M100", MATRIX_VARIABLE, 100, 0},
        {"C0", 0, 0, 5},
        {"C4001", 0, 0, 5},
        {"C99999999999", 0, 0, 5},
        {"K1001", 0, 0, 51},
        {"M101", 0, 0, 56},
        {"CK5", COLUMN_VARIABLE, 3, 0},
        {"MK5", MATRIX_VARIABLE, 3, 0},
        {"CK9", 0, 0, 52},
        {"CK1001", 0, 0, 51},
        {"CK6", 0, 0, 5},
        {"MK7", 0, 0, 54},
    };
    for (const ReferenceCase& c : cases) {
        SCOPED_TRACE(c.text);
        mClearMessages();
        INT4 cls = 0, type = 0;
        first(c.text, cls, type);
        EXPECT_EQ(type, TOKEN_VARIABLE);
        if (c.message == 0) {
            EXPECT_EQ(errors(), 0);
            EXPECT_EQ(g_FreeReadState.tokenKind, c.kind);
            EXPECT_EQ(g_FreeReadState.tokenValue, c.number);
        } else {
            EXPECT_TRUE(queued(c.message));
            EXPECT_EQ(g_FreeReadState.tokenKind, -1);
        }
    }
}

TEST_F(TokenTest, NamesResolveInApostrophesAndWithoutQuotes) {
    nameColumn(4, "Sales Q1");
    nameColumn(5, "Sales");
    nameColumn(6, "Cost");
    INT4 cls = 0, type = 0;
    first("'Sales Q1'", cls, type);
    EXPECT_EQ(type, TOKEN_VARIABLE);
    EXPECT_EQ(g_FreeReadState.tokenValue, 4);
    first("cost", cls, type);
    EXPECT_EQ(type, TOKEN_VARIABLE);
    EXPECT_EQ(g_FreeReadState.tokenValue, 6);
    // The same text in double quotes is a text constant.
    first("\"Sales Q1\"", cls, type);
    EXPECT_EQ(type, TOKEN_TEXT);
    EXPECT_EQ(g_FreeReadState.tokenKind, kTextTokenKind);
    EXPECT_EQ(mLoadTextFromWords(static_cast<INT4>(g_FreeReadState.tokenValue)), "Sales Q1");
    EXPECT_EQ(errors(), 0);
    // In a graph list two names may be joined by "*".
    g_iScanContext = SCAN_GRAPH_LIST;
    line("'Sales'*'Cost'");
    char ch = ' ';
    mScanArgument(cls, type, ch);
    EXPECT_EQ(g_FreeReadState.tokenValue, 5);
    mScanArgument(cls, type, ch);
    EXPECT_EQ(ch, '*');
    mScanArgument(cls, type, ch);
    EXPECT_EQ(g_FreeReadState.tokenValue, 6);
    EXPECT_EQ(errors(), 0);
}

TEST_F(TokenTest, QuotedTextsAndTheirFaults) {
    INT4 cls = 0, type = 0;
    first("'It''s'", cls, type);
    EXPECT_EQ(type, TOKEN_TEXT);
    EXPECT_EQ(mLoadTextFromWords(static_cast<INT4>(g_FreeReadState.tokenValue)), "It's");
    first("'*'", cls, type);
    EXPECT_EQ(type, TOKEN_MISSING);
    first("'a # b' C1", cls, type); // a "#" inside quotes is not a comment
    EXPECT_EQ(mLoadTextFromWords(static_cast<INT4>(g_FreeReadState.tokenValue)), "a # b");
    char ch = ' ';
    mScanArgument(cls, type, ch);
    EXPECT_EQ(g_FreeReadState.tokenKind, COLUMN_VARIABLE);
    EXPECT_EQ(errors(), 0);

    first("'abc'd", cls, type);
    EXPECT_TRUE(queued(75));
    mClearMessages();
    longLine("'" + std::string(261, 'x') + "'");
    char c = ' ';
    mScanArgument(cls, type, c);
    EXPECT_TRUE(queued(106));
    mClearMessages();
    first("'abc", cls, type);
    EXPECT_EQ(lines().back(), "* ERROR * Missing or stray quote.");
    EXPECT_GT(errors(), 0);
}

TEST_F(TokenTest, BadWordsWriteTheirMessageWithTheHint) {
    INT4 cls = 0, type = 0;
    first("nosuchname", cls, type);
    ASSERT_GE(lines().size(), 2u);
    EXPECT_EQ(lines()[lines().size() - 2], "* ERROR * Unrecognized variable name.");
    EXPECT_EQ(lines().back(), "* Possible cause: extra text.");
    EXPECT_EQ(g_FreeReadState.tokenKind, -1);

    mClearPendingOutput();
    g_CommandAttributes.hintLevel = 0;
    first("C1$", cls, type);
    EXPECT_EQ(lines().back(), "* ERROR * Invalid name.");
    first(std::string(32, 'A'), cls, type);
    EXPECT_EQ(lines().back(), "* ERROR * Invalid name.");
    EXPECT_EQ(g_FreeReadState.tokenKind, -1);
}

TEST_F(TokenTest, FunctionConstructsInGraphLists) {
    g_iScanContext = SCAN_GRAPH_LIST;
    INT4 cls = 0, type = 0;
    first("mean(C3)*C4", cls, type);
    EXPECT_EQ(type, TOKEN_FUNCTION);
    EXPECT_EQ(g_FreeReadState.tokenKind, 2);
    EXPECT_EQ(g_FreeReadState.tokenValue, 3);
    first("NMISSING( C3 )", cls, type);
    EXPECT_EQ(g_FreeReadState.tokenKind, 10);
    EXPECT_EQ(errors(), 0);

    first("MEAN(K1)", cls, type);
    EXPECT_TRUE(queued(11));
    mClearMessages();
    first("AVG(C1)", cls, type);
    EXPECT_EQ(lines().back(), "* ERROR * Function name not found.");
    mClearMessages();
    first("MEAN(C1)X", cls, type);
    EXPECT_EQ(lines().back(), "* ERROR * Invalid function( C ) construct.");
}

TEST_F(TokenTest, PeekPutsTheScanBack) {
    line("C1 - C5");
    INT4 cls = 0, type = 0, kind = 0;
    char ch = ' ';
    double value = 0;
    mScanArgument(cls, type, ch);
    const INT4 position = g_FreeReadState.scanPosition;
    mPeekArgument(cls, type, ch, kind, value);
    EXPECT_EQ(ch, '-');
    EXPECT_EQ(g_FreeReadState.scanPosition, position);
    EXPECT_EQ(g_FreeReadState.tokenKind, COLUMN_VARIABLE);
    EXPECT_EQ(g_FreeReadState.tokenValue, 1);
}

TEST_F(TokenTest, StoredTextsComeBackWithinTheirLength) {
    INT4 index = 0;
    mStoreTextAsWords("a''b", true, '\'', index);
    ASSERT_GT(index, 0);
    EXPECT_EQ(mLoadTextFromWords(index), "a'b");
    char buffer[2];
    INT4 length = 2;
    EXPECT_EQ(mLoadTextFromWords(index, buffer, length), 3);
    EXPECT_EQ(length, 2);
    EXPECT_EQ(mLoadTextFromWords(0), "");
    EXPECT_EQ(mLoadTextFromWords(g_CellStoreState.top + 5), "");
}

} // namespace
