// The printed results of BLOG: the link function, the response information, the logistic
// regression table, the log-likelihood with the test that all slopes are zero, the goodness-of-fit
// tests with the Hosmer-Lemeshow groups and their table of observed and expected frequencies, and
// the measures of association (the iteration history line is mPutIterationLine).
#pragma once
#include "base/types.h"
#include "stats/regression/logistic_state.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The width of a coefficient table's label column: the longest term name or indented coefficient
// label, at least 8 (BLOG's and PROBIT's tables).
std::size_t mLogisticLabelWidth(const LogisticModel& model);
// The rank-deficiency report for design column `column` (from 0); raises the error state.
void mPutLogisticRankDeficiency(const LogisticSettings& settings, const LogisticModel& model, INT4 column);
// The link function line and the response information.
void mPutLogisticHeader(const LogisticSettings& settings, const LogisticModel& model);
// The coefficient table of the parameters of `fit` (fit.map), with the likelihood-ratio
// chi-square of each coefficient in place of Z when `lrChiSquare` is not empty.
// `termLr` holds, under LRTE, the likelihood-ratio statistic of each term (the BRIEF 3 tests of
// terms with more than one degree of freedom).
void mPutLogisticTable(const LogisticSettings& settings, const LogisticModel& model, const LogisticFit& fit,
                       const std::vector<double>& lrChiSquare, const std::vector<double>& termLr = {});
// The summaries after the table: the log-likelihood line (or `firstLine` in its place), the
// test that all slopes are zero, the goodness-of-fit tests, the table of observed and expected
// frequencies and the measures of association.
void mPutBinaryFitSummary(const LogisticSettings& settings, const LogisticModel& model,
                          const LogisticFit& fit, std::string_view firstLine);
// The coefficient table of an ordinal or nominal model.
void mPutMultinomialTable(const LogisticSettings& settings, const LogisticModel& model,
                          const LogisticFit& fit, const std::vector<double>& lrChiSquare = {},
                          const std::vector<double>& termLr = {});
// The log-likelihood, the slopes test, the Pearson and deviance tests and (ordinal models) the
// measures of association of an ordinal or nominal model.
void mPutMultinomialFitSummary(const LogisticSettings& settings, const LogisticModel& model,
                               const LogisticFit& fit);
// The event probability of each pattern under the fit.
std::vector<double> mLogisticEventProbabilities(const LogisticModel& model, const LogisticFit& fit,
                                                INT4 link);

// The patterns (from 0) in the order of their fitted event probability, equal ones in their own
// order (the order of a stable sort).
std::vector<std::size_t> mPatternsByProbability(const std::vector<double>& probabilities);

// The Hosmer-Lemeshow groups of patterns ordered by their fitted event probability (`order`, as
// mPatternsByProbability gives it, when known).
struct HosmerLemeshowGroup {
    double trials = 0.0, observed = 0.0, expected = 0.0;
};
std::vector<HosmerLemeshowGroup> mHosmerLemeshowGroups(const std::vector<LogisticPattern>& patterns,
                                                       const std::vector<double>& probabilities, INT4 groups);
std::vector<HosmerLemeshowGroup> mHosmerLemeshowGroups(const std::vector<LogisticPattern>& patterns,
                                                       const std::vector<double>& probabilities, INT4 groups,
                                                       const std::vector<std::size_t>& order);

// Concordant, discordant and tied pairs of events and non-events by fitted event probability,
// probabilities within 0.002 of the first of a group counting as tied.
struct AssociationPairs {
    double concordant = 0.0, discordant = 0.0, ties = 0.0;
};
AssociationPairs mAssociationPairs(const std::vector<LogisticPattern>& patterns,
                                   const std::vector<double>& probabilities);
AssociationPairs mAssociationPairs(const std::vector<LogisticPattern>& patterns,
                                   const std::vector<double>& probabilities,
                                   const std::vector<std::size_t>& order);

// The pieces that probit analysis prints in its own layout: the response information, the
// factor information (whatever the brief level), and the table of observed and expected
// frequencies of the Hosmer-Lemeshow groups.
void mPutLogisticResponseInformation(const LogisticSettings& settings, const LogisticModel& model);
void mPutLogisticFactorInformation(const LogisticSettings& settings, const LogisticModel& model);
void mPutObservedExpectedTable(const LogisticSettings& settings, const LogisticModel& model,
                               const std::vector<HosmerLemeshowGroup>& groups);
// The Wald tests of the terms with more than one degree of freedom (BRIEF 3, models with
// factors) of a binary fit given by its coefficients and their covariance (fit.inverse), under
// `heading` (the probit analysis names the table in words of its own).
void mPutLogisticMultiDfTests(const LogisticSettings& settings, const LogisticModel& model,
                              const LogisticFit& fit,
                              const char* heading = "Tests for terms with more than 1 degree of freedom");
