// Levels of columns, row sorting by columns and the by-variable cell index.
//
// Levels table (a real work area addressed by the index L of its first level): cell L-1 holds
// the level count k, L..L+k-1 the levels (numbers, or for a text column the row of the first
// row holding each text), then the column's text width (0 for numbers), the closeness tolerance
// tol, the data offset, the row count and 0. Two numbers are one level when they differ by at
// most |x| 1E-12 + tol, tol = 1E-12 x 0.01 x max(-lo, hi) over the column's values (0 for text).
//
// Cell index (an integer work area addressed by T): T-1 holds m, the rows listed; T..T+m-1 the
// rows ordered by cell; T+m the by-variable count s; T+m+1..T+m+s their level counts; T+m+s+1
// the index C of the cell starts; C-1 the cell count; C..C+cells the starts (1-based positions
// in the listed rows; cell c holds positions start(c)..start(c+1)-1). The last by-variable
// varies fastest.
//
// Engine routines: arguments by reference, arrays 1-based. Inconsistencies go to the
// internal-error report under "UTILITY "; refused work areas leave their message and return.
#pragma once
#include "base/types.h"

#include <cstdint>
#include <memory>
#include <vector>

class CellStore;

// Levels of a column over its rows 1..rows, or over list(1..rows) when listFlag is 1: sorted
// for numbers and alphabetical text, in order of first appearance (text in worksheet order) or
// by rank (custom order). With codeFlag 1, codes(i) += (level of the i-th row taken - 1) x
// multiplier.
void mGetLevels(const INT4& offset, const INT4& rows, const INT4& column, const INT4& listFlag,
                const INT4* list, const INT4& codeFlag, const INT4& multiplier, INT4* codes, INT4& k, INT4& L,
                CellStore& store);
// As mGetLevels, where the caller knows the extremes lo and hi of a numeric column's values (the
// missing value left out; both 0 when there are none): the column is not read again for them.
void mGetLevelsOfExtremes(const INT4& offset, const INT4& rows, const INT4& column, const INT4& listFlag,
                          const INT4* list, const INT4& codeFlag, const INT4& multiplier, INT4* codes,
                          INT4& k, INT4& L, double lo, double hi, CellStore& store);
// The order in which the value order of a text column lists its distinct values, for a caller
// that holds them sorted: `firstRows` gives, for each value in the caller's order, the first row
// (from 1) holding it. Returns the indexes into `firstRows` in the column's value order: as
// given for the alphabetical order (and for numbers), by first row for the worksheet order, by
// rank in the user's list and then by first row for a user order.
std::vector<INT4> mIndexesInValueOrder(INT4 column, const std::vector<INT4>& firstRows, CellStore& store);
// Sorted levels; the missing value is a level of its own after all numbers, a blank text one
// before all texts.
void mSortedLevels(const INT4& offset, const INT4& rows, const INT4& column, const INT4& listFlag,
                   const INT4* list, const INT4& codeFlag, const INT4& multiplier, INT4* codes, INT4& k,
                   INT4& L, CellStore& store);
// Levels in order of first appearance; for a text column with a custom value order then by rank.
void mLevelsInFirstOrder(const INT4& offset, const INT4& rows, const INT4& column, const INT4& listFlag,
                         const INT4* list, const INT4& codeFlag, const INT4& multiplier, INT4* codes, INT4& k,
                         INT4& L, CellStore& store);
// Sorted levels over all rows or the rows in the row mask; missing numbers and blank texts left
// out.
void mFindDistinctValuesMasked(const INT4& offset, const INT4& rows, const INT4& column, const INT4& maskFlag,
                               INT4& k, INT4& L, CellStore& store);
void mSortedLevelsMasked(const INT4& column, const INT4& maskFlag, INT4& k, INT4& L, CellStore& store);

// Level number of a row: 0 for a missing number or a blank text, -1 when it is no level.
void mLevelOfRow(const INT4& offset, const INT4& row, INT4& level, const INT4& L, CellStore& store);
void mLevelOfVariableRow(const INT4& column, const INT4& row, INT4& level, const INT4& L, CellStore& store);
// The level numbers of rows 1..rows, as mLevelOfRow gives each: for a numeric table through its
// levels sorted once (log k a row, so a column with a level per row costs n log n).
std::vector<INT4> mLevelsOfRows(const INT4& offset, const INT4& rows, const INT4& L, CellStore& store);
// The i-th level of a numeric table.
double mNumericLevel(const INT4& i, const INT4& L, CellStore& store);
// Level number of a text (exact 1: equal; else equal apart from case) or of a number; 0 for a
// text starting with a blank or the missing value, -1 when not found.
void mFindLevel(const INT4& exact, const char* text, const INT4& length, INT4& level, const INT4& L,
                CellStore& store);
void mFindLevel(const INT4& exact, const double& value, INT4& level, const INT4& L, CellStore& store);
// The row's text against blanks: 0 all blank, 1 / -1 by its first non-blank character.
void mCompareTextWithBlank(const INT4& offset, const INT4& row, const INT4& width, INT4& result,
                           CellStore& store);
// Binary search of the text of row textRow among the sorted text levels of L.
void mSearchTextLevel(const INT4& textRow, const INT4& L, INT4& found, INT4& position, CellStore& store);

// Sorts index(1..n) of rows by the column's values in its value order (stable).
void mSortRowsByColumn(const INT4& column, const INT4& n, INT4* index, const INT4& descending,
                       const INT4& caseBlind, CellStore& store);
// The values(0..n-1) of a numeric column in the order mSortRowsByColumn gives its rows from the
// index 1..n, bit for bit (zeros keep their signs), written to out(0..n-1) with no index of rows
// beside them: the values' ordered bits are sorted in out and turned back, and only the runs whose
// rows the values cannot order (near ties, zeros of both signs) are looked up among the rows.
// False when a value is not a number: out then holds nothing of use.
bool mSortColumnValues(const double* values, const INT4& n, const INT4& descending, uint64_t* out);
// Stable merge sort of index(1..n) of rows by the values at offset (text of `width` characters).
void mSortRowIndex(const INT4& offset, const INT4& n, const INT4& width, INT4* index, const INT4& descending,
                   const INT4& caseBlind, CellStore& store);
// Stable sort of index(1..n) by keys(1..n) (the keys move along).
void mSortByIntegerKey(INT4* keys, INT4* index, const INT4& n, const INT4& descending, CellStore& store);

// Cell index of the s by-variables columns(1..s) over their rows, or over list(1..listCount)
// when listFlag is 1. T is 0 when nothing was built ("Too many groups." or a refused area).
void mBuildCellIndex(const INT4& s, const INT4* columns, const INT4& listFlag, const INT4& listCount,
                     const INT4* list, INT4& T, CellStore& store);
// Starts a walk over the cells (direction 0 forward, 1 backward); returns the cell count.
INT4 mFirstCell(const INT4& T, const INT4& s, const INT4& direction, INT4* counters, CellStore& store);
// Moves to the next or previous cell: its row count and the slot of its first listed row.
void mStepCell(const INT4& T, const INT4& s, const INT4& direction, INT4* counters, INT4& rowCount,
               INT4& firstRow, CellStore& store);
