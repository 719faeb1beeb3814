#include "stats/nonparametric/mann_whitney.h"

#include "base/missing_value.h"
#include "columns/field_formats.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "session/output_titles.h"
#include "stats/nonparametric/nonparametric_support.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace nonparametric;

namespace {

constexpr INT4 kMannWhitneyMaxSubcommandLines = 5000;
constexpr INT4 TITLE_MANN_WHITNEY = 29024;
constexpr INT4 kDetailedLevel = 5;
// Guards the doubling of a bracket and the false-position steps against data that never cross.
constexpr INT4 kMaxSteps = 4000;

struct MannState {
    bool abort = false;
    double confidence = 95.0;
    INT4 alternative = 0;
    INT4 first = 0, second = 0;
};
MannState g_mann;

bool readConfidence(double x) {
    double c = x < 1.0 ? 100.0 * x : x;
    if (c < 1.01 || c > 99.9)
        return false;
    g_mann.confidence = c;
    return true;
}

bool readAlternative(double x) {
    const double k = std::round(x);
    if (k * k > 1.0)
        return false;
    g_mann.alternative = static_cast<INT4>(k);
    return true;
}

// The count of differences x1(j) - x2(i) <= d.
struct DifferenceCount {
    const double *x2, *x1;
    INT4 n, m;
    double operator()(double d) const { return mCountPairDifferences(d, x2, n, x1, m); }
};

void bracketShift(double d0, double target, double slope, const DifferenceCount& count, double& a, double& ca,
                  double& b, double& cb) {
    a = d0;
    ca = count(a);
    double step = 1.5 * (target - ca) / slope;
    b = a;
    cb = ca;
    if (step == 0.0 || !std::isfinite(step))
        return;
    b = a + step;
    cb = count(b);
    for (INT4 i = 0; i < kMaxSteps && (cb - target) * (ca - target) >= 0.0; ++i) {
        a = b;
        step *= 2.0;
        b += step;
        cb = count(b);
    }
}

double refineShift(double target, double a, double ca, double b, double cb, const DifferenceCount& count,
                   double tol) {
    double fa = ca - target, fb = cb - target;
    bool bisect = false;
    for (INT4 i = 0; i < kMaxSteps && std::fabs(b - a) >= tol; ++i) {
        const double x = bisect || fb == fa ? (a + b) / 2.0 : b - (b - a) * fb / (fb - fa);
        bisect = false;
        const double fx = count(x) - target;
        if (fx * fb > 0.0) {
            b = x;
            fb = fx;
            const double halved = fa / 2.0;
            if (std::fabs(halved) < std::fabs(fx))
                bisect = true;
            else
                fa = halved;
        } else {
            a = b;
            fa = fb;
            b = x;
            fb = fx;
        }
    }
    return (a + b) / 2.0;
}

// The search ends within tol of the place where the count jumps; that place is one of the
// differences x1(j) - x2(i). The difference nearest the result is taken when it lies within tol.
double snapToDifference(double d, const DifferenceCount& c, double tol) {
    double best = d, bestGap = tol;
    for (INT4 i = 0; i < c.n; ++i) {
        const double want = d + c.x2[i];
        const double* at = std::lower_bound(c.x1, c.x1 + c.m, want);
        for (const double* p : {at - 1, at}) {
            if (p < c.x1 || p >= c.x1 + c.m)
                continue;
            const double gap = std::fabs(*p - c.x2[i] - d);
            if (gap <= bestGap) {
                bestGap = gap;
                best = *p - c.x2[i];
            }
        }
    }
    return best;
}

double sampleMedian(const double* x, INT4 L) {
    return 0.5 * (x[(L + 2) / 2 - 1] + x[(L + 1) / 2 - 1]);
}

void putSampleLine(INT4 column, INT4 width, INT4 count, double median, INT4 dd) {
    mLinePutText(nameField(column, width));
    mLineSkip(3);
    mLinePutText("N =");
    // a count of 4 digits or more stands one blank after "=", whole
    mLinePutCount(count, std::max<INT4>(4, static_cast<INT4>(std::to_string(count).size()) + 1));
    mLineSkip(5);
    mLinePutText("Median =");
    mLinePutNonzero(median, 12, dd);
    mLineEnd();
}

} // namespace

