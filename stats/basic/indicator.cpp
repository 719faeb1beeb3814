#include "stats/basic/indicator.h"

#include "messages/message_ids.h"
#include "services/command_args.h"
#include "stats/basic/basic_support.h"

#include <cmath>
#include <vector>

INT4 mExecIndicator(CellStore& store) {
    const INT4 n = mGetArgCount();
    if (n < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= n; ++i)
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
    const INT4 in = mGetArgId(1);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, in);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, in);
    std::vector<double> rounded(static_cast<std::size_t>(std::max(rows, 0)), kMissingValue);
    double lo = 0.0, hi = 0.0;
    bool any = false;
    for (INT4 r = 1; r <= rows; ++r) {
        const double x = store.real(offset + r);
        if (x == kMissingValue)
            continue;
        const double v = std::round(x);
        rounded[static_cast<std::size_t>(r - 1)] = v;
        lo = any ? std::min(lo, v) : v;
        hi = any ? std::max(hi, v) : v;
        any = true;
    }
    if (!any) {
        mQueueMessage(rows < 1 ? MSG_NO_DATA : MSG_ALL_MISSING, ERROR_MSG);
        return 0;
    }
    // compared as reals, so that no span is turned into an integer that cannot hold it
    if (hi - lo + 1 != n - 1) {
        mQueueMessage(MSG_STORAGE_COLUMN_COUNT, ERROR_MSG);
        return 0;
    }
    for (INT4 k = 1; k < n; ++k) {
        const double level = lo + k - 1;
        std::vector<double> column(static_cast<std::size_t>(rows), 0.0);
        for (INT4 r = 0; r < rows; ++r)
            if (rounded[static_cast<std::size_t>(r)] == level)
                column[static_cast<std::size_t>(r)] = 1.0;
        if (!mStoreColumn(mGetArgId(k + 1), column.data(), rows))
            return 0;
    }
    return 0;
}
