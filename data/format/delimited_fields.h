// Fields of delimited data lines (the TAB form of the data-entry commands): finding a field by
// its delimiter, trimming it, and copying the rows of a text column between cell runs of
// different widths when a column is widened or narrowed. Positions from 1.
#pragma once
#include "base/types.h"
#include "worksheet/cell_store.h"

#include <string_view>
#include <vector>

// The field after position p of the line: first = p + 1, last = just before the next delimiter
// (or the line's end); p is left on that delimiter (or past the end). An empty field gives
// last = first - 1.
void mNextDelimitedField(std::string_view line, char delimiter, INT4& p, INT4& first, INT4& last);
// Mode 1 drops leading blanks, 2 trailing blanks, 3 both; any other mode is reported as an
// internal error and trims both sides. A field with last < first is left as it is.
void mTrimField(std::string_view line, const INT4& mode, INT4& first, INT4& last);
// Copies rowCount rows from the cells at sourceCell (sourceCells per row) to targetCell
// (targetCells per row): each target row gets the first cells of its source row and blank text
// cells after them.
void mCopyCellRuns(CellStore& store, CellIndex sourceCell, INT4 sourceCells, CellIndex targetCell,
                   INT4 targetCells, INT4 rowCount);

// One target column of a reading command: its id and whether it is read as text.
struct ReadColumnSlot {
    INT4 column = 0;
    bool text = false;
};
// Before reading, gives every target column storage for one row (numeric, or text of width 1 for
// a text column) and then clears its change mark. False when the storage cannot be had.
bool mAllocReadColumns(const std::vector<ReadColumnSlot>& table);
