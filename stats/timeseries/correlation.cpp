#include "stats/timeseries/correlation.h"

#include "base/missing_value.h"
#include "columns/column_moments.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/store_bridge.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr INT4 TITLE_ACF = 29001, TITLE_CCF = 29007, TITLE_PACF = 29035;
constexpr INT4 kZeroColumn = 38;  // the bar chart's column of zero
constexpr double kBarStep = 0.04; // correlation per bar character

bool admitted(INT4 offset, INT4 row) {
    return mIsRowInMask(row) != 0 && g_CellStore.real(offset + row) < kMissingValue;
}

// The number of non-missing values among the rows the mask admits.
INT4 presentCount(INT4 offset, INT4 rows) {
    INT4 n = 0;
    for (INT4 r = 1; r <= rows; ++r)
        n += admitted(offset, r) ? 1 : 0;
    return n;
}

// The stretch of n consecutive usable values after the leading unusable rows; false when a
// missing value or a masked row lies inside it.
bool readStretch(INT4 column, INT4 n, std::vector<double>& x) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    INT4 first = 1;
    while (first <= rows && !admitted(offset, first))
        ++first;
    x.resize(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i) {
        const INT4 r = first + i;
        if (r > rows || !admitted(offset, r))
            return false;
        x[static_cast<std::size_t>(i)] = g_CellStore.real(offset + r);
    }
    return true;
}

void putBar(double value) {
    const double v = std::clamp(value, -1.0, 1.0);
    const INT4 length = static_cast<INT4>(std::lround(std::fabs(v) / kBarStep));
    // the line holds the lag (3) and the value (8): column 12 is next
    const INT4 from = v >= 0.0 ? kZeroColumn : kZeroColumn - length;
    mLineSkip(from - 12);
    for (INT4 i = 0; i <= length; ++i)
        mLinePutChar('X');
}

bool isPacf() {
    return std::memcmp(g_StatementState.szCommandWord, "PACF", 4) == 0;
}

} // namespace

void mMeanAndSquares(const std::vector<double>& x, double& mean, double& ss) {
    mean = 0.0;
    for (double v : x)
        mean += v;
    mean /= static_cast<double>(x.size());
    ss = 0.0;
    for (double v : x)
        ss += (v - mean) * (v - mean);
}

void mAutocorrelations(const double* x, INT4 n, double* result, INT4 K, double mean, double ss) {
    std::vector<double> d(static_cast<std::size_t>(n));
    for (INT4 t = 0; t < n; ++t)
        d[static_cast<std::size_t>(t)] = x[t] - mean;
    const double* e = d.data();
    for (INT4 k = 1; k <= K; ++k) {
        // four partial sums let the loop run without waiting on each addition
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        const INT4 m = n - k;
        INT4 t = 0;
        for (; t + 4 <= m; t += 4) {
            s0 += e[t] * e[t + k];
            s1 += e[t + 1] * e[t + 1 + k];
            s2 += e[t + 2] * e[t + 2 + k];
            s3 += e[t + 3] * e[t + 3 + k];
        }
        for (; t < m; ++t)
            s0 += e[t] * e[t + k];
        result[k - 1] = ((s0 + s1) + (s2 + s3)) / ss;
        mBreakPoint(m);
    }
}

void mPartialAutocorrelations(INT4 K, const double* r, double* result) {
    if (K < 1)
        return;
    std::vector<double> previous(static_cast<std::size_t>(K) + 1, 0.0), current(previous);
    previous[1] = r[0];
    result[0] = r[0];
    for (INT4 k = 2; k <= K; ++k) {
        mBreakPoint(2 * k);
        double num = r[k - 1], den = 1.0;
        for (INT4 j = 1; j <= k - 1; ++j) {
            num -= previous[static_cast<std::size_t>(j)] * r[k - j - 1];
            den -= previous[static_cast<std::size_t>(j)] * r[j - 1];
        }
        const double phi = num / den;
        current[static_cast<std::size_t>(k)] = phi;
        for (INT4 j = 1; j <= k - 1; ++j)
            current[static_cast<std::size_t>(j)] =
                previous[static_cast<std::size_t>(j)] - phi * previous[static_cast<std::size_t>(k - j)];
        result[k - 1] = phi;
        previous.swap(current);
    }
}

