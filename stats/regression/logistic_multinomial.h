// The ordinal and nominal logistic models of OLOG and NLOG over factor/covariate patterns with
// a count for each of the k response values. Ordinal (cumulative) model: constants theta_1 ..
// theta_(k-1), then the slopes; P(value <= j) = F(theta_j + x'beta). Nominal model: k - 1 blocks
// of q coefficients (the constant first); block h is the log odds of value h + 1 against value 1.
#pragma once
#include "base/types.h"
#include "stats/regression/logistic_fit.h"

#include <vector>

enum : INT4 { LOGISTIC_BINARY = 1, LOGISTIC_ORDINAL = 2, LOGISTIC_NOMINAL = 3 };

struct LogisticCellPattern {
    std::vector<double> x;      // design row, the constant first
    std::vector<double> counts; // per response value
    double trials = 0.0;
    INT4 firstRow = 0;
};

// The probabilities of the k values at design row x, each clamped to [1e-12, 1 - 1e-12].
std::vector<double> mCellProbabilities(INT4 kind, INT4 link, INT4 k, const std::vector<double>& x,
                                       const std::vector<double>& theta);
// The cumulative probabilities P(value <= j), j = 1 .. k - 1, of an ordinal model.
std::vector<double> mCumulativeProbabilities(INT4 link, INT4 k, const std::vector<double>& x,
                                             const std::vector<double>& theta);
INT4 mMultinomialParameterCount(INT4 kind, INT4 k, INT4 q);
void mFitMultinomialLogistic(const std::vector<LogisticCellPattern>& patterns, INT4 kind, INT4 k,
                             const LogisticFitOptions& options, LogisticFit& fit);
