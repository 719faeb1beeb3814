// MSSD: the mean square successive difference of columns, printed or stored in constants.
#pragma once
#include "base/types.h"

class CellStore;

INT4 mExecMSSD(CellStore& store);
// The MSSD of values(0..n-1) in row order, missing values breaking the sequence; the missing
// value when no two adjacent values are present or fewer than two values are.
double mMeanSquareSuccessiveDifference(const double* values, INT4 n);
// Writes the list of columns without enough data (empty ones are reported as such), with the
// note that nothing was stored when `storing`.
void mReportInsufficientData(const INT4* columns, INT4 count, bool storing);
