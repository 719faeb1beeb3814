#include "stats/basic/row_stats.h"

#include "command/argument_values.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "stats/basic/basic_support.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr double kProductLimit = 86.0; // ln(|p| + 1) + ln(|x| + 1) at or above it overflows

struct Input {
    bool column = false;
    INT4 rows = 1;
    INT4 offset = 0;
    double value = 0.0;
};

} // namespace

double mRowStatistic(INT4 op, double* values, INT4 k, INT4 missing) {
    if (op == ROWSTAT_MISSING)
        return missing;
    if (op == ROWSTAT_NONMISSING)
        return k;
    if (op == ROWSTAT_COUNT)
        return missing + k;
    if (k == 0)
        return kMissingValue;
    double sum = 0.0, squares = 0.0;
    for (INT4 i = 0; i < k; ++i) {
        sum += values[i];
        squares += values[i] * values[i];
    }
    const double mean = sum / k;
    switch (op) {
    case ROWSTAT_SUM:
    case ROWSTAT_SUM_ALT:
        return sum;
    case ROWSTAT_MEAN:
        return mean;
    case ROWSTAT_STDEV: {
        if (k == 1)
            return kMissingValue;
        double ss = 0.0;
        for (INT4 i = 0; i < k; ++i)
            ss += (values[i] - mean) * (values[i] - mean);
        return std::sqrt(ss / (k - 1));
    }
    case ROWSTAT_MINIMUM:
        return *std::min_element(values, values + k);
    case ROWSTAT_MAXIMUM:
        return *std::max_element(values, values + k);
    case ROWSTAT_RANGE:
        return k == 1 ? kMissingValue
                      : *std::max_element(values, values + k) - *std::min_element(values, values + k);
    case ROWSTAT_MEDIAN:
        std::sort(values, values + k);
        return (values[(k - 1) / 2] + values[k / 2]) / 2;
    default:
        return squares;
    }
}

INT4 mExecRowStatistic(INT4 op, CellStore& store) {
    const INT4 n = mGetArgCount();
    if (n < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    std::vector<Input> inputs;
    INT4 resultRows = 1;
    INT4 empty = 0;
    bool listLine = false, etc = false;
    for (INT4 i = 1; i < n; ++i) {
        Input in;
        const INT4 kind = mGetArgKind(i);
        if (kind == ARG_MATRIX) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return 0;
        }
        if (kind == ARG_COLUMN) {
            const INT4 column = mGetArgId(i);
            in.column = true;
            in.rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            in.offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
            if (in.rows < 1) {
                ++empty;
                if (!listLine) {
                    mLineEnd();
                    mLinePutText("No Data in ");
                    listLine = true;
                }
                const std::string name = mVariableName(COLUMN_VARIABLE, column);
                if (!etc && mLineHasRoom(32)) {
                    mLinePutChar(' ');
                    mLinePutText(name);
                } else {
                    etc = true;
                }
            }
            resultRows = std::max(resultRows, in.rows);
        } else {
            in.value = mGetArgReal(i);
            if (mCommandFailed())
                return 0;
        }
        inputs.push_back(in);
    }
    if (listLine) {
        if (etc)
            mLinePutText("etc.");
        mLineEnd();
        mLineEnd();
    }
    if (empty == n - 1) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    const INT4 resultKind = mGetArgKind(n), resultId = mGetArgId(n);
    if (!(resultKind == ARG_COLUMN || (resultKind == ARG_CONSTANT && resultRows == 1))) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return 0;
    }
    std::vector<double> result(static_cast<std::size_t>(resultRows));
    std::vector<double> values(inputs.size());
    for (INT4 r = 1; r <= resultRows; ++r) {
        INT4 k = 0, missing = 0;
        for (const Input& in : inputs) {
            if (in.column && in.rows < r)
                continue;
            const double x = in.column ? store.real(in.offset + r) : in.value;
            if (x == kMissingValue)
                ++missing;
            else
                values[static_cast<std::size_t>(k++)] = x;
        }
        result[static_cast<std::size_t>(r - 1)] = mRowStatistic(op, values.data(), k, missing);
    }
    if (resultKind == ARG_CONSTANT)
        mSetConstantByRef(resultId, result[0]);
    else
        mStoreColumn(resultId, result.data(), resultRows);
    return 0;
}

INT4 mExecPartialSums(CellStore& store) {
    mCheckColumnArgs(2, 2);
    if (mCommandFailed())
        return 0;
    const INT4 in = mGetArgId(1), out = mGetArgId(2);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, in);
    if (rows < 1) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    const bool products = std::memcmp(g_StatementState.szCommandWord, "PARP", 4) == 0;
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, in);
    std::vector<double> result(static_cast<std::size_t>(rows), kMissingValue);
    double running = products ? 1.0 : 0.0;
    for (INT4 r = 1; r <= rows; ++r) {
        if (mIsRowInMask(r) == 0)
            continue;
        const double x = store.real(offset + r);
        if (running == kMissingValue || x == kMissingValue) {
            running = kMissingValue;
        } else if (products) {
            if (std::log(std::fabs(running) + 1) + std::log(std::fabs(x) + 1) >= kProductLimit) {
                for (INT4 s = r; s <= rows; ++s)
                    mQueueMessage(MSG_OUT_OF_BOUNDS, NOTE_MSG);
                break;
            }
            running *= x;
        } else {
            running += x;
        }
        result[static_cast<std::size_t>(r - 1)] = running;
    }
    mStoreColumn(out, result.data(), rows);
    return 0;
}
