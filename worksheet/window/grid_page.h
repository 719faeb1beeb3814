// What the data window draws, read from its worksheet without copying it: the grid's extent, the
// label and name of each column, and the texts of the cells of one page (the rows and columns in
// view), formatted as the worksheet shows them. A page is read from the worksheet's variables
// where they lie (the cell store while the worksheet is current, else their own buffers), so a
// column of ten million rows costs only the cells in view.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CmWorksheet;
class CmWorksheetView;

// The used part of the worksheet: the last column in use (0: none) and the longest column's rows.
struct CmGridExtent {
    INT4 lastColumn = 0;
    INT4 rows = 0;
};
CmGridExtent mGetGridExtent(const CmWorksheet& worksheet);
// The display position of the rightmost column in use (holding values or a name; 0: none), as
// the view orders the columns; `lastColumn` is the extent's.
INT4 mGetLastPositionInUse(const CmWorksheet& worksheet, const CmWorksheetView& view, INT4 lastColumn);

// After a value was typed into a numeric or date/time column of automatic width, the window's
// column is widened to the width its format now needs (a date with its time, a number in the
// exponential form), so that the values show whole; never narrowed, and text columns are left
// as they are (their texts run to the cell's edge). True when the width changed.
bool mWidenColumnForEntry(const CmWorksheet& worksheet, CmWorksheetView& view, INT4 column);

// The header of one grid column.
struct CmGridColumn {
    INT4 column = 0;   // the worksheet column shown
    std::string label; // "C1"
    std::string name;  // the column's name, "" when it has none
    bool text = false; // a text column
    bool hidden = false;
    double width = 0; // in column-width units
};
CmGridColumn mGetGridColumn(const CmWorksheet& worksheet, const CmWorksheetView& view, INT4 column);

// The display text of one cell of the worksheet: "*" for a missing numeric value, numbers by the
// column's format, texts as stored; "" past the column's end or for an absent column.
void mFormatGridCell(const CmWorksheet& worksheet, INT4 column, INT4 row, std::string& text);
// The same, but a number under the automatic format with all the digits that read back as the
// stored value, and a missing number or date as the window's clipboard missing-value text (cells
// copied out of the window).
void mFormatGridCellExact(const CmWorksheet& worksheet, INT4 column, INT4 row, std::string& text);

// The texts of rows firstRow .. firstRow + rows - 1 of the columns at display positions
// firstPosition .. firstPosition + columns - 1, row by row; a number under the automatic format
// with the digits that read back as the stored value, as many as the column's width holds.
std::vector<std::string> mGetGridPage(const CmWorksheet& worksheet, const CmWorksheetView& view,
                                      INT4 firstRow, INT4 rows, INT4 firstPosition, INT4 columns);
