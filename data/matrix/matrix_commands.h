// The matrix commands of the session language: filling a matrix with one value, moving a
// diagonal between a column and a matrix, eigen-analysis of a symmetric matrix, inversion, and
// the matrix form of the arithmetic commands. Each reads the arguments of the current command
// and runs at once; failures are queued messages and leave the target unchanged.
#pragma once
#include "base/types.h"
#include "worksheet/cell_store.h"

// Operation codes of the arithmetic commands that have a matrix form.
enum : INT4 { MATRIX_OP_SUBTRACT = 1, MATRIX_OP_ADD = 5, MATRIX_OP_MULTIPLY = 6 };

// value (number or constant), rows, columns, matrix: every element set to the value.
void mFillMatrixCommand(CellStore& store);
// Column and matrix in either order: the matrix's diagonal into the column, or the column's
// values onto the diagonal of a new square matrix with zeros elsewhere.
void mDiagonalCommand(CellStore& store);
// Matrix, column for the eigenvalues, optional matrix for the eigenvectors.
void mEigenCommand(CellStore& store);
// Source (matrix, column, constant or number), target.
void mInverseCommand(CellStore& store);
// The arithmetic commands hand over here, with their operation code, when any argument is a
// matrix: first operand, second operand, result. Code 5 adds, 1 subtracts (second minus
// first), 6 multiplies (matrix product when neither operand is a scalar); other codes are
// refused with "Illegal argument.".
void mMatrixArithmetic(const INT4& operation, CellStore& store);