void mDefaultAcfLags(INT4 n, bool useDefault, INT4& K) {
    if (useDefault)
        K = n <= 240 ? static_cast<INT4>(std::max(n / 4.0 + 0.4999, 1.0))
                     : static_cast<INT4>(std::sqrt(static_cast<double>(n)) + 45.0);
    if (K > n - 1)
        K = n - 1;
}

void mPrintCorrelogram(const double* values, INT4 lags, INT4 mode, INT4 series1, INT4 series2) {
    if (mode == -1) {
        const INT4 both[2] = {series1, series2};
        mSetTitleOneList(TITLE_CCF, both, 2);
    } else {
        mSetTitleOneList(mode == 0 ? TITLE_PACF : TITLE_ACF, &series1, 1);
    }
    mEchoPendingCommand();
    mLinePageControl(lags + 6);
    mLineEnd();
    if (mode == -1) {
        mLinePutText("CCF - correlates ");
        mLinePutVarName(COLUMN_VARIABLE, series1, 0, 0, 0);
        mLinePutText("(t) and ");
        mLinePutVarName(COLUMN_VARIABLE, series2, 0, 0, 0);
        mLinePutText("(t+k)");
    } else {
        if (mode == 0)
            mLinePutChar('P');
        mLinePutText("ACF of ");
        mLinePutVarName(COLUMN_VARIABLE, series1, 0, 0, 0);
    }
    mLineEnd();
    mLineEnd();
    mLineSkip(9);
    // the scale's tenths -1.0, -0.8, ..., 1.0, made exactly (0 is 0, not a rounding residue)
    for (INT4 i = 0; i <= 10; ++i)
        mLinePutFixed(static_cast<double>(2 * i - 10) / 10.0, 5, 1);
    mLineEnd();
    mLineSkip(12);
    for (INT4 i = 0; i < 10; ++i)
        mLinePutText("+----");
    mLinePutChar('+');
    mLineEnd();
    const INT4 firstLag = mode == -1 ? -(lags - 1) / 2 : 1;
    for (INT4 i = 0; i < lags; ++i) {
        mLinePutInteger(firstLag + i, 3);
        mLinePutFixed(values[i], 8, 3);
        putBar(values[i]);
        mLineEnd();
    }
    mLineEnd();
}

void mExecAcf() {
    const bool partial = isPacf();
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_GRADE_MSG);
        return;
    }
    INT4 seriesArg = 1;
    INT4 K = 0;
    bool lagsGiven = false;
    if (mGetArgKind(1) != ARG_COLUMN) {
        if (count < 2 || mGetArgKind(2) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_GRADE_MSG);
            return;
        }
        const double k = mGetArgReal(1);
        if (!(k < kMissingValue) || std::lround(k) < 1) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_GRADE_MSG);
            return;
        }
        K = static_cast<INT4>(std::min<double>(std::lround(k), 2147000000.0));
        lagsGiven = true;
        seriesArg = 2;
    }
    INT4 storage = 0;
    if (count > seriesArg) {
        if (mGetArgKind(seriesArg + 1) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_GRADE_MSG);
            return;
        }
        if (count != seriesArg + 1) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_GRADE_MSG);
            return;
        }
        storage = mGetArgId(seriesArg + 1);
        mSetSeverityLevel(4);
    }
    const INT4 series = mGetArgId(seriesArg);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, series);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, series);
    const INT4 n = offset != 0 ? presentCount(offset, rows) : 0;
    if (n < 2) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_GRADE_MSG);
        return;
    }
    mDefaultAcfLags(n, !lagsGiven, K);
    std::vector<double> x;
    if (!readStretch(series, n, x)) {
        mQueueMessage(MSG_MISSING_DATA, ERROR_GRADE_MSG);
        return;
    }
    double mean = 0.0, ss = 0.0;
    mMeanAndSquares(x, mean, ss);
    if (ss == 0.0) {
        mQueueMessage(MSG_IDENTICAL_VALUES, ERROR_MSG);
        return;
    }
    if (mGetErrorCount() > 0)
        return;
    mImportantOutput();
    std::vector<double> r(static_cast<std::size_t>(K));
    {
        // The user's break may stop the correlations; they are stored after them.
        const CmBreakableWork breakable;
        mAutocorrelations(x.data(), n, r.data(), K, mean, ss);
        if (partial) {
            std::vector<double> phi(static_cast<std::size_t>(K));
            mPartialAutocorrelations(K, r.data(), phi.data());
            r.swap(phi);
        }
    }
    if (storage != 0 && !mStoreColumn(storage, r.data(), K))
        return;
    mPrintCorrelogram(r.data(), K, partial ? 0 : n, series, 0);
}

