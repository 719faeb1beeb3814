// The stepwise selection engine: forward selection, backward elimination and stepwise selection
// of predictors for a least-squares fit by sweeping an augmented cross-product matrix. The
// engine owns the numbers of every step; its caller reads the rows, prints the header and the
// pages through callbacks, and between calls may change the thresholds, the page size, the
// best alternatives, PRESS and the selection status of the columns (requests).
//
// Model columns are numbered from 0: with a constant, column 0 is the constant and column j
// predictor j; without, column j - 1 is predictor j. The response follows the last model column.
#pragma once
#include "base/types.h"

#include <functional>
#include <vector>

// Selection status codes.
enum : INT4 {
    STEP_OUT = 0,
    STEP_IN = 1,
    STEP_ENTER = 2,
    STEP_FORCED = 10,
    STEP_FORCE = 11,
    STEP_REMOVE = -1,
    STEP_EXCLUDED = -2,
};

inline constexpr INT4 kStepwiseBestSlots = 10;

struct StepwiseSettings {
    INT4 m = 0;                // candidate predictors
    bool constant = true;      // fit a constant term (model column 0)
    bool sstAboutMean = false; // SST about the mean even without a constant
    bool interactive = false;  // return after each page so that the caller can ask how to go on
    INT4 maxStepsPerPage = 1;  // the size of the page tables
    INT4 stepsPerPage = 1;
    bool alphaMode = false;
    double alphaEnter = 0.05, alphaRemove = 0.05;
    double fEnter = 4.0, fRemove = 4.0;
    INT4 best = 0; // best alternatives wanted, 0..10
    bool press = false;
    bool firstPass = true;
    std::vector<INT4> status; // one per model column
    bool done = false;
    INT4 error = 0; // 0, 18, 19 or 1406 after a call
};

// What the engine keeps between calls; the page callback reads the page tables from it.
struct StepwiseEngine {
    INT4 p = 0, c = 0; // model columns, 1 with a constant
    INT4 rows = 0;     // rows to scan
    INT4 n = 0;        // usable rows
    INT4 k = 0;        // predictors in the model, forced ones included
    INT4 totalSteps = 0;
    INT4 stepsInPage = 0;
    double sseTolerance = 0.0, sst = 0.0, fullMeanSquare = 0.0;
    double rawSquares = 0.0; // the response's raw sum of squares
    std::vector<double> a;   // (p+1) x (p+1), a[i * (p+1) + j]
    std::vector<double> initial, means, row;
    // Page tables: column s (0-based) of a page.
    std::vector<double> coef, tvalue; // p x S: coef[s * p + i]
    std::vector<double> meanSquare, rsq, pressValue;
    std::vector<INT4> params;
    std::vector<INT4> bestIndex;   // 10 x S: model column + 1 of each slot, 0 for none
    std::vector<double> bestValue; // their T-values
    std::vector<INT4> entryOrder;  // model columns in the order of their first entry
    std::vector<double> lastT;     // T-values of the most recent step column
    bool haveLast = false;
    bool firstPage = true;

    double& at(INT4 i, INT4 j) { return a[static_cast<std::size_t>(i) * (p + 1) + j]; }
    double at(INT4 i, INT4 j) const { return a[static_cast<std::size_t>(i) * (p + 1) + j]; }
};

struct StepwiseCallbacks {
    // Fills the row vector (p + 1 values, 1.0 first with a constant, the response last) of row
    // `row` (from 1); false when the row is not usable.
    std::function<bool(INT4 row, std::vector<double>& x)> readRow;
    std::function<void(const StepwiseEngine&, const StepwiseSettings&)> header;
    std::function<void(const StepwiseEngine&, const StepwiseSettings&)> page;
    // True when the user has broken off.
    std::function<bool()> broken;
};

// One call: on the first pass builds the matrix and prints the header, then makes pages of
// steps. Sets settings.done and settings.error.
void mStepwiseSelect(const StepwiseCallbacks& callbacks, INT4 rows, StepwiseSettings& settings,
                     StepwiseEngine& engine);

// The sweep of pivot k of the n x n matrix a (row-major); sweeping again restores it.
void mSweep(double* a, INT4 n, INT4 k);

// Replaces a selection status by a request (2 enter, 11 force, -1 remove).
void mStepwiseSetStatus(INT4 request, INT4& status);
