// The row mask of the current worksheet as engine routines ask for it.
#pragma once
#include "base/types.h"

// 1 when row `row` (from 1) takes part: it lies beyond the current worksheet's row mask or its
// bit is set (also when no worksheet is current); 0 when the mask excludes it.
INT4 mIsRowInMask(const INT4& row);
// The length of the current worksheet's row mask: every row above it takes part (0: every row).
INT4 mRowMaskLength();
// The number of rows among 1 to n that the mask admits (rows above its length are admitted).
INT4 mCountRowsInMask(const INT4& n);
// Frees the current worksheet's mask so that every row is admitted again; `done` becomes 1.
void mClearRowMask(INT4& done);
