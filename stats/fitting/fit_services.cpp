#include "stats/fitting/fit_services.h"

#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"

#include <algorithm>
#include <string>

void mPrintCasesUsed(INT4 used, INT4 rows, bool frequency) {
    if (used == rows)
        return;
    mLinePutInteger(used, 5);
    mLinePutText(" cases were used");
    mLineEnd();
    mLinePutInteger(rows - used, 5);
    mLinePutText(" cases contained missing values");
    mLineEnd();
    if (frequency) {
        mLinePutText("      or was a case with zero frequency.");
        mLineEnd();
    }
    mLineEnd();
}

void mPrintFrequencyLine(bool frequency, INT4 column) {
    if (!frequency)
        return;
    std::string name = mFormatVarNameText(COLUMN_VARIABLE, column, 0);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    mLinePutText("Frequency:  ");
    mLinePutText(name);
    mLineEnd();
}

void mPrintLabelledCount(double statistic, INT4 df, double p) {
    mLinePutFixed(statistic, 11, 3);
    mLineSkip(1);
    mLinePutInteger(df, 5);
    mLinePutFixed(p, 7, 3);
    mLineEnd();
}

void mClampProbability(double& p) {
    p = std::clamp(p, 1e-12, 1.0 - 1e-12);
}

bool mCheckObservationTotal(double total) {
    if (total <= 2147483647.0)
        return true;
    const std::string text = "Total number of observations must be < = 2147483647.";
    mPutErrorLine(static_cast<INT4>(text.size()), text);
    mQueueMessage(0, ERROR_MSG);
    return false;
}

void mStoreResultConstant(INT4 constant, double value) {
    if (constant != 0)
        mSetConstant(constant, value);
}
