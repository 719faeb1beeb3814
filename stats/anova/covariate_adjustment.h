// Analysis of covariance of a balanced design: the sums of squares of every term and of the
// error adjusted for the covariates by the classical method (the covariates are regressed out of
// the term's and the error's cross products together, and the term keeps what remains above the
// adjusted error), the covariate coefficients with their standard errors, and their table.
#pragma once
#include "base/types.h"

#include <vector>

struct CovariateAdjustment {
    std::vector<double> adjusted; // per block (terms, error, total) and response: b responses + k
    std::vector<double> coef, se; // per response and covariate: k covariates + j
};

// sscp: terms + 2 full matrices over the responses then the covariates (p = responses +
// covariates); df as in the balanced sums. False (with the error lines) when the covariates are
// singular or one is nearly a combination of the others.
bool mAdjustForCovariates(const std::vector<std::vector<double>>& sscp, const std::vector<INT4>& df,
                          INT4 responses, const std::vector<INT4>& covariateColumns,
                          CovariateAdjustment& out);

// The table of covariate coefficients of response k (from 1).
void mPrintCovariateTable(const CovariateAdjustment& a, const std::vector<INT4>& covariateColumns,
                          INT4 responses, INT4 k, INT4 errorDf);
