// Accumulation of one worksheet row into one cell of a cross-tabulation: the row's contribution
// to each requested summary. Engine routine: arguments by reference, arrays 1-based.
#pragma once
#include "base/types.h"

#include <string_view>

class CellStore;

// Summary kinds of an item (besides -k: count of values within [bound k, bound k+1]).
enum : INT4 {
    TABLE_ITEM_NONE = 0,
    TABLE_ITEM_COUNT = 1,
    TABLE_ITEM_WEIGHTED_COUNT = 2,
    TABLE_ITEM_SUM = 3,
    TABLE_ITEM_SUM_OF_SQUARES = 4,
    TABLE_ITEM_MINIMUM = 5,
    TABLE_ITEM_MAXIMUM = 6,
    TABLE_ITEM_MISSING_COUNT = 7,
    TABLE_ITEM_ROW_COUNT = 8,
    TABLE_ITEM_SKIP = 100,
};

// items(1..3*itemCount) holds for each item its kind, the storage offset of the summarized column
// (-1 for none) and its layer. Updates entry (i, j, layer) of the column-major arrays a and b
// (rows by cols by layers): counts, weighted counts, range counts, minima, maxima and missing
// counts in a; weighted sums and sums of squares in b. A missing value skips every item but the
// missing count; an item without a column adds only to counts (kinds 1, 2, 8). An unknown kind
// is reported as table error (routine, 301); the items after it are skipped when that left a
// severe error, otherwise it counts like kind 1. Returns 0.
INT4 mAccumulateTableCells(const CellStore& store, const INT4* items, const INT4& itemCount, const INT4& row,
                           const double* bounds, double* a, double* b, const INT4& rows, const INT4& cols,
                           const INT4& i, const INT4& j, const double& weight, std::string_view routine);
