#include "stats/nonparametric/sign_command.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/special_functions.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/statement_state.h"
#include "session/output_titles.h"
#include "stats/nonparametric/nonparametric_support.h"
#include "stats/nonparametric/sign_interval.h"
#include "worksheet/access.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace nonparametric;

namespace {

constexpr INT4 kSignMaxColumns = 100;
constexpr INT4 kSignCommandMaxSubcommandLines = 30000;
constexpr INT4 kExactLimit = 50;
constexpr INT4 TITLE_SIGN_TEST = 29050, TITLE_SIGN_CI = 29045;

MedianRequest g_sign;

void fail(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
    g_sign.abort = true;
}

// 2 P(B >= above) for B binomial(n, 1/2), from the running terms; exact for n <= 50.
double upperTwice(INT4 n, INT4 above) {
    double s = std::pow(0.5, static_cast<double>(n - 1));
    for (INT4 k = above; k <= n - 1; ++k)
        s += mDoubledHalfBinomial(n, k);
    return s;
}
double lowerTwice(INT4 n, INT4 above) {
    double s = std::pow(0.5, static_cast<double>(n - 1));
    for (INT4 k = 1; k <= above; ++k)
        s += mDoubledHalfBinomial(n, k);
    return s;
}

void putAlternative(INT4 alternative) {
    mLinePutText(alternative < 0 ? " < " : alternative > 0 ? " > " : " not = ");
}

void putTestHeader() {
    const INT4 e = decimalsFor(g_sign.hypMedian, 4, 5);
    mLinePutText("Sign test of median = ");
    mLinePutNonzero(g_sign.hypMedian, 0, e);
    mLinePutText(" versus ");
    putAlternative(g_sign.alternative);
    mLinePutChar(' ');
    mLinePutNonzero(g_sign.hypMedian, 0, e);
    mLineEnd();
    mLineEnd();
    mLineSkip(g_sign.nameWidth - 8);
    mLinePutText("               N");
    if (g_sign.anyMissing)
        mLinePutText("    N*");
    mLinePutText("  Below  Equal  Above         P     Median");
    mLineEnd();
}

void putIntervalHeader() {
    mLinePutText("Sign confidence interval for median");
    mLineEnd();
    mLineEnd();
    mLineSkip((g_sign.anyMissing ? 35 : 29) + g_sign.nameWidth - 8);
    mLinePutText("Achieved");
    mLineEnd();
    mLineSkip(g_sign.nameWidth - 8);
    mLinePutText("               N");
    if (g_sign.anyMissing)
        mLinePutText("    N*");
    mLinePutText("   Median   Confidence    Confidence interval   Position");
    mLineEnd();
}

void putCounts(INT4 n, INT4 missing) {
    mLinePutInteger(n, 6);
    if (g_sign.anyMissing) {
        mLineSkip(1);
        mLinePutInteger(missing, 5);
    }
}

void runTestColumn(INT4 column) {
    INT4 missing = 0;
    const std::vector<double> x = sortedColumnValues(column, missing);
    const INT4 n = static_cast<INT4>(x.size());
    mLinePutText(nameField(column, g_sign.nameWidth));
    mLineSkip(2);
    if (n < 1) {
        mLinePutText("Not enough data.");
        mLineEnd();
        return;
    }
    SignCounts c;
    const double p = mSignTest(x.data(), n, g_sign.hypMedian, g_sign.alternative, c);
    const double median = sortedMedian(x);
    putCounts(n, missing);
    mLineSkip(2);
    mLinePutInteger(c.below, 5);
    mLineSkip(2);
    mLinePutInteger(c.equal, 5);
    mLineSkip(2);
    mLinePutInteger(c.above, 5);
    mLineSkip(3);
    mLinePutFixed(p, 7, 4);
    mLineSkip(3);
    mLinePutNonzero(median, 8, decimalsFor(median, 4, 5));
    mLineEnd();
}

// The common tail of an interval row.
void putIntervalTail(double confidence, double lower, double upper, INT4 decimals, INT4 position) {
    mLinePutFixed(confidence, 11, 4);
    mLineSkip(6);
    putInterval(lower, upper, 8, decimals);
    if (position > 0)
        mLinePutInteger(position, 11);
    else
        mLinePutText("        NLI");
    mLineEnd();
}

void runIntervalColumn(INT4 column) {
    INT4 missing = 0;
    const std::vector<double> x = sortedColumnValues(column, missing);
    const INT4 n = static_cast<INT4>(x.size());
    mLinePutText(nameField(column, g_sign.nameWidth));
    mLineSkip(2);
    if (n < 2) {
        mLinePutText("Not enough data.");
        mLineEnd();
        mLineEnd();
        return;
    }
    double achieved[2] = {0.0, 0.0};
    INT4 d = 1, status = 0;
    double lambda = 0.0;
    mFindSignIntervalPosition(n, g_sign.confidence, achieved, d, status, lambda);
    auto X = [&](INT4 i) { return x[static_cast<std::size_t>(i - 1)]; };
    const double median = sortedMedian(x);
    const INT4 decimals = decimalsFor(std::max(std::fabs(X(d)), std::fabs(X(n - d + 1))), 4, 5);
    putCounts(n, missing);
    mLineSkip(1);
    mLinePutNonzero(median, 8, decimals);
    const INT4 indent = 15 + (g_sign.anyMissing ? 6 : 0) + g_sign.nameWidth - 8;
    if (status != SIGN_INTERPOLATED) {
        putIntervalTail(achieved[0], X(d), X(n - d + 1), decimals, d);
        mLineSkip(10);
        if (status == SIGN_HIGHEST_REACHED)
            mLinePutText("The highest attainable confidence has been achieved.");
        else
            mLinePutText("The lowest non-zero confidence has been achieved.");
        mLineEnd();
        mLineEnd();
        mLineEnd();
        return;
    }
    putIntervalTail(achieved[1], X(d + 1), X(n - d), decimals, d + 1);
    mLineSkip(10 + indent);
    putIntervalTail(g_sign.confidence, (1 - lambda) * X(d) + lambda * X(d + 1),
                    (1 - lambda) * X(n - d + 1) + lambda * X(n - d), decimals, 0);
    mLineSkip(10 + indent);
    putIntervalTail(achieved[0], X(d), X(n - d + 1), decimals, d);
    mLineEnd();
}

} // namespace

