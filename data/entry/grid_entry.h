// A value typed into a cell of the data window, stored with the checks of SET: in a numeric (or
// empty) column the text must be one value as SET reads it (a number, "*" for the missing value,
// a stored constant); in a text column it is stored as the cell's text (cut to 80 characters). An
// empty entry clears the cell (missing value, or blank text) when the cell exists and changes
// nothing past the column's end.
#pragma once
#include "base/types.h"

#include <string>

// Stores `text` (Windows-1252) in column `column`, row `row` of the current worksheet, growing the
// column with missing values (blanks) when the row lies past its end; false with the reason in
// `message` when the entry is refused.
bool mEnterGridCell(INT4 column, INT4 row, const std::string& text, std::string& message);
