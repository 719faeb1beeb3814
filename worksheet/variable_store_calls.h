// The cell-store operations that variable data uses while its cells live in the store: writing
// and reading cells through the worksheet access functions and giving blocks through the
// cell-store layer. They are reached through this table, which starts filled with the worksheet
// access functions (kCellStoreCalls); tests may put other functions in. An empty entry makes the
// operation fail as a refused store request does.
#pragma once
#include "base/types.h"

#include <string>

struct VariableStoreCalls {
    // Writes a numeric cell, lengthening the column first when the row lies past its end.
    bool (*mSetNumericCell)(INT4 column, INT4 row, double value) = nullptr;
    // Writes a matrix element, enlarging the matrix first when needed.
    bool (*mSetNumericMatrixCell)(INT4 matrix, INT4 row, INT4 col, double value) = nullptr;
    // The text of a row without trailing blanks and its length; a row past the end gives "" and 0.
    INT4 (*mGetAlphaCell)(INT4 column, INT4 row, std::string& text) = nullptr;
    // Writes a text cell, lengthening and widening the column as needed.
    bool (*mSetAlphaCell)(INT4 column, INT4 row, const std::string& text) = nullptr;
    // New blocks: numeric column of `rows` cells, text column of `rows` rows of `width`
    // characters, matrix of rows × cols. The layer records offset and counts in the data.
    bool (*mAllocateColumn)(INT4 column, INT4 rows) = nullptr;
    bool (*mAllocateAlphaColumn)(INT4 column, INT4 rows, INT4 width) = nullptr;
    bool (*mAllocateMatrix)(INT4 matrix, INT4 rows, INT4 cols) = nullptr;
    // Resizing that keeps the leading cells; new cells get the missing value (text: blanks).
    bool (*mResizeNumericCol)(INT4 column, INT4 rows) = nullptr;
    bool (*mResizeNumericMatrix)(INT4 matrix, INT4 rows, INT4 cols) = nullptr;
    bool (*mResizeAlphaCol)(INT4 column, INT4 rows, INT4 width) = nullptr;
};

extern VariableStoreCalls g_VariableStoreCalls;
// The worksheet access functions behind the table. New blocks keep the variable's display format
// and give no notices: the variable data gives its own.
extern const VariableStoreCalls kCellStoreCalls;
