// Storage of the current worksheet's columns and matrices in the cell store. Each column or
// matrix that holds data is one block of the store; its variable data records the block as a
// storage descriptor (offset, cell count, column count, text width, missing count). These
// engine routines give variables blocks, place result blocks under columns, release, drop and
// erase variables, insert and delete rows in place and copy values into columns.
//
// Addressing: row r of a numeric column is cell offset+r; a text column of width w takes
// c = (w-1)/8+1 cells a row, row r being cells offset+(r-1)c+1 .. offset+rc (8 characters a
// cell, blank-padded); element (r, k) of a matrix of R rows is cell offset + r + R(k-1).
//
// A refused request (messages 29, 96, 114 with severity 4, or an internal error) leaves the
// variable and the store exactly as they were.
#pragma once
#include "base/types.h"
#include "worksheet/cell_store.h"

#include <cmath>

inline constexpr double kBigValue = 1.001E18; // magnitudes from here on are not data
inline constexpr INT4 kMaxColumns = 4000;
inline constexpr INT4 kMaxConstants = 1000;
inline constexpr INT4 kMaxMatrices = 100;
inline constexpr INT4 kMacroAreaKind = 101; // areas of a running macro, in mReleaseVarStorage

// Column allocation flags.
enum : INT4 {
    ALLOC_KEEP_FORMAT = 1, // no reset of the column's format, width and text width
    ALLOC_NO_NOTICE = 2    // no change mark and data-window update after the allocation
};

// The one test of a missing number, shared by every reader and by the end-of-command check:
// the missing value, or a magnitude of 1.001E18 or more (which the end of the command turns
// into the missing value).
inline bool mIsMissingNumber(double v) {
    return v == kMissingValue || std::fabs(v) >= kBigValue;
}
// A value that the end-of-command check replaces by the missing value.
inline bool mIsTooLargeForData(double v) {
    return v != kMissingValue && std::fabs(v) >= kBigValue;
}

// The storage descriptor of a variable of the current worksheet; all 0 (missing count 0) when
// it has no object or no worksheet is current.
struct VarStorage {
    INT4 offset = 0;
    INT4 cells = 0;
    INT4 cols = 0;
    INT4 width = 0;
    INT4 missing = 0;
};
VarStorage mGetVarStorage(INT4 kind, INT4 number);

// Cells per row: 1 for a numeric column, a constant or a matrix, (w-1)/8+1 for a text column
// of width w, 0 for any other kind.
INT4 mGetCellsPerRow(const INT4& kind, const INT4& number);
// Cells of n characters, (n-1)/8+1, and the remainder (n-1) mod 8.
void mCellsForChars(const INT4& n, INT4& cells, INT4& remainder);
// Cell of element (row, col) of a block of `rows` rows at `offset`, column-major.
INT4 mElementIndex(const INT4& offset, const INT4& rows, const INT4& row, const INT4& col);

// Numeric column storage for n rows (n = 0 releases it). `fresh` 0 keeps the present block when
// it holds at least n cells; any other value always takes a new block at the top.
void mAllocColumnStorage(const INT4& rows, const INT4& column, const INT4& flags, const INT4& fresh,
                         CellStore& store);
// mAllocColumnStorage for a command that writes the rows next: true when the column now has
// `rows` rows. The storage refuses silently (the column left as it was) while a severe error of
// the command stands, so the rows are what tells a column made from one refused.
bool mMakeColumnStorage(INT4 rows, INT4 column, INT4 flags, INT4 fresh);
// Matrix storage for rows × cols elements; `reserved` must be 0.
void mAllocMatrixStorage(const INT4& rows, const INT4& cols, const INT4& matrix, const INT4& reserved,
                         const INT4& fresh, CellStore& store);
// Text column storage for n rows of w characters (1 to 80), always a new block.
void mAllocTextColumnStorage(const INT4& rows, const INT4& width, const INT4& column, CellStore& store);
// Makes n rows' worth of cells at offset L (L = 0: the column's present offset) the column's
// block. Commands build a result in a work area and then declare it the column.
void mPlaceColumnStorage(const INT4& rows, const INT4& column, const INT4& location);
// Book-keeping before a variable gets a new block of `newCells` cells: the old block becomes
// garbage that the next compaction reclaims (its cells stay readable until then).
void mReleaseVarStorage(const INT4& kind, const INT4& number, const INT4& newCells, const INT4& fresh,
                        const INT4& mode);
// Erases a variable (name, data, object) / only its data.
void mDropVariable(const INT4& kind, const INT4& number);
void mDropVariableData(const INT4& kind, const INT4& number);
// Opens k rows after row r in each of the `count` listed columns; the caller fills them.
void mInsertRowsInPlace(const INT4* columns, const INT4& count, const INT4& row, const INT4& rows,
                        CellStore& store);
// Moves the rows after r+k of the column down to follow row r; the cell count stays (the caller
// sets it).
void mDeleteRowsInPlace(const INT4& column, const INT4& row, const INT4& rows, CellStore& store);
// For i = 1..n: mode 1 stores values[i-1] truncated toward zero into integer slot offset+i,
// mode 2 stores it into cell offset+i.
void mStoreValues(const INT4& mode, const INT4& count, const INT4& offset, const double* values,
                  CellStore& store);
// Gives the column a new block of n rows and fills it from 32-bit integers / 8-byte cells.
void mStoreIntegersAsColumn(const INT4& column, const INT4& count, const INT4* values, CellStore& store);
void mStoreCellsAsColumn(const INT4& column, const INT4& count, const double* values, CellStore& store);
// Every row of the column becomes blanks (text) or the missing value (numeric).
void mClearColumnCells(const INT4& column, CellStore& store);
// 1 when row `row` of the block at `offset` is missing: a missing number (width 0), or a text
// row that is blank.
INT4 mIsCellMissing(const INT4& offset, const INT4& row, const INT4& width, const CellStore& store);
