// The probit likelihood with a natural response rate, fitted by the life-data engine: checked
// against R's glm (binomial, probit link) with no natural response and against direct
// optimisation in R (optim, with optimHess for the standard errors) with the rate estimated;
// the rate's range rules and the preparation errors.
#include "services/ksx_message.h"
#include "services/session_link.h"
#include "stats/reliability/probit_likelihood.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

ProbitData doses(INT4 link, bool estimateRate) {
    ProbitData d;
    d.link = link;
    d.estimateRate = estimateRate;
    const double dose[] = {0.5, 1, 1.5, 2, 2.5, 3};
    const double r[] = {6, 7, 12, 22, 31, 37};
    for (int i = 0; i < 6; ++i) {
        d.x.push_back(std::log10(dose[i]));
        d.counts.push_back(r[i]);
        d.counts.push_back(40 - r[i]);
        d.trials.push_back(40);
    }
    return d;
}

struct Fit {
    bool ok;
    std::vector<double> theta;
    LifeFitResult result;
};

Fit fit(const ProbitData& d, std::vector<double> start) {
    ProbitModel model(d);
    LifeFitOptions options;
    options.lastFixed = !d.estimateRate;
    options.maxIterations = 100;
    options.llTolerance = options.parameterTolerance = 1e-12;
    LifeDamping damping;
    Fit f;
    mClearMessages();
    f.ok = mLifeMaxLikelihood(model, options, damping, start, f.result);
    f.theta = start;
    return f;
}

TEST(ProbitLikelihood, WithoutNaturalResponseAgreesWithGlm) {
    const Fit f = fit(doses(PROBIT_NORMAL, false), {0.0, 0.0, 0.0});
    ASSERT_TRUE(f.ok);
    // glm with epsilon 1e-14; the standard errors from the observed information (optimHess at
    // glm's estimates), as glm's own come from the expected information
    EXPECT_NEAR(f.theta[0], -0.648639893257, 1e-8);
    EXPECT_NEAR(f.theta[1], 3.12817117449, 1e-7);
    EXPECT_NEAR(f.result.se[0], 0.122245111949, 1e-7);
    EXPECT_NEAR(f.result.se[1], 0.396871077835, 1e-7);
    EXPECT_NEAR(f.result.L, -127.733852542, 1e-6);
}

TEST(ProbitLikelihood, EstimatedNaturalResponseAgreesWithOptim) {
    const struct {
        INT4 link;
        double a, b, c, seA, seB, seC, L;
    } cases[] = {
        {PROBIT_NORMAL, -2.35141716305, 7.58913595309, 0.159684116816, 0.607820423299, 1.58290520724,
         0.0445695837707, -119.487864959},
        {PROBIT_LOGISTIC, -3.92682596586, 12.6886035134, 0.15622538158, 1.07766735562, 2.84509734714,
         0.0457075356416, -119.519529464},
    };
    for (const auto& c : cases) {
        const ProbitData d = doses(c.link, true);
        std::vector<double> start, totals;
        ASSERT_TRUE(mProbitPrepareStart(d, 100, false, 0.0, {}, start, totals));
        EXPECT_NEAR(start[2], 6.0 / 40.0, 1e-15); // the smallest observed proportion
        const Fit f = fit(d, start);
        ASSERT_TRUE(f.ok) << c.link;
        EXPECT_NEAR(f.theta[0], c.a, 1e-5 * std::fabs(c.a)) << c.link;
        EXPECT_NEAR(f.theta[1], c.b, 1e-5 * std::fabs(c.b)) << c.link;
        EXPECT_NEAR(f.theta[2], c.c, 1e-5) << c.link;
        EXPECT_NEAR(f.result.L, c.L, 1e-7) << c.link;
        // optimHess is a numerical Hessian
        EXPECT_NEAR(f.result.se[0], c.seA, 1e-4 * c.seA) << c.link;
        EXPECT_NEAR(f.result.se[1], c.seB, 1e-4 * c.seB) << c.link;
        EXPECT_NEAR(f.result.se[2], c.seC, 1e-4 * c.seC) << c.link;
    }
}

