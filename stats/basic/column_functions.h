// Functions of one argument applied to every row of a column or to a constant: trigonometric,
// exponential and logarithmic functions, square root, absolute value, rounding and signs.
#pragma once
#include "base/types.h"

class CellStore;

enum : INT4 {
    FUNC_SIN = 1,
    FUNC_COS = 2,
    FUNC_TAN = 3,
    FUNC_SAME = 4,
    FUNC_ASIN = 5,
    FUNC_ACOS = 6,
    FUNC_ATAN = 7,
    FUNC_SAME_ALT = 8,
    FUNC_SQRT = 9,
    FUNC_EXP = 10,
    FUNC_EXP_NEGATIVE = 11,
    FUNC_LN = 12,
    FUNC_LOG10 = 13,
    FUNC_ANTILOG = 14,
    FUNC_ABS = 15,
    FUNC_ROUND = 16,
    FUNC_SIGNS = 17
};

// Applies `operation` to argument 1 into argument 2 (SIGNS may omit it and counts the signs).
// Returns 0.
INT4 mExecColumnFunction(INT4 operation, CellStore& store);
// The arccosine with the engine's angle-doubling steps; |x| above 1 gives the missing value.
double mArcCosine(double x);
// The value of the function at x, with the notes the function queues; FUNC_SIGNS uses `zero`.
double mApplyFunction(INT4 operation, double x, double zero);
