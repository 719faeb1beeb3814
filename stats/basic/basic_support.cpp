#include "stats/basic/basic_support.h"

#include "command/subcommand_loop.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "worksheet/engine_words.h"
#include "worksheet/var_storage.h"

bool mStoreColumn(INT4 column, const double* values, INT4 n) {
    if (!mMakeColumnStorage(n, column, 0, 1))
        return false;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 i = 0; i < n; ++i)
        g_CellStore.setReal(offset + i + 1, values[i]);
    return true;
}

bool mRetypeAtKeyboard(const SubcommandLine& line) {
    if (mInputAtInteractiveTerminal() && line.last == 0) {
        mFlushMessagesKeepState(); // shown, then the line may be typed again
        return true;
    }
    return false;
}

std::string mVariableName(INT4 kind, INT4 number) {
    std::string name = mFormatVarNameText(kind, number, 0);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}
