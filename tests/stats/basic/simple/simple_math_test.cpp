// The arithmetic of the simple statistics against reference values computed once with R
// (t.test, binom.test, prop.test(correct = FALSE), var.test, cor.test); the two-sample
// references use the integer Welch degrees of freedom that the commands print.
#include "stats/basic/simple/simple_math.h"
#include "support/missing.h"
#include "worksheet/cell_store.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace simple;

namespace {

const std::vector<double> A = {5.1, 4.9, 6.2, 5.8, 6.0, 5.5, 5.3, 6.1, 5.1, 5.1}; // ties
const std::vector<double> B = {4.2, 4.8, 5.0, 4.6, 4.9, 5.3, 4.4};
const std::vector<double> C = {12, 15, 11, 19, 14};
const std::vector<double> D = {1.5, 2.5}; // n = 2
const std::vector<double> E = {2, 4, 4, 4, 5, 5, 7, 9};
constexpr double kInf = 1e300; // R's infinite bound: the side a one-sided interval does not show

void expectNear(double actual, double expected, double tolerance = 1e-7) {
    if (std::fabs(expected) >= kInf)
        return;
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected)));
}

struct TwoSampleCase {
    const std::vector<double>* x;
    const std::vector<double>* y;
    bool pooled;
    double d0, confidence;
    INT4 alternative;
    double difference, se, df, t, p, lower, upper;
};

TEST(SimpleMathTest, TwoSampleTAgreesWithR) {
    const TwoSampleCase cases[] = {
        {&A, &B, false, 0, 0.95, 0, 0.767142857142857, 0.207173506216419, 14, 3.70290039085152,
         0.00236370855716741, 0.322799878920625, 1.21148583536509},
        {&A, &B, false, 0.5, 0.90, 1, 0.767142857142857, 0.207173506216419, 14, 1.28946438191664,
         0.109066664714665, 0.488488198499504, 1.04579751578621},
        {&C, &D, false, 10, 0.95, -1, 12.2, 1.47986485869487, 4, 1.48662223247887, 0.894342885545715,
         9.04515485679359, 15.3548451432064},
        {&E, &C, false, 0, 0.99, 0, -9.2, 1.58474874078782, 6, -5.80533668411464, 0.00114594811812832,
         -15.0753418883559, -3.32465811164409},
        {&A, &B, true, 0, 0.95, 0, 0.767142857142857, 0.216914353454754, 15, 3.53661638764203,
         0.00299021862523422, 0.304800857046329, 1.22948485723938},
        {&C, &D, true, 10, 0.95, -1, 12.2, 2.34563424258771, 5, 0.93791263789403, 0.804325840856603, -kInf,
         16.9265664649606},
        {&E, &C, true, -5, 0.9, 1, -9.2, 1.44631192410841, 11, -2.9039378919517, 0.992828138338906,
         -11.171945526644, kInf},
    };
    for (const TwoSampleCase& c : cases) {
        const TwoSampleT r =
            mTwoSampleT(mSummarize(*c.x), mSummarize(*c.y), c.pooled, c.d0, c.confidence, c.alternative);
        SCOPED_TRACE(testing::Message() << "pooled " << c.pooled << " d0 " << c.d0);
        expectNear(r.difference, c.difference);
        expectNear(r.standardError, c.se);
        EXPECT_EQ(r.df, static_cast<INT4>(c.df));
        expectNear(r.t, c.t);
        expectNear(r.pValue, c.p, 1e-6);
        if (c.alternative <= 0)
            expectNear(r.bounds.upper, c.upper, 1e-6);
        if (c.alternative >= 0)
            expectNear(r.bounds.lower, c.lower, 1e-6);
    }
}

