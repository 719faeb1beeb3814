// RUNS: the runs test of the randomness of the order of a column's values about a constant K
// (by default the column's mean), with the normal approximation of the number of runs.
#pragma once
#include "base/types.h"

class CellStore;

// Reader: an optional leading constant K, then one or more columns. Returns 0.
INT4 mParseRuns(CellStore& store);
// Executor of the command as read.
INT4 mExecRunsCommand(CellStore& store);
// One report per column of columns(0..count-1); K is the missing value for each column's mean.
INT4 mExecRuns(const double& k, CellStore& store, const INT4* columns, INT4 count);
// The counts and the report body of values(0..n-1) about K; returns z (missing after message 24).
double mCountRuns(INT4 n, const double* values, double& z, const double& k);
// The runs statistics of a sequence: r runs, m values at or below K, a above, their expectation
// and z. Missing E and z when one side is empty.
struct RunsCounts {
    INT4 runs = 0, below = 0, above = 0;
    double expected = 0.0, z = 0.0;
};
RunsCounts mRunsCounts(INT4 n, const double* values, double k);
