// The class form of the Givens least-squares kernel. Reference values: R's lm() and
// summary()$cov.unscaled on the stackloss data (computed once), to 10 significant digits.
#include "app/startup/engine_reset.h"
#include "command/cdl/cdl_model.h"
#include "doe/optimizer/matrix.h"
#include "doe/optimizer/qr_decomposition.h"
#include "numeric/vecmat.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// Air flow, water temperature, acid concentration, stack loss.
const double kStackloss[21][4] = {{80, 27, 89, 42}, {80, 27, 88, 37}, {75, 25, 90, 37}, {62, 24, 87, 28},
                                  {62, 22, 87, 18}, {62, 23, 87, 18}, {62, 24, 93, 19}, {62, 24, 93, 20},
                                  {58, 23, 87, 15}, {58, 18, 80, 14}, {58, 18, 89, 14}, {58, 17, 88, 13},
                                  {58, 18, 82, 11}, {58, 19, 93, 12}, {50, 18, 89, 8},  {50, 18, 86, 7},
                                  {50, 19, 72, 8},  {50, 19, 79, 8},  {50, 20, 80, 9},  {56, 20, 82, 15},
                                  {70, 20, 91, 15}};

// lm(cbind(stack.loss, log(stack.loss)) ~ Air.Flow + Water.Temp + Acid.Conc.)
const double kCoefficients[8] = {-39.919674420124,   0.715640200485283,  1.29528612438857,
                                 -0.152122519148653, -0.948729220239491, 0.0345647878621083,
                                 0.0634647041571794, 0.00286414707652277};
// (X'X)^-1, upper triangle column by column
const double kUnscaledCovariance[10] = {
    13.4527266946593,   0.0273387118831788, 0.00172887367369252,  -0.0619611175305603,  -0.00347079127042201,
    0.0128754242103626, -0.15935502809137,  -0.00067908008204504, 9.95952051132697e-07, 0.00232216722255809};
// positions of the diagonal elements in the packed upper triangle of order 4
const int kDiagonal[4] = {0, 2, 5, 9};
const double kResidualSS[2] = {178.829961598359, 0.530169916091361};
const double kResidualCross = 6.60390043996301;
const double kStdErrors[8] = {11.8959968506443,   0.134858185355372,  0.368024265272704,
                              0.156294043248621,  0.647721389946759,  0.00734285090697118,
                              0.0200384374365113, 0.00851000518951156};

void expectDigits(double actual, double expected, const std::string& what) {
    EXPECT_NEAR(actual, expected, 1E-10 * std::fabs(expected)) << what;
}

// A model over fixed rows; rows listed in `unused` take no part.
class RowsModel : public CDLModel {
public:
    RowsModel(std::vector<std::vector<double>> x, std::vector<std::vector<double>> y)
        : x_(std::move(x)), y_(std::move(y)) {
        const size_t responses = y_.empty() ? 0 : y_[0].size();
        m_i4ColsInDesignMatrix = x_.empty() ? 0 : static_cast<INT4>(x_[0].size());
        m_vdResponseMeans.assign(responses, 0.0);
        m_vdResponseStdDevs.assign(responses, 1.0);
    }
    // The rows come from the tables, not from worksheet columns; with no responses the plain
    // model's rule (and its assertion) applies.
    INT4 mGetFitRowCount() const override {
        return m_vdResponseMeans.empty() ? CDLModel::mGetFitRowCount() : static_cast<INT4>(x_.size());
    }
    bool mGetDesignRow(INT4, INT4 row, std::vector<double>& responses,
                       std::vector<double>& designRow) override {
        responses.clear();
        designRow.clear();
        if (unused.count(row))
            return false;
        designRow = x_[row - 1];
        responses = y_[row - 1];
        return true;
    }
    void mBuildTermValueMaps() override { ++prepared; }
    std::set<INT4> unused;
    int prepared = 0;

private:
    std::vector<std::vector<double>> x_, y_;
};

RowsModel stacklossModel() {
    std::vector<std::vector<double>> x, y;
    for (const auto& r : kStackloss) {
        x.push_back({1.0, r[0], r[1], r[2]});
        y.push_back({r[3], std::log(r[3])});
    }
    return RowsModel(x, y);
}

class QRDecompositionTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
    ksxtest::BoxRecorder boxes;
};

