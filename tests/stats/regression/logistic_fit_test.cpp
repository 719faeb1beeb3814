// The binary logistic fit on R's mtcars data (vs on mpg and am, one pattern per car), checked
// against glm(vs ~ mpg + am, binomial(link)) in R for the logit, probit and cloglog links; the
// Hosmer-Lemeshow groups of the 27 covariate patterns against the same grouping done in R; and
// Somers' D against Hmisc::rcorr.cens.
#include "stats/regression/logistic_fit.h"
#include "stats/regression/logistic_report.h"
#include "support/mtcars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

std::vector<LogisticPattern> rowsAsPatterns() {
    std::vector<LogisticPattern> patterns;
    for (std::size_t r = 0; r < kVs.size(); ++r)
        patterns.push_back({{1.0, kMpg[r], kAm[r]}, 1.0, kVs[r], static_cast<INT4>(r) + 1});
    return patterns;
}

// Cars with equal mpg and am merged, as the command forms its patterns.
std::vector<LogisticPattern> mergedPatterns() {
    std::map<std::pair<double, double>, LogisticPattern> byValues;
    for (std::size_t r = 0; r < kVs.size(); ++r) {
        LogisticPattern& p = byValues[{kAm[r], kMpg[r]}];
        p.x = {1.0, kMpg[r], kAm[r]};
        p.trials += 1.0;
        p.events += kVs[r];
    }
    std::vector<LogisticPattern> patterns;
    for (auto& [key, p] : byValues)
        patterns.push_back(p);
    return patterns;
}

TEST(LogisticFit, MatchesGlmForEachLink) {
    struct Case {
        INT4 link;
        double coef[3], se[3], ll;
    };
    // R: summary(glm(vs ~ mpg + am, binomial(link), mtcars, control = glm.control(epsilon =
    // 1e-15, maxit = 200)))$coef and logLik() (the default epsilon leaves the probit fit 1e-5 off).
    const Case cases[] = {
        {LINK_LOGIT,
         {-12.7051158, 0.6809205293, -3.007273855},
         {4.625330821, 0.2523813493, 1.599496033},
         -10.32314643},
        {LINK_NORMIT,
         {-7.473514796, 0.3998330774, -1.838969699},
         {2.443835779, 0.133530743, 0.9125987627},
         -10.17335075},
        {LINK_GOMPIT,
         {-8.90877456, 0.4542612594, -2.489127886},
         {2.912541667, 0.1525234249, 1.187222298},
         -10.52423637},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        LogisticFitOptions options;
        options.link = c.link;
        options.llTolerance = options.thetaTolerance = 1e-10;
        LogisticFit fit;
        mFitBinaryLogistic(rowsAsPatterns(), options, fit);
        ASSERT_FALSE(fit.failed);
        EXPECT_FALSE(fit.singular);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(fit.theta[i], c.coef[i], 1e-6 * std::fabs(c.coef[i]));
            EXPECT_NEAR(std::sqrt(fit.variance[i]), c.se[i], 1e-5 * c.se[i]);
        }
        EXPECT_NEAR(fit.ll, c.ll, 1e-5);
        // The constant-only model: 14 of 32 cars have vs = 1.
        EXPECT_NEAR(fit.ll0, 14 * std::log(14.0 / 32) + 18 * std::log(18.0 / 32), 1e-9);
    }
}

TEST(LogisticFit, PatternsGiveTheSameFitAsRows) {
    LogisticFitOptions options;
    LogisticFit byRows, byPatterns;
    mFitBinaryLogistic(rowsAsPatterns(), options, byRows);
    const std::vector<LogisticPattern> patterns = mergedPatterns();
    EXPECT_EQ(patterns.size(), 27u);
    mFitBinaryLogistic(patterns, options, byPatterns);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(byRows.theta[i], byPatterns.theta[i], 1e-12 * (1.0 + std::fabs(byRows.theta[i])));
}

TEST(LogisticFit, ZeroIterationsKeepTheStartingValues) {
    LogisticFitOptions options;
    options.maxIterations = 0;
    options.startGiven = true;
    LogisticFit fit;
    fit.theta = {-12.0, 0.6, -3.0};
    mFitBinaryLogistic(rowsAsPatterns(), options, fit);
    EXPECT_EQ(fit.theta, (std::vector<double>{-12.0, 0.6, -3.0}));
    EXPECT_NEAR(fit.ll, mLogisticLogLikelihood(rowsAsPatterns(), fit.theta, LINK_LOGIT), 1e-12);
    EXPECT_GT(fit.variance[0], 0.0);
}

