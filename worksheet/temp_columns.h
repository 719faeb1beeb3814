// Temporary columns of the current worksheet that graph and statistics routines fill for a
// while: numbered from C2000, without a name, marked temporary, and erased after use.
#pragma once
#include "base/types.h"

// The first column from C2000 to C4000 not in use, else the last column in use + 1; -1 when
// that passes C4000 or the store refuses its one cell. The column gets one zero value.
void mAllocTempColumn(INT4& column);
// Erases a temporary column: data, text width, name and mark, then the object. A column
// without the temporary mark is left alone.
void mFreeTempColumn(const INT4& column);
