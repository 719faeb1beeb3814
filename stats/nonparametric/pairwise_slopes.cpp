#include "stats/nonparametric/pairwise_slopes.h"

#include "base/missing_value.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/var_storage.h"

namespace {
constexpr double kMostPairs = 2147000000.0;
} // namespace

namespace {

// The slope of pair (i, j) (from 0); missing when a value is missing, a row is outside the
// mask or the x values are equal.
double pairSlope(const std::vector<double>& y, const std::vector<double>& x, const std::vector<bool>& use,
                 std::size_t i, std::size_t j) {
    const bool present = use[i] && use[j] && y[i] < kMissingValue && y[j] < kMissingValue &&
                         x[i] < kMissingValue && x[j] < kMissingValue && x[j] != x[i];
    return present ? (y[j] - y[i]) / (x[j] - x[i]) : kMissingValue;
}

} // namespace

std::vector<double> mPairwiseSlopes(const std::vector<double>& y, const std::vector<double>& x,
                                    const std::vector<bool>& use) {
    const std::size_t n = y.size();
    std::vector<double> slopes;
    slopes.reserve(n * (n - 1) / 2);
    for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            slopes.push_back(pairSlope(y, x, use, i, j));
        }
    }
    return slopes;
}

void mRunPairwiseSlopes() {
    if (mGetErrorCount() > 0) // the statement's scan refused it (extra text after the columns)
        return;
    const INT4 count = mGetArgCount();
    if (count != 3 && count != 5) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return;
    }
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return;
        }
    }
    const INT4 yColumn = mGetArgId(1), xColumn = mGetArgId(2);
    const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, yColumn);
    const INT4 nx = mGetRCRowCtByRef(COLUMN_VARIABLE, xColumn);
    if (n == 0 || nx == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    if (n != nx) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return;
    }
    if (n == 1) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return;
    }
    const double pairs = static_cast<double>(n) * (n - 1.0) / 2.0;
    if (pairs > kMostPairs) {
        mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
        return;
    }
    // the inputs as they stand before any output is written (an output may be an input)
    std::vector<double> y(static_cast<std::size_t>(n)), x(static_cast<std::size_t>(n));
    std::vector<bool> use(static_cast<std::size_t>(n));
    const INT4 oy = mGetVarOffsetByRef(COLUMN_VARIABLE, yColumn),
               ox = mGetVarOffsetByRef(COLUMN_VARIABLE, xColumn);
    for (INT4 r = 1; r <= n; ++r) {
        y[static_cast<std::size_t>(r - 1)] = g_CellStore.real(oy + r);
        x[static_cast<std::size_t>(r - 1)] = g_CellStore.real(ox + r);
        use[static_cast<std::size_t>(r - 1)] = mIsRowInMask(r) != 0;
    }
    // the output columns first, so that a store too small refuses them before any work
    const INT4 m = static_cast<INT4>(pairs);
    for (INT4 k = 3; k <= count; ++k)
        if (!mMakeColumnStorage(m, mGetArgId(k), 0, 1))
            return;
    INT4 offsets[3] = {0, 0, 0};
    for (INT4 k = 3; k <= count; ++k)
        offsets[k - 3] = mGetVarOffsetByRef(COLUMN_VARIABLE, mGetArgId(k));
    INT4 p = 0;
    for (INT4 i = 2; i <= n; ++i) {
        for (INT4 j = 1; j < i; ++j) {
            ++p;
            g_CellStore.setReal(offsets[0] + p, pairSlope(y, x, use, static_cast<std::size_t>(i - 1),
                                                          static_cast<std::size_t>(j - 1)));
            if (count == 5) {
                g_CellStore.setReal(offsets[1] + p, i);
                g_CellStore.setReal(offsets[2] + p, j);
            }
        }
    }
    if (p != m)
        mPutInternalError("NONPARM", "750200");
    for (INT4 k = 3; k <= count; ++k)
        UpdateMissingByRef(mGetArgId(k));
}
