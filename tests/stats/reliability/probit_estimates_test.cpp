// Probit estimates on the beetle mortality data (Bliss: 8 doses of carbon disulphide), from
// R's glm(cbind(r, n - r) ~ dose, family = binomial(link)) estimates and covariance: percentiles
// with their delta-method standard errors (as MASS::dose.p gives them) and Fieller's fiducial
// limits, both computed from the formulas in R; the tolerance distribution; the
// back-transform of a log stress; an unbounded fiducial interval; a factor's group moments.
#include "base/missing_value.h"
#include "stats/reliability/probit_estimates.h"
#include "stats/reliability/probit_likelihood.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct RProbitFit {
    INT4 link;
    double b0, beta, v00, v01, v11;
    struct Row {
        double p, x, se, lower, upper;
    } rows[3];
    double mu, sigma, seMu, seSigma, cov;
};

const RProbitFit kBeetle[] = {
    {PROBIT_NORMAL,
     -34.9352660821,
     19.7279379004,
     7.01126347931,
     -3.93642842993,
     2.21180312110,
     {{0.10, 1.70589114212, 0.00670878226175, 1.69084634262, 1.71763966865},
      {0.50, 1.77085239514, 0.00380331205277, 1.76311440921, 1.77819378684},
      {0.90, 1.83581364816, 0.00564688589275, 1.82580490323, 1.84832547759}},
     1.77085239514,
     0.0506895350669,
     0.00380331205277,
     0.00382128868992,
     -2.55948326674e-06},
    {PROBIT_LOGISTIC,
     -60.7174545614,
     34.2703257340,
     26.83966285617,
     -15.08208988141,
     8.48052531771,
     {{0.10, 1.70760647092, 0.00712646631481, 1.69127677393, 1.71989453383},
      {0.50, 1.77172096445, 0.00385805207467, 1.76385817884, 1.77920046873},
      {0.90, 1.83583545797, 0.00619252530678, 1.82505550235, 1.84989048503}},
     1.77172096445,
     0.0291797635004,
     0.00385805207467,
     0.00247956166185,
     -1.41532556451e-06},
    {PROBIT_GOMPIT,
     -39.5723092142,
     22.0411690453,
     10.49947865369,
     -5.82871381979,
     3.23771379862,
     {{0.10, 1.69328322877, 0.0094463855994, 1.6715069658, 1.70943825104},
      {0.50, 1.77875303316, 0.0040065402228, 1.77021285605, 1.78616326357},
      {0.90, 1.8332213494, 0.00449591407785, 1.82511872388, 1.84305624633}},
     1.795381594,
     0.0453696443209,
     0.00362342060011,
     0.00370382089369,
     -1.47387206903e-06},
};

constexpr double kZ95 = 1.959963984540054;

TEST(ProbitEstimates, PercentilesAndToleranceAgreeWithR) {
    for (const RProbitFit& f : kBeetle) {
        const std::vector<double> theta = {f.b0, f.beta};
        const std::vector<double> packed = {f.v00, f.v01, f.v11};
        const ProbitGroupMoments m = mGroupInterceptMoments(theta, packed, 1, 1);
        for (const auto& r : f.rows) {
            const ProbitEstimate e = mProbitPercentile(f.link, 0, m, r.p, kZ95, false);
            EXPECT_NEAR(e.estimate, r.x, 1e-10) << f.link << " " << r.p;
            // the typed inputs carry 12 digits: the standard errors agree to about 1e-8
            EXPECT_NEAR(e.se, r.se, 1e-8 * r.se) << f.link << " " << r.p;
            EXPECT_NEAR(e.lower, r.lower, 1e-9) << f.link << " " << r.p;
            EXPECT_NEAR(e.upper, r.upper, 1e-9) << f.link << " " << r.p;
            const ProbitEstimate n = mProbitPercentile(f.link, 0, m, r.p, kZ95, true);
            EXPECT_NEAR(n.lower, r.x - kZ95 * r.se, 1e-9);
            EXPECT_NEAR(n.upper, r.x + kZ95 * r.se, 1e-9);
            // the same fit read as a model of ln(stress): the percentile is exp(x)
            const ProbitEstimate b = mProbitPercentile(f.link, 2, m, r.p, kZ95, false);
            EXPECT_NEAR(b.estimate, std::exp(r.x), 1e-9);
            EXPECT_NEAR(b.se, r.se * std::exp(r.x), 1e-9);
            EXPECT_NEAR(b.lower, std::exp(r.lower), 1e-9);
            EXPECT_NEAR(b.upper, std::exp(r.upper), 1e-9);
        }
        const ProbitTolerance t = mToleranceDistribution(m);
        EXPECT_NEAR(t.location, f.mu, 1e-10);
        EXPECT_NEAR(t.scale, f.sigma, 1e-12);
        EXPECT_NEAR(t.seLocation, f.seMu, 1e-11);
        EXPECT_NEAR(t.seScale, f.seSigma, 1e-12);
        EXPECT_NEAR(t.covariance, f.cov, 1e-8 * std::fabs(f.cov));
    }
}

