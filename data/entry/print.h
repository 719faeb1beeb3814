// PRINT: columns side by side under their names with row numbers (a single column across the
// line), stored constants as name and value, matrices in bands of columns. The brief form shows
// the first four rows and a row of dots, as the echo after data is read from a file.
#pragma once
#include "base/types.h"
#include "columns/field_formats.h"

#include <string>

// PRINT as the dispatcher runs it: reads nothing beyond the scanned arguments and shows them.
void mExecutePrintCommand(INT4& result);

// Shows the arguments of the current command; `brief` 1 for the echo after data entry.
void mDisplayVariables(INT4 brief);
// Shows columns(0..count-1) in groups that fit the line; `brief` 1 shows at most four rows.
void mDisplayColumns(const INT4* columns, INT4 count, INT4 brief);
// Shows one matrix in bands of columns.
void mDisplayMatrix(INT4 matrix);

// The format of a numeric column as PRINT shows it (the largest value with 6 significant digits,
// every other value with enough of its own that none reads as another number), worked out from
// the column's display format `format`; `exponent` is set when the values take the exponent form
// with 6 significant digits instead (the width then fits it).
void mFitShownNumberFormat(CmFieldFormat& format, bool& exponent);
// A value in that exponent form, right-aligned in `width` characters (0 as "0").
std::string mShownExponentText(double value, INT4 width);
