#include "app/startup/engine_reset.h"
#include "base/missing_value.h"
#include "numeric/guarded.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "support/numeric_checks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

class GuardedTest : public ::testing::Test {
protected:
    void SetUp() override { mResetEngineState(); }
    void TearDown() override { mResetEngineState(); }
};

struct Case {
    const char* name;
    std::function<double()> call;
    double expected;   // compared to 4 ulps; kMissingValue and 0 exactly
    INT4 message;      // 0: nothing queued
    INT4 severity = 0; // of the queued message
};

// Reference values from R (exp, ^, sin, log, log10, sqrt of the same arguments).
std::vector<Case> cases() {
    const auto e = [](double x) { return [x] { return mSafeExp(x); }; };
    const auto eq = [](double x) { return [x] { return mExpOrMissing(x); }; };
    const auto ten = [](double x) { return [x] { return mPowerOfTenOrMissing(x); }; };
    const auto pw = [](double x, double y) { return [x, y] { return mSafePower(x, y); }; };
    const auto ln = [](double x) { return [x] { return mSafeLn(x); }; };
    const auto lnq = [](double x) { return [x] { return mLnOrMissing(x); }; };
    const auto lg = [](double x) { return [x] { return mSafeLog10(x); }; };
    const auto sn = [](double x) { return [x] { return mSafeSin(x); }; };
    const auto sq = [](double x) { return [x] { return mSafeSqrt(x); }; };
    return {
        {"exp 86", e(86.0), 2.2352466037347150e+37, 0},
        {"exp -86", e(-86.0), 4.4737793061811207e-38, 0},
        {"exp overflow", e(86.0000001), kMissingValue, 26, 2},
        {"exp underflow", e(-86.5), 0.0, 0},
        {"exp missing input", e(kMissingValue), kMissingValue, 26, 2},
        {"exp NaN", e(kNaN), kMissingValue, 26, 2},
        {"exp quiet overflow", eq(86.0000001), kMissingValue, 0},
        {"exp quiet underflow", eq(-1e300), 0.0, 0},
        {"exp quiet", eq(1.0), 2.7182818284590451, 0},
        {"ten 37.3", ten(37.3), 1.9952623149688666e+37, 0},
        {"ten -37.3", ten(-37.3), 5.0118723362727555e-38, 0},
        {"ten overflow", ten(37.4), kMissingValue, 0},
        {"ten underflow", ten(-40.0), 0.0, 0},
        {"ten missing input", ten(kMissingValue), kMissingValue, 0},
        {"power", pw(2.5, 3.5), 2.4705294220065465e+01, 0},
        {"power negative exponent", pw(0.5, -10.0), 1024.0, 0},
        {"power overflow", pw(10.0, 40.0), kMissingValue, 26, 2},
        {"power underflow", pw(10.0, -40.0), 0.0, 0},
        {"power zero base zero exponent", pw(0.0, 0.0), kMissingValue, 26, 2},
        {"power zero base negative exponent", pw(0.0, -1.0), kMissingValue, 26, 2},
        {"power zero base", pw(0.0, 2.0), 0.0, 0},
        {"power negative base fraction", pw(-8.0, 1.0 / 3.0), kMissingValue, 28, 2},
        {"power negative base near integer", pw(-2.0, 3.0000000000001), -8.0, 0},
        {"power negative base negative integer", pw(-2.0, -3.0), -0.125, 0},
        {"power negative base huge fraction", pw(-10.0, 1e6 + 0.5), kMissingValue, 26, 2},
        {"power missing base", pw(kMissingValue, 2.0), kMissingValue, 26, 2},
        {"power missing exponent", pw(2.0, kMissingValue), kMissingValue, 26, 2},
        {"power NaN exponent", pw(0.0, kNaN), kMissingValue, 26, 2},
        {"ln", ln(2.5), 9.1629073187415511e-01, 0},
        {"ln zero", ln(0.0), kMissingValue, 26, 4},
        {"ln negative", ln(-1.0), kMissingValue, 28, 4},
        {"ln missing input", ln(kMissingValue), 69.288267421116544, 0},
        {"ln quiet zero", lnq(0.0), kMissingValue, 0},
        {"ln quiet negative", lnq(-1.0), kMissingValue, 0},
        {"log10", lg(2.5), 3.9794000867203760e-01, 0},
        {"log10 zero", lg(0.0), kMissingValue, 26, 4},
        {"log10 negative", lg(-1e-300), kMissingValue, 28, 4},
        {"sin at the bound", sn(823549.0), -6.1673065357719070e-01, 0},
        {"sin", sn(-1.5), -9.9749498660405445e-01, 0},
        {"sin beyond the bound", sn(823549.5), kMissingValue, 26, 2},
        {"sin beyond the negative bound", sn(-823549.5), kMissingValue, 26, 2},
        {"sin missing input", sn(kMissingValue), kMissingValue, 26, 2},
        {"sqrt", sq(2.0), 1.4142135623730951, 0},
        {"sqrt zero", sq(0.0), 0.0, 0},
        {"sqrt negative", sq(-1.0), kMissingValue, 28, 2},
        {"sqrt NaN", sq(kNaN), kMissingValue, 28, 2},
    };
}

