// The worksheet access functions on the current worksheet's cells in the store: reads, writes
// past the end, resizing, text cells, counts, constants and labels, and the variable data
// reaching the store through them.
#include "support/storage_fixture.h"

#include "base/missing_value.h"
#include "worksheet/access.h"
#include "worksheet/engine_constants.h"
#include "worksheet/output_variables.h"
#include "worksheet/variable.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cstring>
#include <vector>

using namespace ksxtest;

namespace {

class AccessTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        g_VariableStoreCalls = kCellStoreCalls;
    }
};

TEST_F(AccessTest, WritesPastTheEndLengthenTheColumn) {
    struct Case {
        INT4 rowsBefore, row;
        INT4 rowsAfter;
    };
    const Case cases[] = {{10, 12, 12}, {10, 10, 10}, {0, 1, 1}, {0, 5, 5}, {3, 4, 4}};
    for (const Case& c : cases) {
        reset();
        for (INT4 r = 1; r <= c.rowsBefore; ++r)
            ASSERT_TRUE(mSetNumericCell(1, r, r));
        ASSERT_TRUE(mSetNumericCell(1, c.row, 99.5));
        EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 1), c.rowsAfter) << c.row;
        EXPECT_EQ(mGetNumericCell(1, c.row), 99.5);
        for (INT4 r = c.rowsBefore + 1; r < c.row; ++r)
            EXPECT_EQ(mGetNumericCell(1, r), kMissingValue) << r;
        for (INT4 r = 1; r <= std::min(c.rowsBefore, c.row - 1); ++r)
            EXPECT_EQ(mGetNumericCell(1, r), r);
        EXPECT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 1), -1);
        EXPECT_TRUE(g_pCurrentWorksheet->mGetChangeMark(COLUMN_VARIABLE, 1));
    }
    EXPECT_FALSE(mSetNumericCell(1, 0, 1.0));
    EXPECT_FALSE(mSetNumericCell(4001, 1, 1.0));
}

TEST_F(AccessTest, AppendingBehindAnotherBlockMovesOnceThenGrowsInPlace) {
    for (INT4 r = 1; r <= 3; ++r)
        mSetNumericCell(1, r, r);
    mSetNumericCell(2, 1, 10.0); // C2 now lies above C1
    mSetNumericCell(1, 4, 4.0);  // C1 moves to the top, the store is compacted
    EXPECT_EQ(column(2).offset, 2000);
    EXPECT_EQ(column(1).offset, 2001);
    mSetNumericCell(1, 5, 5.0); // grows in place
    EXPECT_EQ(column(1).offset, 2001);
    EXPECT_EQ(top(), 2006);
    for (INT4 r = 1; r <= 5; ++r)
        EXPECT_EQ(mGetNumericCell(1, r), r);
    EXPECT_EQ(mGetNumericCell(2, 1), 10.0);
    // During a command (a work area above the blocks) nothing is compacted away.
    INT4 area = 0;
    mAllocWorkArea(3, WORK_REAL, area);
    g_CellStore.setReal(area, 77.0);
    mSetNumericCell(2, 2, 11.0);
    EXPECT_EQ(g_CellStore.real(area), 77.0);
    EXPECT_EQ(mGetNumericCell(2, 2), 11.0);
    EXPECT_EQ(mGetNumericCell(1, 5), 5.0);
}

TEST_F(AccessTest, ResizingNumericColumnsAndMatrices) {
    for (INT4 r = 1; r <= 10; ++r)
        mSetNumericCell(3, r, r);
    const INT4 offset = column(3).offset;
    ASSERT_TRUE(mResizeNumericCol(3, 4));
    EXPECT_EQ(column(3).offset, offset);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 3), 4);
    mSetNumericCell(4, 1, 1.0);
    ASSERT_TRUE(mResizeNumericCol(3, 6));
    EXPECT_EQ(mGetNumericCell(3, 4), 4.0);
    EXPECT_EQ(mGetNumericCell(3, 5), kMissingValue);
    EXPECT_EQ(mGetNumericCell(3, 6), kMissingValue);
    ASSERT_TRUE(mAllocateMatrix(1, 2, 2, 0));
    for (INT4 i = 1; i <= 4; ++i)
        g_CellStore.setReal(matrix(1).offset + i, i);
    ASSERT_TRUE(mSetNumericMatrixCell(1, 3, 3, 9.0));
    EXPECT_EQ(mGetRCRowCt(MATRIX_VARIABLE, 1), 3);
    EXPECT_EQ(mGetRCColCt(MATRIX_VARIABLE, 1), 3);
    // The leading elements in storage order stay.
    for (INT4 i = 1; i <= 4; ++i)
        EXPECT_EQ(g_CellStore.real(matrix(1).offset + i), i);
    EXPECT_EQ(mGetNumericMatrixCell(1, 3, 3), 9.0);
    EXPECT_EQ(mGetNumericMatrixCell(1, 2, 3), kMissingValue);
}

