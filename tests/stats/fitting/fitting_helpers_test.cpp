// The helpers the fitting families share: the convergence tests, the links and their quantiles,
// the design columns of a term, the residuals of a binomial pattern, the standard errors and P
// values of a coefficient table, padded labels and a numeric level's text.
#include "base/missing_value.h"
#include "stats/fitting/binomial_residuals.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/fitting/design_rows.h"
#include "stats/fitting/iteration_checks.h"
#include "stats/fitting/link_functions.h"
#include "stats/fitting/report_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The log-likelihood's change is relative to the previous value from |previous| = 0.01 up and
// absolute below it; both tests are strict.
TEST(FittingConvergence, LogLikelihoodChangeIsRelativeFromOneHundredthUp) {
    struct Case {
        double L, previous, criterion;
        bool converged;
    } const cases[] = {
        {-100.005, -100.0, 1e-4, true},   // relative change 5e-5
        {-100.02, -100.0, 1e-4, false},   // relative change 2e-4 (absolute 0.02)
        {0.00505, 0.005, 1e-4, true},     // below 0.01: absolute change 5e-5
        {0.0052, 0.005, 1e-4, false},     // below 0.01: absolute change 2e-4
        {0.01 + 9e-7, 0.01, 1e-4, true},  // at 0.01: relative change 9e-5
        {0.01 + 2e-6, 0.01, 1e-4, false}, // relative 2e-4 (absolute 2e-6 would pass)
        {-5.0, -5.0, 0.0, false},         // no change never meets a criterion of 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(mLogLikelihoodConverged(c.L, c.previous, c.criterion), c.converged)
            << c.L << " from " << c.previous;
}

TEST(FittingConvergence, ParameterStepsAreRelativeToValuesFromOneHundredthUp) {
    const std::vector<double> values = {10.0, 0.001, -2.0};
    // 5e-4 of 10 is relative 5e-5; 5e-5 beside 0.001 counts absolutely.
    EXPECT_TRUE(mParametersConverged(true, values, {5e-4, 5e-5, 1e-4}, 1e-4, 3));
    // The same steps tested absolutely: 5e-4 is too large.
    EXPECT_FALSE(mParametersConverged(false, values, {5e-4, 5e-5, 1e-4}, 1e-4, 3));
    // Only the first count parameters are tested.
    EXPECT_TRUE(mParametersConverged(true, values, {5e-4, 5e-5, 1.0}, 1e-4, 2));
    // A step that is not a number never converges.
    EXPECT_FALSE(mParametersConverged(true, values, {std::nan(""), 0.0, 0.0}, 1e-4, 3));
}

// The starting constants come from the link quantile of the event share: the link's probability
// must give the share back.
TEST(FittingLinks, QuantileInvertsTheEventProbabilityOfEachLink) {
    for (INT4 link : {LINK_LOGIT, LINK_NORMIT, LINK_GOMPIT})
        for (double p : {0.02, 0.3, 0.5, 0.9, 0.995})
            EXPECT_NEAR(mLogisticProbability(link, mLinkQuantile(link, p)), p, 1e-8) << link << " " << p;
    // Known values: logit(0.75) = ln 3, normit(0.975) = 1.959964, gompit(1 - 1/e) = 0.
    EXPECT_NEAR(mLinkQuantile(LINK_LOGIT, 0.75), std::log(3.0), 1e-12);
    EXPECT_NEAR(mLinkQuantile(LINK_NORMIT, 0.975), 1.959964, 1e-6);
    EXPECT_NEAR(mLinkQuantile(LINK_GOMPIT, 1.0 - std::exp(-1.0)), 0.0, 1e-12);
}

TEST(FittingLinks, ProbabilityIsClampedAndDensityVanishesFarOut) {
    for (INT4 link : {LINK_LOGIT, LINK_NORMIT, LINK_GOMPIT}) {
        EXPECT_EQ(mLogisticProbability(link, -1000.0), 1e-12) << link;
        EXPECT_EQ(mLogisticProbability(link, 1000.0), 1.0 - 1e-12) << link;
        EXPECT_EQ(mLogisticDensity(link, 1000.0), 0.0) << link;
    }
    // The densities at 0: 1/4, 1/sqrt(2 pi) and 1/e.
    EXPECT_NEAR(mLogisticDensity(LINK_LOGIT, 0.0), 0.25, 1e-15);
    EXPECT_NEAR(mLogisticDensity(LINK_NORMIT, 0.0), 0.3989422804014327, 1e-15);
    EXPECT_NEAR(mLogisticDensity(LINK_GOMPIT, 0.0), std::exp(-1.0), 1e-15);
}

// R: 2 * pnorm(-c(1.959964, 0.5)); 2 * pt(-c(2.228139, 1), c(10, 3)).
TEST(FittingCoefficientTests, PValuesOfZAndT) {
    EXPECT_NEAR(mNormalTestP(1.959964), 0.05, 1e-7);
    EXPECT_NEAR(mNormalTestP(-1.959964), 0.05, 1e-7);
    EXPECT_NEAR(mNormalTestP(0.5), 0.6170751, 1e-7);
    // A Z of rounding noise prints P = 1 exactly.
    EXPECT_EQ(mNormalTestP(1e-10), 1.0);
    EXPECT_EQ(mNormalTestP(-1e-10), 1.0);
    EXPECT_LT(mNormalTestP(2e-10), 1.0);
    EXPECT_NEAR(mTTestP(2.228139, 10), 0.05, 1e-6);
    EXPECT_NEAR(mTTestP(-1.0, 3), 0.3910022, 1e-6);
    EXPECT_EQ(mTTestP(kMissingValue, 10), kMissingValue);
}

TEST(FittingCoefficientTests, StandardErrorOfAVarianceRoundedBelowZeroIsZero) {
    EXPECT_EQ(mStandardError(6.25), 2.5);
    EXPECT_EQ(mStandardError(-1e-18), 0.0);
    EXPECT_EQ(mStandardErrorOrMissing(-1e-18), 0.0);
    EXPECT_EQ(mStandardErrorOrMissing(kMissingValue), kMissingValue);
}

// A row of factor A (levels 1, 2, 3; reference 1) at 2, factor B (levels 10, 20) at 20 and a
// covariate X at 5: the term A*B*X has A's indicators crossed with B's, the last varying fastest.
TEST(FittingDesignRows, TermColumnsCrossTheFactorIndicatorsAndCovariates) {
    const std::vector<double> aLevels = {1, 2, 3}, bLevels = {10, 20};
    const auto partOf = [&](INT4 column, std::vector<double>& part) {
        if (column == 1)
            mFactorIndicators(2.0, aLevels, part);
        else if (column == 2)
            mFactorIndicators(20.0, bLevels, part);
        else
            part.push_back(5.0);
    };
    std::vector<double> row = {1.0};
    mAppendTermColumns(std::vector<INT4>{3}, partOf, row);
    mAppendTermColumns(std::vector<INT4>{1}, partOf, row);
    mAppendTermColumns(std::vector<INT4>{1, 2, 3}, partOf, row);
    EXPECT_EQ(row, (std::vector<double>{1.0, 5.0, 1.0, 0.0, 5.0, 0.0}));
    // At the reference levels every indicator is 0.
    std::vector<double> part;
    mFactorIndicators(1.0, aLevels, part);
    EXPECT_EQ(part, (std::vector<double>{0.0, 0.0}));
}

// R: the deviance residuals of glm(cbind(y, m - y) ~ offset(qlogis(p)) - 1, binomial) and
// (y - m p) / sqrt(m p (1 - p)); the patterns include a count of 0 events and one of 0 non-events.
TEST(FittingBinomialResiduals, PearsonAndDevianceResidualsAgainstR) {
    struct Case {
        double y, m, p, pearson, deviance;
    } const cases[] = {
        {3, 10, 0.5, -1.2649110641, -1.282831856},
        {0, 4, 0.2, -1.0, -1.336094462},
        {6, 6, 0.9, 0.8164965809, 1.124422602},
    };
    for (const Case& c : cases) {
        const BinomialResiduals r = mBinomialResiduals(c.y, c.m, c.p);
        EXPECT_NEAR(r.pearson, c.pearson, 1e-9) << c.y << " of " << c.m;
        EXPECT_NEAR(r.deviance, c.deviance, 1e-9) << c.y << " of " << c.m;
        EXPECT_NEAR(2.0 * r.half, r.deviance * r.deviance, 1e-12) << c.y << " of " << c.m;
    }
}

TEST(FittingReportLines, PaddedTextAndLevelTextWithoutLeadingBlanks) {
    EXPECT_EQ(regline::padded("Age", 6), "Age   ");
    EXPECT_EQ(regline::padded("Age", 6, true), "   Age");
    EXPECT_EQ(regline::padded("Constant", 6), "Constant");
    EXPECT_EQ(regline::fittedText(2.0), "2");
    EXPECT_EQ(regline::fittedText(0.125), "0.125");
    EXPECT_EQ(regline::fittedText(-40.5), "-40.5");
    EXPECT_EQ(regline::fittedText(1.0 / 3.0), "0.3333333");
}

} // namespace
