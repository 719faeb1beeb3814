// Expected mean squares of a balanced design with random factors (restricted or unrestricted
// mixed model), the variance components, the denominators of the F tests (one mean square when
// one fits, else a combination with Satterthwaite degrees of freedom), and the user's own test
// denominators.
#pragma once
#include "base/types.h"
#include "stats/anova/balanced_sums.h"

#include <vector>

// Matrices of order n = terms + 1 (the last is the error) are kept column after column:
// element (i, j) (from 1) at (j - 1) n + (i - 1).
struct ExpectedMeanSquares {
    INT4 order = 0;
    std::vector<bool> random;      // per term
    std::vector<INT4> coef;        // C(i, j): coefficient of component i in E(MS j); < 0 random
    std::vector<double> inverse;   // inverse of the component matrix M(j, i)
    std::vector<double> weights;   // L(j, i): weight of MS i in the denominator of term j
    std::vector<double> component; // per response and component: (j - 1) responses + k
    std::vector<double> denominator, denominatorDf, f; // per term and response: (j - 1) responses + k
    std::vector<INT4> errorTerm; // per term: a term, order (the error) or -1 (a combination)
    bool synthesized = false;
};

// Triangular inverse of the upper-triangular n x n matrix `a` (column after column, leading
// dimension n) in place. False (with the error line) when a diagonal element is 0.
bool mInvertTriangular(std::vector<double>& a, INT4 n);

// ms: mean squares per block (terms, error, total) and response, (b - 1) responses + k; df per
// block. randomFactors: factors (from 1) declared random. rows: rows used.
bool mComputeExpectedMeanSquares(const BalancedDesign& d, const std::vector<INT4>& randomFactors,
                                 bool restricted, INT4 rows, const std::vector<double>& ms,
                                 const std::vector<INT4>& df, INT4 responses, ExpectedMeanSquares& e);

// One user test: denominator terms (from 1) with coefficients, and the error mean square with
// its coefficient when it takes part. Per response the denominator, its degrees of freedom (0
// when the test cannot be done) and the F ratio of every numerator term.
struct TestDenominator {
    std::vector<double> denominator; // per response
    std::vector<INT4> df;            // per response
    std::vector<double> f;           // per numerator term and response: i responses + k
};
TestDenominator mComputeTestDenominator(const std::vector<INT4>& numerator, const std::vector<INT4>& terms,
                                        const std::vector<double>& coefs, bool withError, double errorCoef,
                                        const std::vector<double>& ms, const std::vector<INT4>& df,
                                        INT4 responses);
