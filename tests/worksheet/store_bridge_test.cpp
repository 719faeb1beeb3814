// The store-to-object bridge: free temporary columns, row ranges, missing counts, moving
// variables, value-order kinds and display classes; save blocks of formats, value lists and value
// orders, temporary columns, the refresh of changed columns, moving columns, shifts that carry the
// data window's widths, the reset of all variables, the engine restart, cells formatted by their
// column and the variable marks.
#include "support/storage_fixture.h"

#include "app/startup/engine_reset.h"
#include "support/box_recorder.h"
#include "worksheet/access.h"
#include "worksheet/display_format.h"
#include "worksheet/engine_names.h"
#include "worksheet/store_bridge.h"
#include "worksheet/temp_columns.h"
#include "worksheet/variable.h"
#include "worksheet/variable_store_calls.h"
#include "worksheet/window/worksheet_view.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace ksxtest {
namespace {

const VariableStoreCalls s_bridgeStoreCalls = g_VariableStoreCalls;

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        g_VariableStoreCalls = s_bridgeStoreCalls;
        CmWorkFormat::mResetStandardWidths();
        mAddWorksheet(1);
    }
    void TearDown() override { mResetEngineState(); }

    static void column(INT4 c, std::initializer_list<double> values) {
        INT4 r = 1;
        for (double v : values)
            ASSERT_TRUE(mSetNumericCell(c, r++, v));
    }
};

TEST_F(BridgeTest, FreeTemporaryColumnsAreSoughtFrom2000) {
    EXPECT_EQ(mFindFreeTempColumn(), 2000);
    for (INT4 c = 2000; c <= 4000; ++c)
        g_pCurrentWorksheet->mGetVariable(c, COLUMN_VARIABLE)->mSetDescription("used");
    EXPECT_EQ(mFindFreeTempColumn(), 1999);
}

TEST_F(BridgeTest, RowRangeFollowsTheRowSet) {
    std::initializer_list<double> twenty = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                            11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    column(1, twenty);
    INT4 first = 0;
    INT4 last = 0;
    mGetRowRange(COLUMN_VARIABLE, 1, first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 20);
    CmRowSet& rows = g_pCurrentWorksheet->mGetRowSet();
    for (INT4 r = 5; r <= 30; ++r)
        rows.mSetBits(r - 1, true);
    mGetRowRange(COLUMN_VARIABLE, 1, first, last);
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 20);
    rows.mClear();
    rows.mSetBits(24, true);
    mGetRowRange(COLUMN_VARIABLE, 1, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST_F(BridgeTest, TooLargeValuesBecomeMissingWhenCounted) {
    column(1, {1.0, -2.0E18, 2.0E18, kMissingValue, 1.001E18, 4.0});
    INT4 present = 0;
    INT4 missing = 0;
    INT4 converted = 0;
    EXPECT_EQ(mCountColumnMissing(1, false, present, missing, converted), 3);
    EXPECT_EQ(present, 3);
    EXPECT_EQ(converted, 2);
    EXPECT_EQ(mGetNumericCell(1, 2), kMissingValue);
    EXPECT_EQ(mGetNumericCell(1, 5), 1.001E18);
    ASSERT_TRUE(mSetAlphaCell(2, 1, "a"));
    ASSERT_TRUE(mSetAlphaCell(2, 2, ""));
    EXPECT_EQ(mCountColumnMissing(2, false, present, missing, converted), 1);
    EXPECT_EQ(present, 1);
}

TEST_F(BridgeTest, ShiftingMovesVariablesAndLeavesEmptyPlaces) {
    column(3, {3.0});
    column(4, {4.0});
    mSetVarLabel(COLUMN_VARIABLE, 3, "Three", 0, 0);
    mShiftVariables(COLUMN_VARIABLE, 3, 2);
    EXPECT_EQ(mGetNumericCell(5, 1), 3.0);
    EXPECT_EQ(mGetNumericCell(6, 1), 4.0);
    EXPECT_EQ(g_pCurrentWorksheet->mFindVariable(3, COLUMN_VARIABLE), nullptr);
    EXPECT_EQ(g_pCurrentWorksheet->mFindVariable(4, COLUMN_VARIABLE), nullptr);
    INT4 kind = 0;
    INT4 number = 0;
    mIsLabelUsed("Three", &kind, &number);
    EXPECT_EQ(number, 5);

    mDeleteVarsAndShift(COLUMN_VARIABLE, 1, 2);
    EXPECT_EQ(mGetNumericCell(3, 1), 3.0);
    EXPECT_EQ(mGetNumericCell(4, 1), 4.0);
    EXPECT_EQ(mGetRCLastInUse(COLUMN_VARIABLE), 4);
    mInsertVarsAfter(COLUMN_VARIABLE, 3, 1);
    EXPECT_EQ(mGetNumericCell(3, 1), 3.0);
    EXPECT_EQ(mGetNumericCell(5, 1), 4.0);
    // The moved data survives a switch away and back.
    mAddWorksheet(2);
    ASSERT_TRUE(mSetCurrentWorksheet(1));
    EXPECT_EQ(mGetNumericCell(5, 1), 4.0);
    EXPECT_EQ(mGetFirstVarNumber(COLUMN_VARIABLE), 3);
    EXPECT_EQ(mGetLastVarNumber(COLUMN_VARIABLE), 5);
}

TEST_F(BridgeTest, ValueOrderKindsAndDisplayClasses) {
    mSetValueOrderKind(2, ORDER_WORKSHEET);
    EXPECT_EQ(mGetValueOrderKind(2), ORDER_WORKSHEET);
    mSetValueOrderKind(2, ORDER_USER); // refused by the engine form
    EXPECT_EQ(mGetValueOrderKind(2), ORDER_WORKSHEET);
    EXPECT_EQ(mIsVarNumericFormat(COLUMN_VARIABLE, 7), 0);
    column(7, {45352.0});
    mSetVarFormatClass(COLUMN_VARIABLE, 7, CLASS_DATETIME);
    EXPECT_EQ(mIsVarDateTime(COLUMN_VARIABLE, 7), 1);
    EXPECT_EQ(mGetVarFormatClass(COLUMN_VARIABLE, 7), CLASS_DATETIME);
    EXPECT_EQ(g_pCurrentWorksheet->mGetLastFormattedColumn(), 7);
}

} // namespace
} // namespace ksxtest

