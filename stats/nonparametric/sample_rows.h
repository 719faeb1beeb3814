// SAMP: K rows drawn at random (without replacement, or with it under REPLACE) from input
// columns of equal length, copied row for row into as many output columns. The reader is
// mReadSampleRowsCommand of the random-data commands.
#pragma once
#include "base/types.h"

#include <vector>

void mRunSample();

// The rows (from 1) of a draw of k rows out of n, from the shared uniform generator.
std::vector<INT4> mDrawSampleRows(INT4 k, INT4 n, bool withReplacement);
