// The numeric core of correspondence analysis: the contingency table from the input columns,
// the checks of supplementary rows and columns, totals, masses, profiles, expected frequencies,
// chi-square distances and inertias, the decomposition into principal axes and the coordinates
// of active and supplementary points. Two-way arrays are stored column by column: element
// (i, j) of an I by J array (both from 0) at j * I + i.
#pragma once
#include "base/types.h"

#include <utility>
#include <vector>

using CAArray = std::vector<double>;

// The levels of a categorical column (its distinct values in ascending order) and the level
// (1..k) of each of its rows; false with "Cannot have missing values" for a missing number or a
// blank text, which belongs to no category.
bool mCategoryLevels(INT4 column, INT4 rows, INT4& k, std::vector<INT4>& level);
// The steps an analysis may take: about rows x order^2 (the cross products of the table's
// columns) plus order^3 (the decomposition) for a table of `rows` rows whose square matrix has
// `order` rows. Past some seconds' work (a column with a level in nearly every row, a continuous
// one, gives as many categories as rows) it is refused at once: false after the error line that
// names the table's size and each categorical column's levels (`levels`: column and count).
bool mAnalysisWithinReach(double rows, double order, const std::vector<std::pair<INT4, INT4>>& levels);
// Builds the I by J table of frequencies: from the input columns as the table's columns (table
// flag), or by counting the categories of one or two row columns and one or two column columns.
// False after the error line or message.
bool mBuildContingencyTable(const std::vector<INT4>& columns, bool tableFlag, INT4 rowVariables,
                            INT4 columnVariables, INT4& I, INT4& J, CAArray& table);
// Checks supplementary rows (side 1, length J) or columns (side 2, length I).
bool mCheckSupplementary(INT4 side, const std::vector<INT4>& columns, INT4 length);
// Row and column totals and the grand total; with `check`, a total not above 0 ends it with
// "Row total cannot be zero" or "Column total cannot be zero".
bool mTableTotals(INT4 I, INT4 J, const CAArray& table, CAArray& rowTotals, CAArray& columnTotals,
                  double& grand, bool check);
// Mode 1 divides element (i, j) by divisor i, any other mode by divisor j.
void mDivideByMargins(INT4 mode, INT4 I, INT4 J, const CAArray& table, const CAArray& divisors, CAArray& out);

struct CAInertia {
    CAArray expected, difference, chiSquare, relative;
    double total = 0.0;
};
// False with "Inertia is zero, analysis is impossible".
bool mExpectedAndInertia(INT4 I, INT4 J, const CAArray& table, const CAArray& r, const CAArray& c, double N,
                         CAInertia& out);

struct CADecomposition {
    INT4 K = 0;
    CAArray lambda;                          // the J eigenvalues, the largest first
    CAArray rowStandard, rowPrincipal;       // I by K
    CAArray columnStandard, columnPrincipal; // J by K
};
// The standardized residuals S (rows by cols) of a table of total `total` with row masses r and
// column masses c, (table / total - r c) / sqrt(r c), and their cross-product A = S'S (cols by
// cols).
void mStandardizedResiduals(INT4 rows, INT4 cols, double total, const CAArray& table, const CAArray& r,
                            const CAArray& c, CAArray& S, CAArray& A);
// The eigenvalues of the symmetric n by n matrix A (destroyed), the largest first, with the
// eigenvectors in the columns of z in ascending order of their values; false with message 24 when
// the QL step failed.
bool mSymmetricEigen(INT4 n, CAArray& A, CAArray& lambda, CAArray& z);
// The standardized residuals' eigen-analysis; false with message 24 when the QL step failed.
bool mCADecompose(INT4 I, INT4 J, double N, const CAArray& table, const CAArray& r, const CAArray& c,
                  CADecomposition& out);

// Coordinates of supplementary points on `ncom` components: the points' frequencies (count
// columns of `length` values) projected on the other side's standard coordinates `standard`
// (length by at least ncom). Principal and standard coordinates (count by ncom), masses and
// inertias w_s (chi-square of the point against the active margins, over N).
struct CASupplementary {
    INT4 count = 0;
    CAArray principal, standard, mass, inertia;
};
void mSupplementaryCoordinates(const std::vector<INT4>& columns, INT4 length, INT4 ncom,
                               const CAArray& standard, const CAArray& otherMasses, double N,
                               const CAArray& lambda, CASupplementary& out);
