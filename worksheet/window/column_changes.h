// What the worksheet window does when a column of the current worksheet changed, and the order
// in which it steps through the columns.
#pragma once
#include "base/types.h"

// After column `column` of the current worksheet changed: pending state of the data window ends,
// the column is drawn again and marked among the changed columns, and the column's change notice
// goes out (the exchange links hear it).
void mNotifyColumnChanged(INT4 column);
// Redraws the column in the current worksheet's data window.
void mRedrawDataColumn(INT4 column);
// The data windows' listener to the worksheet's change notices: a column whose data changed is
// drawn again in its worksheet's window; a retitled, edited or reset worksheet's window is drawn
// again whole.
struct CmChangeNotice;
void mGridOnChangeNotice(const CmChangeNotice& notice, void* context);
// The kinds of notice it wants.
UINT4 mGridChangeKinds();

// The column `offset` places after `first` in the data window's column order (first + offset
// while the columns are shown in the worksheet's order); 0 when that lies outside 1..4000.
INT4 mGetColumnAtOffset(INT4 first, INT4 offset);
// The column after `column` in the same order (0 after the last).
INT4 mGetNextColumn(INT4 column);
// The current worksheet's used columns and its rows: last and first column in use (0 and 0 when
// none), the longest column's rows and the number of columns in use.
void mGetWorksheetExtent(INT4& lastColumn, INT4& firstColumn, INT4& rows, INT4& columns);
