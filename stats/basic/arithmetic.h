// Arithmetic between columns and constants (ADD, SUBTRACT, MULTIPLY, DIVIDE, RAISE, and the
// smaller and larger of values), one row at a time.
#pragma once
#include "base/types.h"

class CellStore;

enum : INT4 {
    ARITH_SUBTRACT = 1,
    ARITH_DIVIDE = 2,
    ARITH_RAISE = 3,
    ARITH_MULTIPLY = 4,
    ARITH_ADD = 5,
    ARITH_MULTIPLY_ALT = 6,
    ARITH_MINIMUM = 7,
    ARITH_MAXIMUM = 8
};

// Applies `operation` to the inputs (all arguments but the last) row by row into the last.
// Returns 0.
INT4 mExecArithmetic(INT4 operation, CellStore& store);
