// Normal scores of a column: the session command's executor.
#pragma once
#include "base/types.h"

class CellStore;

// Ranks column argument 1 into column argument 2 (the rank executor) and turns each rank r into
// the normal quantile of (r - 3/8) / (n + 1/4), n being the number of ranked values; missing
// values stay missing. Other than two arguments queue message 4.
INT4 mNormalScores(CellStore& store);
