#include "stats/nonparametric/wilcoxon.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "session/output_titles.h"
#include "stats/nonparametric/nonparametric_support.h"
#include "stats/nonparametric/walsh_select.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace nonparametric;

namespace {

constexpr INT4 kWilcoxonMaxColumns = 100;
constexpr INT4 kWilcoxonMaxSubcommandLines = 30000;
constexpr INT4 kIntervalMinimum = 5;
constexpr INT4 TITLE_WILCOXON_CI = 29061, TITLE_WILCOXON_TEST = 29062;

MedianRequest g_wilcoxon;

void wilcoxonFail(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
    g_wilcoxon.abort = true;
}

double integerPart(double x) {
    return std::trunc(x);
}

// The median of all Walsh averages still in play (nn of them, the k1-th and for an even count
// also the next), starting from the trial value.
double walshMedian(const double* x, INT4 n, WalshRows& rows, double nn, double excluded, double trial,
                   double tol, bool& ok) {
    double k = integerPart((nn + 1.0) / 2.0) - excluded;
    double nrem = nn - excluded;
    double first = 0.0;
    ok = mSelectWalshAverage(x, n, k, nrem, rows, trial, first, tol);
    if (!ok || integerPart((nn + 1.0) / 2.0) != integerPart(nn / 2.0))
        return first;
    const double s = rows.keepFromLastBand();
    double k2 = k + 1.0;
    double nrem2 = nn - s;
    double second = 0.0;
    ok = mSelectWalshAverage(x, n, k2, nrem2, rows, trial, second, tol);
    return (first + second) / 2.0;
}

void wilcoxonPutTestHeader() {
    const INT4 e = decimalsFor(g_wilcoxon.hypMedian, 4, 6);
    mLinePutText("Test of median = ");
    mLinePutNonzero(g_wilcoxon.hypMedian, 0, e);
    mLinePutText(" versus median ");
    const INT4 a = g_wilcoxon.alternative;
    mLinePutText(a < 0 ? " < " : a > 0 ? " > " : "not =");
    mLinePutChar(' ');
    mLinePutNonzero(g_wilcoxon.hypMedian, 0, e);
    mLineEnd();
    mLineEnd();
    const INT4 extra = g_wilcoxon.nameWidth - 8;
    mLineSkip(extra);
    if (g_wilcoxon.anyMissing) {
        mLinePutText("                  N     N for    Wilcoxon             Estimated");
        mLineEnd();
        mLineSkip(extra);
        mLinePutText("             N Missing   Test    Statistic        P      Median");
    } else {
        mLinePutText("                N for   Wilcoxon           Estimated");
        mLineEnd();
        mLineSkip(extra);
        mLinePutText("             N   Test  Statistic        P     Median");
    }
    mLineEnd();
}

void wilcoxonPutIntervalHeader() {
    mLineSkip(16 + g_wilcoxon.nameWidth - 8);
    if (g_wilcoxon.anyMissing)
        mLinePutText(" Number  ");
    mLinePutText("Estimated    Achieved");
    mLineEnd();
    mLineSkip(g_wilcoxon.nameWidth - 8);
    mLinePutText("             N  ");
    if (g_wilcoxon.anyMissing)
        mLinePutText("Missing  ");
    mLinePutText("   Median  Confidence  Confidence Interval");
    mLineEnd();
}

void runColumn(INT4 column) {
    INT4 missing = 0;
    std::vector<double> values = sortedColumnValues(column, missing);
    const INT4 n = static_cast<INT4>(values.size());
    values.insert(values.begin(), 0.0); // 1-based
    const double* x = values.data();
    WilcoxonResult r;
    if (n >= 1) {
        const double tol = mWilcoxonTolerance(x, n, g_wilcoxon.hypMedian);
        r = g_wilcoxon.isTest ? mWilcoxonTest(x, n, g_wilcoxon.hypMedian, g_wilcoxon.alternative, tol)
                              : mWilcoxonInterval(x, n, g_wilcoxon.confidence, tol);
    }
    mLinePutText(nameField(column, g_wilcoxon.nameWidth));
    mLineSkip(1);
    mLinePutInteger(n, 5);
    mLineSkip(2);
    if (g_wilcoxon.anyMissing) {
        mLineSkip(2);
        mLinePutInteger(missing, 5);
        mLineSkip(2);
    }
    if (g_wilcoxon.isTest) {
        mLinePutInteger(r.nTest, 5);
        mLineSkip(3);
        if (r.status != 0 || r.nTest == 0) {
            mLinePutText("Not enough data.");
        } else {
            mLinePutFixed(r.statistic, 8, 1);
            mLineSkip(4);
            mLinePutFixed(r.pValue, 5, 3);
            mLineSkip(2);
            mLinePutFixed(r.estimate, 9, decimalsFor(r.estimate, 4));
        }
    } else if (r.status != 0) {
        mLinePutText("Not enough data.");
    } else {
        const INT4 dd = std::min({5, decimalsFor(r.estimate, 4), decimalsFor(r.upper - r.lower, 3),
                                  decimalsFor(r.lower, 6), decimalsFor(r.upper, 6)});
        mLinePutNonzero(r.estimate, 9, dd);
        mLineSkip(7);
        mLinePutFixed(100.0 * r.achieved, 5, 1);
        mLineSkip(2);
        putInterval(r.lower, r.upper, 8, dd);
    }
    mLineEnd();
}

} // namespace

// How close to the hypothesized median a value counts as equal to it (and Walsh sums as tied):
// a share of the data's and the median's size. The floor only keeps it above 0 for data that
// are all 0; a floor of 1E-12 made every value of a sample in units of 1E-13 (picofarads in
// farads) equal to a median of 0.
double mWilcoxonTolerance(const double* x, INT4 n, double hypMedian) {
    const double base = 2e-12 * std::fabs(hypMedian);
    return std::max({2e-12 * std::max(std::fabs(x[1]), std::fabs(x[n])), 1e-300, base});
}

