// Quantiles and cumulative probabilities far out in the tails, below the 1E-12 that the inverse
// command once refused and below the engine's exponential range, against 50-digit references
// (closed forms, or roots of the normal and t distribution functions in mpmath).
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "numeric/dist_command_state.h"
#include "numeric/dist_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class DistFarTailsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetDistCommandState();
    }
    void TearDown() override {
        mResetDistCommandState();
        mResetEngineState();
    }
};

double farQuantile(INT4 dist, double p, double A) {
    mResetDistCommandState();
    g_DistCommandState.distribution = dist;
    g_DistCommandState.commandCode = DIST_INVERSE;
    double result = kMissingValue;
    INT4 once = 0;
    mContinuousQuantile(p, result, A, 0.0, 0.0, once);
    return result;
}

double farCdf(INT4 dist, double x, double A) {
    mResetDistCommandState();
    g_DistCommandState.distribution = dist;
    g_DistCommandState.commandCode = DIST_CUMULATIVE;
    double result = kMissingValue;
    INT4 once = 0;
    mContinuousCdfPdf(x, result, A, 0.0, 0.0, 1.0, once);
    return result;
}

TEST_F(DistFarTailsTest, QuantilesOfTinyProbabilities) {
    struct Case {
        INT4 dist;
        double A, p, x;
    };
    const double q50 = std::ldexp(1.0, -50); // 1 - p exactly for the upper cases
    const std::vector<Case> cases = {
        {DIST_NORMAL, 0, 1e-13, -7.3487961028006775},
        {DIST_NORMAL, 0, 1e-100, -21.273453560965324},
        {DIST_NORMAL, 0, 1e-300, -37.047096299361199},
        {DIST_NORMAL, 0, 1.0 - q50, 7.956038125481531},
        {DIST_T, 50, 1e-13, -9.9351901806650399},
        {DIST_T, 50, 1e-100, -667.49217398295741},
        {DIST_T, 3, 1e-13, -22257.69818431049},
        {DIST_T, 3, 1e-50, -47952757204692233.0},
        {DIST_T, 1, 1e-13, -3183098861837.9067},
        {DIST_LOGISTIC, 0, 1e-13, -29.933606208922494},
        {DIST_LOGISTIC, 0, 1e-200, -460.51701859880914},
        {DIST_LOGISTIC, 0, 1e-300, -690.77552789821371},
        {DIST_LOGISTIC, 0, 1.0 - q50, 34.657359027997265},
        {DIST_LAPLACE, 0, 1e-13, -29.240459028362649},
        {DIST_LAPLACE, 0, 1e-300, -690.08238071765376},
        {DIST_EXTREME_VALUE, 0, 1e-13, -3.3989818027094925},
        {DIST_EXTREME_VALUE, 0, 1e-300, -6.5378149199041569},
        {DIST_EXTREME_VALUE, 0, 1.0 - q50, 34.657359027997265},
        {DIST_CHI_SQUARE, 2, 1e-100, 2e-100},
        {DIST_CHI_SQUARE, 2, 1e-300, 2e-300},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(farQuantile(c.dist, c.p, c.A), c.x, 1E-12 * std::fabs(c.x))
            << "distribution " << c.dist << " A " << c.A << " p " << c.p;
}

TEST_F(DistFarTailsTest, CumulativeProbabilitiesBelowTheExponentialRange) {
    struct Case {
        INT4 dist;
        double x, p;
    };
    const std::vector<Case> cases = {
        {DIST_LOGISTIC, -100, 3.720075976020836e-44},
        {DIST_LAPLACE, -500, 3.5622882033706428e-218},
        {DIST_EXTREME_VALUE, -5, 3.5073891964646231e-65},
        {DIST_EXTREME_VALUE, -6.5, 1.3572476073250021e-289},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(farCdf(c.dist, c.x, 0.0), c.p, 1E-12 * c.p) << "distribution " << c.dist << " x " << c.x;
    // and far beyond: the true values round to 0 and 1
    EXPECT_EQ(farCdf(DIST_EXTREME_VALUE, -800, 0.0), 0.0);
    EXPECT_EQ(farCdf(DIST_LOGISTIC, 800, 0.0), 1.0);
    EXPECT_EQ(farCdf(DIST_LAPLACE, -800, 0.0), 0.0);
}

} // namespace