TEST_F(QRDecompositionTest, CoefficientsAndUnscaledCovarianceAgreeWithLm) {
    RowsModel model = stacklossModel();
    CmQRDecomposition qr;
    qr.mFactorModelRows(0, model, 0);
    EXPECT_EQ(model.prepared, 1);
    ASSERT_EQ(qr.m_i4NumColDM, 4);
    std::vector<double> coef, diag;
    ASSERT_TRUE(qr.mSolveCoefficients(model, 4, coef, diag));
    ASSERT_EQ(coef.size(), 8u);
    for (int i = 0; i < 8; ++i)
        expectDigits(coef[i], kCoefficients[i], "coefficient " + std::to_string(i));
    for (int f = 0; f < 2; ++f)
        for (int i = 0; i < 4; ++i)
            expectDigits(diag[f * 4 + i], kUnscaledCovariance[kDiagonal[i]], "diagonal " + std::to_string(i));
    // the whole (X'X)^-1 from the factor
    std::vector<double> r = qr.mGetR();
    mPackedCrossInverse(r.data(), 4, 4);
    for (int k = 0; k < 10; ++k)
        expectDigits(r[k], kUnscaledCovariance[k], "covariance " + std::to_string(k));
    // one signed residual root per response
    for (int f = 0; f < 2; ++f)
        expectDigits(qr.mGetS()[f] * qr.mGetS()[f], kResidualSS[f], "residual " + std::to_string(f));

    matrix values(1, 2, 0.0);
    values(0, 0) = kResidualSS[0];
    values(0, 1) = kResidualSS[1];
    const std::vector<double> identity = {1, 0, 1, 0, 0, 1, 0, 0, 0, 1};
    std::vector<double> se;
    qr.mCoefficientStatistics(model, 4, 17, 0, identity, values, coef, se);
    ASSERT_EQ(se.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        expectDigits(se[i], kStdErrors[i], "standard error " + std::to_string(i));
        expectDigits(coef[i], kCoefficients[i], "unchanged coefficient " + std::to_string(i));
    }
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(QRDecompositionTest, MultivariateModeKeepsTheResidualTriangle) {
    RowsModel model = stacklossModel();
    CmQRDecomposition qr;
    qr.mFactorModelRows(1, model, 0);
    const auto& s = qr.mGetS();
    ASSERT_EQ(s.size(), 3u);
    expectDigits(s[0] * s[0], kResidualSS[0], "S'S (1,1)");
    expectDigits(s[0] * s[1], kResidualCross, "S'S (1,2)");
    expectDigits(s[1] * s[1] + s[2] * s[2], kResidualSS[1], "S'S (2,2)");
}

TEST_F(QRDecompositionTest, MatrixRowsGiveTheSameFactor) {
    RowsModel model = stacklossModel();
    CmQRDecomposition fromModel, fromMatrices;
    fromModel.mFactorModelRows(0, model, 0);
    matrix x(21, 4, 1.0), y(21, 2, 0.0);
    for (int i = 0; i < 21; ++i) {
        for (int j = 0; j < 3; ++j)
            x(i, j + 1) = kStackloss[i][j];
        y(i, 0) = kStackloss[i][3];
        y(i, 1) = std::log(kStackloss[i][3]);
    }
    fromMatrices.mFactorMatrixRows(0, x, y);
    EXPECT_EQ(fromMatrices.m_i4NumColDM, 4);
    EXPECT_EQ(fromMatrices.mGetR(), fromModel.mGetR());
    EXPECT_EQ(fromMatrices.mGetS(), fromModel.mGetS());
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            EXPECT_EQ(fromMatrices.mGetZ()(i, j), fromModel.mGetZ()(i, j));
}

TEST_F(QRDecompositionTest, RefittingStartsFromZero) {
    RowsModel model = stacklossModel();
    CmQRDecomposition reused, fresh;
    reused.mFactorModelRows(0, model, 0);
    model.unused = {1, 2};
    reused.mFactorModelRows(0, model, 0);
    fresh.mFactorModelRows(0, model, 0);
    EXPECT_EQ(reused.mGetR(), fresh.mGetR());
    EXPECT_EQ(reused.mGetS(), fresh.mGetS());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(reused.mGetZ()(i, 0), fresh.mGetZ()(i, 0));
}

TEST_F(QRDecompositionTest, NoUsedRowLeavesTheFactorEmpty) {
    RowsModel model = stacklossModel();
    CmQRDecomposition qr;
    qr.mFactorModelRows(0, model, 0);
    for (INT4 row = 1; row <= 21; ++row)
        model.unused.insert(row);
    qr.mFactorModelRows(0, model, 0);
    EXPECT_TRUE(qr.mGetR().empty());
    EXPECT_TRUE(qr.mGetS().empty());
    EXPECT_EQ(qr.mGetZ().rows(), 0);
}

TEST_F(QRDecompositionTest, ModelWithoutColumnsAsserts) {
    RowsModel model({}, {});
    CmQRDecomposition qr;
    qr.mFactorModelRows(0, model, 0);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("Module: CDLModel\t Line: 720"), std::string::npos);
    EXPECT_EQ(qr.m_i4NumColDM, -1);
}

TEST_F(QRDecompositionTest, FreshObjectRefusesToCheckColumns) {
    CmQRDecomposition qr;
    EXPECT_EQ(qr.m_i4NumColDM, -1);
    INT4 col = 7, stage = 7;
    std::vector<INT4> flags;
    qr.mCheckColumns(1, col, stage, flags, 3);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_NE(boxes.boxes[0].text.find("m_i4NumColDM > 0"), std::string::npos);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(flags, (std::vector<INT4>{-1, -1, -1}));
}