void mExecCcf() {
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 2 || count > 3) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_GRADE_MSG);
        return;
    }
    const bool lagsGiven = mGetArgKind(1) != ARG_COLUMN;
    const INT4 first = lagsGiven ? 2 : 1;
    if (count != (lagsGiven ? 3 : 2) || mGetArgKind(first) != ARG_COLUMN ||
        mGetArgKind(first + 1) != ARG_COLUMN) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_GRADE_MSG);
        return;
    }
    INT4 K = 0;
    if (lagsGiven) {
        const double k = mGetArgReal(1);
        if (!(k < kMissingValue)) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_GRADE_MSG);
            return;
        }
        K = static_cast<INT4>(std::clamp<double>(std::lround(k), -2147000000.0, 2147000000.0));
    }
    const INT4 s1 = mGetArgId(first), s2 = mGetArgId(first + 1);
    INT4 from = 0, to = 0;
    mGetRowRange(COLUMN_VARIABLE, s1, from, to);
    bool consecutive = true;
    for (INT4 r = from; r <= to && consecutive; ++r)
        consecutive = mIsRowInMask(r) != 0;
    if (!consecutive) {
        mPutErrorLine(40, "Subset must consist of consecutive rows.");
        return;
    }
    const INT4 off1 = mGetVarOffsetByRef(COLUMN_VARIABLE, s1), off2 = mGetVarOffsetByRef(COLUMN_VARIABLE, s2);
    const INT4 rows1 = off1 != 0 ? mGetRCRowCtByRef(COLUMN_VARIABLE, s1) : 0;
    const INT4 rows2 = off2 != 0 ? mGetRCRowCtByRef(COLUMN_VARIABLE, s2) : 0;
    // The rows both series have: from the first row where both hold a value to the last, as
    // ACF takes the stretch of one series; a missing value inside it is refused.
    auto both = [&](INT4 r) { return r <= rows1 && r <= rows2 && admitted(off1, r) && admitted(off2, r); };
    const INT4 lastRow = std::min({to, rows1, rows2});
    INT4 start = std::max(from, 1), end = lastRow;
    while (start <= lastRow && !both(start))
        ++start;
    while (end >= start && !both(end))
        --end;
    const INT4 n = end >= start ? end - start + 1 : 0;
    if (n <= 1) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_GRADE_MSG);
        return;
    }
    std::vector<double> x(static_cast<std::size_t>(n)), y(static_cast<std::size_t>(n));
    for (INT4 i = 0; i < n; ++i) {
        if (!both(start + i)) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_GRADE_MSG);
            return;
        }
        x[static_cast<std::size_t>(i)] = g_CellStore.real(off1 + start + i);
        y[static_cast<std::size_t>(i)] = g_CellStore.real(off2 + start + i);
    }
    if (!lagsGiven)
        K = static_cast<INT4>(std::sqrt(static_cast<double>(n)) + 10.0);
    K = std::max(std::min(K, n - 1), 1);
    mImportantOutput();
    double mx = 0, sx = 0, my = 0, sy = 0;
    mMeanAndSquares(x, mx, sx);
    mMeanAndSquares(y, my, sy);
    sx = std::sqrt(sx / (n - 1.0));
    sy = std::sqrt(sy / (n - 1.0));
    if (!(sx * sy > 0.0)) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_GRADE_MSG);
        return;
    }
    const double d = (n - 1.0) * sx * sy;
    std::vector<double> c(static_cast<std::size_t>(2 * K + 1));
    // CCF stores nothing: the user's break may stop it anywhere in its lags.
    const CmBreakableWork breakable;
    for (INT4 k = 0; k <= K; ++k) {
        mBreakPoint(2 * (n - k));
        double s = 0.0, s_ = 0.0;
        for (INT4 t = 0; t < n - k; ++t) {
            const double a = x[static_cast<std::size_t>(t)], b = y[static_cast<std::size_t>(t + k)];
            const double a2 = x[static_cast<std::size_t>(t + k)], b2 = y[static_cast<std::size_t>(t)];
            s += (a - mx) * (b - my);
            s_ += (a2 - mx) * (b2 - my);
        }
        c[static_cast<std::size_t>(K + k)] = s / d;
        if (k > 0)
            c[static_cast<std::size_t>(K - k)] = s_ / d;
    }
    mPrintCorrelogram(c.data(), 2 * K + 1, -1, s1, s2);
}
