// Row statistics across columns and constants (sum, mean, standard deviation, extremes,
// range, median, counts, sum of squares), and partial sums and products down a column.
#pragma once
#include "base/types.h"

class CellStore;

enum : INT4 {
    ROWSTAT_SUM = 1,
    ROWSTAT_SUM_ALT = 2,
    ROWSTAT_MEAN = 3,
    ROWSTAT_STDEV = 4,
    ROWSTAT_MINIMUM = 5,
    ROWSTAT_MAXIMUM = 6,
    ROWSTAT_RANGE = 7,
    ROWSTAT_MEDIAN = 8,
    ROWSTAT_MISSING = 9,
    ROWSTAT_NONMISSING = 10,
    ROWSTAT_COUNT = 11,
    ROWSTAT_SUM_SQUARES = 12
};

// The statistic `operation` of each row of the inputs (all arguments but the last) into the
// last argument. Returns 0.
INT4 mExecRowStatistic(INT4 operation, CellStore& store);
// The statistic of the k present values(0..k-1) of one row with `missing` missing ones.
double mRowStatistic(INT4 operation, double* values, INT4 k, INT4 missing);
// PARS and PARP: running sums or products of the first column into the second. Returns 0.
INT4 mExecPartialSums(CellStore& store);
