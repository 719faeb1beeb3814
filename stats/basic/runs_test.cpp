#include "stats/basic/runs_test.h"

#include "base/engine_text.h"
#include "columns/column_moments.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/prob_helpers.h"
#include "services/command_args.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kBelowTolerance = 1e-12;
constexpr INT4 kSmallSide = 10;

struct RunsArguments {
    double k = kMissingValue;
    std::vector<INT4> columns;
};
RunsArguments g_runs;

} // namespace

INT4 mParseRuns(CellStore&) {
    g_runs = RunsArguments{};
    const INT4 n = mGetArgCount();
    INT4 first = 1;
    if (n >= 1 && (mGetArgKind(1) == ARG_NUMBER || mGetArgKind(1) == ARG_CONSTANT)) {
        g_runs.k = mGetArgReal(1);
        first = 2;
        if (mCommandFailed())
            return 0;
        if (g_runs.k == kMissingValue) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            return 0;
        }
    }
    if (n < first) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    for (INT4 i = first; i <= n; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
        g_runs.columns.push_back(mGetArgId(i));
    }
    return 0;
}

INT4 mExecRunsCommand(CellStore& store) {
    if (mGetErrorCount() > 0)
        return 0;
    return mExecRuns(g_runs.k, store, g_runs.columns.data(), static_cast<INT4>(g_runs.columns.size()));
}

RunsCounts mRunsCounts(INT4 n, const double* values, double k) {
    RunsCounts c;
    const double limit = k + kBelowTolerance;
    int side = 0;
    for (INT4 i = 0; i < n; ++i) {
        const int s = values[i] <= limit ? -1 : 1;
        if (s != side)
            ++c.runs;
        side = s;
        (s < 0 ? c.below : c.above) += 1;
    }
    if (c.below == 0 || c.above == 0) {
        c.expected = c.z = kMissingValue;
        return c;
    }
    const double m = c.below, a = c.above, total = m + a;
    c.expected = 2 * m * a / total + 1;
    const double v = 2 * m * a * (2 * m * a - m - a) / (total * total * (total - 1));
    c.z = (c.runs - c.expected) / std::sqrt(v);
    return c;
}

double mCountRuns(INT4 n, const double* values, double& z, const double& k) {
    mLineEnd();
    mLinePutText("    K =");
    mLinePutNonzero(k, 11, 4);
    mLineEnd();
    const RunsCounts c = mRunsCounts(n, values, k);
    z = c.z;
    if (c.z == kMissingValue) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_GRADE_MSG);
        return z;
    }
    mLineEnd();
    mLinePutText("    The observed number of runs =");
    mLinePutInteger(c.runs, 4);
    mLineEnd();
    mLinePutText("    The expected number of runs =");
    mLinePutFixed(c.expected, 9, 4);
    mLineEnd();
    mLineSkip(1);
    mLinePutInteger(c.above, 5);
    mLinePutText(" Observations above K");
    mLinePutInteger(c.below, 7);
    mLinePutText(" below ");
    mLineEnd();
    if (c.below <= kSmallSide || c.above <= kSmallSide) {
        mLinePutText(" * N Small -- The following approximation may be invalid");
        mLineEnd();
    }
    return z;
}

INT4 mExecRuns(const double& k, CellStore& store, const INT4* columns, INT4 count) {
    bool titled = false;
    for (INT4 c = 0; c < count; ++c) {
        const INT4 column = columns[c];
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            continue;
        }
        // one unbroken block of admitted, present rows
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        auto usable = [&](INT4 r) { return mIsRowInMask(r) != 0 && store.real(offset + r) != kMissingValue; };
        INT4 first = 1;
        while (first <= rows && !usable(first))
            ++first;
        if (first > rows) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            continue;
        }
        INT4 last = first;
        while (last < rows && usable(last + 1))
            ++last;
        bool later = false;
        for (INT4 r = last + 1; r <= rows && !later; ++r)
            later = usable(r);
        if (later) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            continue;
        }
        const INT4 n = last - first + 1;
        if (n <= 2) {
            mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
            continue;
        }
        if (!titled) {
            mSetTitleOneList(29044, columns, count);
            mEchoPendingCommand();
            titled = true;
        }
        double kc = k;
        if (kc == kMissingValue) {
            const INT4 errors = mGetErrorCount();
            mSetErrorCount(0);
            double sd = 0.0;
            mColumnMeanStdDev(column, 1, kc, sd, store);
            mSetErrorCount(errors);
        }
        std::vector<double> values(static_cast<std::size_t>(n));
        for (INT4 i = 0; i < n; ++i)
            values[static_cast<std::size_t>(i)] = store.real(offset + first + i);
        mLineEnd();
        mLineSkip(4);
        mLinePutText(mVariableName(COLUMN_VARIABLE, column));
        mLineEnd();
        double z = 0.0;
        mCountRuns(n, values.data(), z, kc);
        if (z == kMissingValue)
            continue;
        const double p = mNormalPValue(z, 0);
        mLinePutText("              The test is significant at ");
        mLinePutFixed(p, 7, 4);
        mLineEnd();
        if (p > 0.05) {
            mLinePutText("              Cannot reject at alpha = 0");
            mLinePutChar(mGetOutputDecimal());
            mLinePutText("05");
            mLineEnd();
        }
    }
    return 0;
}