using namespace ksxtest;

namespace {

class Bridge2Test : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        g_VariableStoreCalls = kCellStoreCalls;
    }
    static void fill(INT4 c, std::initializer_list<double> values) {
        INT4 r = 1;
        for (double v : values)
            ASSERT_TRUE(mSetNumericCell(c, r++, v));
    }
    static std::vector<double> values(INT4 c) {
        std::vector<double> out;
        for (INT4 r = 1; r <= mGetRCRowCt(COLUMN_VARIABLE, c); ++r)
            out.push_back(mGetNumericCell(c, r));
        return out;
    }
    static std::string name(INT4 c) {
        char text[40] = {};
        mGetVarLabel(COLUMN_VARIABLE, c, sizeof text, text, 0, 0);
        return text;
    }
    BoxRecorder boxes;
};

TEST_F(Bridge2Test, FormatsComeBackExactlyAsSaved) {
    fill(1, {1.5});
    fill(2, {2.0});
    mSetVarFormatClass(COLUMN_VARIABLE, 1, CLASS_FIXED);
    mSetVarFormatDecimals(COLUMN_VARIABLE, 1, 3);
    mSetVarAutoFormat(COLUMN_VARIABLE, 1, 0); // the width given counts only without automatic format
    mSetVarFormatWidth(COLUMN_VARIABLE, 1, 14);
    mSetVarFormatClass(COLUMN_VARIABLE, 2, CLASS_DATETIME);
    const UINT4 pattern[3] = {11, 22, 33};
    mSetVarTimePattern(COLUMN_VARIABLE, 2, pattern);
    const INT4 columns[] = {1, 2};
    CmFormatSaveBlock* block = mSaveColumnFormats(columns, 2);
    ASSERT_NE(block, nullptr);

    mSetVarFormatClass(COLUMN_VARIABLE, 1, CLASS_EXPONENTIAL);
    mSetVarFormatWidth(COLUMN_VARIABLE, 1, 5);
    mSetVarFormatClass(COLUMN_VARIABLE, 2, CLASS_INTEGER);
    // The saved records go back to the columns given: here C3 takes C1's format.
    const INT4 targets[] = {3, 2};
    mRestoreColumnFormats(block, targets, 2);
    EXPECT_EQ(mGetVarFormatClass(COLUMN_VARIABLE, 3), CLASS_FIXED);
    EXPECT_EQ(mGetVarFormatDecimals(COLUMN_VARIABLE, 3), 3);
    EXPECT_EQ(mGetVarFormatWidth(COLUMN_VARIABLE, 3), 14);
    EXPECT_EQ(mGetVarFormatClass(COLUMN_VARIABLE, 2), CLASS_DATETIME);
    UINT4 back[3] = {};
    mGetVarTimePattern(COLUMN_VARIABLE, 2, back);
    EXPECT_EQ(std::vector<UINT4>(back, back + 3), std::vector<UINT4>(pattern, pattern + 3));
    EXPECT_EQ(mGetVarFormatClass(COLUMN_VARIABLE, 1), CLASS_EXPONENTIAL); // untouched
    EXPECT_TRUE(variable(COLUMN_VARIABLE, 3)->mIsChanged());

    mFreeColumnFormats(block);
    EXPECT_EQ(block, nullptr);
    const size_t before = boxes.boxes.size();
    mFreeColumnFormats(block); // a null handle is an assertion, nothing else
    EXPECT_GT(boxes.boxes.size(), before);
}

