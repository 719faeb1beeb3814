#include "columns/column_moments.h"

#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_constants.h"
#include "worksheet/row_mask.h"
#include "worksheet/variable_id.h"

#include <cmath>

namespace {

double missing() {
    return mGetConstsXMiss();
}

} // namespace

void mColumnMeanStdDev(const INT4& column, const INT4& useMask, double& mean, double& sd, CellStore& store) {
    mean = sd = missing();
    if (mGetErrorCount() > 0)
        return;
    // A text column holds no numbers: its cells are not read as values.
    const INT4 rows =
        mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0 ? 0 : mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    // the mask is asked row by row only when it leaves rows out
    const bool everyRow = useMask == 0 || mCountRowsInMask(rows) == rows;
    const double* cells = rows > 0 ? reinterpret_cast<const double*>(store.at(offset + 1)) : nullptr;
    const double xmiss = missing();
    auto counts = [&](INT4 row, double& value) {
        if (!everyRow && mIsRowInMask(row) == 0)
            return false;
        value = cells[row - 1];
        return value < xmiss;
    };
    double sum = 0.0;
    INT4 count = 0;
    double value;
    for (INT4 row = 1; row <= rows; ++row)
        if (counts(row, value)) {
            sum += value;
            ++count;
        }
    if (count == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    mean = sum / count;
    if (count == 1) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return;
    }
    double ss = 0.0;
    for (INT4 row = 1; row <= rows; ++row)
        if (counts(row, value))
            ss += (value - mean) * (value - mean);
    if (ss <= 0.0)
        mQueueMessage(MSG_IDENTICAL_VALUES, NOTE_MSG);
    sd = std::sqrt(ss / (count - 1));
}
