// The distributions of the multiple comparisons in both tails, at small, large and infinite
// degrees of freedom. References: an independent nested quadrature on fixed fine panels (s taken
// directly, z over a wide fixed range), one point checked against a 16-digit quadrature.
#include "numeric/comparison_distributions.h"

#include "base/missing_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

TEST(ComparisonDistributionsTest, StudentizedRangeTails) {
    struct Case {
        double q, k, df, upper; // P(Q > q)
        double tolerance;       // relative
    };
    const std::vector<Case> cases = {
        {3.7729, 3, 12, 0.05000180034331675, 1E-12},
        {10, 3, 12, 3.5855541800890524e-05, 1E-12},
        {8, 5, kInfinite, 1.538031380352155e-07, 1E-12},
        {50, 4, 100, 1.5089988320322123e-57, 1E-11},
        {30, 3, 2, 0.0040434569772942975, 1E-12},
        {2, 3, 5, 0.4023624309957803, 1E-12},
        {std::sqrt(2.0), 6, 15, 0.9108566444607736, 1E-12},
        // the reference's own density loses digits at a million degrees of freedom
        {7, 10, 1E6, 3.266437613681128e-05, 1E-9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "q " << c.q << " k " << c.k << " df " << c.df);
        const double upper = mStudentizedRangeTail(c.q, c.k, c.df, true);
        EXPECT_NEAR(upper, c.upper, c.tolerance * c.upper);
        const double lower = mStudentizedRangeTail(c.q, c.k, c.df, false);
        EXPECT_NEAR(lower, 1.0 - c.upper, 1E-12);
    }
}

TEST(ComparisonDistributionsTest, StudentizedRangeQuantiles) {
    struct Case {
        double alpha, k, df, q;
    };
    const std::vector<Case> cases = {
        {0.05, 3, 12, 3.7729289657270084},        {0.05, 3, 297, 3.331215116569065},
        {0.05, 3, kInfinite, 3.3144931553981207}, {0.05, 100, kInfinite, 6.0846375371731725},
        {0.05, 5, 100000, 3.8577259408791322},    {0.05, 2, 10, 3.151064183329408},
        {0.05, 20, 1, 59.557569913423535},        {1E-6, 4, 30, 9.555167805607509},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(mStudentizedRangeQuantile(c.alpha, c.k, c.df), c.q, 1E-11 * c.q)
            << c.alpha << " " << c.k << " " << c.df;
}

// Far out in the parameters the two tails, each integrated as such, still add up to 1, and one
// comparison with no correlation is Student's t (the t reference from the incomplete beta in
// 30 digits; 2/pi atan(1E-6) for one degree of freedom).
TEST(ComparisonDistributionsTest, ExtremeParametersKeepBothTails) {
    struct Case {
        double q, k, df;
    };
    for (const Case& c : {Case{8, 1000, kInfinite}, Case{6.5, 1000, 5}, Case{1E4, 3, 1}, Case{1E6, 4, 3},
                          Case{0.05, 10, 20}, Case{3, 2, 1E12}, Case{3, 100, 0.5}}) {
        SCOPED_TRACE(testing::Message() << "q " << c.q << " k " << c.k << " df " << c.df);
        const double upper = mStudentizedRangeTail(c.q, c.k, c.df, true);
        const double lower = mStudentizedRangeTail(c.q, c.k, c.df, false);
        EXPECT_GT(upper, 0.0);
        EXPECT_NEAR(upper + lower, 1.0, 1E-13);
    }
    // P(Q > 1E6) for 4 means and 3 degrees of freedom falls as q^-3
    EXPECT_NEAR(mStudentizedRangeTail(1E6, 4, 3, true) / mStudentizedRangeTail(2E6, 4, 3, true), 8.0, 1E-4);
    const double none[] = {0.0};
    const INT4 one[] = {1};
    EXPECT_NEAR(mManyToOneTail(2.2281388519649385, none, one, 1, 10, true, true), 0.050000000001808673,
                1E-15);
    EXPECT_NEAR(mManyToOneTail(1E6, none, one, 1, 1, true, true), 6.36619772367369e-07, 1E-19);
    // a control of one observation against groups of a thousand: correlations near 1
    const double lambda[] = {std::sqrt(1000.0 / 1001.0), 0.1};
    const INT4 counts[] = {5, 3};
    for (double d : {1.0, 3.0, 10.0, 40.0}) {
        const double upper = mManyToOneTail(d, lambda, counts, 2, 10, true, true);
        EXPECT_NEAR(upper + mManyToOneTail(d, lambda, counts, 2, 10, true, false), 1.0, 1E-13) << d;
    }
}

TEST(ComparisonDistributionsTest, ArgumentsOutOfRange) {
    EXPECT_EQ(mStudentizedRangeTail(0.0, 3, 10, true), 1.0);
    EXPECT_EQ(mStudentizedRangeTail(-1.0, 3, 10, false), 0.0);
    EXPECT_EQ(mStudentizedRangeTail(kInfinite, 3, 10, true), 0.0);
    for (double k : {1.0, std::nan("")})
        EXPECT_EQ(mStudentizedRangeTail(3.0, k, 10, true), kMissingValue);
    for (double df : {0.0, -2.0})
        EXPECT_EQ(mStudentizedRangeTail(3.0, 3, df, true), kMissingValue);
    for (double alpha : {0.0, 1.0, -0.5, std::nan("")})
        EXPECT_EQ(mStudentizedRangeQuantile(alpha, 3, 10), kMissingValue);
    const double lambda[] = {0.5, 1.0};
    const INT4 counts[] = {1, 1};
    EXPECT_EQ(mManyToOneTail(2.0, lambda, counts, 2, 10, true, true), kMissingValue);
    EXPECT_EQ(mManyToOneQuantile(0.05, lambda, counts, 0, 10, true), kMissingValue);
}

} // namespace
