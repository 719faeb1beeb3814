// Start-up sizing of the cell store: the store is one reservation of address space, committed
// page by page as it is used (worksheet/cell_commit.h).
#pragma once
#include "worksheet/cell_store.h"

// Reserves `requestCells` cells, retrying with 75% of the request while the system refuses,
// and sets the store size to the reserved count minus 8. At 10,000 cells or fewer it gives up,
// shows message 1048 and returns false. Any earlier store is released first.
bool mSizeCellStore(CellIndex requestCells);

// The start-up form. Address space costs no memory on a 64-bit host, so the whole range of
// cell numbers is reserved (at least the "GetMinWorksheetCells" minimum); the memory actually
// used is bounded by the commitment budget.
bool mSizeCellStore();

// Hands the store's reservation back; the store then has size 0.
void mReleaseCellStore();

// The minimum cell count of the store (preference "GetMinWorksheetCells", default 100,000).
CellIndex mGetMinWorksheetCells();
// Set from the preferences at start-up, before the store is sized.
void mSetMinWorksheetCells(CellIndex cells);