TEST_F(AccessTest, RefusedResizeLeavesTheColumnAsItWas) {
    reset(2100);
    g_VariableStoreCalls = kCellStoreCalls;
    ASSERT_TRUE(mSetAlphaCell(1, 1, "alpha"));
    ASSERT_TRUE(mSetAlphaCell(1, 2, "beta"));
    const VarStorage before = column(1);
    EXPECT_FALSE(mResizeNumericCol(1, 500));
    EXPECT_FALSE(mResizeAlphaCol(1, 500, -1));
    EXPECT_FALSE(mSetAlphaCell(1, 300, "x"));
    const VarStorage after = column(1);
    EXPECT_EQ(after.offset, before.offset);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.cells, before.cells);
    EXPECT_EQ(mIsRCVarAlpha(COLUMN_VARIABLE, 1), 1);
    char text[16];
    EXPECT_EQ(mGetAlphaCell(1, 2, 0, text, sizeof text), 4);
    EXPECT_STREQ(text, "beta");
}

TEST_F(AccessTest, TextCells) {
    ASSERT_TRUE(mSetAlphaCell(2, 1, "abc"));
    ASSERT_TRUE(mSetAlphaCell(2, 3, "a longer text"));
    EXPECT_EQ(mGetRCCharCt(COLUMN_VARIABLE, 2), 13);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 2), 3);
    char text[81];
    struct Case {
        INT4 row;
        const char* expected;
        INT4 length;
    };
    for (const Case& c : {Case{1, "abc", 3}, Case{2, "", 0}, Case{3, "a longer text", 13}, Case{4, "", 0}}) {
        EXPECT_EQ(mGetAlphaCell(2, c.row, 0, text, sizeof text), c.length) << c.row;
        EXPECT_STREQ(text, c.expected);
    }
    // The caller's buffer is never passed: the text is cut, its length still returned.
    char small[6];
    std::memset(small, 'Z', sizeof small);
    EXPECT_EQ(mGetAlphaCell(2, 3, 0, small, 4), 13);
    EXPECT_STREQ(small, "a l");
    EXPECT_EQ(small[4], 'Z');
    EXPECT_EQ(mGetAlphaCellLength(2, 3), 13);
    // Widening keeps the texts.
    ASSERT_TRUE(mResizeAlphaCol(2, -1, 20));
    EXPECT_EQ(mGetRCCharCt(COLUMN_VARIABLE, 2), 20);
    EXPECT_EQ(mGetAlphaCell(2, 3, 0, text, sizeof text), 13);
    EXPECT_STREQ(text, "a longer text");
    // Narrowing cuts them.
    ASSERT_TRUE(mResizeAlphaCol(2, 2, 2));
    EXPECT_EQ(mGetAlphaCell(2, 1, 0, text, sizeof text), 2);
    EXPECT_STREQ(text, "ab");
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 2), 2);
    // Texts beyond 80 characters are cut to 80.
    ASSERT_TRUE(mSetAlphaCell(2, 1, std::string(100, 'q').c_str()));
    EXPECT_EQ(mGetRCCharCt(COLUMN_VARIABLE, 2), 80);
    EXPECT_FALSE(mResizeAlphaCol(2, -2, 5));
    EXPECT_FALSE(mResizeAlphaCol(2, 1, 81));
    // A number never lands in a text row.
    EXPECT_FALSE(mSetNumericCell(2, 1, 5.0));
}

TEST_F(AccessTest, CountsOfAbsentAndPresentVariables) {
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 9), 0);
    EXPECT_EQ(mIsRCVarEmpty(COLUMN_VARIABLE, 9), 1);
    EXPECT_EQ(mIsRCVarInUse(COLUMN_VARIABLE, 9), 0);
    EXPECT_EQ(mVarExists(COLUMN_VARIABLE, 9), 0);
    EXPECT_EQ(g_pCurrentWorksheet->mFindVariable(9, COLUMN_VARIABLE), nullptr); // getters create nothing
    mSetNumericCell(9, 2, 1.0);
    mSetNumericCell(4, 1, 1.0);
    EXPECT_EQ(mGetRCLastInUse(COLUMN_VARIABLE), 9);
    EXPECT_EQ(mGetVarInUseCt(COLUMN_VARIABLE), 2);
    EXPECT_EQ(mIsRCVarEmpty(COLUMN_VARIABLE, 9), 0);
    EXPECT_EQ(mGetVarCellCt(COLUMN_VARIABLE, 9), 2);
    EXPECT_EQ(UpdateMissing(9), 0);
    EXPECT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 9), 1);
    EXPECT_EQ(mGetRCCellsPerRow(COLUMN_VARIABLE, 9), 1);
}