double mSignTest(const double* values, INT4 n, double median, INT4 alternative, SignCounts& counts) {
    counts = SignCounts{};
    for (INT4 i = 0; i < n; ++i) {
        if (values[i] > median)
            ++counts.above;
        else if (values[i] == median)
            ++counts.equal;
    }
    counts.below = n - counts.above - counts.equal;
    const INT4 m = n - counts.equal;
    const INT4 above = counts.above;
    if (alternative == 0 && above == counts.below)
        return 1.0;
    if (m == 0)
        return 1.0;
    const double half = m / 2.0;
    const bool upperSide = half <= above + 0.001;
    double p = 1.0;
    if (m <= kExactLimit) {
        double s = 0.0;
        if (upperSide) {
            if (above == m) {
                s = alternative == -1 ? 0.0 : std::pow(0.5, static_cast<double>(m - 1));
            } else {
                s = upperTwice(m, above);
                if (alternative == -1)
                    s -= mDoubledHalfBinomial(m, above);
            }
            p = alternative == 0 ? s : alternative == 1 ? s / 2.0 : 1.0 - s / 2.0;
        } else {
            if (above == 0) {
                s = alternative == 1 ? 0.0 : std::pow(0.5, static_cast<double>(m - 1));
            } else {
                s = lowerTwice(m, above);
                if (alternative == 1)
                    s -= mDoubledHalfBinomial(m, above);
            }
            p = alternative == 0 ? s : alternative == 1 ? 1.0 - s / 2.0 : s / 2.0;
        }
    } else {
        const double sd = std::sqrt(m / 4.0);
        if (upperSide) {
            if (alternative == -1 && above >= m)
                return 1.0;
            const double z = (above - half + (alternative == -1 ? 0.5 : -0.5)) / sd;
            p = alternative == -1  ? mNormalCdf(z)
                : alternative == 1 ? 1.0 - mNormalCdf(z)
                                   : 2.0 * (1.0 - mNormalCdf(z));
        } else {
            if (alternative == 1 && above <= 0)
                return 1.0;
            const double z = (above - half + (alternative == 1 ? -0.5 : 0.5)) / sd;
            p = alternative == 1    ? 1.0 - mNormalCdf(z)
                : alternative == -1 ? mNormalCdf(z)
                                    : 2.0 * mNormalCdf(z);
        }
    }
    return p;
}

void mReadSignCommand() {
    g_sign = MedianRequest{};
    g_sign.isTest = std::memcmp(g_StatementState.szCommandWord, "SINT", 4) != 0;
    mSetSeverityLevel(3);
    const INT4 first = readMedianConstant(g_sign);
    if (first == 0)
        return;
    const INT4 columns = mGetArgCount() - first + 1;
    if (columns <= 0 || columns > kSignMaxColumns) {
        fail(MSG_ILLEGAL_ARGUMENT_COUNT);
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, PLAIN_MSG);
        return;
    }
    if (!readMedianColumns(g_sign, first))
        return;
    mSetSeverityLevel(4);
    if (g_sign.isTest && mAreSubcommands() != 0 &&
        !readAlternativeSubcommands(g_sign.alternative,
                                    "* Alternative must be -1,0, or 1. Subcommand ignored.",
                                    kSignCommandMaxSubcommandLines, "592000"))
        g_sign.abort = true;
}

void mRunSignCommand() {
    mImportantOutput();
    if (g_sign.abort || mGetErrorCount() > 0) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    const INT4 count = static_cast<INT4>(g_sign.columns.size());
    mSetTitleOneList(g_sign.isTest ? TITLE_SIGN_TEST : TITLE_SIGN_CI, g_sign.columns.data(), count);
    mEchoPendingCommand();
    mLineEnd();
    mLinePageControl(count + 4);
    if (g_sign.isTest) {
        putTestHeader();
        for (INT4 column : g_sign.columns)
            runTestColumn(column);
    } else {
        putIntervalHeader();
        for (INT4 column : g_sign.columns)
            runIntervalColumn(column);
    }
}
