// Text cells in the store and the arguments of the current command: packing 8 characters a
// cell, rows of text columns, comparisons, quoted texts and text constants as argument texts,
// argument locations, missing arguments and the matrix-argument check.
#include "support/storage_fixture.h"

#include "services/command_args.h"
#include "services/statement_state.h"
#include "services/text_compare.h"
#include "worksheet/access.h"
#include "worksheet/text_cells.h"
#include "worksheet/variable_store_calls.h"

#include <cstring>
#include <string>

using namespace ksxtest;

namespace {

std::string cellText(TextCell cell) {
    std::string text(8, '?');
    std::memcpy(text.data(), &cell, 8);
    return text;
}

class TextCellTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        g_VariableStoreCalls = kCellStoreCalls;
        mClearArgs();
    }

    // Keeps `text` as the reader keeps a quoted text: a real work area, its length in the first
    // cell and the characters after it. Returns the index of the length cell.
    static INT4 quoted(const std::string& text) {
        const INT4 n = static_cast<INT4>(text.size());
        INT4 index = 0;
        mAllocWorkArea((n + 7) / 8, WORK_REAL, index);
        EXPECT_GT(index, kGuardCells);
        g_CellStore.setReal(index, n);
        INT4 counter = index;
        mPackTextCells(text.data(), n, counter, g_CellStore);
        return index;
    }
    // Argument n of the current command.
    static void arg(INT4 n, INT4 kind, INT4 id, double number = 0.0) {
        mSetArgKind(n, kind);
        mSetArgId(n, id);
        mSetArgNumber(n, number);
        g_StatementState.iArgCount = std::max(g_StatementState.iArgCount, n);
    }
    static void quotedArg(INT4 n, const std::string& text) {
        arg(n, ARG_NUMBER, quoted(text), kQuotedTextValue);
    }
    // Text column c of `width` with the given rows.
    static void textColumn(INT4 c, INT4 width, std::initializer_list<const char*> rows) {
        mAllocTextColumnStorage(static_cast<INT4>(rows.size()), width, c, g_CellStore);
        INT4 r = 1;
        for (const char* row : rows) {
            mSetTextCell(r, c, static_cast<INT4>(std::strlen(row)), row, g_CellStore);
            ++r;
        }
    }
    static std::string field(INT4 row, INT4 c, INT4 length) {
        std::string text(static_cast<size_t>(length), '?');
        mGetTextCell(row, c, length, text.data(), g_CellStore);
        return text;
    }
};

TEST_F(TextCellTest, CellsHoldEightCharactersBlankPadded) {
    struct Case {
        const char* text;
        INT4 n;
        const char* cell;
    };
    const Case cases[] = {
        {"AB", 2, "AB      "}, {"ABCDEFGH", 8, "ABCDEFGH"}, {"xyz", 0, "        "}, {"A'B", 3, "A'B     "}};
    for (const Case& c : cases) {
        EXPECT_EQ(cellText(mCharsToCell(c.text, c.n)), c.cell) << c.text;
        char back[8];
        mCellToChars(mCharsToCell(c.text, c.n), back, 8);
        EXPECT_EQ(std::string(back, 8), c.cell);
    }
    EXPECT_EQ(mCharsToCell("", 0), kBlankCell);
    EXPECT_EQ(cellText(mCharsToCell("ABCDEFGHIJ", 9)), "ABCDEFGH");
    EXPECT_TRUE(reported("224500"));
    char out[8];
    mCellToChars(kBlankCell, out, 9);
    EXPECT_TRUE(reported("221500"));

    char word[4];
    mUnpackWord4(mPackWord4("AB", 2), word, 4);
    EXPECT_EQ(std::string(word, 4), "AB  ");
    mPackWord4("ABCDE", 5);
    EXPECT_TRUE(reported("230100"));
    mUnpackWord4(0, word, 5);
    EXPECT_TRUE(reported("227700"));
    EXPECT_EQ(mCharsOfCells(3), 24);
}

