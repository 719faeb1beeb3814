// Blocking of two-level designs: the largest number of blocks that a design of a given number
// of factors in a given number of runs allows.
#pragma once
#include "base/types.h"

// 0 when the combination is not a two-level design of 4 to 128 runs.
INT4 mGetMaxBlocks(INT4 factors, INT4 runs);
