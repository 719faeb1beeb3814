// The small utilities of the life-data routines: accelerating-variable transforms, decimals,
// default percents and the floored logarithm.
#include "services/ksx_message.h"
#include "stats/reliability/life_problem_set.h"
#include "stats/reliability/life_utilities.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(LifeUtilities, ChooseDecimalsFromSevenSignificantDigits) {
    const struct {
        double x;
        INT4 decimals;
    } cases[] = {
        {12.3456, 4}, {0.5, 4},      {0.05, 5},  {0.0001, 6},    {-0.0001, 6}, {1234.5678, 3},
        {1.0, 3},     {123456.7, 1}, {1e-7, 13}, {1234567.0, 0}, {2.5, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mChooseDecimals(c.x, 7), c.decimals) << c.x;
}

TEST(LifeUtilities, AccelerationTransformsInvertEachOther) {
    EXPECT_NEAR(mAccelTransform(ACCEL_ARRHENIUS, 25.0), 11604.83 / 298.16, 1e-12);
    EXPECT_NEAR(mAccelTransform(ACCEL_ARRHENIUS, 25.0), 38.92, 0.005);
    for (INT4 code = ACCEL_LINEAR; code <= ACCEL_INVERSE_TEMPERATURE; ++code)
        for (double x : {0.5, 25.0, 150.0})
            EXPECT_NEAR(mAccelInverse(code, mAccelTransform(code, x)), x, 1e-9 * x) << code;
    mClearMessages();
    EXPECT_EQ(mAccelTransform(7, 1.0), kMissingValue);
    EXPECT_GT(mGetErrorCount(), 0);
    mClearMessages();
}

TEST(LifeUtilities, DefaultPercentsAndSmallRules) {
    const std::vector<double> p = mDefaultPercents();
    ASSERT_EQ(p.size(), 27u);
    EXPECT_DOUBLE_EQ(p[0], 0.01);
    EXPECT_DOUBLE_EQ(p[8], 0.09);
    EXPECT_DOUBLE_EQ(p[9], 0.1);
    EXPECT_DOUBLE_EQ(p[17], 0.9);
    EXPECT_DOUBLE_EQ(p[26], 0.99);
    EXPECT_EQ(mScaleParameterCount(LIFE_EXPONENTIAL), 0);
    EXPECT_EQ(mScaleParameterCount(LIFE_EXTREME_VALUE1), 0);
    EXPECT_EQ(mScaleParameterCount(LIFE_WEIBULL), 1);
    EXPECT_TRUE(mIsHistoricalRun(2, 0));
    EXPECT_FALSE(mIsHistoricalRun(0, 0));
    EXPECT_EQ(mTailCount(LIFE_TWO_SIDED), 2);
    EXPECT_EQ(mTailCount(LIFE_LOWER_BOUND), 1);
    EXPECT_NEAR(mTransformForPlotScale(LIFE_LOGNORMAL10, 1, 1000.0), 3.0, 1e-12);
    EXPECT_NEAR(mTransformForPlotScale(LIFE_WEIBULL, 0, std::log(5.0)), 5.0, 1e-12);
    EXPECT_EQ(mTransformForPlotScale(LIFE_NORMAL, 1, -3.0), -3.0);
    EXPECT_DOUBLE_EQ(mRangeTolerance(-5.0, 2.0), 5e-14);
}

TEST(LifeUtilities, GuardedLogFloorsSmallValuesAndReportsOnlyNegatives) {
    mClearMessages();
    EXPECT_DOUBLE_EQ(mGuardedLog(0.0), std::log(1e-12));
    EXPECT_DOUBLE_EQ(mGuardedLog(1e-15), std::log(1e-12));
    EXPECT_DOUBLE_EQ(mGuardedLog(2.0), std::log(2.0));
    EXPECT_EQ(mGetErrorCount(), 0);
    EXPECT_EQ(mGuardedLog(-1.0), kMissingValue);
    EXPECT_GT(mGetErrorCount(), 0);
    mClearMessages();
}

} // namespace