TEST_F(TextCellTest, PackingAdvancesTheCounterByTheCellsUsed) {
    struct Case {
        std::string text;
        INT4 cells;
    };
    const Case cases[] = {{"", 0}, {"A", 1}, {"ABCDEFGH", 1}, {"ABCDEFGHI", 2}, {std::string(80, 'x'), 10}};
    INT4 area = 0;
    mAllocWorkArea(12, WORK_REAL, area);
    for (const Case& c : cases) {
        INT4 counter = area;
        mPackTextCells(c.text.data(), static_cast<INT4>(c.text.size()), counter, g_CellStore);
        EXPECT_EQ(counter - area, c.cells) << c.text;
        std::string back(c.text.size(), '?');
        counter = area;
        mUnpackTextCells(static_cast<INT4>(c.text.size()), counter, back.data(), g_CellStore);
        EXPECT_EQ(back, c.text);
        EXPECT_EQ(counter - area, c.cells);
        if (c.cells > 0) { // the last cell is blank-padded
            EXPECT_EQ(cellText(g_CellStore.bits(area + c.cells)).substr((c.text.size() - 1) % 8 + 1),
                      std::string(7 - (c.text.size() - 1) % 8, ' '));
        }
    }
}

TEST_F(TextCellTest, QuotedTextOfTenCharactersTakesThreeCells) {
    const INT4 topBefore = top();
    const INT4 index = quoted("ABCDEFGHIJ");
    EXPECT_EQ(top() - topBefore, 3);
    EXPECT_EQ(g_CellStore.real(index), 10.0);
    EXPECT_EQ(cellText(g_CellStore.bits(index + 1)), "ABCDEFGH");
    EXPECT_EQ(cellText(g_CellStore.bits(index + 2)), "IJ      ");
}

TEST_F(TextCellTest, CopyCellsPaddedBlanksBeyondTheSource) {
    INT4 area = 0;
    mAllocWorkArea(8, WORK_REAL, area);
    INT4 counter = area;
    mPackTextCells("ABCDEFGHIJKL", 12, counter, g_CellStore);
    mCopyCellsPadded(area, 2, area + 3, 4, g_CellStore);
    EXPECT_EQ(cellText(g_CellStore.bits(area + 4)), "ABCDEFGH");
    EXPECT_EQ(cellText(g_CellStore.bits(area + 5)), "IJKL    ");
    EXPECT_EQ(g_CellStore.bits(area + 6), kBlankCell);
    EXPECT_EQ(g_CellStore.bits(area + 7), kBlankCell);
}

TEST_F(TextCellTest, RowsOfTextColumnsInFieldsOfAnyLength) {
    textColumn(1, 12, {"abcdefghijkl", "xyz"});
    struct Case {
        INT4 row, length;
        std::string expected;
    };
    const Case cases[] = {{1, 20, "abcdefghijkl        "}, {1, 5, "abcde"}, {1, 12, "abcdefghijkl"},
                          {2, 12, "xyz         "},         {3, 4, "    "},  {0, 3, "   "}};
    for (const Case& c : cases)
        EXPECT_EQ(field(c.row, 1, c.length), c.expected) << c.row << " " << c.length;

    // Three characters into a row of width 20 (3 cells): the 2nd and 3rd cells are blank.
    textColumn(2, 20, {"ABCDEFGHIJKLMNOPQRST"});
    mSetTextCell(1, 2, 3, "abc", g_CellStore);
    EXPECT_EQ(cellText(g_CellStore.bits(column(2).offset + 1)), "abc     ");
    EXPECT_EQ(g_CellStore.bits(column(2).offset + 2), kBlankCell);
    EXPECT_EQ(g_CellStore.bits(column(2).offset + 3), kBlankCell);
    // A text longer than the width is cut at the width.
    mSetTextCell(1, 1, 15, "ABCDEFGHIJKLMNO", g_CellStore);
    EXPECT_EQ(field(1, 1, 14), "ABCDEFGHIJKL  ");
    EXPECT_EQ(field(2, 1, 3), "xyz");

    char text[8];
    mGetTextAt(column(1).offset, 2, 12, 8, text, g_CellStore);
    EXPECT_EQ(std::string(text, 8), "xyz     ");
    mGetTextAt(column(1).offset, 1, 0, 8, text, g_CellStore);
    EXPECT_TRUE(reported("381100"));
}