TEST(ProbitLikelihood, RateStaysInItsRange) {
    std::vector<double> theta0 = {1.0, 2.0, 0.2}, delta = {0.5, 0.5, -0.6}, theta(3);
    for (int j = 0; j < 3; ++j)
        theta[j] = theta0[j] + delta[j];
    bool negative = false, boundary = true;
    mProbitKeepRateInRange(true, theta0, theta, delta, negative, boundary);
    EXPECT_TRUE(negative);
    EXPECT_FALSE(boundary);
    EXPECT_NEAR(theta[2], 0.1, 1e-15); // halfway to 0
    theta0 = {1.0, 2.0, 0.4};
    delta = {0.0, 0.0, 0.9};
    theta = {1.0, 2.0, 1.3};
    mProbitKeepRateInRange(true, theta0, theta, delta, negative, boundary);
    EXPECT_FALSE(negative);
    EXPECT_NEAR(theta[2], 0.7, 1e-15);
    theta0 = {1.0, 2.0, 0.0};
    delta = {0.0, 0.0, -0.1};
    theta = {1.0, 2.0, -0.1};
    mProbitKeepRateInRange(true, theta0, theta, delta, negative, boundary);
    EXPECT_TRUE(boundary);
    EXPECT_TRUE(negative);
}

TEST(ProbitLikelihood, RateWithoutResponseSettlesOnItsBoundary) {
    // no response at the lowest doses: the rate's estimate is 0, reached by the boundary refit
    ProbitData d = doses(PROBIT_NORMAL, true);
    const double r[] = {0, 1, 4, 8, 14, 22};
    for (int i = 0; i < 6; ++i) {
        d.counts[2 * i] = r[i];
        d.counts[2 * i + 1] = 40 - r[i];
    }
    std::vector<double> start, totals;
    ASSERT_TRUE(mProbitPrepareStart(d, 100, false, 0.0, {}, start, totals));
    EXPECT_NEAR(start[2], 1.0 / 80.0, 1e-15);
    const Fit f = fit(d, start);
    ASSERT_TRUE(f.ok);
    // R (optim constrained to [0, 1)): -2.101509482, 4.479684909, 0, L = -91.4233578613
    EXPECT_GE(f.theta[2], 0.0);
    EXPECT_LT(f.theta[2], 1e-6);
    EXPECT_NEAR(f.theta[0], -2.101509482, 1e-5);
    EXPECT_NEAR(f.theta[1], 4.479684909, 1e-5);
    EXPECT_NEAR(f.result.L, -91.4233578613, 1e-6);
}

TEST(ProbitLikelihood, PreparationErrors) {
    mClearMessages();
    mClearPendingOutput();
    std::vector<double> start, totals;
    EXPECT_FALSE(mProbitPrepareStart(doses(PROBIT_NORMAL, true), 0, false, 0.0, {}, start, totals));
    EXPECT_GT(mGetErrorCount(), 0);
    std::string text;
    for (const OutputLine& line : mGetPendingOutput())
        text += line.text + "\n";
    EXPECT_NE(text.find("* ERROR * If you specify 0 iterations and optimize the natural\n"
                        "        * response rate, you must set a starting value for it.\n"),
              std::string::npos)
        << text;
    mClearMessages();
    EXPECT_FALSE(mProbitPrepareStart(doses(PROBIT_NORMAL, false), 20, false, 0.0, {1.0}, start, totals));
    EXPECT_TRUE(mProbitPrepareStart(doses(PROBIT_NORMAL, false), 20, false, 0.0, {1.0, 2.0}, start, totals));
    EXPECT_EQ(totals, std::vector<double>(6, 40.0));
    mClearMessages();
    mClearPendingOutput();
}

} // namespace
