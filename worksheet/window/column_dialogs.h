// The column dialogs of the worksheet window: description, value order, numeric format, text
// format, width and date/time format, each run for a list of variables of one kind of a
// worksheet (2 stored constants, 3 columns, 4 matrices). A dialog starts from the settings of the
// first selected variable (`first`, a variable number; 0 or one not in the list: the list's
// first) and, on OK, gives its settings to every listed variable through the worksheet's own
// setters; the worksheet is marked changed and the project manager is told. Numbers outside the
// kind's range are left out. Each returns true when it changed something.
#pragma once
#include "base/types.h"

#include <vector>

class CmWorksheet;

// Control ids of the dialogs (for the front ends and the tests that act for the user).
enum : UINT4 {
    kColDlgDescription = 5401,    // edit: the description
    kColDlgAlphabetical = 5411,   // radio: alphabetical value order
    kColDlgWorksheetOrder = 5412, // radio: order of occurrence in the worksheet
    kColDlgAutomatic = 5421,      // radio: automatic numeric format
    kColDlgFixed = 5422,          // radio: fixed decimal
    kColDlgExponential = 5423,    // radio: exponential
    kColDlgDecimals = 5424,       // edit: decimal places
    kColDlgWidth = 5431,          // edit: the column width in characters
    kColDlgPattern = 5441,        // edit: the date/time pattern
};

bool mDoColumnDescriptionDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers,
                                INT4 first);
bool mDoValueOrderDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4 first);
bool mDoNumericFormatDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4 first);
// The text format has no settings: the listed columns are given it at once.
bool mDoTextFormat(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4 first);
bool mDoColumnWidthDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4 first);
bool mDoDateTimeFormatDialog(CmWorksheet& worksheet, INT4 kind, const std::vector<INT4>& numbers, INT4 first);
