#include "stats/basic/rank.h"
#include "worksheet/engine_names.h"

#include "columns/engine_utilities.h"
#include "messages/message_ids.h"
#include "numeric/sorting.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <cmath>

namespace {

enum : INT4 { kSevere = 4 };

// Exactly `count` column arguments; false with the message queued otherwise.
bool requireColumns(INT4 count) {
    const INT4 given = mGetArgCount();
    if (given < count) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, kSevere);
        return false;
    }
    if (given > count) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, kSevere);
        return false;
    }
    for (INT4 n = 1; n <= count; ++n)
        if (mGetArgKind(n) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, kSevere);
            return false;
        }
    return true;
}

bool failed() {
    return mGetSevereErrorCount() > 0 || mGetErrorCount() > 0;
}

} // namespace

INT4 mExecRank(CellStore& store) {
    if (!requireColumns(2))
        return 0;
    const INT4 in = mGetArgId(1), out = mGetArgId(2);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, in);
    if (rows < 1 || mGetRCCharCtByRef(COLUMN_VARIABLE, in) > 0) {
        mQueueMessage(rows < 1 ? MSG_NO_DATA : MSG_ILLEGAL_ARGUMENT, kSevere);
        return 0;
    }
    INT4 index = 0, copy = 0;
    mAllocWorkArea(rows, WORK_INTEGER, index);
    mAllocWorkArea(rows, WORK_REAL, copy);
    if (failed())
        return 0;
    const INT4 inOffset = mGetVarOffsetByRef(COLUMN_VARIABLE, in);
    INT4 k = 0;
    for (INT4 r = 1; r <= rows; ++r) {
        double v = store.real(inOffset + r);
        if (v >= kMissingValue || mIsRowInMask(r) == 0)
            v = kMissingValue;
        else
            ++k;
        store.setReal(copy + r - 1, v);
    }
    if (k == 0) {
        mQueueMessage(MSG_NO_DATA, kSevere);
        return 0;
    }
    double lo = 0.0, hi = 0.0;
    mMinMaxIgnoringMissing(reinterpret_cast<const double*>(store.at(inOffset + 1)), rows, lo, hi);
    const double spread = 1e-14 * std::fmax(std::fabs(lo), std::fabs(hi));

    mAllocColumnStorage(rows, out, 0, 1, store);
    if (failed())
        return 0;
    const INT4 outOffset = mGetVarOffsetByRef(COLUMN_VARIABLE, out);
    for (INT4 r = 1; r <= rows; ++r)
        store.setReal(outOffset + r, kMissingValue);

    const auto* values = reinterpret_cast<const double*>(store.at(copy));
    auto* order = reinterpret_cast<INT4*>(store.base() + (static_cast<size_t>(index) - 1) * 4);
    mIndexSort(values, rows, order);
    // Positions a..b (1-based in the sorted order) share the rank (a + b) / 2.
    auto close = [&](INT4 a, INT4 b) {
        const double rank = (a + b) / 2.0;
        for (INT4 p = a; p <= b; ++p)
            store.setReal(outOffset + order[p - 1], rank);
    };
    INT4 first = 1;
    double g = values[order[0] - 1];
    for (INT4 j = 2; j <= k; ++j) {
        const double v = values[order[j - 1] - 1];
        if (std::fabs(v - g) > 1e-12 * std::fabs(g) + spread) {
            close(first, j - 1);
            first = j;
            g = v;
        }
    }
    close(first, k);
    mNoteVarChanged(COLUMN_VARIABLE, out);
    return 0;
}
