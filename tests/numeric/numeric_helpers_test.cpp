// Numeric helpers: the closeness test, rounding, binomial coefficients and factorials, the
// incomplete beta and gamma wrappers, the bracketed root finder, and the k-subset enumerator.
#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "numeric/combination_enumerator.h"
#include "numeric/numeric_helpers.h"
#include "services/ksx_message.h"
#include "support/box_recorder.h"
#include "support/numeric_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

class NumericHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        mResetEngineState();
        mResetCombinationEnumerator();
    }
    void TearDown() override {
        mResetCombinationEnumerator();
        mResetEngineState();
    }
    ksxtest::BoxRecorder boxes;

    // True when an assertion box naming `expression` was shown.
    bool asserted(const std::string& expression) const {
        for (const auto& b : boxes.boxes)
            if (b.text.find(expression) != std::string::npos &&
                b.text.find("MathUtilC.cpp") != std::string::npos)
                return true;
        return false;
    }
};

bool outOfBoundsNoted() {
    const KsxMessageRecord* r = g_MessageCollector.find(26);
    return r != nullptr && r->severity == NOTE_MSG;
}

TEST_F(NumericHelpersTest, Closeness) {
    EXPECT_TRUE(mAreNearlyEqual(1.0, 1.0 + 1.0E-13, 0.0));
    EXPECT_FALSE(mAreNearlyEqual(0.0, 1.0E-29, 0.0));
    EXPECT_TRUE(mAreNearlyEqual(0.0, 1.0E-31, 0.0));
    EXPECT_FALSE(mAreNearlyEqual(100.0, 100.5, 1000.0)); // tolerance 1E-10 + 1E-11
    EXPECT_TRUE(mAreNearlyEqual(100.0, 100.0 + 1.0E-11, 1000.0));
    EXPECT_EQ(mAreNearlyEqualRef(2.0, 2.0, 0.0), 1);
    EXPECT_FALSE(mAreNearlyEqual(kNaN, kNaN, 0.0));
    EXPECT_TRUE(boxes.boxes.empty());
    mAreNearlyEqual(1.0, 1.0, -1.0);
    EXPECT_TRUE(asserted("dMagnitude >= 0.0"));

    EXPECT_TRUE(mIsWithinTolerance(100.0, 100.9, 0.01, 0.0));
    EXPECT_TRUE(mIsWithinTolerance(0.0, 0.05, 0.0, 0.1));
    EXPECT_FALSE(mIsWithinTolerance(100.0, 102.0, 0.01, 1.0));
}

TEST_F(NumericHelpersTest, RoundingAndSign) {
    EXPECT_EQ(mRound(2.5), 3.0);
    EXPECT_EQ(mRound(-2.5), -2.0);
    EXPECT_EQ(mRound(-2.6), -3.0);
    EXPECT_EQ(mRoundRef(0.4), 0.0);
    EXPECT_EQ(mFloorRef(-1.5), -2.0);
    EXPECT_EQ(mCeilRef(-1.5), -1.0);
    EXPECT_EQ(mTransferSign(-3.0, 0.0), 3.0);
    EXPECT_EQ(mTransferSign(3.0, -1e-300), -3.0);
}

TEST_F(NumericHelpersTest, BinomialCoefficientsAndFactorials) {
    EXPECT_EQ(mChoose(5, 2), 10);
    EXPECT_EQ(mChoose(0, 0), 1);
    EXPECT_EQ(mChoose(30, 15), 155117520);
    EXPECT_EQ(mChoose(40, 20), 0); // 137846528820 exceeds the limit
    EXPECT_EQ(mChooseRef(7, 7), 1);
    EXPECT_EQ(mFactorialC(12), 479001600);
    EXPECT_EQ(mFactorialC(0), 1);
    EXPECT_EQ(mFactorialC(13), 0);
    EXPECT_NEAR(mLogChoose(1000, 500), 689.4672615678511, 1e-10); // R: lchoose(1000, 500)
    EXPECT_EQ(mLogChoose(0, 0), 0.0);
    EXPECT_TRUE(boxes.boxes.empty());
    // broken contracts: assertion, then 0 or M instead of a value from a negative argument
    EXPECT_EQ(mChoose(3, 5), 0);
    EXPECT_TRUE(asserted("i4K <= i4N"));
    EXPECT_EQ(mLogChoose(-1, 0), kMissingValue);
    EXPECT_TRUE(asserted("i4N >= 0"));
    EXPECT_EQ(mFactorialC(-4), 0);
    EXPECT_EQ(mLogGammaC(0.0), kMissingValue);
    EXPECT_TRUE(asserted("dX > 0.0"));
}