TEST(SimpleMathTest, WelchDegreesOfFreedomAreCutNotRounded) {
    // Equal sizes and variances: df = 2(n - 1) exactly; a hair below 18 must still print 18 only
    // through the 5E-12 guard, while a clearly fractional df is cut toward zero.
    const SampleSummary same{10, 0.0, 1.0};
    EXPECT_EQ(mTwoSampleT(same, same, false, 0.0, 0.95, 0).df, 18);
    const SampleSummary wide{10, 0.0, 3.0};
    const TwoSampleT r = mTwoSampleT(same, wide, false, 0.0, 0.95, 0);
    EXPECT_EQ(r.df, 10); // 9 / 0.82 = 10.98 from the Welch formula
}

TEST(SimpleMathTest, PairedTUsesCompleteRowsOnly) {
    const std::vector<double> x = {10.2, 9.8, M, 11.5, 10.0, 12.1, 9.9, 10.4};
    const std::vector<double> y = {9.9, 9.9, 10.1, M, 9.5, 11.8, 10.0, 10.0};
    struct Case {
        double d0, confidence;
        INT4 alternative;
        double t, p, lower, upper;
    } cases[] = {
        {0, 0.95, 0, 2.07107221060079, 0.0931126045685161, -0.0522565485019801, 0.485589881835313},
        {0.2, 0.9, 1, 0.15931324696929, 0.439828753608991, 0.0622660254874092, kInf},
        {1, 0.99, -1, -7.48772260755671, 0.000335673412477318, -kInf, 0.568691170060686},
    };
    for (const Case& c : cases) {
        const PairedT r = mPairedT(x, y, c.d0, c.confidence, c.alternative);
        EXPECT_EQ(r.difference.n, 6);
        EXPECT_EQ(r.first.n, 6);
        expectNear(r.difference.mean, 0.216666666666666);
        expectNear(r.standardError, 0.104615698843168);
        expectNear(r.t, c.t);
        expectNear(r.pValue, c.p, 1e-6);
        if (c.alternative <= 0)
            expectNear(r.bounds.upper, c.upper, 1e-6);
        if (c.alternative >= 0)
            expectNear(r.bounds.lower, c.lower, 1e-6);
    }
    // One complete pair, or none: no statistics.
    EXPECT_EQ(mPairedT({1.0, M}, {2.0, 3.0}, 0, 0.95, 0).t, M);
    // Constant differences: the statistic is missing, not infinite.
    EXPECT_EQ(mPairedT({2.0, 3.0, 4.0}, {1.0, 2.0, 3.0}, 0, 0.95, 0).t, M);
}

TEST(SimpleMathTest, ExactProportionBoundsAgreeWithR) {
    struct Case {
        INT4 x, n;
        double confidence;
        INT4 alternative;
        double lower, upper;
    } cases[] = {
        {7, 10, 0.95, 0, 0.347547149940003, 0.933260488822266},
        {3, 50, 0.90, 0, 0.0165518591892313, 0.147837176364181},
        {0, 20, 0.95, -1, M, 0.139108340668265},
        {20, 20, 0.95, 1, 0.860891659331735, M},
        {1, 1, 0.95, 1, 0.05, M},
        {45, 50, 0.99, -1, M, 0.973690205741774},
        // Two-sided at the ends: the fixed bound, and the other at the full confidence.
        {0, 20, 0.95, 0, 0, 0.139108340668265},
        {20, 20, 0.95, 0, 0.860891659331735, 1},
        {0, 5, 0.90, 0, 0, 0.369042655519807},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " of " << c.n << " alternative " << c.alternative);
        const Interval b = mExactProportionBounds(c.x, c.n, c.confidence, c.alternative);
        if (c.alternative >= 0)
            expectNear(b.lower, c.lower, 1e-7);
        if (c.alternative <= 0)
            expectNear(b.upper, c.upper, 1e-7);
    }
}

