// REGRESS, the least-squares regression command: its reader and executor and the steps of the
// fit, the report, the row diagnostics, the predictions and the lack-of-fit tests they call.
#pragma once
#include "base/types.h"

#include <vector>

// The command's routines for the dispatcher.
void mReadRegressCommand(INT4& result);
void mExecRegress(INT4& result);

// ---- fit ----
// Givens rotation of (a, b): c, s and r with c a + s b = r, c b - s a = 0.
void mMakeGivensRotation(double a, double b, double& c, double& s, double& r);
// Rotates the row x (p values, overwritten) and the response y into the packed factor R and
// the rotated response z; r is the root of the residual sum of squares so far. c and s (p) are
// scratch. False when r had become negative.
bool mRotateRowIntoFactor(INT4 p, double* x, double y, double* R, double* z, double& r, double* c, double* s);
// Forward substitution R'u = x; the sum of the u_j^2 (the leverage of x), raised to 0.
double mLeverageOfRow(INT4 p, const double* R, const double* x, double* u);

// Rows of the model are read a block at a time. mReadRegressRowBlock copies rows
// first..first+count-1 (count at most kRegressBlockRows) of `columns` columns, given by their
// data offsets, into W (column j at j * kRegressBlockRows), keeps the rows that the row mask
// admits and whose values in the first `required` columns are all present, moves them to the
// front of each column in order, puts their row numbers into `rows` (when given) and returns
// their number. `complete` says the caller knows that every row is kept (no checks are made).
inline constexpr INT4 kRegressBlockRows = 128;
INT4 mReadRegressRowBlock(const INT4* offsets, INT4 columns, INT4 required, INT4 first, INT4 count, double* W,
                          INT4* rows, bool complete = false);

// The factor of a fit prepared for leverages: each column divided by its diagonal element, and
// the reciprocal diagonal, so that a leverage needs no division.
struct RegressScaledFactor {
    std::vector<double> S, dinv;
};
RegressScaledFactor mScaleRegressFactor(INT4 p, const std::vector<double>& R);
// The fits x'b of the first m8 rows (a multiple of kRegressChunk) of a block W (predictor i at
// i * kRegressBlockRows; the constant first when cons is 1) and, when a factor is given, their
// leverages x'(R'R)^-1 x; U (p columns of kRegressBlockRows) is scratch.
inline constexpr INT4 kRegressChunk = 8;
void mRegressBlockFitsAndLeverages(const double* W, INT4 m8, INT4 p, INT4 cons, const double* b,
                                   const RegressScaledFactor* f, double* U, double* fit, double* h);
// True when the rows that the fit picked while it read the data (RegressFit::screen) are all the
// rows that the final fit can list as unusual.
bool mScreenedRowsSuffice();

// Writes the values into a column of as many rows (missing count unknown).
void mStoreRegressColumn(INT4 column, const std::vector<double>& values);

// ---- report ----
void mPutRegressionEquation();
void mPutCoefficientTable();
void mPutRegressSummary();

// ---- diagnostics, predictions, lack of fit ----
// First pass: PRESS only; second pass: storage, unusual observations and Durbin-Watson.
void mComputeRegressDiagnostics(bool firstPass);
// Forgets the rows computed for the previous model.
void mClearRegressDiagnostics();
void mPutRegressPredictions();
// The pure-error rows of the analysis of variance (decimals of the table); returns the reason
// code 0 to 5 that mPutPureErrorReason writes after the table.
struct PureErrorResult {
    INT4 reason = 0;
    INT4 singles = 0;
};
PureErrorResult mTestPureError(INT4 decimals);
void mPutPureErrorReason(const PureErrorResult& result);
void mRunLackOfFitTests();

// ---- residual graphs ----
void mDrawRegressResidualPlots();
