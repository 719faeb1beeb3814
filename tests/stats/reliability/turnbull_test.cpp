// The Turnbull estimate checked against an independent self-consistency computation in R on
// survival::lung grouped into months (left, right and interval censored) and on a hand-made
// set with censorings at failure times.
#include "services/ksx_message.h"
#include "services/session_link.h"
#include "stats/reliability/turnbull.h"
#include "tests/stats/reliability/life_test_data.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct RInterval {
    double left, right, p, survival, survivalSe;
};

// R (turnbull_r.R, checked there against survfit on Surv(type = "interval2")): innermost
// intervals, their probabilities, the survival after each and its standard error from the
// observed information
const RInterval kLungMonths[] = {
    {-kMissingValue, 1, 0.0438596491228, 0.956140350877, 0.0135620698334},
    {1, 2, 0.030701754386, 0.925438596491, 0.0173965615447},
    {2, 3, 0.0438596491228, 0.881578947368, 0.0213982196059},
    {3, 4, 0.0443004496165, 0.837278497752, 0.0244829041861},
    {4, 5, 0.0443004496165, 0.792978048135, 0.0268985122373},
    {5, 6, 0.0860947595118, 0.706883288624, 0.0303762209898},
    {6, 7, 0.0625134881096, 0.644369800514, 0.0322607470921},
    {7, 8, 0.0412396672329, 0.603130133281, 0.0333284425662},
    {8, 9, 0.0323105428543, 0.570819590427, 0.0340534030828},
    {9, 10, 0.0588473804564, 0.51197220997, 0.0352627195446},
    {10, 11, 0.0361392148214, 0.475832995149, 0.0357269724934},
    {11, 12, 0.0741557914518, 0.401677203697, 0.036005741526},
    {12, 13, 0.0323933228788, 0.369283880818, 0.0358982831202},
    {13, 14, 0.00671425237852, 0.36256962844, 0.035867993177},
    {14, 15, 0.0478865546996, 0.31468307374, 0.0354040052871},
    {15, 16, 0.0279718287769, 0.286711244963, 0.0349103357915},
    {17, 18, 0.0387447628329, 0.24796648213, 0.0342236766146},
    {18, 19, 0.0330621976174, 0.214904284513, 0.0334153661498},
    {19, 20, 0.00859617138052, 0.206308113133, 0.0331660171554},
    {20, 21, 0.017192342761, 0.189115770371, 0.0325540370046},
    {21, 22, 0.0343846855221, 0.154731084849, 0.030842586162},
    {22, 23, 0.017192342761, 0.137538742088, 0.0297150515006},
    {23, 24, 0.0257885141416, 0.111750227947, 0.0276229002044},
    {24, 25, 0.0186250379911, 0.0931251899557, 0.02596953129},
    {25, 26, 0.0186250379911, 0.0745001519645, 0.0238827010939},
    {26, 27, 0.0124166919941, 0.0620834599704, 0.0229036705517},
    {29, 30, 0.0155208649928, 0.0465625949776, 0.0218116513074},
    {33, kMissingValue, 0.0465625949776, 0, kMissingValue},
};

const RInterval kHand[] = {
    {2, 2, 0.243015546545, 0.756984453455, 0.154741080512},
    {3, 4, 1.68402976865e-12, 0.756984453453, 0.214227086497},
    {5, 5, 0.405025910909, 0.351958542544, 0.256825418025},
    {5, 6, 1.64686567875e-29, 0.351958542544, 0.196975975678},
    {7, 7, 0.105222780117, 0.246735762427, 0.192731181319},
    {7, 8, 3.28352600699e-84, 0.246735762427, 0.165800531288},
    {9, kMissingValue, 0.246735762427, 0, kMissingValue},
};

// The iteration stops at changes below 1e-6, so the probabilities agree to a few times that.
void expectAgrees(const TurnbullResult& r, const RInterval* want, std::size_t n, double seTolerance) {
    ASSERT_EQ(r.left.size(), n);
    for (std::size_t j = 0; j < n; ++j) {
        EXPECT_NEAR(r.right[j], want[j].right, 1e-9 * std::max(1.0, std::fabs(want[j].right))) << j;
        EXPECT_NEAR(r.left[j], want[j].left, 1e-9 * std::max(1.0, std::fabs(want[j].left))) << j;
        EXPECT_NEAR(r.p[j], want[j].p, 2e-5) << j;
        EXPECT_NEAR(r.survival[j], want[j].survival, 2e-5) << j;
        if (want[j].survivalSe == kMissingValue)
            EXPECT_EQ(r.survivalSe[j], kMissingValue) << j;
        else
            EXPECT_NEAR(r.survivalSe[j], want[j].survivalSe, seTolerance * want[j].survivalSe) << j;
    }
}