TEST_F(Bridge2Test, ValueListsAndOrdersComeBackAsSaved) {
    fill(1, {1.0, 2.0});
    CmVariableData& data = variable(COLUMN_VARIABLE, 1)->cmVarData;
    const double legal[] = {1.0, 2.0, 3.0};
    data.mSetLegalNumbers(legal, 3, false);
    const CmString order[] = {CmString("high"), CmString("low")};
    data.mSetTextOrder(order, 2, false);
    data.mSetValueOrder(ORDER_USER);
    const INT4 columns[] = {1};
    CmLegalValuesSaveBlock* lists = mSaveLegalValues(columns, 1);
    CmValueOrderSaveBlock* orders = mSaveValueOrders(columns, 1);
    ASSERT_NE(lists, nullptr);
    ASSERT_NE(orders, nullptr);
    data.mClearLegalValues(false);
    data.mClearOrders(false);
    data.mSetValueOrder(ORDER_ALPHABETICAL);

    const INT4 targets[] = {1};
    mRestoreLegalValues(lists, targets, 1);
    mRestoreValueOrders(orders, targets, 1);
    std::vector<double> numbers;
    INT4 n = 0;
    data.mGetLegalNumbers(numbers, n);
    EXPECT_EQ(numbers, std::vector<double>(legal, legal + 3));
    std::vector<CmString> texts;
    INT4 width = 0;
    data.mGetTextOrder(texts, n, width);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(texts[0].str(), "high");
    EXPECT_EQ(texts[1].str(), "low");
    EXPECT_EQ(data.mGetValueOrder(), ORDER_USER);
    mFreeLegalValues(lists);
    mFreeValueOrders(orders);
    EXPECT_EQ(lists, nullptr);
    EXPECT_EQ(orders, nullptr);
}

TEST_F(Bridge2Test, TemporaryColumnsAreUnnamedAndLeaveNothingBehind) {
    fill(1, {4.0});
    const INT4 names = g_pCurrentWorksheet->mGetLabelMgr().mGetEntryCount();
    INT4 first = 0, second = 0;
    mAllocTempColumn(first);
    mAllocTempColumn(second);
    EXPECT_EQ(first, 2000);
    EXPECT_EQ(second, 2001);
    EXPECT_EQ(mIsTempVariable(COLUMN_VARIABLE, 2000), 1);
    EXPECT_EQ(values(2000), std::vector<double>{0.0});
    EXPECT_TRUE(variable(COLUMN_VARIABLE, 2000)->mGetName(true).IsEmpty());
    EXPECT_EQ(g_pCurrentWorksheet->mGetLabelMgr().mGetEntryCount(), names);

    mFreeTempColumn(first);
    EXPECT_EQ(mAllocTempColumnC(), 2000); // free again
    mFreeTempColumnC(2000);
    mFreeTempColumnC(second);
    mFreeTempColumn(1); // not temporary: left alone
    EXPECT_EQ(variable(COLUMN_VARIABLE, 2000), nullptr);
    EXPECT_EQ(variable(COLUMN_VARIABLE, 2001), nullptr);
    EXPECT_EQ(values(1), std::vector<double>{4.0});
    EXPECT_EQ(g_pCurrentWorksheet->mGetLabelMgr().mGetEntryCount(), names);
    EXPECT_EQ(mGetRCLastInUse(COLUMN_VARIABLE), 1);
}

