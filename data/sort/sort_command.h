// SORT: reorders the rows of one or more columns together by one or more BY columns, each
// ascending or descending, and stores the sorted columns in other (or the same) columns. Rows
// with equal keys keep the order they had.
//
//   SORT I1 .. In O1 .. On [;]
//     BY C...        the key columns, the first the main key (default: I1)
//     DESCENDING C...  key columns sorted from the largest down (each must also be a BY column)
//     NOCASE         texts differing only in case are equal
//     ASCII          texts compare with case again (undoes NOCASE)
#pragma once
#include "base/types.h"

#include <vector>

class CellStore;

// The state the reader leaves for the executor (lives for one command).
struct SortCommandState {
    INT4 pairs = 0;
    std::vector<INT4> inputs, outputs;   // column numbers, pair by pair
    std::vector<INT4> inputOffsets;      // store offsets of the inputs when read
    std::vector<INT4> inputWidths;       // text width of each input, 0 for numbers
    INT4 cellsPerRow = 0;                // cells one row of all inputs takes
    std::vector<INT4> byColumns;         // the key columns, main key first
    std::vector<INT4> descendingColumns; // the columns named by DESCENDING
    bool caseBlind = false;              // NOCASE in force
    bool stopped = false;                // the reader gave up (ABORT): nothing runs
};

extern SortCommandState g_SortCommandState;
void mResetSortCommandState();

// The dispatcher's routines of SORT.
void mReadSortCommand(INT4& result);
void mSortCommand(INT4& result);
// The executor's work on the command state; false when it stopped with an error.
bool mSortColumns(SortCommandState& state, CellStore& store);
// Gives `outputColumn` R rows in new storage (text of the input's width, or numbers) and copies
// the input's cells in permutation order: output row i receives input row permutation[i - 1].
// False when the store refused the storage.
bool mPermuteColumnCells(INT4 inputOffset, INT4 outputColumn, const INT4* permutation, INT4 rows,
                         INT4 inputWidth, CellStore& store);
