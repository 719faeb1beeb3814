// Small helpers that the basic statistics commands share: message numbers, the values of a
// column and the test whether the command has failed so far.
#pragma once
#include "base/types.h"
#include "command/argument_values.h"
#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/variable_id.h"

#include <string>

// Message numbers of the string table.
enum : INT4 {
    MSG_ILLEGAL_ARGUMENT = 2,   // "Illegal argument."
    MSG_NO_DATA = 3,            // "No data in column."
    MSG_ILLEGAL_COUNT = 4,      // "%2!d! is an illegal number of arguments."
    MSG_TOO_FEW = 8,            // "%2!d! is too few arguments."
    MSG_COLUMN_EXPECTED = 11,   // "Argument is a constant or matrix, but a column was expected."
    MSG_UNEQUAL_LENGTHS = 14,   // "Column lengths not equal."
    MSG_CONSTANT_EXPECTED = 16, // "Argument is a column or matrix, but a constant was expected."
    MSG_NOT_ENOUGH_DATA = 18,   // "Not enough data in column."
    MSG_IMPOSSIBLE = 24,        // "Completion of computation impossible."
    MSG_OUT_OF_BOUNDS = 26,     // "Arithmetic fault ... Value out of bounds."
    MSG_DIVISION_BY_ZERO = 27,  // "Arithmetic fault ... Division by zero."
    MSG_NO_STORAGE = 29,        // "Insufficient storage space ..."
    MSG_MISSING_DATA = 50,      // "Improper use of missing data ..."
    MSG_INVALID_STORAGE = 53,   // "Invalid storage specified - check for missing C, M or K."
    MSG_COUNT_CONFLICT = 54,    // "Number of arguments conflicts with data or arguments."
    MSG_BAD_SEQUENCE = 66,      // "Illegal sequence of arguments."
    MSG_ALL_MISSING = 89,       // "Column contains all missing data."
    MSG_STORAGE_COLUMNS = 201   // "Incorrect number of storage columns. ..."
};

inline bool mCommandFailed() {
    return mGetSevereErrorCount() > 0 || mGetErrorCount() > 0;
}

// Row r (from 1) of a column of the current worksheet.
inline double mColumnValue(INT4 column, INT4 r) {
    return g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + r);
}

// Stores values(0..n-1) as the whole of the column (a new block); false when refused.
bool mStoreColumn(INT4 column, const double* values, INT4 n);

// The variable's name as output lines show it (C1, K2, or its name), without trailing blanks.
std::string mVariableName(INT4 kind, INT4 number);