// A write of one cell keeps a counted missing count true without counting the column again (a
// row past the end adds missing rows up to it); a value too large for the data, written or
// overwritten, leaves it to be counted.
TEST_F(AccessTest, OneCellWritesKeepAKnownMissingCount) {
    struct Case {
        INT4 row;
        double value;
        INT4 missingAfter;
    };
    const double tooLarge = 2 * kBigValue;
    const Case cases[] = {
        {1, 5.0, 1},  {1, kMissingValue, 2}, {2, 7.0, 0},        {2, kMissingValue, 1},
        {3, -4.0, 1}, {1, tooLarge, -1},     {2, -tooLarge, -1}, {4, 1.0, 1},
        {6, 1.0, 3},  {5, kMissingValue, 3}, // past the end
    };
    for (const Case& c : cases) {
        reset();
        mSetNumericCell(1, 1, 1.0);
        mSetNumericCell(1, 2, kMissingValue);
        mSetNumericCell(1, 3, 3.0);
        ASSERT_EQ(UpdateMissing(1), 0);
        ASSERT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 1), 1);
        ASSERT_TRUE(mSetNumericCell(1, c.row, c.value));
        EXPECT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 1), c.missingAfter) << c.row << " " << c.value;
        EXPECT_TRUE(g_pCurrentWorksheet->mGetChangeMark(COLUMN_VARIABLE, 1));
    }
    // A too large value already in a cell, overwritten, leaves the count to be counted too.
    reset();
    mSetNumericCell(1, 1, 1.0);
    ASSERT_EQ(UpdateMissing(1), 0);
    g_CellStore.setReal(mGetVarOffset(COLUMN_VARIABLE, 1) + 1, tooLarge);
    mSetNumericCell(1, 1, 2.0);
    EXPECT_EQ(mGetRCMissingCt(COLUMN_VARIABLE, 1), -1);
}

TEST_F(AccessTest, BlockReadsOfNumericCells) {
    for (INT4 r = 1; r <= 5; ++r)
        mSetNumericCell(1, r, 10.0 * r);
    double values[5] = {};
    ASSERT_TRUE(mGetNumericCells(1, 2, 3, values));
    EXPECT_EQ(values[0], 20.0);
    EXPECT_EQ(values[2], 40.0);
    EXPECT_TRUE(mGetNumericCells(1, 1, 0, nullptr));
    EXPECT_FALSE(mGetNumericCells(1, 4, 3, values)); // past the end
    EXPECT_FALSE(mGetNumericCells(1, 0, 1, values));
    EXPECT_FALSE(mGetNumericCells(7, 1, 1, values)); // no such column
    ASSERT_TRUE(mSetAlphaCell(2, 1, "abc"));
    EXPECT_FALSE(mGetNumericCells(2, 1, 1, values)); // a text column
}

TEST_F(AccessTest, Constants) {
    double v = 0;
    EXPECT_EQ(mGetConstant(5, &v), 0);
    mSetConstant(998, kMissingValue);
    EXPECT_EQ(mGetConstant(998, &v), 1);
    EXPECT_EQ(v, kMissingValue);
    EXPECT_EQ(mGetConstant(999, &v), 1);
    EXPECT_EQ(v, g_EngineConstants.e);
    EXPECT_EQ(mGetConstant(1000, &v), 1);
    EXPECT_EQ(v, g_EngineConstants.pi);
    mSetConstant(1000, 3.0);
    EXPECT_EQ(mGetConstant(1000, &v), 1);
    EXPECT_EQ(v, 3.0);
    mSetConstant(5, 2.5);
    EXPECT_EQ(mGetConstantByRef(5, v), 1);
    EXPECT_EQ(v, 2.5);
    mSetAlphaConstant(6, "hello");
    EXPECT_EQ(mIsConstantTextByRef(6), 1);
    EXPECT_EQ(mGetConstant(6, &v), 0);
    char text[16];
    EXPECT_EQ(mGetAlphaConstant(6, sizeof text, text), 1);
    EXPECT_STREQ(text, "hello");
    char field[8];
    INT4 length = 0;
    EXPECT_EQ(mGetAlphaConstantByRef(6, field, 8, length), 1);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(std::string(field, 8), "hello   ");
    EXPECT_EQ(mGetAlphaConstant(5, sizeof text, text), 0);
}

