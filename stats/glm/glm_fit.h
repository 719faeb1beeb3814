// The least-squares fit of a general linear model: the rows are folded one at a time (or, for
// rows that share their design row, one group at a time) into the packed upper-triangular factor
// R of the design by Givens rotations, the responses rotated along; dependent design columns are
// moved to the end; the sequential sums of squares are read off the rotated responses, the
// adjusted ones by moving each term's columns to the end of the factor in turn; coefficients and
// their standard errors come from triangular solves.
//
// Unweighted fits fold centred design columns and responses (the constant's row of R is
// restored afterwards, and the response mean added to the constant's coefficient), which keeps
// the factor accurate for responses far from 0.
#pragma once
#include "base/types.h"
#include "stats/glm/glm_coding.h"

#include <vector>

struct GlmFit {
    INT4 p = 0, r = 0, terms = 0;
    std::vector<double> R;        // packed upper triangle, column by column, (i, j) at i + j(j-1)/2
    std::vector<double> qty;      // rotated responses, p per response
    std::vector<double> S;        // packed residual factor of the responses (r by r)
    std::vector<double> colMeans; // centring values of the design columns (0 for the constant)
    INT4 aliased = 0;             // dependent design columns moved to the end
    std::vector<INT4> df;         // per term, then error and total
    std::vector<INT4> reducedDf;  // the same after dependent columns were removed
    // Per response, T + 2 entries (terms, error, total): sums of squares and mean squares;
    // F ratios T per response (the missing value when the error mean square is negligible).
    std::vector<double> seqSS, seqMS, seqF, adjSS, adjMS, adjF;
    // Per term, then error and total, the r x r matrix of sums of
    // squares and cross products of the responses (column by column), sequential and adjusted.
    std::vector<std::vector<double>> seqSSCP, adjSSCP;
    std::vector<double> coef, se; // p per response
    // Denominator degrees of freedom of each term's test (T per response) when the terms are
    // not all tested against the error; empty otherwise.
    std::vector<double> testDf;
    // The design matrix (used rows only meaningful), n rows of p values, when it is kept.
    std::vector<double> design;
    bool hasDesign = false;
    double residualSS(INT4 response) const; // from the residual factor, response from 1
    double errorMS(INT4 response) const;
};

// The whole fit of the model: fold, constant, accuracy check (unweighted), dependent columns,
// sequential sums of squares and, when no column is dependent, adjusted sums of squares and
// coefficients. keepDesign asks for the n x p design copy. False after an error.
bool mFitGlm(const GlmModel& model, GlmFit& fit, bool keepDesign);

// Pieces of the fit, public for tests.
// Folds row x (p values) and y (r values) into R, the rotated responses and the residual factor.
void mAddGlmRow(GlmFit& fit, const double* x, const double* y, std::vector<double>& work);
// Adds R(1,1) times the column means to the first row of R.
void mAddInterceptRow(GlmFit& fit);
// "This data is too unbalanced." when a total sum of squares was not kept within 1e-12.
bool mCheckTotalSumsOfSquares(const GlmFit& fit, const std::vector<double>& totals);
void mDropAliasedColumns(GlmFit& fit, const std::vector<INT4>& termColumns, INT4 errorDf, INT4 totalDf);
void mGetSequentialSS(GlmFit& fit);
void mGetAdjustedSS(GlmFit& fit);
void mGetGlmCoefficients(GlmFit& fit, const std::vector<double>& responseMeans, bool weighted);
// z solving R'z = x (packed R of order p).
void mSolveTransposed(const std::vector<double>& R, INT4 p, const double* x, double* z);
