// The cell texts of one column of a design dialog's table, as the dialogs' checks read them.
#pragma once
#include "base/cmstring.h"
#include "base/types.h"
#include "tablewidget/table_control.h"

#include <vector>

// `texts` is emptied and then gets the text of each of the first `rowCount` rows (from 0) of the
// table's column, at most 512 characters each, trimmed of blanks at both ends.
void mReadTableColumnStrings(TableWindow table, INT4 column, INT4 rowCount, std::vector<CmString>& texts);
