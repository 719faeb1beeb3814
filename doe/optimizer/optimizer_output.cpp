#include "doe/optimizer/optimizer_output.h"

#include "services/variable_kind.h"
#include "session/output_functions.h"
#include "worksheet/access.h"

#include <algorithm>

std::vector<INT4> g_pi4TempCoefColumns;
bool g_bTempCoefColumns = false;

void mStartOptimizerOutput() {
    mSetOutputTitle("Response Optimization");
    mPutImportant();
    mReadyOutput();
}

void mPutOptimizerLine(const std::string& text) {
    if (!text.empty())
        mPutTextString(text.c_str());
    mPutLine();
}

void mPutOptimizerRight(const std::string& text, INT4 width) {
    const INT4 pad = std::max<INT4>(0, width - static_cast<INT4>(text.size()));
    mPutTextString((std::string(static_cast<std::size_t>(pad), ' ') + text).c_str());
}

INT4 mOptimizerDecimals(const std::vector<double>& values) {
    if (values.empty())
        return 0;
    INT4 width = 0, decimals = 0;
    mFormatArrayVector(values, 6, 5, 8, width, decimals);
    return decimals;
}

void mEraseTempCoefColumns(INT4 count) {
    if (g_bTempCoefColumns) {
        for (INT4 i = 0; i < count && i < static_cast<INT4>(g_pi4TempCoefColumns.size()); ++i)
            mEraseVariable(COLUMN_VARIABLE, g_pi4TempCoefColumns[static_cast<std::size_t>(i)]);
    }
    g_bTempCoefColumns = false;
    g_pi4TempCoefColumns.clear();
}

void mEndOptimizerOutput(INT4 responses) {
    mEraseTempCoefColumns(responses);
}