TEST(LogisticFit, DependentDesignColumnIsFound) {
    std::vector<LogisticPattern> patterns = rowsAsPatterns();
    EXPECT_EQ(mFindDependentDesignColumn(patterns, 1e-16), -1);
    for (LogisticPattern& p : patterns)
        p.x.push_back(2.0 * p.x[1] - p.x[2]);
    EXPECT_EQ(mFindDependentDesignColumn(patterns, 1e-16), 3);
}

TEST(LogisticSummaries, HosmerLemeshowGroupsAndAssociation) {
    const std::vector<LogisticPattern> patterns = mergedPatterns();
    LogisticFitOptions options;
    options.llTolerance = options.thetaTolerance = 1e-10;
    LogisticFit fit;
    mFitBinaryLogistic(patterns, options, fit);
    std::vector<double> pi;
    for (const LogisticPattern& p : patterns)
        pi.push_back(mLogisticProbability(LINK_LOGIT, p.x[0] * fit.theta[0] + p.x[1] * fit.theta[1] +
                                                          p.x[2] * fit.theta[2]));
    // R: the same grouping rule over the 27 patterns ordered by fitted probability.
    const std::vector<HosmerLemeshowGroup> groups = mHosmerLemeshowGroups(patterns, pi, 10);
    const std::vector<double> sizes = {3, 3, 3, 3, 4, 3, 3, 3, 3, 4};
    ASSERT_EQ(groups.size(), sizes.size());
    double hl = 0.0;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(groups[g].trials, sizes[g]);
        const HosmerLemeshowGroup& h = groups[g];
        hl += (h.observed - h.expected) * (h.observed - h.expected) /
              (h.expected * (1.0 - h.expected / h.trials));
    }
    EXPECT_NEAR(hl, 7.131997188, 1e-6);
    // Hmisc::rcorr.cens(fitted(m), mtcars$vs)["Dxy"] = 0.8690476; 14 x 18 pairs.
    const AssociationPairs a = mAssociationPairs(patterns, pi);
    const double pairs = a.concordant + a.discordant + a.ties;
    EXPECT_EQ(pairs, 252.0);
    EXPECT_NEAR((a.concordant - a.discordant) / pairs, 0.8690476, 1e-7);
}

// Probabilities within 0.002 of the first of a group are tied.
TEST(LogisticSummaries, CloseProbabilitiesAreTies) {
    const std::vector<LogisticPattern> patterns = {
        {{1.0}, 2.0, 1.0, 1}, {{1.0}, 2.0, 1.0, 2}, {{1.0}, 2.0, 1.0, 3}};
    const AssociationPairs a = mAssociationPairs(patterns, {0.500, 0.5015, 0.503});
    // groups {0.500, 0.5015} and {0.503}: ties 2 x 2 and 1 x 1, concordant 2 x 1, discordant 2 x 1
    EXPECT_EQ(a.ties, 5.0);
    EXPECT_EQ(a.concordant, 2.0);
    EXPECT_EQ(a.discordant, 2.0);
}

} // namespace

namespace {

// Patterns ordered by probability keep equal probabilities (zeros of both signs too) in their
// own order, as a stable sort does; a probability that is not a number takes the stable sort.
TEST(LogisticSummaries, PatternsByProbabilityKeepTiesInOrder) {
    const double nan = std::nan("");
    const std::vector<std::pair<std::vector<double>, std::vector<std::size_t>>> cases = {
        {{0.3, 0.1, 0.3, 0.2, 0.1, 0.3}, {1, 4, 3, 0, 2, 5}},
        {{0.0, -0.0, 0.5, 0.0}, {0, 1, 3, 2}},
        {{}, {}},
    };
    for (const auto& [pi, expected] : cases)
        EXPECT_EQ(mPatternsByProbability(pi), expected);
    const std::vector<double> withNan = {0.4, nan, 0.2, 0.1};
    std::vector<std::size_t> stable = {0, 1, 2, 3};
    std::stable_sort(stable.begin(), stable.end(),
                     [&](std::size_t a, std::size_t b) { return withNan[a] < withNan[b]; });
    EXPECT_EQ(mPatternsByProbability(withNan), stable);
}

} // namespace
