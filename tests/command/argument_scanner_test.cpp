// The argument list scanner: ranges, start:end sequences, groups, missing values on data lines,
// the text check, the argument limit, quoted names and file names.
#include "command/argument_scanner.h"
#include "command/argument_values.h"
#include "support/scan_fixture.h"

#include <cmath>

using namespace ksxtest;

namespace {

class ArgumentsTest : public ScanTest {
protected:
    // Scans the arguments after the word of `text` (a subcommand line unless a mode is given).
    static void scan(const std::string& text, INT4 mode = READ_SAME_LINE) {
        line(text, mode);
        mScanArgumentList();
    }
    static std::vector<double> values() {
        std::vector<double> out;
        for (INT4 n = 1; n <= g_StatementState.iArgCount; ++n)
            out.push_back(mGetArgNumber(n));
        return out;
    }
};

TEST_F(ArgumentsTest, DashRangesRunBothWays) {
    scan("X C1-C4");
    EXPECT_EQ(ids(), (std::vector<INT4>{1, 2, 3, 4}));
    EXPECT_EQ(kinds(), (std::vector<INT4>{3, 3, 3, 3}));
    scan("X C4 - C1 K2-K3");
    EXPECT_EQ(ids(), (std::vector<INT4>{4, 3, 2, 1, 2, 3}));
    EXPECT_EQ(errors(), 0);
    scan("X C1-K3");
    EXPECT_TRUE(queued(81));
}

TEST_F(ArgumentsTest, StartEndSequences) {
    scan("X 1:5");
    EXPECT_EQ(values(), (std::vector<double>{1, 2, 3, 4, 5}));
    scan("X 5:1");
    EXPECT_EQ(values(), (std::vector<double>{5, 4, 3, 2, 1}));
    scan("X 0:1/0.25");
    EXPECT_EQ(values(), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
    scan("X 0:0.3/0.1");
    ASSERT_EQ(values().size(), 4u);
    EXPECT_NEAR(values().back(), 0.3, 1E-15);
    setConstant(1, 3);
    scan("X K1:1/-1");
    EXPECT_EQ(values(), (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(kinds(), (std::vector<INT4>{1, 1, 1}));
    EXPECT_EQ(errors(), 0);

    const std::pair<const char*, INT4> faults[] = {
        {"X 1:2/0", 90},  {"X 1:C2", 16},   {"X 1:K9", 52},
        {"X 1:'a'", 110}, {"X 1:2/K9", 52}, {"X 1:100000", 72},
    };
    for (const auto& [text, message] : faults) {
        SCOPED_TRACE(text);
        mClearMessages();
        scan(text);
        EXPECT_TRUE(queued(message));
    }
    mClearMessages();
    scan("X 1:");
    EXPECT_EQ(lines().back(), "* ERROR * Missing end in start:end construct.");
    mClearMessages();
    scan("X 1:3/");
    EXPECT_EQ(lines().back(), "* ERROR * Missing increment in start:end/increment construct.");
}

TEST_F(ArgumentsTest, ParenthesesMarkGroupsUnlessNestedOrUnbalanced) {
    scan("X (C1 C2) (C3 C4) C5");
    EXPECT_EQ(groups(), (std::vector<INT4>{1, 1, 2, 2, 0}));
    scan("X ((C1)) C2");
    EXPECT_EQ(groups(), (std::vector<INT4>{-1, -1}));
    scan("X (C1 C2");
    EXPECT_EQ(groups(), (std::vector<INT4>{-1, -1}));
    scan("X C1) C2");
    EXPECT_EQ(groups(), (std::vector<INT4>{-1, -1}));
    EXPECT_EQ(errors(), 0);
}

TEST_F(ArgumentsTest, ListSeparatorIsSkippedAndOtherCharactersAreExtraText) {
    mSetInputListSeparator(',');
    scan("X C1,C2 , 3");
    EXPECT_EQ(ids(), (std::vector<INT4>{1, 2, 3}));
    EXPECT_EQ(errors(), 0);
    scan("X C1 $ C2");
    EXPECT_EQ(lines().back(), "* ERROR * Extra text is not allowed.");
    EXPECT_EQ(g_StatementState.iArgCount, 1);
}

// The session's list separator is the blank: the comma separates arguments and data values as
// well, unless it is the decimal character.
TEST_F(ArgumentsTest, ABlankListSeparatorLeavesTheCommaToSeparateValues) {
    mResetNumberPunctuation();
    scan("X C1,C2 , 3");
    EXPECT_EQ(ids(), (std::vector<INT4>{1, 2, 3}));
    scan("1,2 ,3", READ_DATA_FREE);
    EXPECT_EQ(values(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(errors(), 0);
    mSetInputDecimal(',');
    scan("1,5 2", READ_DATA_FREE);
    EXPECT_EQ(values(), (std::vector<double>{1.5, 2}));
    EXPECT_EQ(errors(), 0);
    mResetNumberPunctuation();
}

TEST_F(ArgumentsTest, StarsOnDataLinesAreMissingValues) {
    scan("1 * 3", READ_DATA_FREE);
    EXPECT_EQ(values(), (std::vector<double>{1, kMissingValue, 3}));
    EXPECT_EQ(errors(), 0);
    scan("1 ** 3", READ_DATA_FREE);
    EXPECT_TRUE(queued(86));
    EXPECT_EQ(values(), (std::vector<double>{1, kMissingValue, kMissingValue, 3}));
    scan("X '*' 2");
    EXPECT_EQ(values(), (std::vector<double>{kMissingValue, 2}));
}

TEST_F(ArgumentsTest, TextArgumentsAreRefusedUnlessTheCommandTakesThem) {
    g_CommandAttributes.textAllowed = 0;
    scan("BRIEF 'abc'", READ_COMMAND);
    EXPECT_TRUE(queued(95));
    EXPECT_EQ(g_StatementState.iStatementStatus, -1);
    mClearMessages();
    g_StatementState.iStatementStatus = 0;
    g_CommandAttributes.textAllowed = 1;
    scan("EXEC 'file.txt' 2", READ_COMMAND);
    EXPECT_EQ(errors(), 0);
    ASSERT_EQ(g_StatementState.iArgCount, 2);
    EXPECT_EQ(mGetArgNumber(1), kTextArgumentMarker);
    EXPECT_EQ(mIsTextArgument(1), 1);
    EXPECT_EQ(mIsTextArgument(2), 0);
    EXPECT_EQ(mOpenFileFromText(mGetArgId(1)), 1);
    EXPECT_EQ(std::string(g_FreeReadState.fileNameText, 8), "file.txt");
}

TEST_F(ArgumentsTest, TheArgumentLimitHolds) {
    scan("X 1:65535");
    EXPECT_EQ(g_StatementState.iArgCount, kArgumentLimit);
    EXPECT_EQ(errors(), 0);
    scan("X 1:65535 7");
    EXPECT_TRUE(queued(72));
    EXPECT_EQ(g_StatementState.iArgCount, kArgumentLimit);
}

TEST_F(ArgumentsTest, QuotedNamesAndFileNames) {
    nameColumn(2, "Yield");
    INT4 position = 1, result = 0;
    line("SAVE 'Yield'");
    std::memcpy(g_StatementState.szCommandWord, "SAVE", 4);
    mReadQuotedName(position, result);
    EXPECT_EQ(g_FreeReadState.tokenKind, COLUMN_VARIABLE);
    EXPECT_EQ(g_FreeReadState.tokenValue, 2);
    EXPECT_TRUE(queued(98)); // a file name must not be a variable's name
    EXPECT_EQ(result, 0);
    mClearMessages();
    position = 1;
    line("NAME 'Yield'");
    std::memcpy(g_StatementState.szCommandWord, "NAME", 4);
    mReadQuotedName(position, result);
    EXPECT_EQ(result, 1);
    std::memcpy(g_StatementState.szCommandWord, "SAVE", 4);
    mClearMessages();

    position = 1;
    line("SAVE 'my file.ksw'");
    mReadQuotedName(position, result);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(std::string(g_FreeReadState.fileNameText, 11), "my file.ksw");

    position = 1;
    line("NAME '*'");
    mReadQuotedName(position, result);
    EXPECT_EQ(result, 1000);

    position = 1;
    line("SAVE ' x'");
    mReadQuotedName(position, result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(queued(38));
    mClearMessages();

    position = 1;
    line("SAVE noquote");
    mReadQuotedName(position, result);
    EXPECT_TRUE(queued(45));
    mClearMessages();
    std::memcpy(g_StatementState.szCommandWord, "NOJO", 4);
    position = 1;
    mReadQuotedName(position, result);
    EXPECT_TRUE(queued(10));
}

TEST_F(ArgumentsTest, FileNamesFromStoredTexts) {
    INT4 index = 0;
    mStoreTextAsWords("", false, '\'', index);
    EXPECT_EQ(mOpenFileFromText(index), 0);
    EXPECT_EQ(lines().back(), "* ERROR * No characters in filename.");
    mClearMessages();
    mStoreTextAsWords(" a.txt", false, '\'', index);
    EXPECT_EQ(mOpenFileFromText(index), 0);
    EXPECT_EQ(lines().back(), "* ERROR * Leading or trailing blanks in filename.");
    EXPECT_EQ(mOpenFileFromText(0), 1);
    EXPECT_FALSE(g_FreeReadState.fileNameGiven);
}

TEST_F(ArgumentsTest, ValueHelpersCheckTheirArguments) {
    setConstant(5, 7);
    scan("X 2.995 2.98 K5 C5 K6 '*' 3E9");
    mClearMessages();
    EXPECT_EQ(mGetArgInteger(1), 3);
    EXPECT_EQ(errors(), 0);
    const std::pair<INT4, INT4> faults[] = {{2, 57}, {4, 16}, {5, 52}, {6, 50}, {7, 64}, {8, 8}};
    for (const auto& [n, message] : faults) {
        SCOPED_TRACE(n);
        mClearMessages();
        EXPECT_EQ(mGetArgInteger(n), 0);
        EXPECT_TRUE(queued(message));
    }
    mClearMessages();
    EXPECT_EQ(mGetArgInteger(3), 7);

    scan("X C1 K1");
    mCheckColumnArgs(1, 2);
    EXPECT_TRUE(queued(11));
    mClearMessages();
    scan("X C1 C2 C3");
    mCheckColumnArgs(1, 2);
    EXPECT_TRUE(queued(4));
    mClearMessages();
    mRequireColumnArg(4);
    EXPECT_TRUE(queued(4));

    setColumn(1, {1, 2, 3});
    setColumn(2, {1, 2});
    const INT4 same[] = {COLUMN_VARIABLE, 1, COLUMN_VARIABLE, 1};
    const INT4 unequal[] = {COLUMN_VARIABLE, 1, COLUMN_VARIABLE, 2};
    const INT4 empty[] = {COLUMN_VARIABLE, 9};
    INT4 length = 0;
    mClearMessages();
    mCheckEqualLengths(length, 2, same);
    EXPECT_EQ(length, 3);
    mCheckEqualLengths(length, 2, unequal);
    EXPECT_TRUE(queued(14));
    mClearMessages();
    mCheckEqualLengths(length, 1, empty);
    EXPECT_TRUE(queued(3));
}

} // namespace
