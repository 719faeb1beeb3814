// The printed tables of the balanced analysis of variance: the factor table, the analysis of
// variance table with its footnotes, the expected mean squares with the variance components,
// the error terms of synthesized tests, and the tests with a denominator the user named.
#pragma once
#include "base/types.h"
#include "stats/anova/balanced_sums.h"
#include "stats/anova/expected_mean_squares.h"

#include <string>
#include <vector>

// What the tables show of the model. Terms are printed in model order.
struct BalancedModelView {
    BalancedDesign design;
    std::vector<bool> random;        // per term; empty when no factor is random
    std::vector<INT4> factorColumns; // per factor
    std::vector<INT4> levelTables;   // per factor, its level table
    std::vector<INT4> responseColumns;
    bool ancova = false; // analysis of covariance: no Type column, adjusted sums of squares
    INT4 covariateCount = 0;
};

// The label of term t (from 1): its own factors joined by "*", then the factors it is nested in
// within parentheses.
std::string mBalancedTermLabel(const BalancedModelView& v, INT4 term);
// The width of the "Source" column: the longest label, at most the output width minus 43, at
// least 8.
INT4 mBalancedLabelWidth(const BalancedModelView& v);

// The results of one response that the table shows.
struct BalancedTableRow {
    std::vector<double> ss;            // terms, error, total
    std::vector<double> ms;            // terms, error
    std::vector<double> f;             // terms: missing for a zero denominator, negative when not exact
    std::vector<double> denominatorDf; // terms: the degrees of freedom of the test's denominator
    double covariateSs = 0.0;          // analysis of covariance: the covariates' sum of squares
};

// The factor table (before the first response's table), the title and the table of response h
// (from 1). Returns the decimals of the sums of squares; W receives the "Source" width.
INT4 mPutBalancedAnovaTable(const BalancedModelView& v, const std::vector<INT4>& df, INT4 h,
                            const BalancedTableRow& row, INT4& W);

// The expected mean squares and variance components of response h (from 1).
void mPutExpectedMeanSquares(const BalancedModelView& v, const ExpectedMeanSquares& e, bool restricted,
                             INT4 h, INT4 W);
// The error terms of the synthesized tests of response h.
void mPutSynthesizedErrorTerms(const BalancedModelView& v, const ExpectedMeanSquares& e, INT4 h, INT4 W,
                               INT4 D);
// One user test of response h.
void mPutDenominatorTest(const BalancedModelView& v, const std::vector<INT4>& numerator,
                         const std::vector<INT4>& terms, const std::vector<double>& coefs, bool withError,
                         double errorCoef, const TestDenominator& t, const std::vector<double>& ms,
                         const std::vector<INT4>& df, INT4 h, INT4 W);