double mCountPairDifferences(double d, const double* a, INT4 na, const double* b, INT4 nb) {
    double count = 0.0;
    INT4 j = 0;
    for (INT4 i = 0; i < na; ++i) {
        while (j < nb && b[j] - a[i] <= d)
            ++j;
        count += j;
    }
    return count;
}

void mTrimmedMeanSpread(const double* x, INT4 L, double& mean, double& spread) {
    const INT4 g = L / 10;
    double sum = 0.0;
    for (INT4 i = g; i < L - g; ++i)
        sum += x[i];
    mean = sum / (L - 2 * g);
    double ss = 0.0;
    for (INT4 i = g; i < L - g; ++i)
        ss += (x[i] - mean) * (x[i] - mean);
    if (g > 0)
        ss += g * (x[g - 1] - mean) * (x[g - 1] - mean) + g * (x[L - g] - mean) * (x[L - g] - mean);
    spread = ss / (static_cast<double>(L) * L);
}

double mMannWhitneyInterval(const double* x2, INT4 n, const double* x1, INT4 m, double& confidence,
                            double& estimate, double& lower, double& upper) {
    if (std::fabs(x1[0] - x1[m - 1]) < 1e-12 || std::fabs(x2[0] - x2[n - 1]) < 1e-12) {
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_GRADE_MSG);
        mQueueMessage(MSG_IDENTICAL_VALUES, ERROR_GRADE_MSG);
        return -1.0;
    }
    double mean1 = 0, var1 = 0, mean2 = 0, var2 = 0;
    mTrimmedMeanSpread(x1, m, mean1, var1);
    mTrimmedMeanSpread(x2, n, mean2, var2);
    const double diff = mean1 - mean2;
    const double s = std::max(std::sqrt(var1 + var2), 1e-20);
    const double f = confidence > 96.0 || m < 10 || n < 10 ? 3.0 : 2.0;
    const double lo0 = diff - f * s, hi0 = diff + f * s;
    // The search ends within tol of a bound, and pairs closer than tol / 100 count as ties. Beside
    // the part that follows the spread, tol keeps only what the values' own precision asks for
    // (about 2000 units in the last place of the largest): a share of 5E-7 of the largest value
    // and a floor of 1E-8 made values of nine or more digits one unit apart (times in seconds)
    // and values of 1E-10 or less ties, and the search and W wrong.
    const double tol = std::max(
        {std::min(0.004 * s, 0.49), 5e-13 * std::max({-x1[0], x1[m - 1], x2[n - 1], -x2[0]}), 1e-300});
    const double tol10 = tol / 10.0;
    const double N = static_cast<double>(m) * n;
    const bool even = static_cast<long long>(N) % 2 == 0;
    const double sdU = std::sqrt((m + n + 1.0) * N / 12.0);
    const double z = mNormalQuantileChecked((100.0 - confidence) / 200.0);
    double K = std::trunc(z * sdU + N / 2.0 - 0.5);
    if (K < 0.0)
        K = 0.0;
    confidence = 100.0 * (1.0 - 2.0 * mNormalCdf((K + 0.5 - N / 2.0) / sdU));
    double slope =
        std::sqrt(N * (m + n)) * std::fabs((K + 0.5 - N / 2.0) / sdU) / (std::sqrt(3.0) * (hi0 - lo0));
    if (!(slope > 0.0))
        slope = N / (hi0 - lo0);
    const DifferenceCount count{x2, x1, n, m};
    double a = 0, ca = 0, b = 0, cb = 0;
    bracketShift(lo0, K + 0.5, slope, count, a, ca, b, cb);
    lower = snapToDifference(refineShift(K + 0.5, a, ca, b, cb, count, tol), count, tol);
    bracketShift(hi0, N - K - 0.5, slope, count, a, ca, b, cb);
    upper = snapToDifference(refineShift(N - K - 0.5, a, ca, b, cb, count, tol), count, tol);
    if (upper > lower + tol)
        slope *= (hi0 - lo0) / (upper - lower);
    const double t1 = even ? N / 2.0 - 0.5 : N / 2.0;
    bracketShift((lo0 + hi0) / 2.0, t1, slope, count, a, ca, b, cb);
    estimate = snapToDifference(refineShift(t1, a, ca, b, cb, count, tol10), count, tol10);
    if (even) {
        const double t2 = N / 2.0 + 0.5;
        bracketShift(estimate, t2, slope, count, a, ca, b, cb);
        estimate =
            (estimate + snapToDifference(refineShift(t2, a, ca, b, cb, count, tol10), count, tol10)) / 2.0;
    }
    return tol;
}

