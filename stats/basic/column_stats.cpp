#include "stats/basic/column_stats.h"

#include "columns/column_moments.h"
#include "columns/engine_utilities.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/basic/order_statistics.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/store_bridge.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr const char* kLabels[] = {"Sum of ",
                                   "Mean of ",
                                   "Standard deviation of ",
                                   "Maximum of ",
                                   "Minimum of ",
                                   "Total number of observations in ",
                                   "Range of ",
                                   "Number of missing in ",
                                   "Sum of squares (uncorrected) of ",
                                   "Number of nonmissing in ",
                                   "Type of data in "};

bool isCount(INT4 op) {
    return op == COLSTAT_ROWS || op == COLSTAT_MISSING || op == COLSTAT_NONMISSING;
}

// Non-missing and missing values among the admitted rows.
void countValues(INT4 column, INT4& n, INT4& m) {
    n = m = 0;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r) {
        if (mIsRowInMask(r) == 0)
            continue;
        if (mColumnValue(column, r) == kMissingValue)
            ++m;
        else
            ++n;
    }
}

// Fixed-point with the decimals for 5 significant digits.
void putFiveDigits(double v) {
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(v, 5, integerDigits, decimals);
    mLinePutFixed(v, 0, decimals);
}

// The result goes to the second argument (a constant, or one row of a column); false when the
// argument cannot take it.
bool storeResult(INT4 op, double value) {
    mSetSeverityLevel(4);
    const INT4 kind = mGetArgKind(2), id = mGetArgId(2);
    if (op == COLSTAT_DATA_TYPE && kind != ARG_CONSTANT) {
        mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
        return false;
    }
    if (kind == ARG_CONSTANT) {
        mSetConstantByRef(id, value);
        return true;
    }
    if (kind != ARG_COLUMN) {
        mQueueMessage(MSG_INVALID_STORAGE, ERROR_MSG);
        return false;
    }
    return mStoreColumn(id, &value, 1);
}

} // namespace

INT4 mGetDataTypeCode(INT4 kind, INT4 number, CellStore& store) {
    if (kind == ARG_COLUMN || kind == ARG_MATRIX) {
        const INT4 rows = mGetRCRowCtByRef(kind, number);
        if (rows < 1)
            return 10;
        const INT4 displayClass = mGetVarFormatClass(kind, number);
        if (displayClass != 1)
            return displayClass;
        const INT4 cells = kind == ARG_MATRIX ? rows * mGetRCColCtByRef(kind, number) : rows;
        const INT4 offset = mGetVarOffsetByRef(kind, number);
        std::vector<double> values(static_cast<std::size_t>(cells));
        for (INT4 i = 0; i < cells; ++i)
            values[static_cast<std::size_t>(i)] = store.real(offset + i + 1);
        return mIsIntegralData(values.data(), cells) != 0 ? 2 : 1;
    }
    double value = 0.0;
    if (kind == ARG_CONSTANT) {
        // A constant holding text (of any length) is text.
        if (mGetRCCharCtByRef(ARG_CONSTANT, number) > 0)
            return 0;
        mGetConstantByRef(number, value);
        if (value == kEmptyMarker)
            return 10;
    } else {
        // A literal: argument `number`, a quoted text or a number.
        if (mIsTextArgument(number) == 1)
            return 0;
        value = mGetArgNumber(number);
    }
    return std::fabs(value - std::round(value)) <= 0.01 ? 2 : 1;
}

