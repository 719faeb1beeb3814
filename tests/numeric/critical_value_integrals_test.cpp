// The probability integrals of the multiple comparisons: the normal tail table, the integrands
// against closed forms, the outer integral above the degrees-of-freedom limit, the brackets and
// the statuses of the root search.
#include "numeric/critical_value_integrals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double phi(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

TEST(CriticalValueIntegralsTest, NormalTailsFromTheTable) {
    const std::vector<double> x = {0.0, 1.0, -1.0, 1.01, 3.3, 4.5, -4.5, 7.0, -12.0};
    std::vector<double> q(x.size());
    mNormalUpperTails(static_cast<INT4>(x.size()), x.data(), q.data());
    EXPECT_EQ(q[0], 0.5);
    EXPECT_NEAR(q[1], 1.0 - 0.841345, 1E-15); // a table point: six decimals
    EXPECT_NEAR(q[2], 0.841345, 1E-15);
    EXPECT_NEAR(q[3], 1.0 - phi(1.01), 2E-5); // interpolated
    EXPECT_NEAR(q[4], 1.0 - phi(3.3), 2E-6);
    EXPECT_EQ(q[5], 0.0);
    EXPECT_EQ(q[6], 1.0);
    EXPECT_EQ(q[7], 0.0);
    EXPECT_EQ(q[8], 1.0);
}

TEST(CriticalValueIntegralsTest, IntegrandsAgainstClosedForms) {
    mInitCriticalValueConstants();
    // one comparison with no correlation: the inner integral is Phi(c s), or Phi(c s) - Phi(-c s)
    const double lambda[] = {0.0}, mu[] = {1.0};
    const INT4 one[] = {1};
    EXPECT_NEAR(mOneSidedIntegrand(1, 1.5, 0.8, lambda, mu, one, 1), phi(1.2), 3E-5);
    EXPECT_NEAR(mDunnettIntegrand(1, 1.5, 0.8, lambda, mu, one, 1), 2.0 * phi(1.2) - 1.0, 5E-5);
    // the range of two normals: P(|Z1 - Z2| <= sqrt(2) c s) = 2 Phi(c s) - 1
    const double a3[] = {1.0 / std::sqrt(2.0)}, a4[] = {std::sqrt(2.0)};
    EXPECT_NEAR(mRangeIntegrand(2, 1.5, 1.0, a3, a4, one, 1), 2.0 * phi(1.5) - 1.0, 1E-4);
    // two independent one-sided comparisons: Phi^2
    const INT4 two[] = {2};
    EXPECT_NEAR(mOneSidedIntegrand(2, 1.0, 1.0, lambda, mu, two, 1), phi(1.0) * phi(1.0), 3E-5);
}

int g_calls = 0;
double g_lastS = 0.0;

double countingIntegrand(const INT4&, const double& c, const double& s, const double*, const double*,
                         const INT4*, const INT4&) {
    ++g_calls;
    g_lastS = s;
    return c / 10.0;
}

TEST(CriticalValueIntegralsTest, KnownSigmaAboveTheDegreesOfFreedomLimit) {
    g_calls = 0;
    EXPECT_EQ(mStudentizedProbability(countingIntegrand, 1, nullptr, nullptr, nullptr, 0, 3.0, 241.0, -1.0),
              0.3);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_lastS, 1.0);
    // at 240 the expectation over s is integrated over the central 1 - 1E-5 of its distribution
    g_calls = 0;
    EXPECT_NEAR(mStudentizedProbability(countingIntegrand, 1, nullptr, nullptr, nullptr, 0, 3.0, 240.0, -1.0),
                0.3 * (1.0 - 1E-5), 1E-8);
    EXPECT_EQ(g_calls, 48);
}

TEST(CriticalValueIntegralsTest, BracketsUseNormalQuantilesAboveTheLimit) {
    double out1 = 0.0, out2 = 0.0;
    mTukeyCriticalBracket(3, 0.95, 300, 300.0, out1, out2);
    EXPECT_NEAR(out2, 1.959964, 1E-6); // z(0.975)
    EXPECT_NEAR(out1, 2.387738, 1E-5); // z((1 + 0.95^(1/3))/2)
    mOneSidedCriticalBracket(4, 0.95, 300, 300.0, out1, out2);
    EXPECT_NEAR(out2, 1.644854, 1E-6);
    mDunnettCriticalBracket(4, 0.95, 10, 10.0, out1, out2);
    EXPECT_NEAR(out2, 2.228139, 1E-6); // two-sided t, 10 df
    EXPECT_GT(out1, out2);
}

double stepIntegrand(const INT4&, const double& c, const double&, const double*, const double*, const INT4*,
                     const INT4&) {
    return c < 1.5707963 ? 0.0 : 1.0;
}

double linearIntegrand(const INT4&, const double& c, const double&, const double*, const double*, const INT4*,
                       const INT4&) {
    return c / 4.0;
}

double curvedIntegrand(const INT4&, const double& c, const double&, const double*, const double*, const INT4*,
                       const INT4&) {
    return c / (1.0 + c);
}

TEST(CriticalValueIntegralsTest, RootSearchStatuses) {
    double x1 = 0.5, x2 = 3.0, root = -7.0;
    INT4 status = 0, steps = 0;
    mSolveCriticalValue(curvedIntegrand, 3, nullptr, nullptr, nullptr, 0, 300.0, -1.0, 0.5, x1, x2, root,
                        status, steps);
    EXPECT_EQ(status, CRITICAL_CONVERGED);
    EXPECT_NEAR(root, 1.0, 1E-3);
    EXPECT_LE(std::fabs(x2 - x1), 1E-3);

    // both starts below the target: no root is written, unless a2 is 2
    x1 = 0.5, x2 = 1.0, root = -7.0;
    mSolveCriticalValue(linearIntegrand, 3, nullptr, nullptr, nullptr, 0, 300.0, -1.0, 0.5, x1, x2, root,
                        status, steps);
    EXPECT_EQ(status, CRITICAL_NO_BRACKET);
    EXPECT_EQ(root, -7.0);
    mSolveCriticalValue(linearIntegrand, 2, nullptr, nullptr, nullptr, 0, 300.0, -1.0, 0.5, x1, x2, root,
                        status, steps);
    EXPECT_NE(status, CRITICAL_NO_BRACKET);
    EXPECT_NEAR(root, 2.0, 1E-6);

    // a jump never meets the tolerance: 9 steps, status 3, the last estimate
    x1 = 1.0, x2 = 2.0;
    mSolveCriticalValue(stepIntegrand, 3, nullptr, nullptr, nullptr, 0, 300.0, -1.0, 0.5, x1, x2, root,
                        status, steps);
    EXPECT_EQ(status, CRITICAL_FIRST_START);
    EXPECT_EQ(steps, 9);
    EXPECT_GT(root, 1.0);
    EXPECT_LT(root, 2.0);

    // a start that already meets both tolerances
    x1 = 2.0, x2 = 2.0004;
    mSolveCriticalValue(linearIntegrand, 3, nullptr, nullptr, nullptr, 0, 300.0, -1.0, 0.5, x1, x2, root,
                        status, steps);
    EXPECT_EQ(status, CRITICAL_FIRST_START);
    EXPECT_EQ(root, 2.0);
    EXPECT_EQ(steps, 0);
}

} // namespace