TEST(Turnbull, LungInMonthsAgreesWithSelfConsistencyInR) {
    TurnbullInput in;
    for (std::size_t i = 0; i < kLungTime.size(); ++i) {
        const double m = std::floor(kLungTime[i] / 30.44);
        LifeCase c;
        if (kLungDied[i] == 1) {
            c.kind = m == 0 ? LIFE_LEFT : LIFE_INTERVAL;
            c.start = m;
            c.end = m + 1;
        } else {
            c.kind = LIFE_RIGHT;
            c.start = c.end = std::max(m, 0.5);
        }
        in.cases.push_back(c);
        in.leftCount += c.kind == LIFE_LEFT;
        in.rightCount += c.kind == LIFE_RIGHT;
    }
    mClearMessages();
    mClearPendingOutput();
    const TurnbullResult r = mTurnbullEstimate(in);
    EXPECT_TRUE(r.converged);
    EXPECT_FALSE(r.noCovariance);
    EXPECT_TRUE(mGetPendingOutput().empty());
    expectAgrees(r, kLungMonths, std::size(kLungMonths), 1e-4);
    // standard errors: every probability but the last, and they are plausible binomial sizes
    for (std::size_t j = 0; j + 1 < r.p.size(); ++j) {
        EXPECT_GT(r.survivalSe[j], 0.0) << j;
        EXPECT_LT(r.survivalSe[j], 0.1) << j;
    }
    EXPECT_EQ(r.se.back(), kMissingValue);
    // the first survival's standard error is the binomial one of the left-censored share
    const double q = r.survival[0];
    EXPECT_NEAR(r.survivalSe[0], std::sqrt(q * (1 - q) / 228.0), 1e-3);
}

TEST(Turnbull, CensoringsAtFailureTimesCountAsAfterTheFailure) {
    const struct {
        INT4 kind;
        double s, e;
        INT4 w;
    } rows[] = {{1, 2, 2, 1}, {1, 5, 5, 2}, {3, 5, 0, 1}, {2, 0, 4, 1}, {4, 3, 6, 3},
                {3, 7, 0, 1}, {1, 7, 7, 1}, {4, 1, 8, 2}, {2, 0, 3, 1}, {3, 9, 0, 2}};
    TurnbullInput in;
    for (const auto& row : rows) {
        LifeCase c;
        c.kind = row.kind;
        c.start = row.s;
        c.end = row.kind == LIFE_EXACT || row.kind == LIFE_RIGHT ? row.s : row.e;
        c.count = row.w;
        in.cases.push_back(c);
    }
    mClearPendingOutput();
    const TurnbullResult r = mTurnbullEstimate(in);
    expectAgrees(r, kHand, std::size(kHand), 1e-3);
    mClearPendingOutput();
}

TEST(Turnbull, ExactTimesGiveTheEmpiricalDistribution) {
    TurnbullInput in;
    for (double t : {3.0, 1.0, 2.0, 2.0, 5.0}) {
        LifeCase c;
        c.start = c.end = t;
        in.cases.push_back(c);
    }
    const TurnbullResult r = mTurnbullEstimate(in);
    ASSERT_EQ(r.left.size(), 4u);
    EXPECT_NEAR(r.p[0], 0.2, 1e-12);
    EXPECT_NEAR(r.p[1], 0.4, 1e-12);
    EXPECT_NEAR(r.survival[2], 0.2, 1e-12);
    EXPECT_LE(r.iterations, 2);
}

TEST(Turnbull, MostlyCensoredDataStartTheLastIntervalHigh) {
    // 1 failure in 2000: the last interval starts at 0.9 x 0.9995
    TurnbullInput in;
    LifeCase f;
    f.start = f.end = 1.0;
    in.cases.push_back(f);
    LifeCase c;
    c.kind = LIFE_RIGHT;
    c.start = c.end = 2.0;
    c.count = 1999;
    in.cases.push_back(c);
    in.rightCount = 1999;
    const TurnbullResult r = mTurnbullEstimate(in);
    ASSERT_EQ(r.p.size(), 2u);
    EXPECT_NEAR(r.p[0], 0.0005, 1e-9);
    EXPECT_NEAR(r.p[1], 0.9995, 1e-9);
}

} // namespace