TEST_F(NumericHelpersTest, IncompleteBetaAndGammaWrappers) {
    // R: pbeta(0.3, 2, 3), pgamma(2, 3)
    EXPECT_NEAR(mIncompleteBetaC(0.3, 2.0, 3.0, false), 0.34829999999999989, 1e-14);
    EXPECT_NEAR(mIncompleteBetaC(0.3, 2.0, 3.0, true), 0.65170000000000017, 1e-14);
    EXPECT_EQ(mIncompleteBetaC(0.0, 2.0, 3.0, false), 0.0);
    EXPECT_EQ(mIncompleteBetaC(0.0, 2.0, 3.0, true), 1.0);
    EXPECT_EQ(mIncompleteBetaC(1.5, 2.0, 3.0, false), 1.0);
    EXPECT_NEAR(mIncompleteGammaC(2.0, 3.0, false), 0.3233235838169366, 1e-14);
    EXPECT_NEAR(mIncompleteGammaC(2.0, 3.0, true), 0.6766764161830634, 1e-14);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(mIncompleteBetaC(0.5, 0.0, 0.0, false), kMissingValue);
    EXPECT_TRUE(asserted("dA + dB > 0.0"));
    EXPECT_TRUE(asserted("i4ReturnCode == 0"));
    EXPECT_EQ(mIncompleteGammaC(-1.0, 3.0, false), kMissingValue);
    EXPECT_TRUE(asserted("dX >= 0.0"));
    EXPECT_TRUE(asserted("dInteg != 2.0"));
}

double squareMinusTwo(double x, void*) {
    return x * x - 2.0;
}
double stepAtThreeAndAHalf(double x, void*) {
    return x < 3.5 ? -1.0 : 1.0;
}
double linear(double x, void*) {
    return x - 1.0;
}
double nanInside(double x, void*) {
    return x <= 0.0 ? -1.0 : x >= 1.0 ? 1.0 : kNaN;
}
// Sign change at 0.5 with values 600 orders of magnitude apart: the halving of the large side
// takes about 2000 steps before a secant point leaves the right end.
double lopsided(double x, void*) {
    return x < 0.5 ? -1e300 : 1e-300;
}
// An integer step function of the search variable's integer part, root between 123456 and 123457.
double countAbove(double x, void*) {
    return std::trunc(x) - 123456.5;
}

TEST_F(NumericHelpersTest, RootFinderContinuous) {
    const double r = mFindRoot(0.0, 2.0, squareMinusTwo, nullptr, false, 1.0);
    EXPECT_NEAR(r, std::sqrt(2.0), 1e-12 * std::sqrt(2.0));
    EXPECT_EQ(mFindRoot(1.0, 3.0, linear, nullptr, false, 0.0), 1.0); // f(xL) = 0
    EXPECT_FALSE(g_MessageCollector.queued);
    // no sign change: note 26 and M
    EXPECT_EQ(mFindRoot(2.0, 3.0, squareMinusTwo, nullptr, false, 1.0), kMissingValue);
    EXPECT_TRUE(outOfBoundsNoted());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(NumericHelpersTest, RootFinderEndsWhereASearchWouldNotConverge) {
    // a value that is not a number inside the bracket: the search stops with M
    EXPECT_EQ(mFindRoot(0.0, 1.0, nanInside, nullptr, false, 0.0), kMissingValue);
    EXPECT_TRUE(outOfBoundsNoted());
    // the step limit ends a search that crawls
    mResetEngineState();
    EXPECT_EQ(mFindRoot(0.0, 1.0, lopsided, nullptr, false, 0.0), kMissingValue);
    EXPECT_TRUE(outOfBoundsNoted());
    // reversed ends are reported; the ends that do not bracket give M
    mResetEngineState();
    EXPECT_EQ(mFindRoot(3.0, 2.0, squareMinusTwo, nullptr, false, 0.0), kMissingValue);
    EXPECT_TRUE(asserted("dXL < dXR"));
}

TEST_F(NumericHelpersTest, RootFinderIntegerMode) {
    EXPECT_EQ(mFindRoot(0.0, 10.0, stepAtThreeAndAHalf, nullptr, true, 0.0), 4.0);
    EXPECT_EQ(mFindRoot(0.0, 1.0E9, countAbove, nullptr, true, 0.0), 123457.0);
    // a root at the left end: floor(xL)
    EXPECT_EQ(mFindRoot(1.0, 7.0, linear, nullptr, true, 0.0), 1.0);
    EXPECT_FALSE(g_MessageCollector.queued);
}

TEST_F(NumericHelpersTest, CombinationEnumerator) {
    EXPECT_EQ(mStartCombinationsRef(4, 2), 6);
    const std::vector<std::vector<INT4>> expected = {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    for (const auto& e : expected) {
        INT4 subset[2] = {0, 0};
        mNextCombinationRef(subset, 2);
        EXPECT_EQ(std::vector<INT4>(subset, subset + 2), e);
    }
    EXPECT_TRUE(boxes.boxes.empty());
    INT4 seventh[2] = {-1, -1};
    mNextCombinationRef(seventh, 2);
    EXPECT_TRUE(asserted("false"));
    EXPECT_EQ(seventh[0], -1); // nothing written

    // instances of their own, 0-based; a new start resets
    CmCombinationEnumerator e;
    EXPECT_EQ(e.mStart(5, 3), 10);
    std::vector<INT4> s;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(e.mNext(s));
    EXPECT_EQ(s, (std::vector<INT4>{2, 3, 4}));
    EXPECT_EQ(e.mStart(3, 3), 1);
    ASSERT_TRUE(e.mNext(s));
    EXPECT_EQ(s, (std::vector<INT4>{0, 1, 2}));
    // k outside 1..n: assertion, nothing to hand out
    EXPECT_EQ(e.mStart(3, 0), 0);
    EXPECT_TRUE(asserted("i4K > 0 && i4K <= i4N"));
    EXPECT_FALSE(e.mNext(s));
}

} // namespace
