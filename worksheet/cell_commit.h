// Commitment of the cell store's pages. The store is reserved as address space at start-up;
// the allocator commits the pages of cells before it hands them out, within a memory budget
// that refuses requests that would overload the machine, and gives pages back after compaction.
#pragma once
#include "worksheet/cell_store.h"

// Makes cells position+1 .. position+count usable, charging the request to the budget. False
// when the budget refuses it, the range lies outside the store or the system refuses the pages.
bool mCommitCells(CellIndex position, CellIndex count);
// The same without adding the request to the memory counted as in use.
bool mCheckCommitCells(CellIndex position, CellIndex count);
// Gives back the pages that follow the page holding cell top+1; returns 0.
INT4 mDecommitAboveTop(const CellStoreState& state);

// The share of available memory that worksheets may use: the general preference
// "MaxPercentOfFreeMemory" (10 to 100, default 50), halved.
double mGetFreeMemoryFraction();
void mSetFreeMemoryPercent(INT4 percent);

// Forgets the budget so that the next request measures it again. Tests pass the available
// memory to assume (in bytes) instead of measuring it; a negative value measures.
void mResetCommitBudget(double assumedAvailableBytes = -1.0);
