// The scale of a character stem-and-leaf display: the range it covers, the line width (a power
// of ten times 1, 2, 5 or 10) and the number of lines, chosen from the column's row count or
// derived from the INCREMENT the user gave.
#pragma once
#include "base/types.h"

class CellStore;

// Engine routine; every argument by reference. `increment` is scaled in place when given (by
// 0.99999, and by 1.1 x 0.99999 for every enlargement of a too small increment). An increment
// of zero or below is refused with message 2 and leaves lines, power and multiplier at 0. A
// column without non-missing values only reports its row count.
void mChooseStemIncrement(const INT4& column, double& increment, const INT4& incrementGiven, const INT4& trim,
                          double& power, double& multiplier, INT4& lines, double& low, double& high,
                          const INT4& lowGiven, const INT4& highGiven, double* work, INT4& rows,
                          CellStore& store, INT4* workIntegers);
