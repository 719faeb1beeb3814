// Storing a selected optimal design: the chosen runs of the design columns go to a new worksheet,
// which takes the source worksheet's design (run counts set to the selection, mixture totals and
// bounds adjusted) and its analysis settings. The optimal-design command calls it for a command
// that the Select Optimal Design dialog queued.
#pragma once
#include "base/types.h"

// Rows are 1-based rows of the current worksheet, in the order they are to appear; the columns
// are copied to the same column numbers. With `totalsFlag` above 0, totals[0] is the number of
// mixture totals and the totals follow.
void mStoreOptimalDesign(INT4& rowCount, const INT4* rows, INT4& columnCount, const INT4* columns,
                         INT4& totalsFlag, const double* totals);
