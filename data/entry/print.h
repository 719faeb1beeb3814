// PRINT: columns side by side under their names with row numbers (a single column across the
// line), stored constants as name and value, matrices in bands of columns. The brief form shows
// the first four rows and a row of dots, as the echo after data is read from a file.
#pragma once
#include "base/types.h"

// PRINT as the dispatcher runs it: reads nothing beyond the scanned arguments and shows them.
void mExecutePrintCommand(INT4& result);

// Shows the arguments of the current command; `brief` 1 for the echo after data entry.
void mDisplayVariables(INT4 brief);
// Shows columns(0..count-1) in groups that fit the line; `brief` 1 shows at most four rows.
void mDisplayColumns(const INT4* columns, INT4 count, INT4 brief);
// Shows one matrix in bands of columns.
void mDisplayMatrix(INT4 matrix);