TEST_F(Bridge2Test, ARefusedStoreRequestLeavesTheVariablesAsTheyWere) {
    reset(kGuardCells + 4);
    g_VariableStoreCalls = kCellStoreCalls;
    fill(1, {1.0, 2.0, 3.0, 4.0});
    const VarStorage before = column(1);
    INT4 temp = 0;
    mAllocTempColumn(temp);
    EXPECT_EQ(temp, -1);
    EXPECT_TRUE(queued(29) || queued(96) || queued(114));
    EXPECT_EQ(variable(COLUMN_VARIABLE, 2000), nullptr);
    EXPECT_EQ(values(1), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
    EXPECT_EQ(column(1).offset, before.offset);
    EXPECT_EQ(column(1).cells, before.cells);

    const size_t shown = boxes.boxes.size();
    EXPECT_EQ(mAllocTempColumnC(), 0);
    EXPECT_EQ(boxes.boxes.size(), shown + 1); // the worksheet-full box
    EXPECT_EQ(variable(COLUMN_VARIABLE, 2000), nullptr);
}

TEST_F(Bridge2Test, RefreshOfChangedColumns) {
    struct Case {
        bool autoFormat, flagB, changed;
        bool flagBAfter;
    };
    const Case cases[] = {{false, false, true, true}, {true, true, true, false}, {true, false, false, false}};
    INT4 c = 1;
    for (const Case& k : cases) {
        fill(c, {1.25, 2.5});
        CmVariable* v = variable(COLUMN_VARIABLE, c);
        v->mGetFormat()->mSetAutoFormat(k.autoFormat);
        v->mGetFormat()->mSetFlagB(k.flagB);
        v->mSetChanged(k.changed);
        ++c;
    }
    mRefreshChangedColumns(false, 0);
    for (INT4 i = 0; i < 3; ++i) {
        CmVariable* v = variable(COLUMN_VARIABLE, i + 1);
        EXPECT_EQ(v->mGetFormat()->mGetFlagB(), cases[i].flagBAfter) << i;
        EXPECT_FALSE(v->mIsChanged());
        EXPECT_EQ(mGetVarPresenceFlag(COLUMN_VARIABLE, i + 1), cases[i].changed ? 1 : 0);
    }
    // An empty changed column returns to the automatic format.
    CmVariable* empty = g_pCurrentWorksheet->mGetVariable(9, COLUMN_VARIABLE);
    mSetVarFormatClass(COLUMN_VARIABLE, 9, CLASS_FIXED);
    empty->mGetFormat()->mSetAutoFormat(false);
    empty->mSetChanged(true);
    mRefreshChangedColumns(false, 9);
    EXPECT_EQ(mGetVarFormatClass(COLUMN_VARIABLE, 9), CLASS_NONE);
    EXPECT_EQ(mGetVarAutoFormat(COLUMN_VARIABLE, 9), 1);
    EXPECT_EQ(mGetVarPresenceFlag(COLUMN_VARIABLE, 9), 0);
}

TEST_F(Bridge2Test, MovingColumnsTakesTheirNamesAlong) {
    fill(1, {1.0});
    fill(2, {2.0});
    fill(3, {3.0});
    mSetVarLabel(COLUMN_VARIABLE, 1, "First", 0, 0);
    const INT4 sources[] = {1};
    const INT4 targets[] = {3};
    mMoveColumns(COLUMN_VARIABLE, sources, targets, 1);
    EXPECT_EQ(values(1), std::vector<double>{2.0});
    EXPECT_EQ(values(2), std::vector<double>{3.0});
    EXPECT_EQ(values(3), std::vector<double>{1.0});
    EXPECT_EQ(name(3), "First");
    INT4 kind = 0, number = 0;
    mFindVarByName("First", 5, kind, number);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(variable(COLUMN_VARIABLE, 3)->mGetFormat()->mGetVarId(),
              &variable(COLUMN_VARIABLE, 3)->cmVarId);

    // Onto an occupied column: the target and what follows move up.
    const INT4 back[] = {3};
    const INT4 front[] = {1};
    mMoveColumns(COLUMN_VARIABLE, back, front, 1);
    EXPECT_EQ(values(1), std::vector<double>{1.0});
    EXPECT_EQ(values(2), std::vector<double>{2.0});
    EXPECT_EQ(values(3), std::vector<double>{3.0});
    EXPECT_EQ(name(1), "First");

    const size_t shown = boxes.boxes.size();
    mMoveColumns(CONSTANT_VARIABLE, back, front, 1);
    EXPECT_GT(boxes.boxes.size(), shown);
    EXPECT_EQ(values(3), std::vector<double>{3.0});
}

TEST_F(Bridge2Test, ShiftsCarryDataWindowWidthsAndFlags) {
    CmWorksheetView view;
    g_pCurrentWorksheet->mSetView(&view);
    fill(2, {2.0});
    fill(3, {3.0});
    view.mSetColumnWidth(2, 12.5, false);
    view.mShowColumns(3, 3, true);
    mSetVarFlagB(COLUMN_VARIABLE, 2, 1);
    mInsertVarsAfter(COLUMN_VARIABLE, 1, 1);
    EXPECT_EQ(values(3), std::vector<double>{2.0});
    EXPECT_EQ(view.mGetColumnWidth(3), 12.5);
    EXPECT_TRUE(view.mIsColumnHidden(4));
    EXPECT_EQ(mGetVarFlagB(COLUMN_VARIABLE, 3), 1);
    EXPECT_EQ(view.mGetColumnWidth(2), CmWorkFormat::mGetStandardRealWidth());
    EXPECT_FALSE(view.mIsColumnHidden(2));
    EXPECT_TRUE(g_pCurrentWorksheet->mGetChangeMark(COLUMN_VARIABLE, 3));

    mDeleteVarsAndShift(COLUMN_VARIABLE, 2, 2);
    EXPECT_EQ(values(2), std::vector<double>{2.0});
    EXPECT_EQ(view.mGetColumnWidth(2), 12.5);
    EXPECT_TRUE(view.mIsColumnHidden(3));
    EXPECT_FALSE(view.mIsColumnHidden(4));
    g_pCurrentWorksheet->mSetView(nullptr);
}

TEST_F(Bridge2Test, ResettingTheVariablesKeepsTheReservedConstants) {
    fill(1, {1.0, 2.0});
    mSetVarLabel(COLUMN_VARIABLE, 1, "Sales", 0, 0);
    mSetConstant(3, 7.0);
    mAllocMatrixStorage(2, 2, 1, 0, 1, g_CellStore);
    mResetWorksheetVariables();
    EXPECT_EQ(mGetVarInUseCt(COLUMN_VARIABLE), 0);
    EXPECT_EQ(mGetVarInUseCt(MATRIX_VARIABLE), 0);
    double value = 0.0;
    EXPECT_EQ(mGetConstant(3, &value), 0);
    INT4 kind = 0, number = 0;
    mFindVarByName("Sales", 5, kind, number);
    EXPECT_EQ(number, 0);
    const struct {
        INT4 k;
        double value;
    } reserved[] = {{1000, std::numbers::pi}, {999, std::numbers::e}, {998, kMissingValue}};
    for (const auto& r : reserved) {
        mGetConstant(r.k, &value);
        EXPECT_EQ(value, r.value) << r.k;
    }
    EXPECT_EQ(top(), kGuardCells);
}

TEST_F(Bridge2Test, RestartingTheEngineKeepsTheWorksheetData) {
    fill(1, {1.0, 2.0, 3.0});
    fill(2, {9.0});
    mSetConstant(4, 2.5);
    EXPECT_EQ(mRestartEngine(), 1);
    EXPECT_EQ(values(1), (std::vector<double>{1.0, 2.0, 3.0}));
    EXPECT_EQ(values(2), std::vector<double>{9.0});
    double value = 0.0;
    mGetConstant(4, &value);
    EXPECT_EQ(value, 2.5);
    EXPECT_GT(column(1).offset, kGuardCells - 1);
    EXPECT_LE(column(1).offset + column(1).cells, top());
    // The store works on: a new column goes above the others.
    fill(3, {5.0});
    EXPECT_EQ(values(1), (std::vector<double>{1.0, 2.0, 3.0}));
}

TEST_F(Bridge2Test, CellsFormattedByTheirColumn) {
    fill(1, {1.5, kMissingValue});
    mSetVarFormatClass(COLUMN_VARIABLE, 1, CLASS_FIXED);
    mSetVarFormatDecimals(COLUMN_VARIABLE, 1, 2);
    mSetVarAutoFormat(COLUMN_VARIABLE, 1, 0);
    mSetAlphaCell(2, 1, "text");
    struct Case {
        INT4 column, row;
        const char* text;
    };
    const Case cases[] = {{1, 1, "1.50"}, {1, 2, "*"}, {1, 3, ""}, {2, 1, "text"}, {7, 1, ""}};
    for (const Case& c : cases) {
        char buffer[32];
        EXPECT_EQ(mFormatColumnCell(c.column, c.row, buffer, sizeof buffer),
                  static_cast<INT4>(std::strlen(c.text)));
        EXPECT_STREQ(buffer, c.text) << c.column << " " << c.row;
    }
    char small[3];
    EXPECT_EQ(mFormatColumnCell(1, 1, small, sizeof small), 4);
    EXPECT_STREQ(small, "1.");
    char field[6];
    EXPECT_EQ(mFormatColumnCellByRef(1, 1, field, 6), 4);
    EXPECT_EQ(std::string(field, 6), "1.50  ");
    char value[16];
    mFormatValueAsColumn(1, 2.0, value, sizeof value);
    EXPECT_STREQ(value, "2.00");
    const INT4 width = mGetVarFormatWidth(COLUMN_VARIABLE, 1);
    const std::string raw = mFormatColumnCellRaw(1, 1);
    EXPECT_EQ(static_cast<INT4>(raw.size()), width);
    EXPECT_EQ(raw.substr(raw.size() - 4), "1.50");
    EXPECT_EQ(mFormatColumnCellRaw(1, 9), std::string(static_cast<size_t>(width), ' '));
}

TEST_F(Bridge2Test, VariableMarks) {
    fill(1, {1.0});
    struct Case {
        void (*set)(INT4, INT4, INT4);
        INT4 (*get)(INT4, INT4);
        const char* what;
    };
    const Case cases[] = {{mSetVarMacroMark, mGetVarMacroMark, "macro mark"},
                          {mSetVarFlagB, mGetVarFlagB, "flag B"},
                          {mSetVarAutoFormat, mGetVarAutoFormat, "automatic format"},
                          {mSetTempVariable, mIsTempVariable, "temporary"}};
    for (const Case& c : cases) {
        c.set(COLUMN_VARIABLE, 5, 1);
        EXPECT_EQ(c.get(COLUMN_VARIABLE, 5), 1) << c.what;
        c.set(COLUMN_VARIABLE, 5, 0);
        EXPECT_EQ(c.get(COLUMN_VARIABLE, 5), 0) << c.what;
    }
    // The macro mark makes an empty variable count as in use.
    mSetVarMacroMark(COLUMN_VARIABLE, 6, 1);
    EXPECT_EQ(mIsRCVarInUse(COLUMN_VARIABLE, 6), 1);
    // Getters never create objects.
    EXPECT_EQ(mGetVarDisplayMark(COLUMN_VARIABLE, 40), 0);
    EXPECT_EQ(mIsNameSuppressed(COLUMN_VARIABLE, 40), 0);
    EXPECT_EQ(variable(COLUMN_VARIABLE, 40), nullptr);
    // A named macro variable reads as unnamed.
    mSetVarLabel(COLUMN_VARIABLE, 1, "Inner", 0, 0);
    variable(COLUMN_VARIABLE, 1)->mSetMacroName(true);
    EXPECT_EQ(mIsNameSuppressed(COLUMN_VARIABLE, 1), 1);
    // Clearing the temporary mark erases the data.
    mSetTempVariable(COLUMN_VARIABLE, 1, 1);
    mSetTempVariable(COLUMN_VARIABLE, 1, 0);
    EXPECT_EQ(mGetRCRowCt(COLUMN_VARIABLE, 1), 0);
    mSetHasDataC(3, 1);
    EXPECT_EQ(mGetVarPresenceFlag(COLUMN_VARIABLE, 3), 1);
}

} // namespace
