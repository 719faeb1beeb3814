// Vector and matrix kernels, the packed index and the fitting tolerances.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "numeric/linear_model.h"
#include "numeric/vecmat.h"
#include "services/output_line.h"
#include "support/box_recorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class VecMatTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

TEST_F(VecMatTest, LevelOneOperations) {
    const double v[3] = {1, -3, 3};
    EXPECT_EQ(mIndexOfMaxAbs(3, v, 1), 2);
    EXPECT_EQ(mIndexOfMaxAbs(1, v, 1), 1);
    EXPECT_EQ(mIndexOfMaxAbs(0, v, 1), 0);

    const double big[2] = {1E200, 1E200};
    EXPECT_DOUBLE_EQ(mEuclideanNorm(2, big, 1), std::sqrt(2.0) * 1E200);
    const double tiny[3] = {0.0, 3E-200, 4E-200};
    EXPECT_DOUBLE_EQ(mEuclideanNorm(3, tiny, 1), 5E-200);
    const double mixed[4] = {1E-20, 3, 0, 4};
    EXPECT_DOUBLE_EQ(mEuclideanNorm(4, mixed, 1), 5.0);
    const double x34[2] = {3, 4};
    EXPECT_EQ(mEuclideanNorm(2, x34, 1), 5.0);
    EXPECT_EQ(mEuclideanNorm(0, x34, 1), 0.0);

    // strides, negative ones starting from the far end, and the unrolled clean-up loops
    double x[7] = {1, 2, 3, 4, 5, 6, 7}, y[7] = {1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(mDotProduct(7, x, 1, y, 1), 28.0);
    EXPECT_EQ(mDotProduct(3, x, 2, y, 1), 1 + 3 + 5.0);
    mAxpy(3, 2.0, x, 1, y, -2); // y(5), y(3), y(1) get 2*x(1), 2*x(2), 2*x(3)
    EXPECT_EQ(y[4], 3.0);
    EXPECT_EQ(y[2], 5.0);
    EXPECT_EQ(y[0], 7.0);
    mAxpyUnit(7, 1.0, x, y);
    EXPECT_EQ(y[6], 8.0);
    mScaleVector(7, 2.0, x, 1);
    EXPECT_EQ(x[6], 14.0);
    mScaleVector(3, 0.5, x, 3);
    EXPECT_EQ(x[0], 1.0);
    EXPECT_EQ(x[3], 4.0);
    EXPECT_EQ(x[6], 7.0);
}

TEST_F(VecMatTest, CholeskyFactorDeterminantInverseSolve) {
    double a[4] = {4, 2, 2, 1};
    INT4 info = -1;
    mCholeskyFactor(a, 2, 2, info);
    EXPECT_EQ(info, 2);
    double b[4] = {4, 2, 2, 2};
    mCholeskyFactor(b, 2, 2, info);
    EXPECT_EQ(info, 0);
    EXPECT_EQ(b[0], 2.0);
    EXPECT_EQ(b[2], 1.0);
    EXPECT_EQ(b[3], 1.0);
    double rhs[2] = {6, 4}; // A x = rhs with A = (4 2; 2 2): x = (1, 1)
    mCholeskySolve(b, 2, 2, rhs);
    EXPECT_DOUBLE_EQ(rhs[0], 1.0);
    EXPECT_DOUBLE_EQ(rhs[1], 1.0);

    double d[4] = {2, 0, 0, 5};
    double det[2];
    mCholeskyDetInverse(d, 2, 2, det, 10);
    EXPECT_EQ(det[0], 1.0);
    EXPECT_EQ(det[1], 2.0);
    mCholeskyDetInverse(b, 2, 2, det, 1); // inverse of (4 2; 2 2) = (0.5 -0.5; -0.5 1)
    EXPECT_DOUBLE_EQ(b[0], 0.5);
    EXPECT_DOUBLE_EQ(b[2], -0.5);
    EXPECT_DOUBLE_EQ(b[3], 1.0);
}

TEST_F(VecMatTest, TriangularSolves) {
    // T upper (2 1; 0 4) stored full; its transpose is the lower case
    const double upper[4] = {2, 0, 1, 4};
    const double lower[4] = {2, 1, 0, 4};
    struct Case {
        const double* t;
        INT4 job;
        double b0, b1, x0, x1;
    };
    const Case cases[] = {
        {lower, 0, 2, 9, 1, 2},  // T x = b, lower
        {upper, 1, 4, 8, 1, 2},  // T x = b, upper
        {lower, 10, 4, 8, 1, 2}, // T'x = b, lower
        {upper, 11, 2, 9, 1, 2}, // T'x = b, upper
    };
    for (const auto& c : cases) {
        double b[2] = {c.b0, c.b1};
        INT4 info = -1;
        mTriangularSolve(c.t, 2, 2, b, c.job, info);
        EXPECT_EQ(info, 0);
        EXPECT_DOUBLE_EQ(b[0], c.x0) << c.job;
        EXPECT_DOUBLE_EQ(b[1], c.x1) << c.job;
    }
    const double singular[4] = {2, 0, 1, 0};
    double b[2] = {1, 1};
    INT4 info = 0;
    mTriangularSolve(singular, 2, 2, b, 1, info);
    EXPECT_EQ(info, 2);
}

TEST_F(VecMatTest, PackedTriangularRoutines) {
    // packed R = (2 1 3; 0 4 5; 0 0 6)
    const std::vector<double> r = {2, 1, 4, 3, 5, 6};
    double b[3] = {2 + 2 + 9, 8 + 15, 18}; // R (1, 2, 3)
    INT4 info = -1;
    mSolvePackedTriangular(1, r.data(), 3, 3, b, info);
    EXPECT_EQ(info, 0);
    EXPECT_DOUBLE_EQ(b[0], 1.0);
    EXPECT_DOUBLE_EQ(b[1], 2.0);
    EXPECT_DOUBLE_EQ(b[2], 3.0);
    double bt[3] = {2, 1 + 8, 3 + 10 + 18}; // R'(1, 2, 3)
    mSolvePackedTriangular(2, r.data(), 3, 3, bt, info);
    EXPECT_DOUBLE_EQ(bt[0], 1.0);
    EXPECT_DOUBLE_EQ(bt[1], 2.0);
    EXPECT_DOUBLE_EQ(bt[2], 3.0);

    // the class-code twin, 0-based, with an offset and its own job numbers
    std::vector<double> v = {-7, 2 + 2 + 9, 8 + 15, 18};
    int zeroPos = 5;
    mSolvePackedTriangularVec(0, r, 3, v, 1, zeroPos);
    EXPECT_EQ(zeroPos, -1);
    EXPECT_EQ(v[0], -7.0);
    EXPECT_DOUBLE_EQ(v[3], 3.0);
    std::vector<double> vt = {2, 9, 31};
    mSolvePackedTriangularVec(1, r, 3, vt, 0, zeroPos);
    EXPECT_DOUBLE_EQ(vt[2], 3.0);
    {
        ksxtest::BoxRecorder boxes;
        std::vector<double> unchanged = vt;
        mSolvePackedTriangularVec(2, r, 3, vt, 0, zeroPos);
        EXPECT_EQ(vt, unchanged);
        EXPECT_EQ(boxes.boxes.size(), 1u);
    }

    // a zero at r(2,2): info 2 and b unchanged, for either job
    const std::vector<double> z = {2, 1, 0, 3, 5, 6};
    for (INT4 job : {1, 2}) {
        double bz[3] = {1, 2, 3};
        mSolvePackedTriangular(job, z.data(), 3, 3, bz, info);
        EXPECT_EQ(info, 2);
        EXPECT_EQ(bz[1], 2.0);
    }
    std::vector<double> vz = {1, 2, 3};
    mSolvePackedTriangularVec(1, z, 3, vz, 0, zeroPos);
    EXPECT_EQ(zeroPos, 1);

    // A = R'R: solve, inverse, covariance agree with each other
    double rhs[3] = {1, 2, 3};
    mPackedCholeskySolve(r.data(), 3, 3, rhs);
    std::vector<double> inv = r;
    mPackedCrossInverse(inv.data(), 3, 3);
    std::vector<double> u = r, cov(9);
    mPackedFactorToCovariance(u.data(), 3, 3, cov.data());
    const int idx[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
    for (int i = 0; i < 3; ++i) {
        double x = 0;
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(cov[i + 3 * j], inv[idx[i][j]], 1e-15);
            x += inv[idx[i][j]] * (j + 1);
        }
        EXPECT_NEAR(rhs[i], x, 1e-15);
    }

    // continuing a packed Cholesky factorisation: A = R'R factored from column 2 on
    std::vector<double> a = {4, 2, 17, 6, 23, 70}; // R'R packed
    a[0] = 2;                                      // column 1 already factored
    a[1] = 1;
    a[3] = 3; // rows above k1 of the new columns supplied
    INT4 cinfo = -1;
    double pivot = 0;
    mCholeskyPackedColumns(2, a.data(), 3, 3, cinfo, pivot);
    EXPECT_EQ(cinfo, 0);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(a[k], r[k], 1e-14) << k;
    std::vector<double> bad = {2, 1, 0.5, 3, 5, 1};
    mCholeskyPackedColumns(2, bad.data(), 3, 3, cinfo, pivot);
    EXPECT_EQ(cinfo, 2);
    EXPECT_EQ(pivot, -0.5);
}

TEST_F(VecMatTest, SmallReductions) {
    EXPECT_EQ(mRSqPercent(5, 10), 50.0);
    EXPECT_EQ(mRSqPercent(10, 10), 0.0);
    EXPECT_EQ(mRSqPercent(11, 10), 0.0);
    EXPECT_EQ(mRSqPercent(5, 0), kMissingValue);
    EXPECT_EQ(mRSqPercent(kMissingValue, 10), kMissingValue);
    const double x[3] = {1, kMissingValue, 3}, y[3] = {2, 2, kMissingValue};
    EXPECT_EQ(mDotSkipMissing(3, x, y), 2.0);
    EXPECT_EQ(mDotSkipMissing(0, x, y), 0.0);
    const double p[2] = {1, 2}, q[2] = {4, 6};
    double d = -1;
    mEuclideanDistance(2, p, q, d);
    EXPECT_EQ(d, 5.0);
}

TEST_F(VecMatTest, PackedIndexAndTolerances) {
    EXPECT_EQ(mPackedIndex(1, 1), 1);
    EXPECT_EQ(mPackedIndex(1, 3), 4);
    EXPECT_EQ(mPackedIndex(3, 3), 6);
    EXPECT_TRUE(mGetPendingOutput().empty());
    EXPECT_EQ(mPackedIndex(4, 3), 7);
    ASSERT_EQ(mGetPendingOutput().size(), 1u);
    EXPECT_EQ(mGetPendingOutput()[0].text, "* ASSERTION FAILED IN MODULE LINUTIL  AT LINE 086376");

    double t1, t2, t3, t4;
    mGetMachineTolerances(t1, t2, t3, t4);
    EXPECT_EQ(t1, 1E-18);
    EXPECT_EQ(t2, 1E-16);
    EXPECT_EQ(t3, 2E-21);
    EXPECT_EQ(t4, 2E-20);
    g_FitTolerances.dependent = 0.5; // a fit's own value leaves the defaults alone
    mGetDefaultTolerances(&t1, &t2, &t3, &t4);
    EXPECT_EQ(t1, 1E-18);
    mResetFitTolerances();
    EXPECT_EQ(g_FitTolerances.dependent, 1E-18);
}

} // namespace