TEST_F(TextCellTest, RowsOfNumericColumnsAndPastTheEndAreInternalErrors) {
    numericColumn(3, {1.0, 2.0});
    const std::string before = field(1, 3, 4);
    EXPECT_EQ(before, "    ");
    EXPECT_TRUE(reported("168500"));
    mSetTextCell(1, 3, 2, "ab", g_CellStore);
    EXPECT_TRUE(reported("173400"));
    EXPECT_EQ(g_CellStore.real(column(3).offset + 1), 1.0);
    textColumn(1, 8, {"a"});
    mSetTextCell(2, 1, 1, "b", g_CellStore);
    EXPECT_TRUE(reported("174100"));
}

TEST_F(TextCellTest, ComparisonsTellCaseOnlyDifferencesApart) {
    struct Case {
        const char *a, *b;
        INT4 result;
    };
    // Letter case alone: the lower-case form comes first, as the locale's collation orders it.
    const Case cases[] = {{"abc", "abc", 0}, {"abc", "abc   ", 0}, {"abc", "ABC", -1},
                          {"ABC", "abc", 1}, {"abc", "abd", -2},   {"abd", "ABC", 2},
                          {"ab", "abc", -2}, {"", "   ", 0},       {"Apple", "apple", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(
            mCompareTexts(c.a, static_cast<INT4>(std::strlen(c.a)), c.b, static_cast<INT4>(std::strlen(c.b))),
            c.result)
            << c.a << " / " << c.b;
    }
    textColumn(1, 10, {"Sales", "sales", "Salt", "", "  x"});
    struct RowCase {
        INT4 r, s, result;
    };
    const RowCase rows[] = {{1, 2, 1}, {2, 1, -1}, {1, 3, -2}, {1, 1, 0}};
    for (const RowCase& c : rows) {
        INT4 result = 99;
        mCompareTextRows(1, c.r, c.s, result, g_CellStore);
        EXPECT_EQ(result, c.result) << c.r << " " << c.s;
    }
    const INT4 blank[] = {1, 1, 1, 0, 1};
    for (INT4 r = 1; r <= 5; ++r) {
        INT4 result = 99;
        mCompareTextRowWithBlank(1, r, result, g_CellStore);
        EXPECT_EQ(result, blank[r - 1]) << r;
    }
    INT4 result = 0;
    numericColumn(2, {1.0});
    mCompareTextRows(2, 1, 1, result, g_CellStore);
    EXPECT_TRUE(reported("191200"));
}

TEST_F(TextCellTest, OperandsAreCellsOrTextConstants) {
    INT4 area = 0;
    mAllocWorkArea(6, WORK_REAL, area);
    INT4 counter = area;
    mPackTextCells("HELLO", 5, counter, g_CellStore);        // operand at area: 1 cell
    mPackTextCells("hello world", 11, counter, g_CellStore); // operand at area+1: 2 cells
    mSetAlphaConstant(7, "hello");
    struct Case {
        INT4 op1, cells1, op2, cells2, result;
    };
    const Case cases[] = {
        {area, 1, -7, 1, 1}, {-7, 1, area, 1, -1}, {area + 1, 2, -7, 1, 2}, {-7, 2, -7, 1, 0}};
    for (const Case& c : cases) {
        INT4 r = 99;
        mCompareTextOperands(c.op1, c.cells1, c.op2, c.cells2, r, g_CellStore);
        EXPECT_EQ(r, c.result) << c.op1 << " " << c.op2;
    }
    INT4 r = 0;
    mCompareTextOperands(area, 0, area, 1, r, g_CellStore);
    EXPECT_TRUE(reported("252100"));
    mCompareTextOperands(area, 11, area, 1, r, g_CellStore);
    EXPECT_TRUE(reported("252700"));
}

TEST_F(TextCellTest, ArgumentLocations) {
    numericColumn(1, {1.0, 2.0});
    mAllocMatrixStorage(2, 2, 1, 0, 1, g_CellStore);
    mSetConstant(5, 3.0);
    arg(1, ARG_CONSTANT, 5);
    arg(2, ARG_COLUMN, 1);
    arg(3, ARG_NUMBER, 0, 5.0);
    quotedArg(4, "text");
    arg(5, ARG_MATRIX, 1);
    struct Case {
        INT4 n, location, flag;
    };
    const Case cases[] = {
        {1, 5, 0}, {2, column(1).offset, 1}, {3, 1003, 0}, {4, 1004, 0}, {5, matrix(1).offset, 1}};
    for (const Case& c : cases) {
        INT4 location = -1, flag = -1;
        mGetArgumentLocation(c.n, location, flag);
        EXPECT_EQ(location, c.location) << c.n;
        EXPECT_EQ(flag, c.flag) << c.n;
    }
    mQueueMessage(0, ERROR_MSG); // an error is counted
    INT4 location = 0, flag = -1;
    mGetArgumentLocation(2, location, flag);
    EXPECT_EQ(location, 4001);
    EXPECT_EQ(flag, 0);
}

TEST_F(TextCellTest, QuotedTextsAndTextConstantsAsArgumentTexts) {
    mSetAlphaConstant(3, "constant text");
    mSetConstant(4, 2.5);
    quotedArg(1, "it's a text of 22 char");
    arg(2, ARG_CONSTANT, 3);
    arg(3, ARG_CONSTANT, 4);
    arg(4, ARG_NUMBER, 0, 7.0);
    arg(5, ARG_COLUMN, 1);
    quotedArg(6, std::string(90, 'q'));

    const INT4 isText[] = {1, 1, 0, 0, -1, 1};
    for (INT4 n = 1; n <= 6; ++n)
        EXPECT_EQ(mIsTextArgument(n), isText[n - 1]) << n;
    const INT4 ref1 = mGetTextArgumentRef(1);
    EXPECT_EQ(ref1, mGetArgId(1));
    EXPECT_EQ(mGetTextArgumentRef(2), -3);
    EXPECT_EQ(mGetTextArgumentRef(3), 0);
    EXPECT_EQ(mGetTextArgumentRef(4), 0);
    EXPECT_EQ(mGetTextArgumentRef(5), 0);
    EXPECT_TRUE(reported("269500"));

    EXPECT_EQ(mGetTextRefLength(ref1), 22);
    EXPECT_EQ(mGetTextRefLength(-3), 13);
    EXPECT_EQ(mGetTextRefLength(mGetTextArgumentRef(6)), 90);
    EXPECT_EQ(mGetTextRefLengthCapped(mGetTextArgumentRef(6)), 80);
    EXPECT_EQ(mGetTextRefLength(0), 0);
    EXPECT_TRUE(reported("392900"));

    struct Case {
        INT4 ref, length;
        std::string text;
        INT4 used;
    };
    const Case cases[] = {
        {ref1, 25, "it's a text of 22 char   ", 22}, {ref1, 4, "it's", 4}, {-3, 15, "constant text  ", 13}};
    for (const Case& c : cases) {
        std::string out(static_cast<size_t>(c.length), '?');
        INT4 used = -1;
        mCopyTextRef(c.ref, c.length, out.data(), used);
        EXPECT_EQ(out, c.text);
        EXPECT_EQ(used, c.used);
    }
    std::string out(100, '?');
    INT4 used = 0;
    mCopyTextRef(mGetTextArgumentRef(6), 100, out.data(), used);
    EXPECT_EQ(used, 90);
    mGetTextRefField(mGetTextArgumentRef(6), 100, out.data(), used);
    EXPECT_EQ(used, 80);
    EXPECT_EQ(out, std::string(80, 'q') + std::string(20, ' '));
    mCopyTextRef(0, 4, out.data(), used);
    EXPECT_TRUE(reported("390000"));
}

TEST_F(TextCellTest, ReferencesThatHoldNoTextGiveNoText) {
    // A reference into the guard zone or past the top, or a cell that holds no length.
    INT4 area = 0;
    mAllocWorkArea(1, WORK_REAL, area);
    g_CellStore.setReal(area, 1.0E9);
    for (INT4 ref : {5, top() + 10, area}) {
        EXPECT_EQ(mGetTextRefLength(ref), 0) << ref;
        std::string out(6, '?');
        INT4 used = -1;
        mCopyTextRef(ref, 6, out.data(), used);
        EXPECT_EQ(out, "      ");
        EXPECT_EQ(used, 0);
    }
}

TEST_F(TextCellTest, MissingArguments) {
    mSetAlphaConstant(1, "   ");
    mSetAlphaConstant(2, "x");
    mSetConstant(3, kMissingValue);
    mSetConstant(4, 1.0);
    quotedArg(1, "    ");
    quotedArg(2, "a");
    quotedArg(3, "");
    arg(4, ARG_NUMBER, 0, kMissingValue);
    arg(5, ARG_NUMBER, 0, 1.0E30);
    arg(6, ARG_CONSTANT, 1);
    arg(7, ARG_CONSTANT, 2);
    arg(8, ARG_CONSTANT, 3);
    arg(9, ARG_CONSTANT, 4);
    const INT4 missing[] = {1, 0, 1, 1, 0, 1, 0, 1, 0};
    for (INT4 n = 1; n <= 9; ++n)
        EXPECT_EQ(mIsArgumentMissing(n), missing[n - 1]) << n;
    arg(10, ARG_COLUMN, 1);
    EXPECT_EQ(mIsArgumentMissing(10), 0);
    EXPECT_TRUE(reported("351700"));
}

TEST_F(TextCellTest, TimeArguments) {
    quotedArg(1, "1/1/1900");
    quotedArg(2, "no date");
    arg(3, ARG_NUMBER, 0, 2.0);
    mSetAlphaConstant(4, "1/2/1900");
    arg(4, ARG_CONSTANT, 4);
    double value = -1.0;
    EXPECT_EQ(mParseTimeArgument(1, value), 1);
    EXPECT_EQ(value, 2.0);
    EXPECT_EQ(mParseTimeArgument(4, value), 1);
    EXPECT_EQ(value, 3.0);
    value = -1.0;
    EXPECT_EQ(mParseTimeArgument(2, value), 0);
    EXPECT_EQ(mParseTimeArgument(3, value), 0);
    EXPECT_EQ(value, -1.0);
}

TEST_F(TextCellTest, MatrixArgumentCheck) {
    arg(1, ARG_MATRIX, 1);
    arg(2, ARG_COLUMN, 2);
    struct Case {
        INT4 n, message;
    };
    const Case cases[] = {{1, 0}, {2, 17}, {3, 4}};
    for (const Case& c : cases) {
        mClearMessages();
        mCheckMatrixArgument(c.n);
        EXPECT_EQ(mGetErrorCount(), c.message == 0 ? 0 : 1) << c.n;
        if (c.message != 0) {
            EXPECT_TRUE(queued(c.message)) << c.n;
            EXPECT_EQ(g_MessageCollector.find(static_cast<UINT4>(c.message))->severity, ERROR_MSG);
        }
    }
    mClearMessages();
    mCheckMatrixArgument(2);
    EXPECT_EQ(g_MessageCollector.find(17)->text, "Matrix number without an M in front.");
}

} // namespace
