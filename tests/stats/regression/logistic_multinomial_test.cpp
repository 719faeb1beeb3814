// The ordinal and nominal logistic fits on R's mtcars data (gear 3, 4, 5 on mpg and wt), checked
// against MASS::polr (method logistic, probit, cloglog) and nnet::multinom. polr writes
// logit P(Y <= j) = zeta_j - x'b, so its cut points are our constants and its slopes are ours
// with the sign changed. R's standard errors come from a numerical Hessian of the observed
// information, ours from the expected information: they differ by up to 2% (logit, probit) and
// 4% (cloglog) here.
#include "stats/regression/logistic_multinomial.h"
#include "support/mtcars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// One pattern per car; value order 3, 4, 5 (or `order`).
std::vector<LogisticCellPattern> patterns(const std::vector<double>& order) {
    std::vector<LogisticCellPattern> out;
    for (std::size_t r = 0; r < kGear.size(); ++r) {
        LogisticCellPattern p;
        p.x = {1.0, kMpg[r], kWt[r]};
        p.trials = 1.0;
        for (double v : order)
            p.counts.push_back(kGear[r] == v ? 1.0 : 0.0);
        out.push_back(p);
    }
    return out;
}

TEST(OrdinalLogistic, MatchesPolr) {
    struct Case {
        INT4 link;
        double zeta[2], beta[2], se[4], ll;
    };
    // R: polr(factor(gear) ~ mpg + wt, mtcars, method, Hess = TRUE); se in the order b, zeta.
    const Case cases[] = {
        {LINK_LOGIT,
         {-10.878156, -8.238305},
         {-0.11782949, -2.6511464},
         {0.14182, 1.18714, 6.39427, 6.23049},
         -24.363121},
        {LINK_NORMIT,
         {-6.9667444, -5.4685795},
         {-0.084686982, -1.6395497},
         {0.0822204, 0.679272, 3.66842, 3.58402},
         -24.460351},
        {LINK_GOMPIT,
         {-9.4208324, -7.9158198},
         {-0.13984921, -1.9272325},
         {0.0836307, 0.74878, 3.9842, 3.82794},
         -25.179472},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        LogisticFitOptions options;
        options.link = c.link;
        options.llTolerance = options.thetaTolerance = 1e-10;
        LogisticFit fit;
        mFitMultinomialLogistic(patterns({3, 4, 5}), LOGISTIC_ORDINAL, 3, options, fit);
        ASSERT_FALSE(fit.failed);
        ASSERT_EQ(fit.theta.size(), 4u);
        EXPECT_NEAR(fit.theta[0], c.zeta[0], 1e-5);
        EXPECT_NEAR(fit.theta[1], c.zeta[1], 1e-5);
        EXPECT_NEAR(fit.theta[2], -c.beta[0], 1e-6);
        EXPECT_NEAR(fit.theta[3], -c.beta[1], 1e-5);
        EXPECT_NEAR(fit.ll, c.ll, 1e-6);
        const double se[] = {std::sqrt(fit.variance[2]), std::sqrt(fit.variance[3]),
                             std::sqrt(fit.variance[0]), std::sqrt(fit.variance[1])};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(se[i], c.se[i], (c.link == LINK_GOMPIT ? 0.05 : 0.02) * c.se[i]) << i;
    }
}

TEST(OrdinalLogistic, MatchesPolrInAnotherResponseOrder) {
    // R: the cumulative logit log-likelihood of gear in the order 4, 3, 5 on mpg and wt,
    // maximised by optim(method = "BFGS", control = list(reltol = 1e-16,
    // parscale = c(1, 1, 0.01, 0.1))) from the estimates of polr(factor(gear, levels =
    // c(4, 3, 5)) ~ mpg + wt, mtcars); polr alone stops about 1e-4 short on this flat likelihood.
    LogisticFitOptions options;
    options.llTolerance = options.thetaTolerance = 1e-10;
    LogisticFit fit;
    mFitMultinomialLogistic(patterns({4, 3, 5}), LOGISTIC_ORDINAL, 3, options, fit);
    ASSERT_FALSE(fit.failed);
    ASSERT_EQ(fit.theta.size(), 4u);
    const double expected[] = {-9.559852876, -6.973881584, 0.3058460682, 0.9194112177};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(fit.theta[static_cast<std::size_t>(i)], expected[i], 1e-5) << i;
    EXPECT_NEAR(fit.ll, -28.5290709905, 1e-8);
}

TEST(NominalLogistic, MatchesMultinom) {
    LogisticFitOptions options;
    options.llTolerance = options.thetaTolerance = 1e-12;
    LogisticFit fit;
    mFitMultinomialLogistic(patterns({3, 4, 5}), LOGISTIC_NOMINAL, 3, options, fit);
    ASSERT_FALSE(fit.failed);
    // R: summary(multinom(factor(gear) ~ mpg + wt, mtcars)), reference level 3.
    const double coef[] = {-0.59250743, 0.28673241, -1.5874827, 27.97059507, -0.43666833, -6.5890916};
    const double se[] = {9.73318, 0.243189, 1.79390, 17.90961, 0.437639, 3.34832};
    ASSERT_EQ(fit.theta.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(fit.theta[i], coef[i], 1e-4 * (1.0 + std::fabs(coef[i]))) << i;
        EXPECT_NEAR(std::sqrt(fit.variance[i]), se[i], 2e-3 * se[i]) << i;
    }
    EXPECT_NEAR(fit.ll, -19.298172, 1e-6);
}

// Probabilities of every cell add up to 1; an ordinal model's cumulative probabilities rise.
TEST(MultinomialLogistic, CellProbabilitiesAddUp) {
    const std::vector<double> x = {1.0, 20.0, 3.0};
    for (INT4 kind : {LOGISTIC_ORDINAL, LOGISTIC_NOMINAL}) {
        const std::vector<double> theta = kind == LOGISTIC_ORDINAL
                                              ? std::vector<double>{-1.0, 0.5, 0.02, 0.1}
                                              : std::vector<double>{0.1, 0.01, -0.2, -0.3, 0.02, 0.1};
        const std::vector<double> pi = mCellProbabilities(kind, LINK_LOGIT, 3, x, theta);
        EXPECT_NEAR(pi[0] + pi[1] + pi[2], 1.0, 1e-12);
    }
    const std::vector<double> P = mCumulativeProbabilities(LINK_NORMIT, 3, x, {-1.0, 0.5, 0.02, 0.1});
    EXPECT_LT(P[0], P[1]);
}

} // namespace