TEST(ProbitEstimates, SlopeNotSignificantLeavesFiducialLimitsUnbounded) {
    // beta = 1 with standard error 1: g = 1 - z^2 < 0
    const std::vector<double> theta = {0.0, 1.0};
    const std::vector<double> packed = {0.5, 0.0, 1.0};
    const ProbitGroupMoments m = mGroupInterceptMoments(theta, packed, 1, 1);
    const ProbitEstimate e = mProbitPercentile(PROBIT_NORMAL, 0, m, 0.9, kZ95, false);
    EXPECT_NEAR(e.estimate, mProbitLinkQuantile(PROBIT_NORMAL, 0.9), 1e-12);
    EXPECT_GE(e.lower, kMissingValue);
    EXPECT_GE(e.upper, kMissingValue);
    const ProbitEstimate n = mProbitPercentile(PROBIT_NORMAL, 0, m, 0.9, kZ95, true);
    EXPECT_LT(n.upper, kMissingValue);
    // log base 10: the standard error takes ln 10 times the back-transformed percentile
    const ProbitEstimate t = mProbitPercentile(PROBIT_NORMAL, 1, m, 0.9, kZ95, true);
    EXPECT_NEAR(t.se, n.se * std::log(10.0) * t.estimate, 1e-12);
}

TEST(ProbitEstimates, GroupMomentsAddTheLevelEffect) {
    // b0, e2, beta with a full covariance
    const std::vector<double> theta = {1.0, 0.5, 2.0};
    // (1,1) (1,2) (2,2) (1,3) (2,3) (3,3)
    const std::vector<double> packed = {0.4, 0.1, 0.3, -0.2, 0.05, 0.25};
    const ProbitGroupMoments g2 = mGroupInterceptMoments(theta, packed, 2, 2);
    EXPECT_DOUBLE_EQ(g2.a, 1.5);
    EXPECT_DOUBLE_EQ(g2.v, 0.4 + 0.3 + 2 * 0.1);
    EXPECT_DOUBLE_EQ(g2.k, -(-0.2 + 0.05));
    EXPECT_DOUBLE_EQ(g2.beta, 2.0);
    EXPECT_DOUBLE_EQ(g2.vBeta, 0.25);
    const ProbitTolerance t = mToleranceDistribution({1.0, 0.1, 0.0, -2.0, 0.04});
    EXPECT_DOUBLE_EQ(t.scale, 0.5);
    EXPECT_DOUBLE_EQ(t.covariance, -(0.0 / -8.0 - 1.0 * 0.04 / 16.0));
}

TEST(ProbitEstimates, SurvivalProbabilityAtAStressAgreesWithR) {
    // probit on the beetle data: 1 - P at doses 1.7 and 1.8 with the fiducial limits of the dose
    // taken through the linear predictor (tests/stats/reliability/probit_analysis_r.R, from glm's
    // estimates to 1e-14, which differ from the fixture's in the eighth digit)
    const RProbitFit& f = kBeetle[0];
    const std::vector<double> theta = {f.b0, f.beta};
    const std::vector<double> packed = {f.v00, f.v01, f.v11};
    const ProbitGroupMoments m = mGroupInterceptMoments(theta, packed, 1, 1);
    const struct {
        double s, p, lower, upper;
    } rows[] = {{1.7, 0.9189090384, 0.875709204, 0.9565478422},
                {1.8, 0.282637979, 0.2289592135, 0.3351958584}};
    for (const auto& r : rows) {
        const ProbitProbability q = mProbitSurvivalAt(PROBIT_NORMAL, 0, m, 0.0, r.s, kZ95, false);
        EXPECT_NEAR(q.p, r.p, 2e-6) << r.s;
        EXPECT_NEAR(q.lower, r.lower, 2e-6) << r.s;
        EXPECT_NEAR(q.upper, r.upper, 2e-6) << r.s;
    }
    // a natural response rate raises the probability of response: C + (1 - C) F
    const ProbitProbability c = mProbitResponseAt(PROBIT_NORMAL, 0, m, 0.2, 1.7, kZ95, false);
    EXPECT_NEAR(c.p, 0.2 + 0.8 * (1.0 - 0.9189090384), 2e-6);
    // a negative slope keeps the limits in order
    const ProbitGroupMoments n = mGroupInterceptMoments({-f.b0, -f.beta}, {f.v00, f.v01, f.v11}, 1, 1);
    const ProbitProbability r = mProbitResponseAt(PROBIT_NORMAL, 0, n, 0.0, 1.7, kZ95, false);
    EXPECT_LT(r.lower, r.p);
    EXPECT_GT(r.upper, r.p);
    // a log stress scale refuses a stress that is not positive
    EXPECT_GE(mProbitResponseAt(PROBIT_NORMAL, 2, m, 0.0, 0.0, kZ95, false).p, kMissingValue);
}

TEST(ProbitEstimates, RelativePotencyOfTwoGroupsAgreesWithR) {
    // probit on log dose with two groups, glm's estimates and covariance: exp(-e2 / beta) with
    // Fieller's limits 1.016881622 (1.01097301, 1.022823157)
    const std::vector<double> theta = {-20.14090647, -0.590392548, 35.26687484};
    // (b0,b0) (b0,e2) (e2,e2) (b0,beta) (e2,beta) (beta,beta)
    const double v00 = 1.1755322069530, v11 = 0.0118678002457, v22 = 3.5212152721611, v01 = 0.0286539588508,
                 v02 = -2.0297872568929, v12 = -0.0591995091606;
    const std::vector<double> packed = {v00, v01, v11, v02, v12, v22};
    const std::vector<ProbitPotency> rows = mRelativePotencies(theta, packed, 2, 2, kZ95, false);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].i, 1);
    EXPECT_EQ(rows[0].j, 2);
    EXPECT_NEAR(rows[0].potency, 1.016881622, 1e-8);
    EXPECT_NEAR(rows[0].lower, 1.01097301, 1e-8);
    EXPECT_NEAR(rows[0].upper, 1.022823157, 1e-8);
}

} // namespace