TEST(SimpleMathTest, OneSidedExactBoundAtTheEndsIsMissing) {
    // No successes: a lower bound has no exact value; all successes: nor has an upper bound. The
    // two-sided interval has its fixed end there instead.
    EXPECT_EQ(mExactProportionBounds(0, 20, 0.95, 1).lower, M);
    EXPECT_EQ(mExactProportionBounds(20, 20, 0.95, -1).upper, M);
    EXPECT_EQ(mExactProportionBounds(0, 20, 0.95, 0).lower, 0.0);
    EXPECT_EQ(mExactProportionBounds(20, 20, 0.95, 0).upper, 1.0);
}

TEST(SimpleMathTest, BinomialPValuesAgreeWithR) {
    struct Case {
        INT4 x, n;
        double p0;
        INT4 alternative;
        double p;
    } cases[] = {
        {7, 10, 0.5, 0, 0.34375},
        {3, 20, 0.3, -1, 0.107086804503731},
        {15, 20, 0.6, 1, 0.125598972723038},
        {0, 20, 0.5, 0, 1.9073486328125e-06},
    };
    for (const Case& c : cases)
        expectNear(mBinomialExactPValue(c.x, c.n, c.p0, c.alternative), c.p, 1e-9);
}

TEST(SimpleMathTest, NormalProportionIntervalAndScoreTest) {
    struct Case {
        INT4 x, n;
        double p0, confidence;
        INT4 alternative;
        double lower, upper, z, p;
    } cases[] = {
        {7, 10, 0.5, 0.95, 0, 0.415974234910675, 0.984025765089325, 1.26491106406735, 0.205903210732068},
        {30, 80, 0.3, 0.9, 1, 0.305633986748666, 0.444366013251334, 1.4638501094228, 0.0716174537623348},
        {12, 40, 0.5, 0.95, -1, 0.18081903199755, 0.41918096800245, -2.5298221281347, 0.00570601819300083},
    };
    for (const Case& c : cases) {
        const Interval b = mNormalProportionBounds(c.x, c.n, c.confidence, c.alternative);
        expectNear(b.lower, c.lower);
        expectNear(b.upper, c.upper);
        const double p = static_cast<double>(c.x) / c.n;
        const double z = (p - c.p0) / std::sqrt(c.p0 * (1 - c.p0) / c.n);
        expectNear(z, c.z);
        expectNear(mNormalPValueFor(z, c.alternative), c.p, 1e-7);
    }
    EXPECT_EQ(mNormalProportionBounds(0, 10, 0.95, 0).lower, M);
    EXPECT_EQ(mNormalProportionBounds(10, 10, 0.95, 0).upper, M);
}

TEST(SimpleMathTest, TwoProportionsAgreeWithR) {
    struct Case {
        INT4 n1, x1, n2, x2;
        double d0, confidence;
        INT4 alternative;
        bool pooled;
        double d, lower, upper, z, p;
    } cases[] = {
        {50, 20, 60, 30, 0, 0.95, 0, false, -0.1, -0.285593859701475, 0.0855938597014746, -1.05605001571314,
         0.290945364854798},
        {50, 20, 60, 30, 0, 0.95, 0, true, -0.1, -0.285593859701475, 0.0855938597014746, -1.04880884817015,
         0.294266104304963},
        {100, 45, 80, 20, 0.1, 0.9, 1, false, 0.2, 0.111038257025825, 0.288961742974175, 1.44056481213124,
         0.0748538337171445},
        {40, 10, 30, 15, 0, 0.95, -1, true, -0.25, -0.437692382349064, -0.0623076176509358, -2.16024689946929,
         0.0153767806296373},
    };
    for (const Case& c : cases) {
        const TwoProportions r =
            mTwoProportions(c.x1, c.n1, c.x2, c.n2, c.d0, c.pooled, c.confidence, c.alternative);
        expectNear(r.difference, c.d);
        expectNear(r.bounds.lower, c.lower);
        expectNear(r.bounds.upper, c.upper);
        expectNear(r.z, c.z);
        expectNear(r.pValue, c.p, 1e-7);
        EXPECT_FALSE(r.pooledRefused);
    }
    // Pooled with a nonzero hypothesised difference falls back to the unpooled test.
    const TwoProportions refused = mTwoProportions(20, 50, 30, 60, 0.1, true, 0.95, 0);
    EXPECT_TRUE(refused.pooledRefused);
    expectNear(refused.z, (-0.1 - 0.1) / std::sqrt(0.4 * 0.6 / 50 + 0.5 * 0.5 / 60));
    // p1 = 1 and p2 = 0: no spread, missing bounds and statistic.
    const TwoProportions degenerate = mTwoProportions(10, 10, 0, 10, 0, false, 0.95, 0);
    EXPECT_EQ(degenerate.bounds.lower, M);
    EXPECT_EQ(degenerate.z, M);
    EXPECT_EQ(degenerate.pValue, M);
}

