// The end-of-command check of the cell store and its compaction. After every command the guard
// zone is checked and repaired, numbers too large to be data become the missing value (with a
// note), unknown missing counts of columns are counted, and the store is compacted: the columns,
// matrices and areas of a running macro are packed upward from cell 2001 in their order, and
// everything else (work areas, quoted texts of the command, released blocks) is gone.
#pragma once
#include "base/types.h"
#include "worksheet/cell_store.h"

// The check after each command; `context` is not used.
void mCheckCellStoreAfterCommand(CellStore& store, const INT4& context);
// The note that `converted` numbers of the column were too large to be data and became missing
// (nothing when 0).
void mNoteLargeValuesConverted(INT4 column, INT4 converted);
// Full compaction (mode 0).
void mCompactCellStore(CellStore& store);
// Mode 1 keeps only the areas of a running macro: the current worksheet's data has been copied
// out and its blocks count as free.
void mCompactCellStoreEx(CellStore& store, const INT4& mode);
