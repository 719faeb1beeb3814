// Power of the tests of means, proportions and one-way analysis of variance against R
// (power.t.test with strict = TRUE, power.prop.test with strict = TRUE, power.anova.test and
// the one-proportion normal approximation written out), kept as tables of reference values.
#include "stats/power/power_calculation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct MeanCase {
    INT4 alternative;
    double n, d, sigma, alpha;
    bool oneSample, t;
    double power;
};

TEST(PowerOfMeans, AgreesWithR) {
    const MeanCase cases[] = {
        {0, 10, 1, 1, 0.05, false, true, 0.5620066466},
        {0, 20, 2, 1, 0.05, false, true, 0.9999865749},
        {0, 10, 1, 1, 0.05, true, true, 0.8030968566},
        {0, 9, 1, 1, 0.05, true, true, 0.7480170922},
        {1, 7, 0.5, 2, 0.1, true, true, 0.2529199762},
        // the same with the signs turned: alternative -1 and a negative difference
        {-1, 7, -0.5, 2, 0.1, true, true, 0.2529199762},
        // z: 1 - pnorm(qnorm(0.975) - 0.5 sqrt(10)) + pnorm(-0.5 sqrt(10) - qnorm(0.975))
        {0, 10, 0.5, 1, 0.05, true, false, 0.3526081140},
    };
    for (const MeanCase& c : cases)
        EXPECT_NEAR(mMeanTestPower(c.alternative, c.n, c.d, c.sigma, c.alpha, c.oneSample, c.t), c.power,
                    2e-7)
            << c.n << " " << c.d;
}

TEST(PowerOfMeans, DifferenceSolvedAgreesWithR) {
    // power.t.test(n, power = 0.8, type = "one.sample", alternative = "one.sided")$delta
    const double cases[][2] = {{10, 0.8528137916}, {20, 0.5769094668}};
    for (const auto& c : cases) {
        auto P = [&](double d) { return mMeanTestPower(1, c[0], d, 1.0, 0.05, true, true); };
        const double d = power::solveEffect(P, 100.0, 0.8, 100.0);
        EXPECT_NEAR(d, c[1], 1e-4); // R's root finder stops at its tolerance of about 1.2E-4
        EXPECT_NEAR(P(d), 0.8, 1e-9);
    }
}

TEST(PowerOfMeans, SampleSizeIsTheSmallestThatReachesTheTarget) {
    auto P = [](double n) { return mMeanTestPower(0, n, 1, 1, 0.05, true, true); };
    EXPECT_EQ(power::solveCount(P, 2, 1e6, 0.8), 10);
    EXPECT_EQ(power::solveCount(P, 2, 1e6, 0.9), 13);
    auto Z = [](double n) { return mMeanTestPower(0, n, 0.5, 1, 0.05, true, false); };
    EXPECT_EQ(power::solveCount(Z, 2, 1e9, 0.8), 32);
    // already reached at the lower end
    EXPECT_EQ(power::solveCount(P, 2, 1e6, 0.06), 2);
}

TEST(PowerOfProportions, AgreesWithR) {
    const double c2 = 1.959963984540054; // qnorm(0.975)
    const double c1 = 1.281551565544601; // qnorm(0.9)
    EXPECT_NEAR(mProportionTestPower(0, 100, c2, 0.1, 0.5, false), 0.2944660970, 1e-8);
    EXPECT_NEAR(mProportionTestPower(0, 388, c2, 0.1, 0.5, false), 0.8006720107, 1e-8);
    // power.prop.test(n = 50, p1 = 0.3, p2 = 0.45, sig.level = 0.1, alternative = "one.sided")
    EXPECT_NEAR(mProportionTestPower(1, 50, c1, 0.15, 0.3, false), 0.6067708215, 1e-9);
    EXPECT_NEAR(mProportionTestPower(0, 100, c2, 0.1, 0.5, true), 0.5163234210, 1e-9);
}

TEST(PowerOfOneWayAnova, AgreesWithR) {
    // power.anova.test(groups, n, between.var = var(means), within.var = sigma^2)
    EXPECT_NEAR(mOneWayPower(3, 5, 0.05, 3, 8), 0.3652754809, 1e-7);
    EXPECT_NEAR(mOneWayPower(3, 10, 0.05, 3, 8), 0.7142090008, 1e-7);
    // means 1, 3, 2, 5: SS = 8.75
    EXPECT_NEAR(mOneWayPower(4, 6, 0.01, 1.5, 8.75), 0.8585992204, 1e-7);
}

TEST(PowerSearch, UpperEndIsPulledInside) {
    EXPECT_LT(mShrinkBound(65528.6), 65528.6);
    EXPECT_NEAR(mShrinkBound(65528.6), 65528.6, 1e-6);
}

} // namespace
