// FDesign: the session command that generates a general full factorial design, every factor
// with its own number of levels: all combinations of the levels (the first factor varying
// slowest), replicates, blocks on replicates, a random run order, and the levels as numbers or
// words; it prints a summary and stores the design in worksheet columns.
#pragma once
#include "base/types.h"

#include <vector>

void mParseFDesign(INT4& result);
void mExecFDesign(INT4& result);

// The level indices (from 1) of the B = product of the counts base runs, row by row.
std::vector<std::vector<INT4>> mBuildFDesignPoints(const std::vector<INT4>& levelCounts);
