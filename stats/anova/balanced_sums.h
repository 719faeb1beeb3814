// Sums of squares of a balanced design, taken from cell totals: every level combination of the
// factors holds the same number of rows, so no regression is fitted. The routines work on the
// factor levels of the used rows and the values of the variables (responses, then covariates).
//
// Term masks follow the model storage: factor f (from 1) is bit f-1. Cells of a term are numbered
// as a mixed-radix number over the factors of its full mask, the first factor most significant.
#pragma once
#include "base/types.h"

#include <vector>

// The design: level counts of the factors and the masks of the terms in model order (every
// term after the terms whose full masks it contains).
struct BalancedDesign {
    std::vector<INT4> levels;  // per factor
    std::vector<INT4> crossed; // per term, its own factors
    std::vector<INT4> full;    // per term, with the factors it is nested in

    INT4 factorCount() const { return static_cast<INT4>(levels.size()); }
    INT4 termCount() const { return static_cast<INT4>(full.size()); }
};

inline bool mMaskHasFactor(INT4 mask, INT4 factor) {
    return ((static_cast<UINT4>(mask) >> (factor - 1)) & 1u) != 0;
}
// True when every factor of `inner` is in `outer`.
inline bool mMaskWithin(INT4 inner, INT4 outer) {
    return (inner & ~outer) == 0;
}

// The number of cells of every term: the product of the level counts of its full mask.
std::vector<INT4> mCountTermCells(const BalancedDesign& d);
// The cell (from 1) of a row in a term with full mask `full`; rowLevels holds the row's level
// (from 1) of every factor.
INT4 mTermCellOf(const BalancedDesign& d, INT4 full, const INT4* rowLevels);

// Balance: whether every cell of the full factorial holds N / C rows. Strict mode (false) also
// needs N to be a multiple of C.
bool mIsBalanced(const BalancedDesign& d, const std::vector<INT4>& rowLevels, INT4 rows, bool lenient);

// The cell sums of the variables: per term and cell the sum over its rows of (value - grand
// mean) for every variable, and the number of its rows.
struct CellSums {
    INT4 variables = 0;
    std::vector<double> grand;             // grand mean per variable
    std::vector<std::vector<double>> sums; // per term: cells x variables, cell after cell
    std::vector<std::vector<INT4>> counts; // per term: rows of each cell
    std::vector<double> centred;           // rows x variables, value - grand mean, row after row
};
// rowLevels holds rows x factors levels, row after row; values rows x variables, row after row.
CellSums mComputeCellSums(const BalancedDesign& d, const std::vector<INT4>& rowLevels,
                          const std::vector<double>& values, INT4 rows, INT4 variables);

// Degrees of freedom: the terms in model order, then the error, then the total. False (with the
// error line) when any of them is below 1.
bool mComputeTermDf(const BalancedDesign& d, INT4 rows, INT4 covariates, std::vector<INT4>& df);

// Sums of squares and cross products: terms + 2 full symmetric matrices of variables x
// variables (terms, error, total). False (with the error line) when a diagonal is negative
// beyond rounding.
bool mComputeTermSscp(const BalancedDesign& d, const CellSums& c, INT4 rows,
                      std::vector<std::vector<double>>& sscp);

// Mean squares of every block (terms, error, total) for each response, from the diagonal sums of
// squares `ss` (blocks x responses), and the F ratios of the terms against the error (the
// missing value when the error mean square is not above 1e-6).
void mComputeFixedFTests(const std::vector<double>& ss, const std::vector<INT4>& df, INT4 responses,
                         std::vector<double>& ms, std::vector<double>& f);
