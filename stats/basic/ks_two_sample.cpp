#include "stats/basic/ks_two_sample.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "stats/basic/basic_support.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr INT4 kKsTwoSampleMaxSubcommandLines = 30000;
constexpr INT4 kMaxTermPairs = 10;
constexpr double kConverged = 1e-12;
constexpr char kKsTwoSampleWords[] = "ALTEALT ECDF";
constexpr INT4 kKsTwoSampleCodes[] = {1114, 1114, 13320};
enum : INT4 { KW_ALTERNATIVE = SUBC_FIRST_KEYWORD, KW_ALT, KW_ECDF };

struct KSState {
    bool aborted = false;
    INT4 first = 0, second = 0;
    INT4 alternative = 0;
    std::vector<INT4> ecdf;
};
KSState g_ks;

std::vector<double> presentValues(INT4 column) {
    std::vector<double> values;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r)
        if (const double x = mColumnValue(column, r); x != kMissingValue)
            values.push_back(x);
    return values;
}

void ksTwoSampleReadSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kKsTwoSampleWords,
        .codes = kKsTwoSampleCodes,
        .count = 3,
        .maxLines = kKsTwoSampleMaxSubcommandLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [](SubcommandLine& line) {
                if (line.keyword == KW_ECDF) {
                    g_ks.ecdf = {mGetArgId(1), mGetArgId(2), mGetArgId(3)};
                    return SubcommandStep::Next;
                }
                const INT4 value = mGetArgInteger(1);
                if (mGetErrorCount() == 0 && value >= -1 && value <= 1) {
                    g_ks.alternative = value;
                    return SubcommandStep::Next;
                }
                if (mGetErrorCount() == 0)
                    mPutErrorText(mStringText(MSG_ILLEGAL_ALTERNATIVE));
                return mRetypeAtKeyboard(line) ? SubcommandStep::ReadOn : SubcommandStep::Stop;
            },
    });
    if (end == SubcommandEnd::Aborted)
        g_ks.aborted = true;
}

} // namespace

INT4 mGreatestCommonDivisor(INT4 a, INT4 b) {
    INT4 small = std::min(a, b), large = std::max(a, b);
    if (small <= 0)
        return std::max(large, 1);
    INT4 best = 1;
    const INT4 top = static_cast<INT4>(std::lround(std::sqrt(static_cast<double>(small)) + 1.0));
    for (INT4 i = 1; i <= top && i <= small; ++i) {
        if (small % i != 0)
            continue;
        if (large % i == 0)
            best = std::max(best, i);
        const INT4 cofactor = small / i;
        if (large % cofactor == 0)
            best = std::max(best, cofactor);
    }
    return best;
}

bool mKSTwoSidedPValue(double lambda, double& p) {
    double sum = 1.0, j = 2.0;
    for (INT4 pass = 0; pass < kMaxTermPairs; ++pass) {
        const double a = (j - 1) * lambda, b = j * lambda;
        const double next = sum - 2 * std::exp(-2 * a * a) + 2 * std::exp(-2 * b * b);
        if (std::fabs(next - sum) < kConverged) {
            p = 1.0 - next;
            return true;
        }
        sum = next;
        j += 2;
    }
    p = 1.0 - sum;
    return false;
}

double mKSSmallLambdaPValue(double lambda) {
    // P(K > lambda) = 1 - sqrt(2 pi) / lambda * sum over k >= 1 of exp(-(2k - 1)^2 pi^2 / (8 lambda^2)),
    // the form of the limiting distribution whose terms fall fast where the other form's do not
    if (!(lambda > 0.0))
        return 1.0;
    const double c = std::numbers::pi * std::numbers::pi / (8.0 * lambda * lambda);
    double sum = 0.0;
    for (INT4 k = 1; k <= 50; ++k) {
        const double odd = 2.0 * k - 1.0;
        const double term = std::exp(-odd * odd * c);
        sum += term;
        if (term < 1e-17 * sum)
            break;
    }
    return std::clamp(1.0 - std::sqrt(2.0 * std::numbers::pi) / lambda * sum, 0.0, 1.0);
}

KSResult mTwoSampleKS(const std::vector<double>& x, const std::vector<double>& y, INT4 alternative) {
    KSResult result;
    std::vector<double> a = x, b = y;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    const double m = static_cast<double>(a.size()), n = static_cast<double>(b.size());
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const double v = j >= b.size() || (i < a.size() && a[i] <= b[j]) ? a[i] : b[j];
        while (i < a.size() && a[i] == v)
            ++i;
        while (j < b.size() && b[j] == v)
            ++j;
        const double f1 = i / m, f2 = j / n, d = f2 - f1;
        const double signedD = alternative == 0 ? std::fabs(d) : alternative > 0 ? d : -d;
        result.d = std::max(result.d, signedD);
        result.distinct.push_back(v);
        result.first.push_back(f1);
        result.second.push_back(f2);
    }
    result.lambda = std::sqrt(m * n / (m + n)) * result.d;
    const INT4 g = mGreatestCommonDivisor(static_cast<INT4>(m), static_cast<INT4>(n));
    result.exact = static_cast<INT4>(std::lround(m * result.d * n / g));
    return result;
}

INT4 mParseTwoSampleKS(CellStore&) {
    g_ks = KSState{};
    mSetSeverityLevel(3);
    if (mGetArgCount() != 2) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= 2; ++i) {
        const INT4 c = mGetArgId(i);
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
        if (mGetRCCharCtByRef(COLUMN_VARIABLE, c) > 0) {
            mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
            return 0;
        }
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, c);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return 0;
        }
        if (presentValues(c).empty()) {
            mQueueMessage(MSG_ALL_MISSING, ERROR_MSG);
            return 0;
        }
    }
    g_ks.first = mGetArgId(1);
    g_ks.second = mGetArgId(2);
    if (mAreSubcommands() != 0)
        ksTwoSampleReadSubcommands();
    return 0;
}

INT4 mExecTwoSampleKS(CellStore&) {
    const KSState& s = g_ks;
    if (s.aborted || mGetErrorCount() > 0)
        return 0;
    const KSResult r = mTwoSampleKS(presentValues(s.first), presentValues(s.second), s.alternative);
    if (!s.ecdf.empty()) {
        const INT4 k = static_cast<INT4>(r.distinct.size());
        if (!mStoreColumn(s.ecdf[0], r.distinct.data(), k) || !mStoreColumn(s.ecdf[1], r.first.data(), k) ||
            !mStoreColumn(s.ecdf[2], r.second.data(), k))
            return 0;
    }
    double p = 1.0;
    bool converged = true;
    if (s.alternative != 0)
        p = std::exp(-2 * r.lambda * r.lambda);
    else if (r.d > 0.0)
        converged = mKSTwoSidedPValue(r.lambda, p);
    mLinePutText("KS = ");
    mLinePutInteger(r.exact, 0);
    mLineEnd();
    mLinePutText("Large-sample KS = ");
    mLinePutFixed(r.lambda, 0, 2);
    // Where the series in powers of exp(-2 lambda^2) does not settle (samples close to each other,
    // lambda below about 0.19), the other form of the same distribution gives the P value.
    if (!converged)
        p = mKSSmallLambdaPValue(r.lambda);
    mLinePutText(", P = ");
    mLinePutFixed(p, 0, 4);
    mLineEnd();
    mLineEnd();
    return 0;
}