INT4 mExecColumnStatistic(INT4 op, CellStore& store) {
    if (mGetErrorCount() > 0)
        return 0;
    const INT4 args = mGetArgCount();
    if (args < 2) {
        if (op == COLSTAT_DATA_TYPE) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
            return 0;
        }
        mSetSeverityLevel(3);
    } else if (args > 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    const INT4 kind = mGetArgKind(1), id = mGetArgId(1);
    if (op == COLSTAT_DATA_TYPE) {
        if (kind == ARG_MATRIX) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            return 0;
        }
    } else {
        mRequireColumnArg(1);
        if (mCommandFailed())
            return 0;
    }
    double result = 0.0;
    INT4 n = 0, m = 0;
    bool computed = false;
    if (kind == ARG_COLUMN) {
        countValues(id, n, m);
        if (n == 1 && op != COLSTAT_DATA_TYPE) {
            if (op == COLSTAT_STDEV || op == COLSTAT_RANGE) {
                mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
                return 0;
            }
            double lo = 0.0, hi = 0.0;
            mVariableMinMaxMasked(id, lo, hi, store);
            const double x = lo;
            result = op == COLSTAT_ROWS          ? n + m
                     : op == COLSTAT_MISSING     ? m
                     : op == COLSTAT_SUM_SQUARES ? x * x
                     : op == COLSTAT_NONMISSING  ? 1.0
                                                 : x;
            computed = true;
        } else if (n == 0) {
            if (isCount(op)) {
                result = op == COLSTAT_ROWS ? n + m : op == COLSTAT_MISSING ? m : 0.0;
                computed = true;
            } else if (m > 0 || op != COLSTAT_DATA_TYPE) {
                mQueueMessage(m > 0 ? MSG_ALL_MISSING : MSG_NO_DATA, ERROR_MSG);
                return 0;
            }
        }
    }
    if (!computed) {
        switch (op) {
        case COLSTAT_SUM:
        case COLSTAT_MEAN:
        case COLSTAT_STDEV:
        case COLSTAT_SUM_SQUARES: {
            double mean = kMissingValue, sd = kMissingValue;
            mColumnMeanStdDev(id, 1, mean, sd, store);
            if (mCommandFailed())
                return 0;
            result = op == COLSTAT_SUM     ? mean * n
                     : op == COLSTAT_MEAN  ? mean
                     : op == COLSTAT_STDEV ? sd
                                           : (n - 1) * (sd * sd + mean * mean) + mean * mean;
            break;
        }
        case COLSTAT_MAXIMUM:
        case COLSTAT_MINIMUM:
        case COLSTAT_RANGE: {
            double lo = 0.0, hi = 0.0;
            mVariableMinMaxMasked(id, lo, hi, store);
            result = op == COLSTAT_MAXIMUM ? hi : op == COLSTAT_MINIMUM ? lo : hi - lo;
            break;
        }
        case COLSTAT_ROWS:
            result = n + m;
            break;
        case COLSTAT_MISSING:
            result = m;
            break;
        case COLSTAT_NONMISSING:
            result = n;
            break;
        default:
            result = mGetDataTypeCode(kind, kind == ARG_NUMBER ? 1 : id, store);
            break;
        }
    }
    if (args == 2) {
        if (!storeResult(op, result))
            return 0;
    } else {
        mImportantOutput();
    }
    if (kind == ARG_COLUMN)
        mSetColumnStatisticTitle(op, id);
    mEchoPendingCommand();
    mLineSkip(3);
    mLinePutText(kLabels[op - 1]);
    mLinePutText(kind == ARG_NUMBER ? "" : mVariableName(kind, id));
    mLinePutText(" = ");
    if (isCount(op))
        mLinePutInteger(static_cast<INT4>(std::lround(result)), 0);
    else
        putFiveDigits(result);
    mLineEnd();
    if (op == COLSTAT_ROWS && m > 0) {
        mLinePutText("    Number of nonmissing =");
        mLinePutInteger(n, 5);
        mLinePutText("     Number of missing =");
        mLinePutInteger(m, 4);
        mLineEnd();
    }
    return 0;
}

INT4 mExecMedian(CellStore& store) {
    const INT4 args = mGetArgCount();
    if (args < 1 || args > 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    if (args == 1)
        mSetSeverityLevel(3);
    if (mGetArgKind(1) != ARG_COLUMN ||
        (args == 2 && mGetArgKind(2) != ARG_CONSTANT && mGetArgKind(2) != ARG_COLUMN)) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return 0;
    }
    const INT4 column = mGetArgId(1);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows < 1) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    std::vector<double> values;
    for (INT4 r = 1; r <= rows; ++r) {
        const double x = store.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + r);
        if (mIsRowInMask(r) != 0 && x < kMissingValue)
            values.push_back(x);
    }
    double median = kMissingValue;
    const INT4 k = static_cast<INT4>(values.size());
    if (k > 0) {
        const INT4 positions[2] = {(k + 1) / 2, (k + 2) / 2};
        mSelectOrderStatistics(k, values.data(), 2, positions);
        median = (values[static_cast<std::size_t>(positions[0] - 1)] +
                  values[static_cast<std::size_t>(positions[1] - 1)]) /
                 2;
    }
    mSetTitleOneList(29027, &column, 1);
    mEchoPendingCommand();
    mLineSkip(3);
    mLinePutText("Median of ");
    mLinePutText(mVariableName(COLUMN_VARIABLE, column));
    mLinePutText(" = ");
    putFiveDigits(median);
    mLineEnd();
    if (args == 1) {
        mImportantOutput();
    } else if (mGetArgKind(2) == ARG_CONSTANT) {
        mSetConstantByRef(mGetArgId(2), median);
    } else {
        mStoreColumn(mGetArgId(2), &median, 1);
    }
    return 0;
}
