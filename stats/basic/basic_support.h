// Small helpers that the basic statistics commands share: message numbers, the values of a
// column and the test whether the command has failed so far.
#pragma once
#include "base/types.h"
#include "command/argument_values.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/variable_id.h"

#include <string>
#include <string_view>

struct SubcommandLine;

inline bool mCommandFailed() {
    return mGetSevereErrorCount() > 0 || mGetErrorCount() > 0;
}

// Row r (from 1) of a column of the current worksheet.
inline double mColumnValue(INT4 column, INT4 r) {
    return g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + r);
}

// Stores values(0..n-1) as the whole of the column (a new block); false when refused.
bool mStoreColumn(INT4 column, const double* values, INT4 n);

// A keyword line that failed: at the keyboard, unless it was the last line, its messages are
// shown and true says the line may be typed again; otherwise false (reading stops).
bool mRetypeAtKeyboard(const SubcommandLine& line);

// The variable's name as output lines show it (C1, K2, or its name), without trailing blanks.
std::string mVariableName(INT4 kind, INT4 number);

// Writes "* ERROR * " and the whole text as an error line and raises the error state.
inline void mPutErrorText(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}
