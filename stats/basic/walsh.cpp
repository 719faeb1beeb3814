#include "stats/basic/walsh.h"

#include "messages/message_ids.h"
#include "services/command_args.h"
#include "stats/basic/basic_support.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <vector>

namespace {

// Results are built in memory before they are stored, so they must also fit the free cells of
// the store.
constexpr double kMostCells = 2147000000.0;

// Two or four column arguments after `inputs` of them: output columns (first, i, j). The command
// does nothing when the statement's scan already queued an error (extra text after the columns).
bool checkColumns(INT4 inputs, INT4& outputs) {
    if (mGetErrorCount() > 0)
        return false;
    const INT4 n = mGetArgCount();
    if (n < inputs + 1) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return false;
    }
    if (n != inputs + 1 && n != inputs + 3) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return false;
    }
    for (INT4 i = 1; i <= n; ++i)
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return false;
        }
    outputs = n - inputs;
    return true;
}

bool storeAll(INT4 first, INT4 outputs, const std::vector<double>& values, const std::vector<double>& is,
              const std::vector<double>& js) {
    const INT4 size = static_cast<INT4>(values.size());
    if (!mStoreColumn(mGetArgId(first), values.data(), size))
        return false;
    if (outputs == 3)
        return mStoreColumn(mGetArgId(first + 1), is.data(), size) &&
               mStoreColumn(mGetArgId(first + 2), js.data(), size);
    return true;
}

} // namespace

INT4 mExecWalshAverages(CellStore& store) {
    INT4 outputs = 0;
    if (!checkColumns(1, outputs))
        return 0;
    const INT4 column = mGetArgId(1);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    std::vector<double> x;
    for (INT4 r = 1; r <= rows; ++r) {
        const double v = store.real(offset + r);
        if (v != kMissingValue && mIsRowInMask(r) != 0)
            x.push_back(v);
    }
    const double n = static_cast<double>(x.size());
    if (n * (n + 1) / 2 * outputs >= std::min(kMostCells, static_cast<double>(mGetFreeCellCount()))) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        return 0;
    }
    std::vector<double> values, is, js;
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = i; j < x.size(); ++j) {
            values.push_back((x[i] + x[j]) / 2);
            if (outputs == 3) {
                is.push_back(static_cast<double>(i + 1));
                js.push_back(static_cast<double>(j + 1));
            }
        }
    storeAll(2, outputs, values, is, js);
    return 0;
}

INT4 mExecWalshDifferences(CellStore& store) {
    INT4 outputs = 0;
    if (!checkColumns(2, outputs))
        return 0;
    const INT4 a = mGetArgId(1), b = mGetArgId(2);
    const INT4 na = mGetRCRowCtByRef(COLUMN_VARIABLE, a), nb = mGetRCRowCtByRef(COLUMN_VARIABLE, b);
    const double size = static_cast<double>(na) * nb;
    if (size == 0.0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return 0;
    }
    if (size * outputs >= std::min(kMostCells, static_cast<double>(mGetFreeCellCount()))) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        return 0;
    }
    const INT4 oa = mGetVarOffsetByRef(COLUMN_VARIABLE, a), ob = mGetVarOffsetByRef(COLUMN_VARIABLE, b);
    std::vector<double> values, is, js;
    for (INT4 i = 1; i <= na; ++i)
        for (INT4 j = 1; j <= nb; ++j) {
            const double x = store.real(oa + i), y = store.real(ob + j);
            const bool use =
                x != kMissingValue && y != kMissingValue && mIsRowInMask(i) != 0 && mIsRowInMask(j) != 0;
            values.push_back(use ? y - x : kMissingValue);
            if (outputs == 3) {
                is.push_back(i);
                js.push_back(j);
            }
        }
    storeAll(3, outputs, values, is, js);
    return 0;
}
