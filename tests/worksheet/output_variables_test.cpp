// Command output variables: shared and counted output objects, scratch objects, duplicates,
// releasing, committing over the worksheet's variables only when the store has room, and output
// columns whose numbers are written only as they are committed.
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/variable_fixture.h"
#include "worksheet/cell_store.h"
#include "worksheet/output_variables.h"
#include "worksheet/variable_data.h"

#include <bit>
#include <functional>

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

// A writer of numbers that counts the cells it was asked for: every seventh missing, the
// others quarters.
struct CountingWriter {
    INT4 written = 0;
    std::function<bool(double*, INT4)> writer() {
        return [this](double* cells, INT4 count) {
            for (INT4 i = 0; i < count; ++i, ++written)
                cells[i] = written % 7 == 0 ? kMissingValue : written * 0.25;
            return true;
        };
    }
};

// The room asked for counts the numbers that are to be written as the outputs are committed.
TEST_F(OutputVariablesTest, CommitRefusedWhenTheStoreIsShort) {
    for (const bool deferred : {false, true}) {
        mResetMessageCollector();
        CmWorksheet* current = mGetCurrentWorksheet();
        bool existed = false;
        CmVariable* out = current->mGetOutputVariable(3, COLUMN_VARIABLE, false, existed, false);
        std::vector<double> values(100, 1.0);
        out->cmVarData.mSetNumericValues(100, 1, values.data(), true);
        CountingWriter counting;
        if (deferred) {
            ASSERT_TRUE(current->mDeferOutputColumnCells(*out, 100, counting.writer()));
        }
        const INT4 size = g_CellStoreState.size;
        g_CellStoreState.size = g_CellStoreState.top + 50;
        EXPECT_FALSE(current->mCommitOutputVariables()) << deferred;
        g_CellStoreState.size = size;
        ASSERT_NE(g_MessageCollector.find(29), nullptr);
        EXPECT_EQ(g_MessageCollector.find(29)->severity, ERROR_MSG);
        EXPECT_EQ(current->mFindVariable(3, COLUMN_VARIABLE), nullptr);
        EXPECT_EQ(counting.written, 0);
        mDiscardAllOutputs();
    }
}

// A deferred column is empty until the commit, which writes its numbers (in pieces, more than one
// here) into the new column in the store, with the name the output had; the column then knows
// its missing values and gives the extremes and precision a pass over it finds.
TEST_F(OutputVariablesTest, DeferredCellsGoIntoTheCommittedColumn) {
    useFakeStore();
    CmWorksheet* current = mGetCurrentWorksheet();
    bool existed = false;
    CmVariable* out = current->mGetOutputVariable(5, COLUMN_VARIABLE, false, existed, false);
    out->mSetLabel(CmString("Stacked"), false, true, false, true);
    const double before[] = {9, 9};
    out->cmVarData.mSetNumericValues(2, 1, before, true);
    constexpr INT4 kRows = 70003;
    CountingWriter counting;
    ASSERT_TRUE(current->mDeferOutputColumnCells(*out, kRows, counting.writer()));
    EXPECT_TRUE(out->cmVarData.mIsEmpty());
    EXPECT_EQ(counting.written, 0);
    ASSERT_TRUE(mCommitAllOutputs());
    EXPECT_EQ(counting.written, kRows);
    CmVariable* c5 = current->mFindVariable(5, COLUMN_VARIABLE);
    ASSERT_NE(c5, nullptr);
    CmVariableData& data = c5->cmVarData;
    EXPECT_FALSE(data.mOwnsBuffers());
    ASSERT_EQ(data.mGetRowCt(), kRows);
    EXPECT_EQ(c5->mGetName(true), "Stacked");
    EXPECT_TRUE(data.mIsMissing(1, 1));
    EXPECT_EQ(data.mGetNumeric(2, 1), 0.25);
    EXPECT_EQ(data.mGetNumeric(kRows, 1), (kRows - 1) * 0.25);
    EXPECT_EQ(data.mGetMissingCt(false), (kRows + 6) / 7);
    double lo = 0, hi = 0, wantLo = 0, wantHi = 0;
    INT4 precision = 0, wantPrecision = 0;
    data.mGetMinMaxPrecision(1, lo, hi, precision, false);
    mForgetKnownExtremes();
    data.mGetMinMaxPrecision(1, wantLo, wantHi, wantPrecision, false);
    EXPECT_EQ(std::bit_cast<uint64_t>(lo), std::bit_cast<uint64_t>(wantLo));
    EXPECT_EQ(std::bit_cast<uint64_t>(hi), std::bit_cast<uint64_t>(wantHi));
    EXPECT_EQ(precision, wantPrecision);
    EXPECT_EQ(lo, 0.25);
    EXPECT_EQ(precision, -2);
    mDiscardAllOutputs();
}

// Outputs discarded, or an object released, drop its writer unrun: a new object in the same
// place commits what it holds. No writer is taken for no rows or for an object that is not an
// output column, which keeps its data.
TEST_F(OutputVariablesTest, DeferredCellsGoWithTheirObject) {
    useFakeStore();
    CmWorksheet* current = mGetCurrentWorksheet();
    bool existed = false;
    CountingWriter counting;
    CmVariable* out = current->mGetOutputVariable(5, COLUMN_VARIABLE, false, existed, false);
    ASSERT_TRUE(current->mDeferOutputColumnCells(*out, 10, counting.writer()));
    mDiscardAllOutputs();
    EXPECT_TRUE(mCommitAllOutputs());
    EXPECT_EQ(current->mFindVariable(5, COLUMN_VARIABLE), nullptr);

    out = current->mGetOutputVariable(5, COLUMN_VARIABLE, false, existed, false);
    ASSERT_TRUE(current->mDeferOutputColumnCells(*out, 10, counting.writer()));
    current->mReleaseOutputVariable(5, COLUMN_VARIABLE, true);
    out = current->mGetOutputVariable(5, COLUMN_VARIABLE, false, existed, false);
    const double values[] = {7, 8};
    out->cmVarData.mSetNumericValues(2, 1, values, true);
    ASSERT_TRUE(mCommitAllOutputs());
    EXPECT_EQ(counting.written, 0);
    EXPECT_EQ(cells(*current->mFindVariable(5, COLUMN_VARIABLE)), (std::vector<double>{7, 8}));
    mDiscardAllOutputs();

    out = current->mGetOutputVariable(6, COLUMN_VARIABLE, false, existed, false);
    out->cmVarData.mSetNumericValues(2, 1, values, true);
    CmVariable* scratch = current->mNewScratchVariable(6, COLUMN_VARIABLE, false, false);
    CmVariable* constant = current->mGetOutputVariable(2, CONSTANT_VARIABLE, false, existed, false);
    CmVariable* own = sheet->mFindVariable(3, COLUMN_VARIABLE);
    for (CmVariable* refused : {scratch, constant, own})
        EXPECT_FALSE(current->mDeferOutputColumnCells(*refused, 10, counting.writer()));
    EXPECT_FALSE(current->mDeferOutputColumnCells(*out, 0, counting.writer()));
    EXPECT_FALSE(sheet->mDeferOutputColumnCells(*out, 10, counting.writer()));
    EXPECT_EQ(cells(*out), (std::vector<double>{7, 8}));
    EXPECT_EQ(cells(*own), (std::vector<double>{1, 2, 3}));
    ASSERT_TRUE(mCommitAllOutputs());
    EXPECT_EQ(counting.written, 0);
    mDiscardAllOutputs();
}

} // namespace