TEST_F(GuardedTest, EdgeInputsGiveValuesOrMissingWithTheirMessages) {
    for (const Case& c : cases()) {
        mResetEngineState();
        std::feclearexcept(FE_ALL_EXCEPT);
        const double v = c.call();
        // No evaluation may raise a fault of the floating-point unit.
        EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) << c.name;
        if (c.expected == kMissingValue || c.expected == 0.0)
            EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(c.expected))
                << c.name << " gave " << v;
        else
            EXPECT_DOUBLE_EQ(v, c.expected) << c.name;
        if (c.message == 0) {
            EXPECT_TRUE(g_MessageCollector.queue.empty()) << c.name;
            EXPECT_EQ(mGetErrorCount(), 0) << c.name;
        } else {
            ASSERT_EQ(g_MessageCollector.queue.size(), 1u) << c.name;
            EXPECT_EQ(g_MessageCollector.queue[0].id, static_cast<UINT4>(c.message)) << c.name;
            EXPECT_EQ(g_MessageCollector.queue[0].severity, c.severity) << c.name;
            EXPECT_EQ(mGetErrorCount(), c.severity == 4 ? 1 : 0) << c.name;
        }
    }
}

TEST_F(GuardedTest, RepeatedFaultsMergeIntoOneCountedMessage) {
    for (int row = 0; row < 500; ++row)
        mSafeSqrt(-1.0 - row);
    ASSERT_EQ(g_MessageCollector.queue.size(), 1u);
    EXPECT_EQ(g_MessageCollector.queue[0].repeat, 500);
    EXPECT_EQ(g_MessageCollector.queue[0].text,
              "Arithmetic fault, MISSING returned 500 times.  Negative value for SQRT, RAISE, LOG.");
    EXPECT_EQ(mGetErrorCount(), 0); // notes only
}

TEST_F(GuardedTest, IntegerConversions) {
    struct IntCase {
        const char* name;
        INT4 (*f)(const double&);
        double x;
        INT4 expected;
    };
    const IntCase intCases[] = {
        {"floor -2.5", mFloorToInt, -2.5, -3},
        {"floor -3", mFloorToInt, -3.0, -3},
        {"floor 2.9", mFloorToInt, 2.9, 2},
        {"floor huge", mFloorToInt, 1e300, 2147483647},
        {"floor -huge", mFloorToInt, -1e300, -2147483647 - 1},
        {"floor NaN", mFloorToInt, kNaN, 0},
        {"ceil 2.1", mCeilToInt, 2.1, 3},
        {"ceil -2.5", mCeilToInt, -2.5, -2},
        {"ceil 4", mCeilToInt, 4.0, 4},
        {"ceil huge", mCeilToInt, 3e9, 2147483647},
        {"fuzzy 2.9999999999999", mTruncateFuzzy, 2.9999999999999, 3},
        {"fuzzy -2.5", mTruncateFuzzy, -2.5, -2},
        {"fuzzy 2.99", mTruncateFuzzy, 2.99, 2},
    };
    for (const IntCase& c : intCases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(c.f(c.x), c.expected) << c.name;
        EXPECT_FALSE(std::fetestexcept(FE_INVALID)) << c.name;
    }
    EXPECT_TRUE(mGetPendingOutput().empty());
}

TEST_F(GuardedTest, FuzzyTruncationReportsValuesBeyondTheIntegerBound) {
    EXPECT_EQ(mTruncateFuzzy(2147000000.0), 2147000000);
    EXPECT_TRUE(mGetPendingOutput().empty());
    EXPECT_EQ(mTruncateFuzzy(-2147000001.0), -2147000001);
    ASSERT_EQ(mGetPendingOutput().size(), 1u);
    EXPECT_EQ(mGetPendingOutput()[0].text, "* ASSERTION FAILED IN MODULE MATHUTIL AT LINE 235200");
    EXPECT_NE(g_MessageCollector.find(63), nullptr);
}

TEST_F(GuardedTest, ScalingMultipliesStepByStep) {
    EXPECT_EQ(mScaleByPowerOfTen(1.5, -2), 1.5 / 10 / 10);
    EXPECT_EQ(mScaleByPowerOfTen(1.5, -2), 1.4999999999999999e-02);
    EXPECT_EQ(mScaleByPowerOfTen(1.5, 3), 1500.0);
    EXPECT_EQ(mScaleByPowerOfTen(1.5, 0), 1.5);
    EXPECT_EQ(mScaleByPowerOfTen(1.0, -400), 0.0);
    EXPECT_TRUE(std::isinf(mScaleByPowerOfTen(1.0, 2147483647)));
    EXPECT_EQ(mScaleByPowerOfTen(0.0, 2147483647), 0.0);
}

} // namespace
