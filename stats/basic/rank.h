// Ranks of a column: the session command's executor.
#pragma once
#include "base/types.h"

class CellStore;

// Ranks the values of the first column argument into the second (which may be the same
// column). Ties, within 1E-12 relative to the group's first value plus 1E-14 times the largest
// magnitude, share the mean of their positions; missing values (at or above the missing value)
// and rows outside the row mask stay missing. Refusals are queued messages of severity 4.
INT4 mExecRank(CellStore& store);
