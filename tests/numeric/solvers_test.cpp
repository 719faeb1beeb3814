// The symmetric eigen solver and the linear-equation solver against R's eigen(symmetric = TRUE)
// and solve().
#include "app/startup/engine_reset.h"
#include "numeric/eigen_solver.h"
#include "numeric/linear_solver.h"
#include "services/ksx_message.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct EigenResult {
    std::vector<double> values, vectors; // vectors column by column
    INT4 error = 0;
};

EigenResult eigen(std::vector<double> a, INT4 n) {
    EigenResult r;
    r.values.assign(static_cast<std::size_t>(n), 0.0);
    std::vector<double> e(static_cast<std::size_t>(n));
    r.vectors.assign(a.size(), 0.0);
    mTridiagonalize(n, n, a.data(), r.values.data(), e.data(), r.vectors.data());
    mTridiagonalQL(n, n, r.values.data(), e.data(), r.vectors.data(), r.error);
    return r;
}

// Eigenvectors are determined up to their sign: compare after making the largest element of
// each positive.
void expectSameVector(const double* got, const double* want, INT4 n, double tol) {
    INT4 big = 0;
    for (INT4 i = 1; i < n; ++i)
        if (std::fabs(want[i]) > std::fabs(want[big]))
            big = i;
    const double sign = (got[big] > 0) == (want[big] > 0) ? 1.0 : -1.0;
    for (INT4 i = 0; i < n; ++i)
        EXPECT_NEAR(sign * got[i], want[i], tol) << "element " << i + 1;
}

TEST(EigenSolver, AgainstR) {
    // a <- matrix(c(4,1,2,0.5, 1,3,0,1, 2,0,5,1.5, 0.5,1,1.5,2), 4, 4); eigen(a, symmetric=TRUE),
    // reversed into ascending order.
    const std::vector<double> a = {4, 1, 2, 0.5, 1, 3, 0, 1, 2, 0, 5, 1.5, 0.5, 1, 1.5, 2};
    const EigenResult r = eigen(a, 4);
    EXPECT_EQ(r.error, 0);
    const double values[] = {0.77791373587461998, 2.5230553307792176, 3.5063645557307397, 7.1926663776154189};
    const double vectors[4][4] = {
        {-0.27102725675724060, 0.45887723554751714, 0.39435736914496489, -0.74863754527272719},
        {0.72121138580812583, -0.30870474772887446, -0.23474820645695996, -0.57397630201569749},
        {0.28172928034121830, 0.80636355434193463, -0.50436371705606375, 0.12658464261059393},
        {-0.57186272450107001, -0.20954922966921685, -0.73143201043138184, -0.30670728518826840},
    };
    for (INT4 j = 0; j < 4; ++j) {
        EXPECT_NEAR(r.values[static_cast<std::size_t>(j)], values[j], 1E-13);
        expectSameVector(r.vectors.data() + 4 * j, vectors[j], 4, 1E-13);
    }
    EXPECT_EQ(mEigenMachinePrecision(), std::ldexp(1.0, -53));
}

TEST(EigenSolver, SmallAndDiagonalCases) {
    EigenResult one = eigen({7.5}, 1);
    EXPECT_EQ(one.values[0], 7.5);
    EXPECT_EQ(one.vectors[0], 1.0);
    EXPECT_EQ(one.error, 0);

    EigenResult two = eigen({2, 1, 1, 2}, 2);
    EXPECT_NEAR(two.values[0], 1, 1E-15);
    EXPECT_NEAR(two.values[1], 3, 1E-15);
    EXPECT_NEAR(two.vectors[0], -two.vectors[1], 1E-15);
    EXPECT_NEAR(two.vectors[2], two.vectors[3], 1E-15);

    EigenResult diagonal = eigen({3, 0, 0, 0, 1, 0, 0, 0, 2}, 3);
    EXPECT_EQ(diagonal.values, (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(std::fabs(diagonal.vectors[1]), 1.0); // value 1 is the second unit vector
    EXPECT_EQ(std::fabs(diagonal.vectors[5]), 1.0);
    EXPECT_EQ(std::fabs(diagonal.vectors[6]), 1.0);
}

TEST(EigenSolver, TinyMatrixAsInLargerUnits) {
    // The covariance matrix of USArrests[, 1:3] and the same matrix in units of 1e-8 squared:
    // eigen(cov(USArrests[, 1:3])) 6971.7878489676859 195.50727855399913 6.3598275803546755,
    // times 1e-16 for the second (the smallest printed 6.76e-16 while small values of the sweep
    // were set to 0 below an absolute 2^-53).
    const std::vector<double> s = {18.970465306122449, 291.06236734693880, 4.386204081632652,
                                   291.06236734693880, 6945.1657142857139, 312.27510204081631,
                                   4.386204081632652,  312.27510204081631, 209.51877551020408};
    const double values[] = {6.3598275803546755, 195.50727855399913, 6.9717878489676859E3};
    for (const double unit : {1.0, 1E-16}) {
        std::vector<double> a(s);
        for (double& x : a)
            x *= unit;
        const EigenResult r = eigen(a, 3);
        EXPECT_EQ(r.error, 0);
        for (INT4 j = 0; j < 3; ++j)
            EXPECT_NEAR(r.values[static_cast<std::size_t>(j)] / unit, values[j], 1E-10 * values[2])
                << "unit " << unit << ", eigenvalue " << j + 1;
    }
}

class LinearSolver : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }

    INT4 invert(std::vector<double>& a, INT4 n, std::vector<double>& inverse) {
        inverse.assign(a.size(), 0.0);
        std::vector<double> work(static_cast<std::size_t>(n * n + 3 * n));
        INT4 code = -1;
        mInvertMatrix(a.data(), n, inverse.data(), 6, work.data(), code);
        return code;
    }
};