TEST(SimpleMathTest, VarianceRatioAgreesWithR) {
    struct Case {
        const std::vector<double>* x;
        const std::vector<double>* y;
        INT4 alternative;
        double s1, s2, f, p;
    } cases[] = {
        {&A, &B, 0, 0.479467296996249, 0.373528860362636, 1.6476678043231, 0.559302373403536},
        {&C, &E, 1, 3.11448230047949, 2.1380899352994, 2.121875, 0.181136337272364},
        {&D, &A, -1, 0.707106781186548, 0.479467296996249, 2.17496375060416, 0.825626059827454},
    };
    for (const Case& c : cases) {
        const VarianceRatio r = mVarianceRatio(mSummarize(*c.x), mSummarize(*c.y), c.alternative);
        expectNear(r.s1, c.s1);
        expectNear(r.s2, c.s2);
        expectNear(r.f, c.f);
        expectNear(r.pValue, c.p, 1e-6);
    }
    // A constant second sample or a single value: no ratio rather than an infinite one.
    EXPECT_EQ(mVarianceRatio(mSummarize(A), mSummarize({3, 3, 3}), 0).f, M);
    EXPECT_EQ(mVarianceRatio(mSummarize({1}), mSummarize(A), 0).f, M);
}

TEST(SimpleMathTest, CorrelationAgreesWithR) {
    const std::vector<double> P = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<double> Q = {2.1, 3.9, 6.2, 7.8, 9.9, 12.5, 13.1, 16.4, 18.2, 19.5};
    const std::vector<double> R = {5, 3, 6, 2, 7, 1, 8, 4, 9, 5};
    const std::vector<double> A7(A.begin(), A.begin() + 7);
    struct Case {
        std::vector<double> x, y;
        double r;
        INT4 n;
        double p;
    } cases[] = {
        {P, Q, 0.99758934257182, 10, 1.47320496246066e-10},
        {P, R, 0.312694383988229, 10, 0.379030500145651},
        {A7, B, 0.43507129220457, 7, 0.329271546039326},
        {{1, 2, 3}, {2, 1, 3}, 0.5, 3, 0.666666666666667},
    };
    for (const Case& c : cases) {
        // Deviations from any centre give the same coefficient.
        const Correlation r = mCorrelation(c.x, c.y, mSummarize(c.x).mean + 1.0, mSummarize(c.y).mean);
        expectNear(r.r, c.r, 1e-10);
        EXPECT_EQ(r.n, c.n);
        expectNear(mCorrelationPValue(r.r, r.n), c.p, 1e-6);
    }
    // Missing values drop the pair; a constant column gives no coefficient.
    const Correlation gaps = mCorrelation({1, M, 3, 4}, {2, 5, M, 8}, 2.0, 5.0);
    EXPECT_EQ(gaps.n, 2);
    expectNear(gaps.r, 1.0);
    EXPECT_EQ(mCorrelationPValue(gaps.r, gaps.n), M);
    const Correlation flat = mCorrelation({1, 2, 3}, {4, 4, 4}, 2.0, 4.0);
    EXPECT_TRUE(flat.noSpread);
    EXPECT_EQ(flat.r, M);
}

} // namespace
