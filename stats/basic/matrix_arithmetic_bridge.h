// Arithmetic whose arguments include a matrix goes to the matrix commands.
#pragma once
#include "base/types.h"

class CellStore;

// Runs operation `op` of ADD, SUBTRACT, MULTIPLY, DIVIDE or RAISE on the statement's arguments
// when one of them is a matrix.
void mRunMatrixArithmetic(INT4 op, CellStore& store);
