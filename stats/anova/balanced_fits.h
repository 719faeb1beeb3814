// Fitted values, residuals and tables of cell means of a balanced analysis, all taken from the
// cell sums of the terms.
#pragma once
#include "base/types.h"
#include "stats/anova/balanced_output.h"
#include "stats/anova/balanced_sums.h"

#include <vector>

// The levels (from 1) of the factors of `full` at cell `cell` (from 1) of a term with that mask;
// the entries of the other factors are left alone.
void mDecodeTermCell(const BalancedDesign& d, INT4 full, INT4 cell, std::vector<INT4>& levels);

// The fitted value of every used row and variable (rows x variables, row after row): the grand
// mean plus the effect of every term at the row's cell, an effect being the cell's mean deviation
// less the effects of the terms it contains.
void mComputeBalancedFits(const BalancedDesign& d, const CellSums& c, const std::vector<INT4>& rowLevels,
                          INT4 rows, std::vector<double>& fitted);

// Stores fits and residuals of the responses into the listed columns (either list may be empty)
// of `rows` rows; rows left out get the missing value. With fitsFirst the fits columns are made
// first. values and fitted hold the responses, then the covariates (`variables` in all); with
// covariates the fit moves by coef (per response and covariate) times the covariate's deviation
// from its own fit.
void mStoreBalancedFits(INT4 rows, const std::vector<INT4>& used, const std::vector<double>& values,
                        const std::vector<double>& fitted, INT4 responses, INT4 variables,
                        const std::vector<double>& coef, const std::vector<INT4>& residColumns,
                        const std::vector<INT4>& fitsColumns, bool fitsFirst);

// The tables of cell means of the listed terms (from 1). With covariates (coef per response and
// covariate) the means are adjusted to the covariates' grand means.
void mPrintBalancedMeans(const BalancedModelView& v, const CellSums& c, const std::vector<double>& coef,
                         const std::vector<INT4>& terms);
