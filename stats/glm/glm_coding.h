// The data side of a general linear model fit: the columns and rows of the current model
// (g_ModelTerms, g_GlmState), the levels of its factors within the cells of the factors they are
// nested in, the design columns of its terms and the design row of one data row or of one cell.
//
// Factor f (from 0) of the model is bit f of a term mask, in the order of the model's factor
// list. Rows are numbered from 1 as in the worksheet; the per-row vectors below are indexed by
// row - 1. Every failure writes its error line, counts the error and makes the routine return
// false; the caller ends the command.
#pragma once
#include "base/types.h"

#include <vector>

// The levels of one factor: per cell of its nesting factors (one cell when it is not nested)
// the number of levels and the levels table of that cell (columns/levels.h); level codes run
// consecutively over the cells.
struct GlmFactorLevels {
    INT4 column = 0;
    INT4 offset = 0;              // real-view index before the column's first cell
    INT4 mainTerm = 0;            // term (from 1) of its main effect, negative when it is random
    INT4 nestMask = 0;            // the factors it is directly nested in
    std::vector<INT4> nesting;    // the same factors as numbers (from 0) in factor order
    std::vector<INT4> cellLevels; // L(c)
    std::vector<INT4> cellTables; // levels table of each cell, 0 for an empty cell
    std::vector<INT4> cellStart;  // codes before cell c
    std::vector<INT4> codes;      // level code of each used row, 0 for a row left out
    INT4 total() const;
    // The cell (from 0) and the level within it (from 1) of code `code`.
    void locate(INT4 code, INT4& cell, INT4& level) const;
};

// One model term: its masks, covariate powers, own factors and design columns.
struct GlmTerm {
    INT4 crossed = 0;         // own factors
    INT4 full = 0;            // own and nesting factors
    bool random = false;      // contains a random factor, crossed or as a nesting factor
    std::vector<INT4> powers; // power of each covariate (0: absent)
    std::vector<INT4> own;    // own factors (from 0) in factor order
    INT4 columns = 0;         // design columns (its degrees of freedom)
    INT4 first = 0;           // its first design column (from 1; column 1 is the constant)
    bool hasCovariate() const;
};

struct GlmModel {
    // columns
    std::vector<INT4> responses, factors, covariates;
    INT4 weight = 0;
    std::vector<INT4> responseOffsets, covariateOffsets;
    INT4 weightOffset = 0;
    // rows
    INT4 rows = 0;          // n
    INT4 leftOut = 0;       // rows left out of the fit
    std::vector<char> used; // per row
    std::vector<double> responseMeans, responseSS, covariateMeans, covariateSds;
    bool patternsDiffer = false; // the responses differ in their missing-value pattern
    // factors and terms
    std::vector<GlmFactorLevels> levels;
    std::vector<INT4> covariateNesting; // per covariate: the factors it is nested in (mask)
    std::vector<GlmTerm> terms;
    INT4 p = 0; // design columns, the constant included
    INT4 errorDf = 0, totalDf = 0;
    INT4 usedRows() const { return rows - leftOut; }
    bool weighted() const { return weight != 0; }
};

// The model of g_ModelTerms with the columns of g_GlmState: responses, factors, covariates,
// weights. Checks that every column has the common length ("No data in column.", "Column
// lengths not equal.").
bool mCheckGlmColumns(GlmModel& model);
// Decides which rows enter the fit and computes the response and covariate means, the
// responses' sums of squares and the covariates' standard deviations. Mode 1 demands 3 usable
// rows ("Not enough data"); a negative weight in a row otherwise used is an error.
bool mCheckGlmRows(GlmModel& model, INT4 mode);
// True when row `row`, whose response `position` (from 0) is the first one missing, would be
// usable for another response.
bool mCheckResponseMissingPatterns(const GlmModel& model, INT4 row, INT4 position);
// The four-line warning that the responses differ in their missing values.
void mWarnMissingPatterns();
// Main-effect terms and direct nesting of the factors, and the nesting of covariates.
bool mFindFactorNesting(GlmModel& model);
// The levels of every factor over the used rows, within the cells of its nesting factors.
bool mCodeFactorLevels(GlmModel& model);
// Random terms, design columns of every term, p, error and total degrees of freedom.
bool mCountDesignColumns(GlmModel& model);
// The design row x (p values, uncentred, the constant first) of the factor level codes `codes`
// (one per factor, 0 for a factor the row does not fix) and covariate values `cov`, in
// effects coding (coding 1) or reference coding (0). With scale not 1 every value is multiplied
// by it (the root of a row's weight).
void mBuildDesignRow(const GlmModel& model, const INT4* codes, const double* cov, INT4 coding, double scale,
                     double* x);
// The design row of data row `row` and its responses y (uncentred, unweighted).
void mBuildDataRow(const GlmModel& model, INT4 row, INT4 coding, double* x, double* y);
// The weight of row `row` (1 without weights).
double mRowWeight(const GlmModel& model, INT4 row);
