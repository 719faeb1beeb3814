// Distribution front ends: tails by mode, critical values, argument refusals with their messages
// and internal errors. Reference values from R (qt, pt, pnorm, qnorm, pf, pchisq, dnorm).
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "support/numeric_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

class DistFrontEndsTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

bool internalError(const std::string& label) {
    for (const auto& line : mGetPendingOutput())
        if (line.text == "* ASSERTION FAILED IN MODULE MATHUTIL AT LINE " + label)
            return true;
    return false;
}

const KsxMessageRecord* message(UINT4 id) {
    return g_MessageCollector.find(id);
}

// Hill's t quantile: about 1E-6 relative (exact forms for 1 and 2 degrees of freedom).
TEST_F(DistFrontEndsTest, TQuantile) {
    const double t975 = 2.2281388519862739; // qt(0.975, 10)
    double r = 0;
    mTQuantile(0.025, 10, 1, r);
    EXPECT_NEAR(r, t975, 1e-6 * t975);
    mTQuantile(0.975, 10, 1, r);
    EXPECT_NEAR(r, -t975, 1e-6 * t975);
    mTQuantile(0.05, 10, 2, r);
    EXPECT_NEAR(r, t975, 1e-6 * t975);
    EXPECT_NEAR(mTQuantileFromCdf(0.975, 10), t975, 1e-6 * t975);
    EXPECT_NEAR(mTQuantileFromCdf(0.05, 7), -1.8945786050900062, 1e-6 * 1.9);
    EXPECT_EQ(mTQuantileFromCdf(0.5, 10), 0.0);
    EXPECT_FALSE(g_MessageCollector.queued);

    for (double p : {0.0, 1.0, -0.5, kNaN}) {
        mResetEngineState();
        r = 5;
        mTQuantile(p, 10, 1, r);
        EXPECT_EQ(r, 0.0) << p;
        ASSERT_NE(message(24), nullptr) << p;
        EXPECT_EQ(message(24)->severity, ERROR_MSG);
    }
    mResetEngineState();
    mTQuantile(0.05, 0, 2, r);
    EXPECT_NE(message(24), nullptr);
    // an unknown mode: internal error, result unchanged
    r = 7;
    mTQuantile(0.05, 10, 3, r);
    EXPECT_EQ(r, 7.0);
    EXPECT_TRUE(internalError("070200"));
    // out of range for the plain form: the missing value instead of a value from a negative p
    EXPECT_EQ(mTQuantileFromCdf(-0.1, 10), kMissingValue);
    EXPECT_EQ(mTQuantileFromCdf(0.3, 0), kMissingValue);
}

// The central t probability rests on the normal tail of AS 66: 2E-8 absolute.
TEST_F(DistFrontEndsTest, StudentTProbability) {
    const double c = 0.97499835320676276; // pt(2.2281, 10)
    double r;
    mStudentTProbability(2.2281, 10, -1, r);
    EXPECT_NEAR(r, c, 2e-8);
    mStudentTProbability(2.2281, 10, 0, r);
    EXPECT_NEAR(r, 2 * (1 - c), 4e-8);
    mStudentTProbability(2.2281, 10, 1, r);
    EXPECT_NEAR(r, 1 - c, 2e-8);
    mStudentTProbability(-2.2281, 10, 0, r);
    EXPECT_NEAR(r, 2 * (1 - c), 4e-8);
    EXPECT_TRUE(mGetPendingOutput().empty());

    r = 3;
    mStudentTProbability(1.0, 10, 5, r);
    EXPECT_EQ(r, 3.0);
    EXPECT_TRUE(internalError("491000"));
    // no degrees of freedom: reported, and the missing value rather than 1 - M
    mStudentTProbability(1.0, 0.0, 1, r);
    EXPECT_TRUE(internalError("487600"));
    EXPECT_TRUE(internalError("489000"));
    EXPECT_EQ(r, kMissingValue);
}

