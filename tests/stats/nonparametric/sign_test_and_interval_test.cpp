// The sign interval positions and the sign test against exact binomial values.
#include "stats/nonparametric/sign_command.h"
#include "stats/nonparametric/sign_interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct PositionCase {
    INT4 n;
    double target;
    INT4 d, status;
    double achieved1, achieved2, lambda;
};

TEST(SignIntervalPosition, ExactAndNormalBranchesAndBothLimits) {
    // achieved confidences 1 - 2 pbinom(d - 1, n, 0.5) (exact up to n = 50); n = 60 uses the
    // normal approximation with continuity correction.
    const PositionCase cases[] = {
        {1, 0.95, 1, SIGN_HIGHEST_REACHED, 0.0, -1.0, 0.0},
        {2, 0.95, 1, SIGN_HIGHEST_REACHED, 0.5, -1.0, 0.0},
        {2, 0.30, 1, SIGN_LOWEST_REACHED, 0.5, -0.5, 0.2},
        {4, 0.5, 1, SIGN_INTERPOLATED, 0.875, 0.375, 0.9},
        {10, 0.95, 2, SIGN_INTERPOLATED, 0.978515625, 0.890625, 0.657658},
        {20, 0.95, 6, SIGN_INTERPOLATED, 0.958611, 0.884682, 0.235234},
        {50, 0.95, 18, SIGN_INTERPOLATED, 0.9671609, 0.9350914, -1.0},
        {60, 0.95, 22, SIGN_INTERPOLATED, 0.971814, 0.947192, 0.930656},
    };
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.n);
        double achieved[2] = {-1.0, -1.0};
        INT4 d = 0, status = -1;
        double lambda = -1.0;
        mFindSignIntervalPosition(c.n, c.target, achieved, d, status, lambda);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(status, c.status);
        EXPECT_NEAR(achieved[0], c.achieved1, 5e-7);
        EXPECT_NEAR(achieved[1], c.achieved2, 5e-7);
        if (c.lambda >= 0.0) {
            EXPECT_NEAR(lambda, c.lambda, 5e-7);
        }
    }
}

struct SignCase {
    std::vector<double> x;
    double median;
    INT4 alternative;
    INT4 above, equal, below;
    double p;
};

TEST(SignTest, PValuesMatchBinomTest) {
    const std::vector<double> d = {1.2, 2.4, 1.3, 1.3, 0,
                                   1,   1.8, 0.8, 4.6, 1.4}; // sleep: group 2 - group 1, rounded
    const std::vector<double> precip = {67,   54.7, 7,    48.5, 14,   17.2, 20.7, 13,   43.4, 40.2,
                                        38.9, 54.5, 59.8, 48.3, 22.9, 11.5, 34.4, 35.1, 38.7, 30.8,
                                        30.6, 43.1, 56.8, 40.8, 41.8, 42.5, 31,   31.7, 30.2, 25.9};
    // R: binom.test(sum(x > m), sum(x != m), alternative = ...)$p.value
    const SignCase cases[] = {
        {d, 0, -1, 9, 1, 0, 1},
        {d, 0, 0, 9, 1, 0, 0.00390625},
        {d, 0, 1, 9, 1, 0, 0.001953125},
        {d, 1, -1, 7, 1, 2, 0.98046875},
        {d, 1, 0, 7, 1, 2, 0.1796875},
        {d, 1, 1, 7, 1, 2, 0.08984375},
        {d, 1.5, -1, 3, 0, 7, 0.171875},
        {d, 1.5, 0, 3, 0, 7, 0.34375},
        {d, 1.5, 1, 3, 0, 7, 0.9453125},
        {precip, 30, -1, 22, 0, 8, 0.997388560324907},
        {precip, 30, 0, 22, 0, 8, 0.016124801710248},
        {precip, 30, 1, 22, 0, 8, 0.008062400855124},
        {precip, 35, -1, 16, 0, 14, 0.707667644135654},
        {precip, 35, 0, 16, 0, 14, 0.855535551905632},
        {precip, 35, 1, 16, 0, 14, 0.427767775952816},
        {{0, 1, 2, 3, 4}, 0, 0, 4, 1, 0, 0.125},
        {{2, 2, 2}, 2, 1, 0, 3, 0, 1.0},
        {{1, 2, 3, 4}, 2.5, 0, 2, 0, 2, 1.0},
    };
    for (const SignCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.median << " alternative " << c.alternative);
        SignCounts counts;
        const double p =
            mSignTest(c.x.data(), static_cast<INT4>(c.x.size()), c.median, c.alternative, counts);
        EXPECT_EQ(counts.above, c.above);
        EXPECT_EQ(counts.equal, c.equal);
        EXPECT_EQ(counts.below, c.below);
        EXPECT_NEAR(p, c.p, 1e-12);
    }
}

TEST(SignTest, AboveFiftyValuesUsesTheNormalApproximation) {
    // 51 values, 33 above: 2 (1 - pnorm((33 - 25.5 - 0.5) / sqrt(51 / 4)))
    std::vector<double> x(51, -1.0);
    for (INT4 i = 0; i < 33; ++i)
        x[static_cast<std::size_t>(i)] = 1.0;
    SignCounts counts;
    EXPECT_NEAR(mSignTest(x.data(), 51, 0.0, 0, counts), 0.0499499765, 1e-9);
    // 50 values, 32 above: binom.test(32, 50)$p.value
    EXPECT_NEAR(mSignTest(x.data() + 1, 50, 0.0, 0, counts), 0.0649086471, 1e-9);
}

} // namespace
