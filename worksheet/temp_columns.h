// Temporary columns of the current worksheet that graph and statistics routines fill for a
// while: numbered from C2000, without a name, marked temporary, and erased after use.
#pragma once
#include "base/types.h"

// Temporary columns are numbered from C2000 up.
inline constexpr INT4 kFirstTempColumn = 2000;

// The first column from C2000 to C4000 not in use, else the last column in use + 1; -1 when
// that passes C4000 or the store refuses its one cell. The column gets one zero value.
void mAllocTempColumn(INT4& column);
// Erases a temporary column: data, text width, name and mark, then the object. A column
// without the temporary mark is left alone.
void mFreeTempColumn(const INT4& column);
// A temporary text column of `rows` rows of `width` characters: the first column not in use
// searching down from the last column in use (else the last + 1); -1 above C4000. `offset` is the
// storage offset of its text cells.
void mCreateTempTextColumn(const INT4& rows, const INT4& width, INT4& column, INT4& offset);
// A temporary 1 x 1 matrix: the first matrix from M50 not in use, else the last in use + 1 (M1
// when none is); -1 above M100.
void mAllocTempMatrix(INT4& matrix);
// Erases a temporary matrix: storage, mark, object. A matrix without the mark is left alone.
void mFreeTempMatrix(const INT4& matrix);