TEST_F(LinearSolver, InverseAgainstR) {
    // b <- matrix(c(2,1,1,3,2, 1,4,0,1,1, 1,0,5,2,0, 3,1,2,6,1, 2,1,0,1,7), 5, 5); solve(b)
    std::vector<double> b = {2, 1, 1, 3, 2, 1, 4, 0, 1, 1, 1, 0, 5, 2, 0, 3, 1, 2, 6, 1, 2, 1, 0, 1, 7};
    const std::vector<double> original = b;
    const std::vector<double> want = {
        7.06451612903225978,   -0.61290322580645162,  -0.16129032258064518,  -3.12903225806451646,
        -1.48387096774193572,  -0.612903225806451846, 0.322580645161290369,  0.032258064516129038,
        0.225806451612903303,  0.096774193548387136,  -0.161290322580645323, 0.032258064516129045,
        0.236559139784946248,  -0.010752688172042939, 0.043010752688172074,  -3.129032258064516014,
        0.225806451612903220,  -0.010752688172043015, 1.591397849462365510,  0.634408602150537626,
        -1.483870967741935942, 0.096774193548387136,  0.043010752688172060,  0.634408602150537848,
        0.462365591397849551};
    std::vector<double> inverse;
    EXPECT_EQ(invert(b, 5, inverse), 0);
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(inverse[i], want[i], 1E-13) << i;
    EXPECT_EQ(b, original); // A is restored
}

TEST_F(LinearSolver, SmallSingularAndRefined) {
    std::vector<double> a = {4, 2, 7, 6}, inverse;
    EXPECT_EQ(invert(a, 2, inverse), 0);
    const std::vector<double> want = {0.6, -0.2, -0.7, 0.4};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(inverse[i], want[i], 1E-15);
    std::vector<double> five = {5};
    EXPECT_EQ(invert(five, 1, inverse), 0);
    EXPECT_EQ(inverse[0], 0.2);

    std::vector<double> zeroRow = {1, 0, 2, 0};
    EXPECT_EQ(invert(zeroRow, 2, inverse), SOLVE_SINGULAR);
    EXPECT_GT(mGetErrorCount(), 0);
    mClearMessages();
    std::vector<double> equalRows = {1, 1, 2, 2};
    EXPECT_EQ(invert(equalRows, 2, inverse), SOLVE_SINGULAR);

    // A Hilbert matrix of order 6 fails the accuracy estimate and is refined column by column.
    const INT4 n = 6;
    std::vector<double> h(36), rhs(6, 0.0), work(36 + 18);
    for (INT4 i = 0; i < n; ++i)
        for (INT4 j = 0; j < n; ++j)
            h[static_cast<std::size_t>(j * n + i)] = 1.0 / (i + j + 1);
    std::vector<double> x = {1, 2, 3, 4, 5, 6};
    for (INT4 i = 0; i < n; ++i)
        for (INT4 j = 0; j < n; ++j)
            rhs[static_cast<std::size_t>(i)] +=
                h[static_cast<std::size_t>(j * n + i)] * x[static_cast<std::size_t>(j)];
    INT4 code = -1;
    mSolveLinearSystems(h.data(), 1, n, rhs.data(), 6, work.data(), code);
    EXPECT_EQ(code, 0);
    for (INT4 i = 0; i < n; ++i)
        EXPECT_NEAR(rhs[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1E-8);
}

} // namespace
