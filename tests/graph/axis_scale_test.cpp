// The axis scale calculation: nice scales for typical ranges, degenerate and mirrored ranges, the
// tick-label width rule, the fallback when nothing is feasible, the step table and the log form.
#include "base/missing_value.h"
#include "graph/regions/axis_scale.h"
#include "services/ksx_message.h"
#include "support/session_fixture.h"
#include "worksheet/time_pattern.h"
#include "worksheet/time_value.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct ScaleCase {
    const char* name;
    double lo, hi;
    INT4 nmin, nmax;
    ScaleResult expected;
};

class AxisScaleCases : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AxisScaleCases, ChoosesTheExpectedScale) {
    const ScaleCase& c = GetParam();
    ScaleSettings s;
    s.NMIN = c.nmin;
    s.NMAX = c.nmax;
    const ScaleResult r = mComputeAxisScale(s, c.lo, c.hi);
    EXPECT_EQ(r.NTIC, c.expected.NTIC);
    EXPECT_NEAR(r.SMIN, c.expected.SMIN, 1e-9 * (1 + std::fabs(c.expected.SMIN)));
    EXPECT_NEAR(r.SMAX, c.expected.SMAX, 1e-9 * (1 + std::fabs(c.expected.SMAX)));
    EXPECT_NEAR(r.TMIN, c.expected.TMIN, 1e-9 * (1 + std::fabs(c.expected.TMIN)));
    EXPECT_NEAR(r.TMAX, c.expected.TMAX, 1e-9 * (1 + std::fabs(c.expected.TMAX)));
    EXPECT_NEAR(r.TINC, c.expected.TINC, 1e-9 * (1 + std::fabs(c.expected.TINC)));
    // the ticks always run TMIN + i TINC up to TMAX, inside the scale
    EXPECT_NEAR(r.TMIN + (r.NTIC - 1) * r.TINC, r.TMAX, 1e-9 * (1 + std::fabs(r.TMAX)));
    EXPECT_LE(r.SMIN, r.TMIN + 1e-9);
    EXPECT_GE(r.SMAX, r.TMAX - 1e-9);
    EXPECT_GT(r.TINC, 0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisScaleCases,
    ::testing::Values(
        // the tick at zero, mantissa 10 and digit 0 cost nothing: only the 2 percent margins count
        ScaleCase{"ZeroToHundred", 0, 100, 3, 11, {11, -2, 102, 0, 100, 10}},
        // a constant widens by half a unit of the digit below its leading one
        ScaleCase{"ConstantFive", 5, 5, 3, 11, {11, 4.948, 5.052, 4.95, 5.05, 0.01}},
        ScaleCase{"ConstantZero", 0, 0, 3, 11, {11, -0.52, 0.52, -0.5, 0.5, 0.1}},
        // the larger magnitude below zero: mirrored and mirrored back, the increment positive
        // (five-digit labels leave 9 ticks; 0, 500, 1000 is cheaper than steps of 200)
        ScaleCase{"NegativeRange", -1000, -3, 3, 11, {3, -1019.94, 16.94, -1000, 0, 500}},
        // labels of six digits leave room for at most 8 ticks; NMIN 11 turns the rule off
        ScaleCase{"WideLabels", 0, 123456, 3, 11, {3, -2469.12, 125925.12, 0, 100000, 50000}},
        // four-digit labels leave 10 ticks: 0..1000 by 100 no longer fits
        ScaleCase{"FourDigitLabels", 0, 1000, 3, 11, {3, -20, 1020, 0, 1000, 500}},
        ScaleCase{"WideLabelsRuleOff", 0, 123456, 11, 11, {11, -2469.12, 125925.12, 0, 120000, 12000}}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

TEST(AxisScale, NothingFeasibleSpreadsNminTicksOverTheData) {
    // with no margins and no tolerance the ends must be ticks, and 1.7/2 is no table step
    const ScaleSettings s{3, 3, 0, 0, 0, 0, 0, 0, 1e-12};
    const ScaleResult r = mComputeAxisScale(s, 0, 1.7);
    EXPECT_EQ(r.NTIC, 3);
    EXPECT_DOUBLE_EQ(r.SMIN, 0);
    EXPECT_DOUBLE_EQ(r.TMIN, 0);
    EXPECT_DOUBLE_EQ(r.SMAX, 1.7);
    EXPECT_DOUBLE_EQ(r.TMAX, 1.7);
    EXPECT_DOUBLE_EQ(r.TINC, 0.85);
}

TEST(AxisScale, NminBelowTwoDoesNotDivideByZero) {
    for (const INT4 nmin : {1, 0, -4}) {
        const ScaleSettings s{nmin, 11, 0, 0, 0, 0, 0, 0, 1e-12};
        const ScaleResult r = mComputeAxisScale(s, 0, 1.7);
        EXPECT_TRUE(std::isfinite(r.TINC)) << nmin;
        EXPECT_GE(r.NTIC, 2) << nmin;
    }
}

TEST(AxisScale, HugeTickCountLimitsStillFinish) {
    // the search must not walk two billion tick counts for every increment and first tick
    const ScaleSettings s{3, 2000000000, 0.15, 0.02, 0.02, 0.15, 0.99, 0.99, 1e-12};
    const ScaleResult r = mComputeAxisScale(s, 0, 100);
    EXPECT_GE(r.NTIC, 3);
    EXPECT_NEAR(r.TMIN + (r.NTIC - 1) * r.TINC, r.TMAX, 1e-9 * (1 + std::fabs(r.TMAX)));
}

TEST(AxisScale, MarginsWithoutInnerSpanFallBack) {
    // MNUS + MXLS below -1 makes the smallest increment negative: no candidate, the fallback
    const ScaleSettings s{3, 11, 0.15, -0.9, -0.9, 0.15, 0.99, 0.99, 1e-12};
    const ScaleResult r = mComputeAxisScale(s, 0, 10);
    EXPECT_EQ(r.NTIC, 3);
    EXPECT_DOUBLE_EQ(r.TINC, 5);
}

TEST(AxisScale, PrefersATickAtZeroWhenTheDataSpanZero) {
    const ScaleResult r = mComputeAxisScale(ScaleSettings{}, -3.7, 8.2);
    const double at = -r.TMIN / r.TINC;
    EXPECT_NEAR(at, std::round(at), 1e-9);
    EXPECT_LE(r.TMIN, 0.0);
    EXPECT_GE(r.TMAX, 0.0);
}

TEST(AxisScale, StepTableRounding) {
    struct Case {
        double x;
        bool up;
        double expected;
    };
    const Case cases[] = {{0.0868, true, 0.1}, {0.65, false, 0.6},        {13, true, 15},    {13, false, 12},
                          {25, true, 25},      {25, false, 25},           {850, true, 1000}, {9.99, false, 8},
                          {-13, true, -15},    {1e-20 * 3.3, true, 4e-20}};
    for (const Case& c : cases)
        EXPECT_NEAR(mRoundToStepTable(c.x, c.up, 1e-12), c.expected, 1e-12 * std::fabs(c.expected))
            << c.x << (c.up ? " up" : " down");
}

TEST(AxisScale, DecimalExponent) {
    const std::pair<double, INT4> cases[] = {{1, 0},     {9.99, 0},  {10, 1}, {0.5, -1},
                                             {-1234, 3}, {1e-32, 0}, {0, 0}};
    for (const auto& [x, e] : cases)
        EXPECT_EQ(mDecimalExponent(x), e) << x;
}

class LogScaleTest : public SessionFixture {};

TEST_F(LogScaleTest, DecadesAndEnds) {
    mResetScaleGraphFields();
    double lmin = 0, lmax = 0;
    INT4 decades = 0, first = 0, last = 0;
    mComputeLogAxisScale(0, 0, 1, 1000, lmin, lmax, decades, first, last);
    EXPECT_EQ(decades, 4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 3);
    // 1.5 percent of the three decades beyond the data at either end
    EXPECT_DOUBLE_EQ(lmin, -0.045);
    EXPECT_DOUBLE_EQ(lmax, 3.045);
    EXPECT_EQ(g_ScaleGraphFields.logMinorTicks, 3); // 3.09 decades shown
    // an end within a third of a decade of a power of ten snaps to it: 0.15 - 0.015 > 2/3
    mComputeLogAxisScale(0, 0, 1.4, 1000, lmin, lmax, decades, first, last);
    EXPECT_DOUBLE_EQ(lmin, 0);
    // no whole decade inside: the decade around the data
    mComputeLogAxisScale(0, 0, 2, 5, lmin, lmax, decades, first, last);
    EXPECT_DOUBLE_EQ(lmin, 0);
    EXPECT_DOUBLE_EQ(lmax, 1);
    // keep flags put the ends on the data
    mComputeLogAxisScale(1, 1, 2, 50, lmin, lmax, decades, first, last);
    EXPECT_DOUBLE_EQ(lmin, std::log10(2.0));
    EXPECT_DOUBLE_EQ(lmax, std::log10(50.0));
}

TEST_F(LogScaleTest, NonPositiveDataReportAndLeaveTheOutputs) {
    double lmin = 7, lmax = 8;
    INT4 decades = 9, first = 9, last = 9;
    mComputeLogAxisScale(0, 0, 0, 10, lmin, lmax, decades, first, last);
    EXPECT_GT(mGetErrorCount(), 0);
    EXPECT_EQ(lmin, 7);
    EXPECT_EQ(decades, 9);
}

TEST_F(LogScaleTest, FrontEndPicksLogOrLinear) {
    mResetScaleGraphFields();
    ScaleSettings s;
    INT4 ntic = 0;
    double smin = 0, smax = 0, tmin = 0, tmax = 0, tinc = 0;
    mComputeScale(ntic, smin, smax, tmin, tmax, tinc, s.NMIN, s.NMAX, 1, 1, 1000, s.MNLS, s.MXLS, s.MNUS,
                  s.MXUS, s.TOLL, s.TOLU, 1e-12);
    EXPECT_EQ(ntic, 4);
    EXPECT_DOUBLE_EQ(tmin, 1);
    EXPECT_DOUBLE_EQ(tmax, 1000);
    EXPECT_EQ(tinc, kMissingValue);
    // under half a decade: linear with zero margins, in the caller's settings too
    mComputeScale(ntic, smin, smax, tmin, tmax, tinc, s.NMIN, s.NMAX, 1, 1, 2, s.MNLS, s.MXLS, s.MNUS, s.MXUS,
                  s.TOLL, s.TOLU, 1e-12);
    EXPECT_EQ(s.MNLS, 0.0);
    EXPECT_EQ(s.MXUS, 0.0);
    EXPECT_DOUBLE_EQ(smin, 1);
    EXPECT_DOUBLE_EQ(smax, 2);
    EXPECT_NE(tinc, kMissingValue);
}

TEST_F(LogScaleTest, TimeAxisOfAHistogramInWholeDays) {
    // 0..30 days: at least 5 ticks on a histogram, whole-day increments, the ends as dates
    mResetScaleGraphFields();
    g_ScaleGraphFields.histogram = true;
    g_ScaleGraphFields.timeUnit[0] = TIME_DAY;
    g_ScaleGraphFields.timeOrigin[0] = mJoinTimeValue(1000, 0);
    ScaleSettings s;
    INT4 nmin = 3, nmax = 4, ntic = 0;
    double smin = 0, smax = 0, tmin = 0, tmax = 0, tinc = 0;
    mComputeTimeAxisScale(nmin, nmax, 0, 30, s.MNLS, s.MXLS, s.MNUS, s.MXUS, s.TOLL, s.TOLU, 1e-12, ntic,
                          smin, smax, tmin, tmax, tinc, 1);
    EXPECT_EQ(nmin, 5);
    EXPECT_EQ(nmax, 5);
    EXPECT_EQ(ntic, 5);
    EXPECT_EQ(tinc, 8);
    EXPECT_EQ(tmin, 0);
    EXPECT_EQ(tmax, 32);
    EXPECT_EQ(smin, mJoinTimeValue(998, 0));
    EXPECT_EQ(smax, mJoinTimeValue(1033, 0));
}

} // namespace