TEST_F(DistFrontEndsTest, Normal) {
    double r;
    mNormalProbability(1.959964, 0, r);
    EXPECT_NEAR(r, 0.05, 2e-8);
    mNormalProbability(1.959964, -1, r);
    EXPECT_NEAR(r, 0.97500000090355754, 2e-8); // pnorm(1.959964)
    mNormalProbability(1.959964, 1, r);
    EXPECT_NEAR(r, 1 - 0.97500000090355754, 2e-8);
    EXPECT_NEAR(mNormalCdfScaled(1.3, 0.5, 2.0), 0.65542174161032418, 2e-8);
    EXPECT_NEAR(mNormalDensity(1.3, 0.5, 2.0), 0.18413507015166167, 1e-15);
    EXPECT_NEAR(mNormalQuantileChecked(0.975), 1.9599639845400536, 1e-15);
    EXPECT_FALSE(g_MessageCollector.queued);
    EXPECT_TRUE(mGetPendingOutput().empty());

    EXPECT_EQ(mNormalQuantileChecked(1.0), kMissingValue);
    EXPECT_EQ(mNormalQuantileChecked(0.0), kMissingValue);
    EXPECT_EQ(mNormalQuantileChecked(kNaN), kMissingValue);
    ASSERT_NE(message(63), nullptr);
    EXPECT_EQ(message(63)->repeat, 3);

    r = 4;
    mNormalProbability(0.0, 2, r);
    EXPECT_EQ(r, 4.0);
    EXPECT_TRUE(internalError("560800"));
    // a missing or undefined value gives M, never Phi of it
    mNormalProbability(kNaN, -1, r);
    EXPECT_EQ(r, kMissingValue);
    mNormalProbability(kMissingValue, 1, r);
    EXPECT_EQ(r, kMissingValue);
    EXPECT_EQ(mNormalCdf(kNaN), kMissingValue);
    // no spread
    EXPECT_EQ(mNormalCdfScaled(1.0, 1.0, 0.0), kMissingValue);
    EXPECT_TRUE(internalError("175800"));
    EXPECT_EQ(mNormalCdfScaled(2.0, 1.0, 0.0), 1.0); // the limit of a spread shrinking to 0
    EXPECT_EQ(mNormalDensity(1.0, 1.0, 0.0), kMissingValue);
    EXPECT_TRUE(internalError("169400"));
}

TEST_F(DistFrontEndsTest, FAndChiSquare) {
    EXPECT_NEAR(mFUpperTail(2, 10, 4.0), 0.052922149401344654, 1e-13);
    EXPECT_EQ(mFUpperTail(2, 10, kMissingValue), kMissingValue);
    EXPECT_EQ(mFUpperTail(2, 10, kNaN), kMissingValue);
    EXPECT_NEAR(mFProbability(4.0, 2, 10), 1 - 0.052922149401344654, 1e-13);
    EXPECT_NEAR(mFCdfNoncentral(2.5, 3, 12, 4), 0.57687587360625414, 1e-8); // R's noncentral accuracy
    EXPECT_NEAR(mChiSqUpperTail(1, 3.841459), 0.049999994653195726, 1e-13);
    EXPECT_EQ(mChiSqUpperTail(1, 0.0), 1.0);
    EXPECT_EQ(mChiSqUpperTail(1, kMissingValue), kMissingValue);
    EXPECT_TRUE(mGetPendingOutput().empty());

    EXPECT_EQ(mFUpperTail(0, 10, 2.0), kMissingValue); // the beta ratio rejects it
    EXPECT_EQ(mFCdfNoncentral(2.0, 0, 10, 0), kMissingValue);
    EXPECT_TRUE(internalError("566800"));
    mFCdfNoncentral(2.0, 3, -1, 0);
    EXPECT_TRUE(internalError("567000"));
    EXPECT_EQ(mChiSqUpperTail(0, 2.0), kMissingValue);
}

} // namespace