void mReadMannWhitney() {
    g_mann = MannState{};
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 2 || count > 4) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        g_mann.abort = true;
        return;
    }
    if (mGetArgKind(count - 1) != ARG_COLUMN || mGetArgKind(count) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        g_mann.abort = true;
        return;
    }
    g_mann.first = mGetArgId(count - 1);
    g_mann.second = mGetArgId(count);
    if (count >= 3) {
        const double x = mGetArgReal(1);
        const bool isConfidence = (x > 0.0 && x < 0.9999) || x > 1.0;
        bool ok = isConfidence ? readConfidence(x) : readAlternative(x);
        if (ok && count == 4) {
            const double y = mGetArgReal(2);
            ok = isConfidence ? readAlternative(y) : readConfidence(y);
        }
        if (!ok) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
            g_mann.abort = true;
            return;
        }
    }
    mSetSeverityLevel(4);
    if (mAreSubcommands() == 0)
        return;
    static constexpr char kWords[] = "ALTEALT ";
    static constexpr INT4 kCodes[] = {1114, 1114};
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 2,
        .maxLines = kMannWhitneyMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword =
            [](SubcommandLine& line) {
                if (!readAlternative(mGetArgReal(1))) {
                    mPutErrorLine(19, "Illegal alternative");
                    g_mann.alternative = 0;
                    line.ended = 1;
                    if (!mInputAtInteractiveTerminal())
                        return SubcommandStep::Stop;
                    return SubcommandStep::ReadOn;
                }
                return SubcommandStep::Next;
            },
    });
    if (end == SubcommandEnd::Aborted)
        g_mann.abort = true;
}

