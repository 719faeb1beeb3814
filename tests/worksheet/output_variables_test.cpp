// Command output variables: shared and counted output objects, scratch objects, duplicates,
// releasing, and committing over the worksheet's variables only when the store has room.
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/variable_fixture.h"
#include "worksheet/cell_store.h"
#include "worksheet/output_variables.h"

using namespace ksxtest;

namespace {

class OutputVariablesTest : public VariableTest {
protected:
    void SetUp() override {
        VariableTest::SetUp();
        openTwoWorksheets();
        mResetMessageCollector();
        sheet = mFindWorksheet(2);
        CmVariable* c3 = sheet->mGetVariable(3, COLUMN_VARIABLE);
        const double values[] = {1, 2, 3};
        c3->cmVarData.mSetNumericValues(3, 1, values, true);
        c3->mSetLabel(CmString("Weight"), false, true, false, true);
    }
    static std::vector<double> cells(const CmVariable& v) {
        std::vector<double> out;
        for (INT4 r = 1; r <= v.cmVarData.mGetRowCt(); ++r)
            out.push_back(v.cmVarData.mGetNumeric(r, 1));
        return out;
    }
    CmWorksheet* sheet = nullptr;
};

TEST_F(OutputVariablesTest, SharedOutputIsCountedAndReleased) {
    bool existed = true;
    CmVariable* first = sheet->mGetOutputVariable(3, COLUMN_VARIABLE, true, existed, true);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(existed);
    EXPECT_EQ(cells(*first), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(first->mGetName(true), "Weight");
    EXPECT_FALSE(sheet->mCheckDuplicateOutputs(true));
    CmVariable* second = sheet->mGetOutputVariable(3, COLUMN_VARIABLE, false, existed, false);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(existed);
    EXPECT_TRUE(sheet->mCheckDuplicateOutputs(true));
    const KsxMessageRecord* duplicate = g_MessageCollector.find(416);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->repeat, 1);
    EXPECT_EQ(duplicate->severity, ERROR_MSG);
    EXPECT_NE(duplicate->text.str().find("C3"), std::string::npos);
    // The worksheet's own variable has not been touched, and the output's name is not indexed.
    EXPECT_EQ(sheet->mGetLabelMgr().mGetEntryCount(), 1);
    sheet->mReleaseOutputVariable(3, COLUMN_VARIABLE, false);
    EXPECT_EQ(sheet->mCountOutputObjects(), 1);
    sheet->mReleaseOutputVariable(3, COLUMN_VARIABLE, false);
    EXPECT_EQ(sheet->mCountOutputObjects(), 0);
    sheet->mGetOutputVariable(3, COLUMN_VARIABLE, false, existed, false);
    sheet->mGetOutputVariable(3, COLUMN_VARIABLE, false, existed, false);
    sheet->mReleaseOutputVariable(3, COLUMN_VARIABLE, true);
    EXPECT_EQ(sheet->mCountOutputObjects(), 0);
    EXPECT_EQ(sheet->mGetOutputVariable(1, 9, false, existed, false), nullptr);
    EXPECT_EQ(sheet->mGetOutputVariable(0, COLUMN_VARIABLE, false, existed, false), nullptr);
}

TEST_F(OutputVariablesTest, ReleaseOutOfRangeOnlyReports) {
    BoxRecorder boxes;
    bool existed = false;
    sheet->mGetOutputVariable(2, CONSTANT_VARIABLE, false, existed, false);
    struct Case {
        INT4 number;
        INT4 kind;
        const char* assertion;
    };
    const Case cases[] = {
        {0, CONSTANT_VARIABLE, "vOutputConstants.size()"},
        {3, CONSTANT_VARIABLE, "vOutputConstants.size()"},
        {1, MATRIX_VARIABLE, "vOutputMatrices.size()"},
        {1, COLUMN_VARIABLE, "vOutputColumns.size()"},
    };
    for (const Case& c : cases) {
        boxes.boxes.clear();
        sheet->mReleaseOutputVariable(c.number, c.kind, true);
        ASSERT_EQ(boxes.boxes.size(), 1u) << c.number << " " << c.kind;
        EXPECT_NE(boxes.boxes[0].text.find(c.assertion), std::string::npos) << boxes.boxes[0].text;
    }
    EXPECT_EQ(sheet->mCountOutputObjects(), 1);
}

TEST_F(OutputVariablesTest, CommitCopiesOutputsOverTheVariables) {
    bool existed = false;
    CmVariable* out = sheet->mGetOutputVariable(3, COLUMN_VARIABLE, false, existed, true);
    const double values[] = {7, 8};
    out->cmVarData.mSetNumericValues(2, 1, values, true);
    CmVariable* k = sheet->mGetOutputVariable(4, CONSTANT_VARIABLE, false, existed, false);
    k->cmVarData.mSetNumeric(1, 1, 2.5, true);
    CmVariable* scratch = sheet->mNewScratchVariable(3, COLUMN_VARIABLE, true, false);
    EXPECT_EQ(cells(*scratch), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(scratch->cmVarId.mGetNumber(), 3);
    EXPECT_TRUE(mIsOutputVariable(scratch));
    sheet->mSetStoreReload(false);
    ASSERT_TRUE(mCommitAllOutputs());
    const CmVariable* c3 = sheet->mFindVariable(3, COLUMN_VARIABLE);
    EXPECT_EQ(cells(*c3), (std::vector<double>{7, 8}));
    EXPECT_EQ(c3->mGetName(true), "Weight");
    EXPECT_EQ(sheet->mFindVariable(4, CONSTANT_VARIABLE)->cmVarData.mGetNumeric(1, 1), 2.5);
    EXPECT_TRUE(sheet->mGetStoreReload());
    EXPECT_EQ(sheet->mGetUsedRange(CONSTANT_VARIABLE).last, 4);
    mDiscardAllOutputs();
    EXPECT_EQ(mCountOutputVariables(), 0);
}

TEST_F(OutputVariablesTest, CommitRefusedWhenTheStoreIsShort) {
    CmWorksheet* current = mGetCurrentWorksheet();
    bool existed = false;
    CmVariable* out = current->mGetOutputVariable(3, COLUMN_VARIABLE, false, existed, false);
    std::vector<double> values(100, 1.0);
    out->cmVarData.mSetNumericValues(100, 1, values.data(), true);
    const INT4 size = g_CellStoreState.size;
    g_CellStoreState.size = g_CellStoreState.top + 50;
    EXPECT_FALSE(current->mCommitOutputVariables());
    g_CellStoreState.size = size;
    ASSERT_NE(g_MessageCollector.find(29), nullptr);
    EXPECT_EQ(g_MessageCollector.find(29)->severity, ERROR_MSG);
    EXPECT_EQ(current->mFindVariable(3, COLUMN_VARIABLE), nullptr);
}

} // namespace
