// The Go To dialog of the data window (Editor menu, Ctrl+G): the cell to make current, as a column
// (C12, 12 or a column's name) and a row number.
#pragma once
#include "base/types.h"

#include <string>

// Reads the Go To dialog's column text: "C12" or "12" (C1 to C4000) or the name of a column of the
// current worksheet (quotes around it allowed). 0, with `message` set, when it names no column.
INT4 mReadGoToColumn(const std::string& text, std::string& message);
// Reads the row text: a whole number of 1 or more. 0, with `message` set, when it is not one.
INT4 mReadGoToRow(const std::string& text, std::string& message);

// Asks for the cell to go to, starting from `row` and `column` (the current cell); true when the
// user chose one, which is then in `row` and `column`. A column or row that cannot be read keeps
// the dialog open with a message and the focus on its field.
bool mAskGoToCell(INT4& row, INT4& column);
