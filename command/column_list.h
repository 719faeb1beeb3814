// The column list of command text that the design dialogs and the model commands write: each
// column by its name in apostrophes or as its C-number, separated by blanks, with the line
// broken by "&" once it has grown past 70 characters.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"

#include <vector>

// Replaces `text` by the list of `columns` (numbers in the current worksheet). With
// `quoteNames`, a named column is written as 'name', every other column as C and its number;
// each is followed by one blank. Before a column, when the count of characters written since
// the last break (names and identifiers, without apostrophes and blanks) exceeds 70, "&\n" is
// written and the count starts again.
void mAppendColumnList(const std::vector<INT4>& columns, CmString& text, bool quoteNames);
