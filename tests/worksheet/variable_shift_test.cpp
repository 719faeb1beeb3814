// Inserting and removing variable positions: variables move with their names, data and settings,
// the freed positions are empty, names follow their variables, and shifts past the limits are
// refused.
#include "support/box_recorder.h"
#include "support/variable_fixture.h"
#include "worksheet/window/worksheet_view.h"

#include <functional>

using namespace ksxtest;

namespace {

class VariableShiftTest : public VariableTest {
protected:
    void SetUp() override {
        VariableTest::SetUp();
        openTwoWorksheets();
        sheet = mFindWorksheet(2);
    }
    // Columns (or another kind) 1..count holding their number as their one value and named Vn.
    void fill(INT4 kind, INT4 count) {
        for (INT4 n = 1; n <= count; ++n) {
            CmVariable* v = sheet->mGetVariable(n, kind);
            const double value[] = {static_cast<double>(n)};
            v->cmVarData.mSetNumericValues(1, 1, value, true);
            std::string name(1, 'V');
            name += std::to_string(n);
            v->mSetLabel(CmString(name), false, true, false, true);
        }
    }
    // The value each of positions 1..count holds; 0 for an empty position.
    std::vector<double> layout(INT4 kind, INT4 count) const {
        std::vector<double> out;
        for (INT4 n = 1; n <= count; ++n) {
            const CmVariable* v = sheet->mFindVariable(n, kind);
            out.push_back(v != nullptr && v->mIsInUse() ? v->cmVarData.mGetNumeric(1, 1) : 0);
        }
        return out;
    }
    CmWorksheet* sheet = nullptr;
};

TEST_F(VariableShiftTest, InsertAndRemovePositions) {
    struct Case {
        const char* what;
        INT4 kind;
        std::function<void(CmWorksheet&)> act;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"insert one column at C2",
         COLUMN_VARIABLE,
         [](CmWorksheet& w) { w.mInsertVariablePositions(COLUMN_VARIABLE, 1, 1); },
         {1, 0, 2, 3, 4, 5, 0}},
        {"insert two constants after K3",
         CONSTANT_VARIABLE,
         [](CmWorksheet& w) { w.mInsertVariablePositions(CONSTANT_VARIABLE, 3, 2); },
         {1, 2, 3, 0, 0, 4, 5}},
        {"remove C2 to C3",
         COLUMN_VARIABLE,
         [](CmWorksheet& w) { w.mRemoveVariableRange(COLUMN_VARIABLE, 2, 3); },
         {1, 4, 5, 0, 0, 0, 0}},
        {"remove M3 to M2 (reversed)",
         MATRIX_VARIABLE,
         [](CmWorksheet& w) { w.mRemoveVariableRange(MATRIX_VARIABLE, 3, 2); },
         {1, 4, 5, 0, 0, 0, 0}},
        {"remove the last column",
         COLUMN_VARIABLE,
         [](CmWorksheet& w) { w.mRemoveVariableRange(COLUMN_VARIABLE, 5, 5); },
         {1, 2, 3, 4, 0, 0, 0}},
        {"insert after the last",
         COLUMN_VARIABLE,
         [](CmWorksheet& w) { w.mInsertVariablePositions(COLUMN_VARIABLE, 5, 1); },
         {1, 2, 3, 4, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheet->mDeleteAllVariables();
        fill(c.kind, 5);
        c.act(*sheet);
        EXPECT_EQ(layout(c.kind, 7), c.expected);
    }
}

TEST_F(VariableShiftTest, NamesHiddenStatesAndWidthsMoveAlong) {
    CmWorksheetView view;
    sheet->mSetView(&view);
    fill(COLUMN_VARIABLE, 3);
    sheet->mGetVariable(3, COLUMN_VARIABLE)->mSetHidden(true);
    view.mSetColumnWidth(3, 20, false);
    sheet->mSetLastFormattedColumn(3);
    sheet->mInsertVariablePositions(COLUMN_VARIABLE, 1, 1);
    EXPECT_EQ(sheet->mFindVariable(2, COLUMN_VARIABLE), nullptr);
    const CmVariable* c4 = sheet->mFindVariable(4, COLUMN_VARIABLE);
    ASSERT_NE(c4, nullptr);
    EXPECT_EQ(c4->mGetName(true), "V3");
    EXPECT_EQ(c4->cmVarId.mGetNumber(), 4);
    EXPECT_TRUE(c4->mIsHidden());
    EXPECT_EQ(view.mGetColumnWidth(4), 20);
    EXPECT_EQ(sheet->mGetLastFormattedColumn(), 4);
    // The name index follows: V3 is now C4, and a new name V3 for C2 is refused as taken.
    CmVariableId holder;
    EXPECT_FALSE(
        sheet->mGetLabelMgr().mIsNameFree(CmString("V3"), CmVariableId(2, 2, COLUMN_VARIABLE), holder));
    EXPECT_EQ(holder.mGetNumber(), 4);
    sheet->mRemoveVariableRange(COLUMN_VARIABLE, 2, 2);
    EXPECT_EQ(sheet->mFindVariable(3, COLUMN_VARIABLE)->mGetName(true), "V3");
    EXPECT_EQ(sheet->mFindVariable(4, COLUMN_VARIABLE), nullptr);
    EXPECT_EQ(sheet->mGetLastFormattedColumn(), 3);
    sheet->mSetView(nullptr);
}

TEST_F(VariableShiftTest, LimitsAreChecked) {
    BoxRecorder boxes;
    const double one[] = {1};
    sheet->mGetVariable(4000, COLUMN_VARIABLE)->cmVarData.mSetNumericValues(1, 1, one, true);
    EXPECT_FALSE(sheet->mCanShiftVariables(COLUMN_VARIABLE, 1));
    EXPECT_TRUE(sheet->mCanShiftVariables(MATRIX_VARIABLE, 100));
    EXPECT_FALSE(sheet->mCanShiftVariables(MATRIX_VARIABLE, 101));
    sheet->mShift(COLUMN_VARIABLE, 10, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("i4LastColWithData + i4ShiftCt <= i4VariableCt"), std::string::npos);
    EXPECT_NE(sheet->mFindVariable(4000, COLUMN_VARIABLE), nullptr);
    boxes.boxes.clear();
    sheet->mShift(MATRIX_VARIABLE, 101, 1);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("( 1 <= i4StartID ) && ( i4StartID <= i4VariableCt)"),
              std::string::npos);
    boxes.boxes.clear();
    sheet->mGetVariable(2, CONSTANT_VARIABLE)->cmVarData.mSetNumeric(1, 1, 5.0, true);
    sheet->mShift(CONSTANT_VARIABLE, 2, -3);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("1 <= i4StartID + i4ShiftCt"), std::string::npos);
    EXPECT_EQ(sheet->mFindVariable(2, CONSTANT_VARIABLE)->cmVarData.mGetNumeric(1, 1), 5.0);
}

} // namespace