void mRunMannWhitney() {
    if (g_mann.abort || mGetErrorCount() > 0)
        return;
    mImportantOutput();
    INT4 missing = 0;
    const std::vector<double> x1 = sortedColumnValues(g_mann.first, missing);
    const std::vector<double> x2 = sortedColumnValues(g_mann.second, missing);
    const INT4 m = static_cast<INT4>(x1.size()), n = static_cast<INT4>(x2.size());
    if (m < 2 || n < 2) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return;
    }
    double confidence = g_mann.confidence, estimate = 0, lower = 0, upper = 0;
    const double tol = mMannWhitneyInterval(x2.data(), n, x1.data(), m, confidence, estimate, lower, upper);
    if (tol < 0.0 || mGetErrorCount() > 0)
        return;
    const INT4 columns[2] = {g_mann.first, g_mann.second};
    mSetTitleOneList(TITLE_MANN_WHITNEY, columns, 2);
    mEchoPendingCommand();
    const double median1 = sampleMedian(x1.data(), m), median2 = sampleMedian(x2.data(), n);
    const INT4 dd = std::min(
        {5, decimalsFor(std::max(std::fabs(median1), std::fabs(median2)), 5), decimalsFor(10.0 * tol, 2)});
    // two names alike in 8 characters print whole enough to tell apart
    const INT4 width = mDistinctColumnNameWidth({g_mann.first, g_mann.second}, 8);
    putSampleLine(g_mann.first, width, m, median1, dd);
    putSampleLine(g_mann.second, width, n, median2, dd);
    mLinePutText("Point estimate for ETA1-ETA2 is  ");
    mLinePutNonzero(estimate, 10, dd);
    mLineEnd();
    mLinePutFixed(confidence, 0, 1);
    mLinePutText(" Percent CI for ETA1-ETA2 is ");
    putInterval(lower, upper, 0, dd);
    mLineEnd();
    const double t = tol / 100.0;
    const double W = m * (m + 1.0) / 2.0 + mCountPairDifferences(t, x1.data(), m, x2.data(), n) / 2.0 +
                     mCountPairDifferences(-t, x1.data(), m, x2.data(), n) / 2.0;
    mLinePutText("W = ");
    mLinePutFixed(W, 0, 1);
    mLineEnd();
    const INT4 alternative = g_mann.alternative;
    const double E = m * (m + n + 1.0) / 2.0;
    mLinePutText("Test of ETA1 = ETA2  vs  ETA1 ");
    mLinePutText(alternative < 0 ? "<" : alternative > 0 ? ">" : "not =");
    mLinePutText(" ETA2");
    if ((alternative == 1 && W < E - 0.01) || (alternative == -1 && W > E + 0.01)) {
        mLineEnd();
        mLinePutText("Cannot reject since W is ");
        mLinePutText(alternative == 1 ? "< " : "> ");
        mLinePutFixed(E, 0, 1);
        mLineEnd();
        mLineEnd();
        return;
    }
    const double sd = std::sqrt(m * static_cast<double>(n) * (m + n + 1.0) / 12.0);
    const double z = std::max(std::fabs(W - E) - 0.5, 0.0) / sd;
    double p = 1.0 - mNormalCdf(z);
    if (alternative == 0)
        p *= 2.0;
    mLinePutText(" is significant at ");
    mLinePutFixed(p, 0, 4);
    mLineEnd();
    if (mGetBriefLevel() >= kDetailedLevel) {
        mLinePutText("E(W) =");
        mLinePutFixed(E, 10, 1);
        mLinePutText("  S.D.(W) =");
        mLinePutFixed(sd, 13, 3);
        mLinePutText("  Z =");
        mLinePutFixed(z, 5, 2);
        mLineEnd();
        mLineEnd();
    }
    // ties over the combined sample, grouped within t of a group's first value
    std::vector<double> all(x1);
    all.insert(all.end(), x2.begin(), x2.end());
    std::sort(all.begin(), all.end());
    double T = 0.0;
    bool ties = false;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t j = i + 1;
        while (j < all.size() && all[j] <= all[i] + t)
            ++j;
        const double g = static_cast<double>(j - i);
        if (j - i > 1)
            ties = true;
        T += g * g * g - g;
        i = j;
    }
    double decisive = p;
    const double N = m + n;
    const double sdT = std::sqrt(m * static_cast<double>(n) * ((N + 1.0) - T / (N * (N - 1.0))) / 12.0);
    // every value tied with every other leaves no spread to adjust by
    if (ties && sdT > 0.0) {
        const double zT = std::max(std::fabs(W - E) - 0.5, 0.0) / sdT;
        decisive = 1.0 - mNormalCdf(zT);
        if (alternative == 0)
            decisive *= 2.0;
        mLinePutText("The test is significant at ");
        mLinePutFixed(decisive, 0, 4);
        mLinePutText(" (adjusted for ties)");
        mLineEnd();
    }
    mLineEnd();
    if (decisive >= 0.05005) {
        char decimal = '.';
        mGetOutputDecimalByRef(decimal);
        mLinePutText("Cannot reject at alpha = 0");
        mLinePutChar(decimal);
        mLinePutText("05");
        mLineEnd();
        mLineEnd();
    }
}
