#include "stats/timeseries/lag_difference.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "stats/basic/walsh.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/store_bridge.h"

#include <cmath>

namespace {

constexpr INT4 kMaxLagArguments = 160;

// The lag given as argument n, rounded; 0 after message 2 when below 1.
INT4 lagArgument(INT4 n) {
    const double k = mGetArgReal(n);
    if (!(k < kMissingValue) || std::lround(k) < 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        return 0;
    }
    return static_cast<INT4>(std::min<double>(std::lround(k), 2147000000.0));
}

struct Source {
    std::vector<double> values; // rows 1..r at 0..r-1
    INT4 first = 0, last = 0;
};

// The source's values and its rows in effect; false after the error line when those are not
// consecutive.
bool readSource(INT4 column, Source& s) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    s.values.assign(static_cast<std::size_t>(rows), kMissingValue);
    for (INT4 r = 1; r <= rows && offset != 0; ++r)
        s.values[static_cast<std::size_t>(r - 1)] = g_CellStore.real(offset + r);
    mGetRowRange(COLUMN_VARIABLE, column, s.first, s.last);
    for (INT4 r = s.first; r <= s.last && r >= 1; ++r) {
        if (mIsRowInMask(r) == 0) {
            mPutErrorLine(40, "Subset must consist of consecutive rows.");
            return false;
        }
    }
    return true;
}

INT4 rowsInEffect(const Source& s) {
    return s.first >= 1 && s.last >= s.first ? s.last - s.first + 1 : 0;
}

} // namespace

std::vector<double> mLaggedColumn(const std::vector<double>& source, INT4 first, INT4 last, INT4 lag) {
    std::vector<double> out(source);
    for (INT4 i = first; i <= last; ++i)
        out[static_cast<std::size_t>(i - 1)] =
            i < first + lag ? kMissingValue : source[static_cast<std::size_t>(i - 1 - lag)];
    return out;
}

std::vector<double> mDifferencedColumn(const std::vector<double>& source, INT4 first, INT4 last, INT4 lag) {
    std::vector<double> out(source);
    for (INT4 i = first; i <= last; ++i) {
        double v = kMissingValue;
        if (i >= first + lag) {
            const double a = source[static_cast<std::size_t>(i - 1)],
                         b = source[static_cast<std::size_t>(i - 1 - lag)];
            if (a < kMissingValue && b < kMissingValue)
                v = a - b;
        }
        out[static_cast<std::size_t>(i - 1)] = v;
    }
    return out;
}

void mExecLag() {
    const INT4 count = mGetArgCount();
    if (count < 2 || count > kMaxLagArguments) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    INT4 lag = 1, sourceArg = 1;
    if (mGetArgKind(1) <= ARG_CONSTANT) {
        if (count != 3) {
            mQueueMessage(MSG_ARGUMENT_CONFLICT, ERROR_MSG);
            return;
        }
        if (mGetArgKind(2) != ARG_COLUMN || mGetArgKind(3) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
        lag = lagArgument(1);
        sourceArg = 2;
    } else {
        for (INT4 i = 1; i <= count; ++i) {
            if (mGetArgKind(i) != ARG_COLUMN) {
                mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
                return;
            }
        }
    }
    if (mGetErrorCount() > 0)
        return;
    Source s;
    if (!readSource(mGetArgId(sourceArg), s))
        return;
    const INT4 outputs = count - sourceArg;
    if (lag + outputs > rowsInEffect(s)) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return;
    }
    // every output from the source as it was before the command
    for (INT4 j = 0; j < outputs; ++j) {
        const std::vector<double> out = mLaggedColumn(s.values, s.first, s.last, lag + j);
        if (!mStoreColumn(mGetArgId(sourceArg + 1 + j), out.data(), static_cast<INT4>(out.size())))
            return;
    }
}

void mExecDiff() {
    const INT4 count = mGetArgCount();
    if (count > 2 && !(count == 3 && mGetArgKind(1) <= ARG_CONSTANT)) {
        mExecWalshDifferences(g_CellStore);
        return;
    }
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return;
    }
    if (mGetArgKind(count - 1) != ARG_COLUMN || mGetArgKind(count) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        return;
    }
    const INT4 lag = count == 3 ? lagArgument(1) : 1;
    if (mGetErrorCount() > 0)
        return;
    Source s;
    if (!readSource(mGetArgId(count - 1), s))
        return;
    if (lag >= rowsInEffect(s)) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return;
    }
    const std::vector<double> out = mDifferencedColumn(s.values, s.first, s.last, lag);
    mStoreColumn(mGetArgId(count), out.data(), static_cast<INT4>(out.size()));
}
