// Design services of the model objects: rows in use, means, effect-coded blocks, predictor
// types, pure error and the uncoding matrix of the response-surface fit.
#include "base/missing_value.h"
#include "command/cdl/cdl_model.h"
#include "support/box_recorder.h"
#include "support/scan_fixture.h"

#include <cmath>

using namespace ksxtest;

namespace {

class CdlModelDesignTest : public ScanTest {
protected:
    CmVariable* column(INT4 n) { return sheet().mGetVariable(n, COLUMN_VARIABLE); }
    CmModelTerm* term(CDLModel& model, std::initializer_list<INT4> crossed) {
        auto t = std::make_unique<CmModelTerm>();
        for (INT4 n : crossed)
            t->m_vpCrossed.push_back(column(n));
        CmModelTerm* raw = t.get();
        model.mAdoptTerm(std::move(t));
        return raw;
    }
    BoxRecorder boxes;
};

TEST_F(CdlModelDesignTest, RowsInUseLeaveOutMissingAndUnselectedRows) {
    setColumn(1, {1, 2, 3, 4, 5});
    setColumn(2, {5, kMissingValue, 7, 8, 9});
    setColumn(3, {1, 2, 3, kMissingValue, 5});
    sheet().mGetRowSet().mSetFromFlags(std::vector<INT4>{1, 1, 0}); // row 3 out; rows 4, 5 beyond the set
    CDLRSModelCommand model;
    model.m_vpcmRespCols = {column(1), column(2)};
    model.m_vpcmFixedFactorCols = {column(3)};
    bool different = false;
    std::vector<INT4> rows;
    INT4 excluded = 0;
    ASSERT_TRUE(model.mFindRowsInUse(1, 0, true, different, rows, excluded));
    EXPECT_EQ(rows, (std::vector<INT4>{1, 5}));
    EXPECT_EQ(excluded, 3);
    EXPECT_TRUE(different); // row 2 lost only its second response
    EXPECT_EQ(model.m_vi4RowsInUse, rows);
    EXPECT_FALSE(model.m_cmRowMask.mContains(2));
    EXPECT_TRUE(model.m_cmRowMask.mContains(5));
    sheet().mGetRowSet().mClear();
}

TEST_F(CdlModelDesignTest, TooFewRowsForTheParametersAreRefused) {
    struct Case {
        std::vector<double> response;
        bool enough;
    };
    for (const Case& c : {Case{{1, 2, 3, kMissingValue}, false}, Case{{1, 2, 3, 4}, true}}) {
        mClearMessages();
        setColumn(1, c.response);
        for (INT4 f = 2; f <= 4; ++f)
            setColumn(f, {1, 2, 3, 4});
        CDLRSModelCommand model;
        model.m_vpcmRespCols = {column(1)};
        model.m_vpcmFixedFactorCols = {column(2), column(3), column(4)};
        bool different = false;
        std::vector<INT4> rows;
        INT4 excluded = 0;
        EXPECT_EQ(model.mFindRowsInUse(1, 0, false, different, rows, excluded), c.enough);
        EXPECT_EQ(queued(18), !c.enough);
        EXPECT_EQ(model.m_vi4RowsInUse.empty(), !c.enough);
    }
}

TEST_F(CdlModelDesignTest, ConstantResponsesScaleByOneConstantFactorsKeepZero) {
    setColumn(1, {4, 4, 4});
    setColumn(2, {7, 7, 7});
    CDLRSModelCommand model;
    model.m_vpcmRespCols = {column(1)};
    model.m_vpcmFixedFactorCols = {column(2)};
    model.mComputeResponseMeans(0, true, {1, 2, 3});
    model.mComputeFactorMeans(0, true, {1, 2, 3});
    EXPECT_EQ(model.m_vdResponseStdDevs, (std::vector<double>{1.0}));
    EXPECT_EQ(model.m_vdFactorStdDevs, (std::vector<double>{0.0}));
    EXPECT_EQ(model.m_vdFactorMeans, (std::vector<double>{7.0}));
}

TEST_F(CdlModelDesignTest, BlocksAreEffectCoded) {
    setColumn(1, {1, 2, 3});
    setColumn(2, {2, 4, 8});
    setColumn(5, {10, 20, 30});
    CDLRSModelCommand model;
    model.m_vpcmRespCols = {column(1)};
    model.m_vpcmFixedFactorCols = {column(2)};
    term(model, {2});
    model.mSetBlocksColumn(column(5));
    ASSERT_TRUE(model.mLoadBlocks(0));
    EXPECT_EQ(model.mSetNumColsInDesignMatrix(), 2);
    EXPECT_EQ(model.mGetNumColsInDesignMatrix(), 4);
    const std::vector<double> expected[] = {{1, 1, 0, 2}, {1, 0, 1, 4}, {1, -1, -1, 8}};
    for (INT4 r = 1; r <= 3; ++r) {
        std::vector<double> responses, row;
        ASSERT_TRUE(model.mGetDesignRow(0, r, responses, row));
        EXPECT_EQ(row, expected[r - 1]) << r;
        EXPECT_EQ(responses, (std::vector<double>{static_cast<double>(r)}));
    }
}

TEST_F(CdlModelDesignTest, ValueMapsCoverTheRowsInUseAndAreNotShared) {
    setColumn(2, {1, 2, 2, 3});
    setColumn(3, {5, 5, 6, 6});
    CDLRSModelCommand model;
    CmModelTerm* t = term(model, {2, 3});
    model.m_vi4RowsInUse = {1, 2, 3};
    model.mBuildTermValueMaps();
    ASSERT_EQ(t->mGetCrossedValueMaps().size(), 2u);
    EXPECT_EQ(t->mGetCrossedValueMaps()[0]->mGetValueCt(), 2); // 1 and 2; row 4 is not in use
    EXPECT_EQ(t->mGetCrossedValueMaps()[1]->mGetValueCt(), 2);
    const CmModelTerm copy(*t);
    EXPECT_TRUE(copy.mGetCrossedValueMaps().empty());
}

TEST_F(CdlModelDesignTest, PureErrorJoinsRowsOfOneSetting) {
    // R: sd(c(1, 2, 3, 5, 4)) = 1.581139; within-point sums of squares 0.5 and 2.
    setColumn(1, {1, 2, 3, 5, 4});
    setColumn(2, {1.0, 1.0 + 1e-13, 2, 2, 3});
    CDLRSModelCommand model;
    model.m_vpcmRespCols = {column(1)};
    model.m_vpcmFixedFactorCols = {column(2)};
    model.m_vi4RowsInUse = {1, 2, 3, 4, 5};
    model.mComputeResponseMeans(0, true, model.m_vi4RowsInUse);
    EXPECT_NEAR(model.m_vdResponseStdDevs[0], 1.581139, 1e-6);
    std::vector<double> df;
    std::vector<std::vector<double>> ss;
    model.mComputePureError(1, df, ss);
    ASSERT_EQ(df.size(), 5u);
    EXPECT_EQ(df[3], 2.0);
    EXPECT_NEAR(ss[3][0], 2.5 / 2.5, 1e-12);
    EXPECT_EQ(ss[2][0], 0.0);
}

TEST_F(CdlModelDesignTest, UncodingOfALinearAndASquareTerm) {
    setColumn(1, {1, 2, 3});
    setColumn(2, {3, 5, 7});
    CDLRSModelCommand model;
    model.m_vpcmRespCols = {column(1)};
    model.m_vpcmFixedFactorCols = {column(2)};
    term(model, {2});
    term(model, {2, 2});
    model.m_vdFactorMeans = {5};
    model.m_vdFactorStdDevs = {2};
    model.mSetNumColsInDesignMatrix();
    model.mSetPredictorTypes();
    EXPECT_EQ(model.m_vePredictorTypes, (std::vector<INT4>{PRED_LEAD, PRED_LINEAR, PRED_SQUARE}));
    std::vector<double> out;
    model.mGetUncodingMatrix(6, out);
    EXPECT_EQ(out, (std::vector<double>{1, -2.5, 0.5, 6.25, -2.5, 0.25}));
}

TEST_F(CdlModelDesignTest, DroppedTermsLeaveTheModelAndPositionsFollowTheOrder) {
    setColumn(1, {1, 2, 3});
    setColumn(2, {3, 5, 7});
    setColumn(3, {1, 0, 1});
    CDLRSModelCommand model;
    model.m_vpcmFixedFactorCols = {column(2), column(3)};
    term(model, {2, 3});
    term(model, {2});
    term(model, {3});
    model.mOrderTerms(); // C2, C3, C2*C3
    model.mSetNumColsInDesignMatrix();
    model.mSetPredictorTypes();
    EXPECT_EQ(model.m_vePredictorTypes, (std::vector<INT4>{PRED_LEAD, PRED_LINEAR, PRED_LINEAR, PRED_OTHER}));
    EXPECT_EQ(model.mGetDesignPosition(0), 0);
    EXPECT_EQ(model.mGetDesignPosition(1), 1 + model.m_vi4TermIndices[0]);
    model.m_vePredictorTypes[2] = PRED_DROPPED;
    model.mRemoveDroppedTerms();
    ASSERT_EQ(model.mGetNumTerms(), 2);
    EXPECT_EQ(model.m_vpModelTerms[1]->mGetNumCrossedCols(), 2);
}

} // namespace
