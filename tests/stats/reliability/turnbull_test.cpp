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
    double left, right, p, survival;
};

// R: innermost intervals, their probabilities and the survival after each
const RInterval kLungMonths[] = {
    {-kMissingValue, 1, 0.0438596491228, 0.956140350877},
    {1, 2, 0.030701754386, 0.925438596491},
    {2, 3, 0.0438596491228, 0.881578947368},
    {3, 4, 0.0443004496165, 0.837278497752},
    {4, 5, 0.0443004496165, 0.792978048135},
    {5, 6, 0.0860947595118, 0.706883288624},
    {6, 7, 0.0625134881096, 0.644369800514},
    {7, 8, 0.0412396672329, 0.603130133281},
    {8, 9, 0.0323105428543, 0.570819590427},
    {9, 10, 0.0588473804564, 0.51197220997},
    {10, 11, 0.0361392148214, 0.475832995149},
    {11, 12, 0.0741557914518, 0.401677203697},
    {12, 13, 0.0323933228788, 0.369283880818},
    {13, 14, 0.00671425237852, 0.36256962844},
    {14, 15, 0.0478865546996, 0.31468307374},
    {15, 16, 0.0279718287769, 0.286711244963},
    {17, 18, 0.0387447628329, 0.24796648213},
    {18, 19, 0.0330621976174, 0.214904284513},
    {19, 20, 0.00859617138052, 0.206308113133},
    {20, 21, 0.017192342761, 0.189115770371},
    {21, 22, 0.0343846855221, 0.154731084849},
    {22, 23, 0.017192342761, 0.137538742088},
    {23, 24, 0.0257885141416, 0.111750227947},
    {24, 25, 0.0186250379911, 0.0931251899557},
    {25, 26, 0.0186250379911, 0.0745001519645},
    {26, 27, 0.0124166919941, 0.0620834599704},
    {29, 30, 0.0155208649926, 0.0465625949778},
    {33, kMissingValue, 0.0465625949778, 0},
};

const RInterval kHand[] = {
    {2, 2, 0.243015546546, 0.756984453454}, {3, 4, 1.66561772136e-13, 0.756984453454},
    {5, 5, 0.40502591091, 0.351958542544},  {5, 6, 3.43267455659e-32, 0.351958542544},
    {7, 7, 0.105222780117, 0.246735762427}, {7, 8, 2.98800981273e-92, 0.246735762427},
    {9, kMissingValue, 0.246735762427, 0},
};

void expectAgrees(const TurnbullResult& r, const RInterval* want, std::size_t n) {
    ASSERT_EQ(r.left.size(), n);
    for (std::size_t j = 0; j < n; ++j) {
        EXPECT_NEAR(r.right[j], want[j].right, 1e-9 * std::max(1.0, std::fabs(want[j].right))) << j;
        EXPECT_NEAR(r.left[j], want[j].left, 1e-9 * std::max(1.0, std::fabs(want[j].left))) << j;
        EXPECT_NEAR(r.p[j], want[j].p, 2e-5) << j;
        EXPECT_NEAR(r.survival[j], want[j].survival, 2e-5) << j;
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
    expectAgrees(r, kLungMonths, std::size(kLungMonths));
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
    ASSERT_EQ(r.left.size(), std::size(kHand));
    for (std::size_t j = 0; j < r.left.size(); ++j) {
        EXPECT_NEAR(r.right[j], kHand[j].right, 1e-9 * std::max(1.0, std::fabs(kHand[j].right))) << j;
        EXPECT_NEAR(r.survival[j], kHand[j].survival, 1e-4) << j;
    }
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