TEST_F(QRDecompositionTest, DependentAndZeroColumns) {
    std::vector<std::vector<double>> x, y;
    for (const auto& r : kStackloss) {
        x.push_back({1.0, r[0], r[1], 2.0 * r[0]});
        y.push_back({r[3]});
    }
    RowsModel model(x, y);
    CmQRDecomposition qr;
    qr.mFactorModelRows(0, model, 0);
    INT4 col = 0, stage = 0;
    std::vector<INT4> flags;
    qr.mCheckColumns(1, col, stage, flags, 4);
    EXPECT_EQ(stage, 3);
    EXPECT_EQ(col, 3);
    std::vector<double> coef, diag;
    // rounding leaves a tiny diagonal element, not an exact zero: the solve goes through
    ASSERT_NE(qr.mGetR()[9], 0.0);
    EXPECT_TRUE(qr.mSolveCoefficients(model, 4, coef, diag));
    EXPECT_EQ(g_MessageCollector.find(484), nullptr);

    // a column of zeros: all-zero stage, and an exact zero diagonal that stops the solve
    for (auto& row : x)
        row[3] = 0.0;
    RowsModel zeros(x, y);
    qr.mFactorModelRows(0, zeros, 0);
    qr.mCheckColumns(1, col, stage, flags, 4);
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(col, 3);
    EXPECT_FALSE(qr.mSolveCoefficients(zeros, 4, coef, diag));
    ASSERT_NE(g_MessageCollector.find(484), nullptr);
    EXPECT_EQ(g_MessageCollector.find(484)->text, "Cannot solve for the coefficients.");
    EXPECT_EQ(g_MessageCollector.find(484)->severity, ERROR_MSG);
}

TEST_F(QRDecompositionTest, CheckOfGoodColumnsPassesWithFlags) {
    RowsModel model = stacklossModel();
    CmQRDecomposition qr;
    qr.mFactorModelRows(0, model, 0);
    INT4 col = 0, stage = 9;
    std::vector<INT4> flags;
    qr.mCheckColumns(1, col, stage, flags, 4);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(col, -1);
    EXPECT_EQ(flags, (std::vector<INT4>{-1, 0, 0, 0}));
}

TEST_F(QRDecompositionTest, ShiftedColumnsPermuteTheCoefficients) {
    RowsModel model = stacklossModel();
    for (INT4 job : {1, 2}) {
        CmQRDecomposition qr;
        qr.mFactorModelRows(0, model, 0);
        qr.mShiftColumns(job, 1, 3, 1);
        std::vector<double> coef, diag;
        ASSERT_TRUE(qr.mSolveCoefficients(model, 4, coef, diag));
        // job 1: column 3 moves to position 1; job 2: column 1 moves to position 3
        const std::vector<int> from = job == 1 ? std::vector<int>{0, 3, 1, 2} : std::vector<int>{0, 2, 3, 1};
        for (int f = 0; f < 2; ++f)
            for (int i = 0; i < 4; ++i) {
                const std::string at = "job " + std::to_string(job) + " position " + std::to_string(i);
                expectDigits(coef[f * 4 + i], kCoefficients[f * 4 + from[i]], at);
                expectDigits(diag[f * 4 + i], kUnscaledCovariance[kDiagonal[from[i]]], at);
            }
    }
}

TEST_F(QRDecompositionTest, RelativeFactorAndScaledCoefficients) {
    RowsModel model = stacklossModel();
    CmQRDecomposition qr;
    qr.mFactorModelRows(0, model, 0);
    std::vector<double> t;
    qr.mRelativeFactor(qr.mGetR(), 4, t);
    for (INT4 j = 0; j < 4; ++j)
        for (INT4 i = 0; i <= j; ++i)
            EXPECT_NEAR(t[i + j * (j + 1) / 2], i == j ? 1.0 : 0.0, 1E-12);
    // S = 2R gives T = I/2
    std::vector<double> doubled = qr.mGetR();
    for (auto& v : doubled)
        v *= 2.0;
    qr.mRelativeFactor(doubled, 4, t);
    EXPECT_NEAR(t[0], 0.5, 1E-15);
    EXPECT_NEAR(t[9], 0.5, 1E-15);
    EXPECT_TRUE(boxes.boxes.empty());

    // coefficients put on the response scale: times the deviation, the constant plus the mean,
    // then through T (here T = I/2)
    model.m_vdResponseMeans = {3.0, -1.0};
    model.m_vdResponseStdDevs = {2.0, 10.0};
    std::vector<double> coef, diag, se;
    ASSERT_TRUE(qr.mSolveCoefficients(model, 4, coef, diag));
    qr.mCoefficientStatistics(model, 4, 0, 0, t, matrix(), coef, se);
    EXPECT_TRUE(se.empty());
    expectDigits(coef[0], (kCoefficients[0] * 2.0 + 3.0) / 2.0, "constant 1");
    expectDigits(coef[1], kCoefficients[1], "slope 1");
    expectDigits(coef[4], (kCoefficients[4] * 10.0 - 1.0) / 2.0, "constant 2");
    expectDigits(coef[7], kCoefficients[7] * 5.0, "slope 2");
}

} // namespace
