// Checked values of the scanned arguments for command readers and executors. Each check queues
// a numbered message with severity 4 when it fails, so that the caller only tests the error
// count.
#pragma once
#include "base/types.h"

// Argument n as a real number: a literal's number (which may be the missing value or the text
// marker), a stored constant's current value; 0 with a message when it is absent, undefined or
// a column or matrix.
double mGetArgReal(const INT4 &n);
double mGetArgRealAlias(const INT4 &n);
// Argument n as an integer (within 0.01 of one, within +-2147000000); 0 with a message otherwise.
INT4 mGetArgInteger(const INT4 &n);
// Argument n must exist and be a column.
void mRequireColumnArg(const INT4 &n);
// The statement must have `minimum` to `maximum` arguments, all of them columns.
void mCheckColumnArgs(const INT4 &minimum, const INT4 &maximum);
// Each of the n variables (kind and number pairs: kind1, number1, kind2, ...) of the current
// worksheet must have rows, the same count for all; `length` returns it.
void mCheckEqualLengths(INT4 &length, const INT4 &n, const INT4 *variables);
