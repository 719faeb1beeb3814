#include "command/argument_values.h"

#include "command/token_scanner.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>

namespace {

constexpr double kIntegerLimit = 2147000000.0;

INT4 rowsOf(INT4 kind, INT4 number) {
    CmWorksheet* sheet = mGetCurrentWorksheet();
    CmVariable* variable = sheet != nullptr ? sheet->mFindVariable(number, kind) : nullptr;
    if (variable == nullptr || variable->cmVarData.mIsEmpty())
        return 0;
    return variable->cmVarData.mGetRowCt();
}

} // namespace

double mGetArgReal(const INT4& n) {
    if (n > g_StatementState.iArgCount || n < 1) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0.0;
    }
    switch (mGetArgKind(n)) {
    case ARG_CONSTANT: {
        const double value = mScanConstantValue(mGetArgId(n));
        if (value == kEmptyMarker) {
            if (mGetSevereErrorCount() == 0)
                mQueueMessage(MSG_UNDEFINED_CONSTANT, ERROR_MSG);
            return 0.0;
        }
        return value;
    }
    case ARG_COLUMN:
    case ARG_MATRIX:
        mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
        return 0.0;
    default:
        return mGetArgNumber(n);
    }
}

double mGetArgRealAlias(const INT4& n) {
    return mGetArgReal(n);
}

INT4 mGetArgInteger(const INT4& n) {
    const INT4 before = mGetErrorCount();
    const double value = mGetArgReal(n);
    if (mGetErrorCount() > before)
        return 0;
    if (value == kMissingValue) {
        mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
        return 0;
    }
    if (value > kIntegerLimit) {
        mQueueMessage(MSG_ARGUMENTS_TOO_LARGE, ERROR_MSG);
        return 0;
    }
    if (value < -kIntegerLimit) {
        mQueueMessage(MSG_ARGUMENTS_TOO_SMALL, ERROR_MSG);
        return 0;
    }
    const double nearest = std::floor(value + 0.5);
    if (std::fabs(value - nearest) > 0.01) {
        mQueueMessage(MSG_NOT_INTEGER, ERROR_MSG);
        return 0;
    }
    return static_cast<INT4>(nearest);
}

void mRequireColumnArg(const INT4& n) {
    if (n < 1 || n > g_StatementState.iArgCount)
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
    else if (mGetArgKind(n) != ARG_COLUMN)
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
}

void mCheckColumnArgs(const INT4& minimum, const INT4& maximum) {
    const INT4 count = g_StatementState.iArgCount;
    if (count < minimum) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return;
    }
    if (count > maximum) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    for (INT4 n = 1; n <= count; ++n) {
        if (mGetArgKind(n) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
    }
}

void mCheckEqualLengths(INT4& length, const INT4& n, const INT4* variables) {
    length = 0;
    if (n < 1 || variables == nullptr) {
        mPutInternalError("FREEREAD", "417600");
        return;
    }
    for (INT4 i = 0; i < n; ++i) {
        const INT4 rows = rowsOf(variables[2 * i], variables[2 * i + 1]);
        if (rows == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return;
        }
        if (i == 0)
            length = rows;
        else if (rows != length) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return;
        }
    }
}
