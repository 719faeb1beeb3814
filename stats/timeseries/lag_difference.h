// LAG and DIFF: columns derived from a series by shifting it down and by differences at a lag.
// Rows outside the rows in effect (the row set's range) are copies of the source.
#pragma once
#include "base/types.h"

#include <vector>

// LAG K source output, or LAG source output1 [output2 ...] (output j lagged by j).
void mExecLag();
// DIFF [K] source output; any other argument form is the pairwise-differences command.
void mExecDiff();

// The source lagged by `lag` within rows first..last (from 1).
std::vector<double> mLaggedColumn(const std::vector<double>& source, INT4 first, INT4 last, INT4 lag);
// The differences at `lag` within rows first..last (from 1).
std::vector<double> mDifferencedColumn(const std::vector<double>& source, INT4 first, INT4 last, INT4 lag);