WilcoxonResult mWilcoxonTest(const double* x, INT4 n, double hypMedian, INT4 alternative, double tol) {
    WilcoxonResult r;
    WalshRows rows(n);
    const double lo = hypMedian - tol, hi = hypMedian + tol;
    INT4 zeros = 0, above = 0;
    for (INT4 i = 1; i <= n; ++i) {
        if (x[i] > lo && x[i] < hi)
            ++zeros;
        else if (x[i] >= hi)
            ++above;
    }
    r.nTest = n - zeros;
    r.status = 1;
    if (r.nTest == 0)
        return r;
    r.status = 0;
    const double nn = n * (n + 1.0) / 2.0;
    WalshCounts c;
    mCountWalshSums(x, n, 2.0 * hypMedian, rows, true, 0.0, nn, c, tol);
    const double z = zeros;
    r.statistic = c.equal / 2.0 + c.greater - ((z + 1.0) / 4.0 + above) * z;
    const double m = r.nTest;
    const double mean = m * (m + 1.0) / 4.0;
    const double sd = std::sqrt(m * (m + 1.0) * (2.0 * m + 1.0) / 24.0);
    double d = r.statistic - mean;
    if (alternative == 1)
        d = -d;
    else if (alternative == 0)
        d = -std::fabs(d);
    r.pValue = mNormalCdf((d + 0.5) / sd);
    if (alternative == 0)
        r.pValue = std::min(2.0 * r.pValue, 1.0);
    rows.reset();
    bool ok = true;
    r.estimate = walshMedian(x, n, rows, nn, 0.0, x[(n + 1) / 2], tol, ok);
    return r;
}

WilcoxonResult mWilcoxonInterval(const double* x, INT4 n, double confidence, double tol) {
    WilcoxonResult r;
    r.status = 1;
    if (n < kIntervalMinimum)
        return r;
    r.status = 0;
    WalshRows rows(n);
    const double nn = n * (n + 1.0) / 2.0;
    const double mean = n * (n + 1.0) / 4.0;
    const double sd = std::sqrt(n * (n + 1.0) * (2.0 * n + 1.0) / 24.0);
    const double z = mNormalQuantileChecked((1.0 - confidence) / 2.0);
    double k0 = integerPart(mean + z * sd);
    if (k0 < 0.0)
        k0 = 0.0;
    if (k0 + 1.0 > mean)
        k0 -= 1.0;
    if (k0 + 1.0 < 1.0 || k0 + 1.0 > mean)
        mPutInternalError("NONPARM", "305200");
    r.achieved = 1.0 - 2.0 * mNormalCdf((k0 + 0.5 - mean) / sd);
    INT4 i0 = static_cast<INT4>(std::sqrt(8.0 * k0 + 9.0) / 2.0);
    if (i0 < 1 || i0 > n) {
        mPutInternalError("NONPARM", "306200");
        i0 = std::clamp(i0, 1, n);
    }
    double k = k0 + 1.0, nrem = nn;
    bool ok = mSelectWalshAverage(x, n, k, nrem, rows, x[i0], r.lower, tol);
    double s = rows.keepFromLastBand();
    r.estimate = walshMedian(x, n, rows, nn, s, x[(n + 1) / 2], tol, ok);
    s = rows.keepFromLastBand();
    k = nn - k0 - s;
    nrem = nn - s;
    ok = mSelectWalshAverage(x, n, k, nrem, rows, x[n - (n + 3) / 4], r.upper, tol) && ok;
    return r;
}

void mReadWilcoxon() {
    g_wilcoxon = MedianRequest{};
    g_wilcoxon.isTest = std::memcmp(g_StatementState.szCommandWord, "WINT", 4) != 0;
    mSetSeverityLevel(3);
    const INT4 first = readMedianConstant(g_wilcoxon);
    if (first == 0)
        return;
    const INT4 columns = mGetArgCount() - first + 1;
    if (columns <= 0 || columns > kWilcoxonMaxColumns) {
        mLinePutText(" * ");
        mLinePutInteger(columns, 4);
        mLinePutText(" is an illegal number of columns");
        mLineEnd();
        wilcoxonFail(MSG_COMPUTATION_IMPOSSIBLE);
        return;
    }
    if (!readMedianColumns(g_wilcoxon, first))
        return;
    mSetSeverityLevel(4);
    if (g_wilcoxon.isTest && mAreSubcommands() != 0 &&
        !readAlternativeSubcommands(g_wilcoxon.alternative,
                                    " * Alternative must be -1, 0 or 1. Subcommand ignored.",
                                    kWilcoxonMaxSubcommandLines, "223000"))
        g_wilcoxon.abort = true;
}

void mRunWilcoxon() {
    mImportantOutput();
    if (g_wilcoxon.abort || mGetErrorCount() > 0) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    const INT4 count = static_cast<INT4>(g_wilcoxon.columns.size());
    mSetTitleOneList(g_wilcoxon.isTest ? TITLE_WILCOXON_TEST : TITLE_WILCOXON_CI, g_wilcoxon.columns.data(),
                     count);
    mEchoPendingCommand();
    mLineEnd();
    if (g_wilcoxon.isTest) {
        mLinePageControl(count + 4);
        wilcoxonPutTestHeader();
    } else {
        mLinePageControl(count + 2);
        wilcoxonPutIntervalHeader();
    }
    for (INT4 column : g_wilcoxon.columns)
        runColumn(column);
}