TEST_F(AccessTest, Labels) {
    char label[33];
    EXPECT_EQ(mGetVarLabel(COLUMN_VARIABLE, 12, sizeof label, label, 0, 0), 3);
    EXPECT_STREQ(label, "C12");
    EXPECT_EQ(mGetVarLabel(COLUMN_VARIABLE, 12, sizeof label, label, NAME_NO_AUTO, 0), 0);
    EXPECT_EQ(mSetVarLabel(COLUMN_VARIABLE, 12, "Sales", 1, 0), 1);
    EXPECT_EQ(mGetVarLabel(COLUMN_VARIABLE, 12, sizeof label, label, NAME_QUOTE, 0), 7);
    EXPECT_STREQ(label, "'Sales'");
    EXPECT_EQ(mGetVarLabel(COLUMN_VARIABLE, 12, 4, label, 0, 0), 3); // cut to the buffer
    EXPECT_STREQ(label, "Sal");
    INT4 kind = -1, number = -1;
    EXPECT_EQ(mIsLabelUsed("sales", &kind, &number), 1);
    EXPECT_EQ(kind, COLUMN_VARIABLE);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(mIsLabelUsed("other", &kind, &number), 0);
    EXPECT_EQ(kind, 0);
    EXPECT_EQ(mIsVarNamed(COLUMN_VARIABLE, 12), 1);
}

TEST_F(AccessTest, VariableDataReachesTheStoreThroughTheAccessFunctions) {
    CmVariableData& data = g_pCurrentWorksheet->mGetVariable(7, COLUMN_VARIABLE)->cmVarData;
    ASSERT_FALSE(data.mOwnsBuffers());
    ASSERT_TRUE(data.mSetNumeric(3, 1, 4.5, true));
    EXPECT_EQ(mGetNumericCell(7, 3), 4.5);
    EXPECT_EQ(data.mGetNumeric(3, 1), 4.5);
    ASSERT_TRUE(data.mSetText(2, 1, CmString("word"), true));
    CmString text;
    EXPECT_EQ(data.mGetTextString(2, 1, text), 4);
    EXPECT_EQ(text.str(), "word");
    EXPECT_TRUE(data.mIsMissing(1, 1));
}

TEST_F(AccessTest, AddInTableInItsOrder) {
    AddInFunction table[kAddInCallbackCount] = {};
    mFillAddInCallbackTable(table);
    EXPECT_EQ(table[0], reinterpret_cast<AddInFunction>(&mGetAlphaCell));
    EXPECT_EQ(table[1], reinterpret_cast<AddInFunction>(&mGetNumericCell));
    EXPECT_EQ(table[9], reinterpret_cast<AddInFunction>(&mGetRCRowCt));
    EXPECT_EQ(table[17], reinterpret_cast<AddInFunction>(&mIsVarNamed));
    for (const AddInFunction f : table)
        EXPECT_NE(f, nullptr);
}

// A committed column of the current worksheet knows its missing values (a value too large for
// data reads as missing until the end of the command makes it so), and the staged cells are given
// up once they are in the store.
TEST_F(AccessTest, CommittedColumnCountsItsMissingValuesAndFreesTheStagedCells) {
    const struct {
        const char* name;
        std::vector<double> values;
        INT4 missing;
    } kCases[] = {
        {"none missing", {1, 2, 3}, 0},
        {"two missing", {kMissingValue, 2, kMissingValue}, 2},
        {"too large", {1, 2E18, kMissingValue}, 2},
        {"many rows", std::vector<double>(100000, 0.5), 0},
    };
    CmWorksheet* current = mGetCurrentWorksheet();
    for (const auto& c : kCases) {
        bool existed = false;
        CmVariable* out = current->mGetOutputVariable(5, COLUMN_VARIABLE, false, existed, false);
        ASSERT_NE(out, nullptr);
        out->cmVarData.mSetNumericValues(static_cast<INT4>(c.values.size()), 1, c.values.data(), true);
        ASSERT_TRUE(mCommitAllOutputs()) << c.name;
        EXPECT_EQ(out->cmVarData.mGetSize(), 0) << c.name;
        const CmVariable* c5 = current->mFindVariable(5, COLUMN_VARIABLE);
        ASSERT_NE(c5, nullptr);
        ASSERT_EQ(c5->cmVarData.mGetRowCt(), static_cast<INT4>(c.values.size())) << c.name;
        for (std::size_t r = 0; r < c.values.size(); ++r)
            EXPECT_EQ(mGetNumericCell(5, static_cast<INT4>(r + 1)), c.values[r])
                << c.name << " row " << r + 1;
        EXPECT_EQ(c5->cmVarData.mGetMissingCt(false), c.missing) << c.name;
        mDiscardAllOutputs();
    }
}

} // namespace
