// The data window's editing commands on the current worksheet: inserting empty cells, rows and
// columns, moving columns to other numbers, clearing cells, and stepping the current cell to the
// next or previous column. Cells are inserted as missing values (blanks in text columns) and the
// cells below move down; inserted columns push the columns from there one number up. Each
// changed column is drawn again and marked for the exchange server. A refusal (no worksheet, no
// room) returns false with the reason in `message`, nothing changed.
#pragma once
#include "base/types.h"

#include <string>

struct CmCellBlock;

// Opens `count` empty cells at `row` in columns first to last: the cells from `row` down move
// `count` rows down. A column that ends above `row` is left alone.
bool mInsertGridCells(INT4 firstColumn, INT4 lastColumn, INT4 row, INT4 count, std::string& message);
// The same in every column of the worksheet that reaches `row`.
bool mInsertGridRows(INT4 row, INT4 count, std::string& message);
// Opens `count` empty columns at `column`: that column and the ones after it move `count`
// numbers up, with their names, formats and widths.
bool mInsertGridColumns(INT4 column, INT4 count, std::string& message);
// Moves columns first to last so that they come before column `before` as numbered now
// (kColumnLimit + 1 or more: after the last column in use), keeping their order; the columns
// between take the freed numbers. `movedTo` (when given) gets the first moved column's new number.
bool mMoveGridColumns(INT4 first, INT4 last, INT4 before, std::string& message, INT4* movedTo = nullptr);
// The cells of the block become missing values (blanks in text columns); cells past a column's
// end stay absent.
bool mClearGridCells(const CmCellBlock& block, std::string& message);
