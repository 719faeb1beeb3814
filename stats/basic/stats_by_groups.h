// STATS: statistics of response columns within the cells formed by BY columns, stored in
// worksheet columns (one row per cell, or with EXPAND one row per data row).
#pragma once
#include "base/types.h"

#include <vector>

class CellStore;

INT4 mParseStatsByGroups(CellStore& store);
INT4 mExecStatsByGroups(CellStore& store);

// Quartiles of n values (rearranged): Q1 and Q3 missing below 3 values, IQR missing with them.
void mGroupQuartiles(std::vector<double>& values, INT4 n, double& q1, double& median, double& q3,
                     double& iqr);
// Rearranges values[lo..hi] (from 0) so that position k holds the k-th smallest, none larger
// before it and none smaller after it; returns that value.
double mSelectKthSmallest(std::vector<double>& values, INT4 lo, INT4 hi, INT4 k);

// The statistics of one cell of one response; missing where they are not defined.
struct CellStatistics {
    double n = 0, nmissing = 0, mean, sum, minimum, maximum, stdev, variance, ssq, range, semean, mssd;
    double skewness, kurtosis, median, q1, q3, iqr;
};
// `values` in row order (the missing value breaks the chain of successive differences).
CellStatistics mCellStatistics(const std::vector<double>& values, bool moments, bool quartiles);
