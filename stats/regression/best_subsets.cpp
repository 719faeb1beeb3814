// BREG: the reader, the cross products about the means of the complete rows, the sweeps of the
// included predictors, the Gray-code walk over the subsets of the free predictors that keeps the
// best models of each size, and the report.
#include "stats/regression/best_subsets.h"

#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/fitting/report_lines.h"
#include "stats/regression/predictor_count.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr INT4 kMaxPredictors = 100;
constexpr INT4 kMaxFree = 31;
constexpr INT4 kMaxBest = 5;
constexpr INT4 kBestSubsetsMaxSubcommandLines = 10000;
constexpr double BestSubsetsM = kMissingValue;

constexpr char kBestSubsetsWords[] = "INCLBESTNVARNOCONOWACONS";
constexpr INT4 kBestSubsetsCodes[] = {1920, 1116, 1216, 0, 0, 0};
constexpr INT4 kBestSubsetsWordCount = 6;

struct BestSubsets {
    INT4 response = 0;
    std::vector<INT4> predictors;
    std::vector<bool> included;
    INT4 numberIncluded = 0;
    INT4 best = 2;
    INT4 nvarMin = 1, nvarMax = 1;
    bool constant = true;
    bool warnings = true;
    bool abort = false;
    // computation
    INT4 K = 0, F = 0, N = 0, c = 0, nUsed = 0, missing = 0;
    std::vector<double> a; // N' x N' working matrix, row-major with stride N
    std::vector<double> start;
    std::vector<INT4> working; // free predictors in order, then the response
    double SST = 0.0, rssFull = BestSubsetsM;
    std::vector<double> bestRss;
    std::vector<UINT4> bestCode;
};

BestSubsets B;

using regline::isMissing;

using regline::forcedLine;

using regline::errorLine;

// ---- reader ----

bool readMainLine() {
    const INT4 count = g_StatementState.iArgCount;
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_GRADE_MSG);
        return false;
    }
    if (mGetArgKind(1) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_GRADE_MSG);
        return false;
    }
    const bool given = regargs::countGiven();
    const INT4 k = count - 1 - (given ? 1 : 0);
    if (k < 1) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_GRADE_MSG);
        return false;
    }
    if (k > kMaxPredictors) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_GRADE_MSG);
        return false;
    }
    if (!regargs::statedCountAgrees(k, ERROR_GRADE_MSG))
        return false;
    B.response = mGetArgId(1);
    for (INT4 j = count - k + 1; j <= count; ++j) {
        if (mGetArgKind(j) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_GRADE_MSG);
            return false;
        }
        const INT4 column = mGetArgId(j);
        if (column == B.response ||
            std::find(B.predictors.begin(), B.predictors.end(), column) != B.predictors.end()) {
            mQueueMessage(MSG_COLUMN_REPEATED, ERROR_GRADE_MSG);
            return false;
        }
        B.predictors.push_back(column);
    }
    B.K = k;
    B.included.assign(static_cast<std::size_t>(k), false);
    B.nvarMax = k;
    return true;
}

// One keyword line; false after a subcommand error.
bool bestSubsetsApplyKeyword(INT4 keyword) {
    switch (keyword) {
    case 1: { // INCL
        std::fill(B.included.begin(), B.included.end(), false);
        B.numberIncluded = 0;
        for (INT4 j = 1; j <= g_StatementState.iArgCount; ++j) {
            const auto at = std::find(B.predictors.begin(), B.predictors.end(), mGetArgId(j));
            const char* error = nullptr;
            if (at == B.predictors.end())
                error = "* ERROR * Column not a PREDICTOR.";
            else if (B.included[at - B.predictors.begin()])
                error = "* ERROR * PREDICTOR column repeated.";
            if (error != nullptr) {
                forcedLine(error);
                std::fill(B.included.begin(), B.included.end(), false);
                B.numberIncluded = 0;
                return false;
            }
            B.included[at - B.predictors.begin()] = true;
            ++B.numberIncluded;
        }
        return true;
    }
    case 2: { // BEST
        const INT4 best = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (best > kMaxBest) {
            forcedLine("* ERROR * 5 is the maximum number of equations.");
            B.best = 2;
            return false;
        }
        B.best = best;
        return true;
    }
    case 3: { // NVAR
        const INT4 low = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        const INT4 high =
            g_StatementState.iArgCount >= 2 ? static_cast<INT4>(std::lround(mGetArgNumber(2))) : low;
        const char* error = nullptr;
        if (high < low)
            error = "* ERROR * Minimum number of predictors > Maximum number of predictors";
        else if (high > B.K)
            error = "* ERROR * Maximum number of variables > Total number of predictors";
        if (error != nullptr) {
            forcedLine(error);
            B.nvarMin = 1;
            B.nvarMax = B.K;
            return false;
        }
        B.nvarMin = low;
        B.nvarMax = high;
        return true;
    }
    case 4:
        B.constant = false;
        return true;
    case 5:
        B.warnings = false;
        return true;
    default:
        B.constant = true;
        return true;
    }
}

void readSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kBestSubsetsWords,
        .codes = kBestSubsetsCodes,
        .count = kBestSubsetsWordCount,
        .maxLines = kBestSubsetsMaxSubcommandLines,
        .endBeforeRefused = true,
        .ignoredIsRefused = true,
        .helpEndsAtListEnd = true,
        .refused = RefusedLineRule::ReadOnAtTerminalUnlessLastOrStop,
        .onKeyword =
            [](SubcommandLine& line) {
                if (bestSubsetsApplyKeyword(line.entry()))
                    return SubcommandStep::Next;
                errorLine(mStringText(MSG_SUBCOMMAND_IN_ERROR));
                if (!mInputAtInteractiveTerminal()) {
                    if (line.last == 0)
                        errorLine(mStringText(MSG_REMAINING_SUBCOMMANDS_IGNORED_2));
                    B.abort = true;
                    return SubcommandStep::Stop;
                }
                mClearMessages();
                return SubcommandStep::ReadOn;
            },
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Refused)
        B.abort = true;
}

// ---- computation ----

double& at(INT4 i, INT4 j) {
    return B.a[static_cast<std::size_t>(i) * B.N + j];
}

// The sweep of pivot k on the leading `dim` rows and columns; false for a vanishing pivot.
bool sweepPivot(INT4 k, INT4 dim) {
    const double p = at(k, k);
    if (std::fabs(p) < 1e-30) {
        errorLine(mStringText(MSG_DIAGONAL_ELEMENT_OF_COVARIANCE_MATRIX));
        errorLine(mStringText(MSG_TOO_SMALL_DIVISION_BY_ZERO));
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return false;
    }
    for (INT4 j = 0; j < dim; ++j)
        at(k, j) /= p;
    for (INT4 i = 0; i < dim; ++i) {
        if (i == k)
            continue;
        const double f = at(i, k);
        if (f == 0.0)
            continue;
        double* row = &at(i, 0);
        const double* pivot = &at(k, 0);
        for (INT4 j = 0; j < dim; ++j)
            row[j] -= f * pivot[j];
        row[k] = -f / p;
    }
    at(k, k) = 1.0 / p;
    return true;
}

bool setUp() {
    B.F = B.K - B.numberIncluded;
    if (B.F > kMaxFree) {
        errorLine(mStringText(MSG_THE_MAXIMUM_NUMBER_OF_FREE_VARIABLES_IS));
        return false;
    }
    if (B.warnings && mIsInteractive() != 0 && B.F >= 15) {
        const INT4 yes = mConfirmLongCalculation();
        mSetEngineSwitch(0);
        if (yes == 0) {
            mQueueMessage(0, ERROR_MSG);
            forcedLine(" * NOTE * Command canceled.  To reduce the number of free variables");
            forcedLine(B.numberIncluded == 0 ? "          use the INCLUDE subcommand."
                                             : "          use fewer variables, or INCLUDE more.");
            return false;
        }
    }
    if (B.F < 1) {
        errorLine(mStringText(MSG_NO_VARIABLES_FREE_TO_ENTER_THE_EQUATION));
        return false;
    }
    if (B.F < B.nvarMin) {
        errorLine(mStringText(MSG_MINIMUM_NUMBER_OF_VARIABLES_NUMBER_OF));
        errorLine(mStringText(MSG_FREE_VARIABLES));
        errorLine(mStringText(MSG_USE_FEWER_VARIABLES_OR_INCLUDE_LESS));
        return false;
    }
    return true;
}

void tooFewRows() {
    mLinePutText("* ERROR * " + mStringText(MSG_REGRESSION_COEFFICIENTS_AT_LEAST_OBSERVATIONS));
    mLineEnd();
    mQueueMessage(0, ERROR_MSG);
}

bool crossProducts() {
    const INT4 K = B.K, N = K + 1;
    B.N = N;
    B.c = K + (B.constant ? 1 : 0);
    const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, B.response);
    std::vector<INT4> columns = B.predictors;
    columns.push_back(B.response);
    auto checkColumn = [n](INT4 column, bool response) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (rows == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        const INT4 at = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        bool any = false;
        for (INT4 r = 1; r <= rows && !any; ++r)
            any = !isMissing(g_CellStore.real(at + r));
        if (!any) {
            mQueueMessage(MSG_ALL_MISSING, ERROR_MSG);
            return false;
        }
        if (!response && rows != n) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
        return true;
    };
    if (!checkColumn(B.response, true))
        return false;
    if (n <= B.c) {
        tooFewRows();
        return false;
    }
    for (INT4 column : B.predictors)
        if (!checkColumn(column, false))
            return false;
    std::vector<INT4> offsets(static_cast<std::size_t>(N));
    std::vector<double> mean(static_cast<std::size_t>(N), 0.0), sum(mean.size(), 0.0);
    for (INT4 j = 0; j < N; ++j) {
        offsets[j] = mGetVarOffsetByRef(COLUMN_VARIABLE, columns[j]);
        INT4 count = 0;
        double s = 0.0;
        for (INT4 r = 1; r <= n; ++r) {
            mBreakPoint();
            const double v = g_CellStore.real(offsets[j] + r);
            if (mIsRowInMask(r) != 0 && !isMissing(v)) {
                ++count;
                s += v;
            }
        }
        if (count <= B.c) {
            tooFewRows();
            return false;
        }
        mean[j] = B.constant ? s / count : 0.0;
    }
    B.a.assign(static_cast<std::size_t>(N) * N, 0.0);
    std::vector<double> d(static_cast<std::size_t>(N));
    B.nUsed = 0;
    for (INT4 r = 1; r <= n; ++r) {
        mBreakPoint(int64_t{N} * N);
        if (mIsRowInMask(r) == 0)
            continue;
        bool complete = true;
        for (INT4 j = 0; j < N && complete; ++j) {
            const double v = g_CellStore.real(offsets[j] + r);
            complete = !isMissing(v);
            d[j] = v - mean[j];
        }
        if (!complete)
            continue;
        ++B.nUsed;
        for (INT4 j = 0; j < N; ++j) {
            sum[j] += d[j];
            for (INT4 k = j; k < N; ++k)
                at(j, k) += d[j] * d[k];
        }
    }
    if (B.nUsed <= B.c) {
        tooFewRows();
        return false;
    }
    B.missing = n - B.nUsed;
    for (INT4 j = 0; j < N; ++j)
        for (INT4 k = j; k < N; ++k) {
            if (B.constant)
                at(j, k) -= sum[j] * sum[k] / B.nUsed;
            at(k, j) = at(j, k);
        }
    if (B.constant)
        for (INT4 j = 0; j < N; ++j)
            mean[j] += sum[j] / B.nUsed;
    B.start.assign(static_cast<std::size_t>(N), 0.0);
    for (INT4 j = 0; j < K; ++j) {
        B.start[j] = at(j, j);
        // A predictor is constant when its sum of squared deviations is at most 2e-21 of its raw
        // sum of squares (that sum plus n_used times the squared mean), the test by which REGRESS
        // finds an (essentially) constant predictor: it does not depend on the predictor's units
        // (values near 1e-9 vary as much as the same values in units), and a predictor on a large
        // offset (1E9 plus values in units) is not constant.
        if (at(j, j) <= 2e-21 * (at(j, j) + B.nUsed * mean[j] * mean[j])) {
            mQueueMessage(MSG_IDENTICAL_VALUES, ERROR_MSG);
            return false;
        }
    }
    B.start[K] = at(K, K);
    B.SST = B.constant ? at(K, K) : at(K, K) - sum[K] * sum[K] / B.nUsed;
    for (INT4 k = 0; k + 1 < K; ++k) {
        if (!sweepPivot(k, N))
            return false;
        if (at(k + 1, k + 1) <= 1e-4 * B.start[k + 1]) {
            errorLine(mStringText(MSG_PREDICTOR_COLUMNS_ARE_HIGHLY_CORRELATED));
            errorLine(mStringText(MSG_USE_REGR_COMMAND_TO_FIND_CORRELATED_VARS));
            mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
            return false;
        }
    }
    for (INT4 k = 0; k + 1 < K; ++k)
        sweepPivot(k, N);
    return true;
}

// Sweeps the included predictors and takes their rows and columns out of the matrix.
bool sweepIncluded() {
    INT4 dim = B.N;
    B.working = B.predictors;
    B.working.push_back(B.response);
    std::vector<bool> included = B.included;
    included.push_back(false);
    for (INT4 i = 0; i < dim;) {
        if (!included[i]) {
            ++i;
            continue;
        }
        if (!sweepPivot(i, dim))
            return false;
        for (INT4 r = 0; r < dim; ++r)
            for (INT4 c = 0, out = 0; c < dim; ++c)
                if (c != i)
                    at(r, out++) = at(r, c);
        for (INT4 r = i; r + 1 < dim; ++r)
            for (INT4 c = 0; c + 1 < dim; ++c)
                at(r, c) = at(r + 1, c);
        B.working.erase(B.working.begin() + i);
        included.erase(included.begin() + i);
        --dim;
    }
    if (dim != B.N - B.numberIncluded) {
        mPutInternalError("BREG    ", "252400");
        return false;
    }
    return true;
}

void insertBestModel(INT4 size, UINT4 code, double rss) {
    double* slots = &B.bestRss[static_cast<std::size_t>(size - 1) * B.best];
    UINT4* codes = &B.bestCode[static_cast<std::size_t>(size - 1) * B.best];
    for (INT4 k = 0; k < B.best; ++k) {
        if (slots[k] < rss)
            continue;
        for (INT4 m = B.best - 1; m > k; --m) {
            slots[m] = slots[m - 1];
            codes[m] = codes[m - 1];
        }
        slots[k] = rss;
        codes[k] = code;
        return;
    }
}

bool searchBestSubsets() {
    const INT4 F = B.F, dim = F + 1;
    B.bestRss.assign(static_cast<std::size_t>(F) * B.best, BestSubsetsM);
    B.bestCode.assign(B.bestRss.size(), 0u);
    B.rssFull = BestSubsetsM;
    std::vector<bool> in(static_cast<std::size_t>(F), false);
    INT4 size = 0;
    UINT4 code = 0;
    const UINT4 steps = F >= 32 ? 0u : (1u << F) - 1u;
    const double zero = 1e-24 * B.SST;
    for (UINT4 s = 1; s <= steps && s != 0; ++s) {
        const INT4 i = std::countr_zero(s);
        if (!sweepPivot(i, dim))
            return false;
        in[i] = !in[i];
        size += in[i] ? 1 : -1;
        code ^= 1u << i;
        double rss = at(F, F);
        if (rss <= zero)
            rss = 0.0;
        if (size == F)
            B.rssFull = rss;
        if (size >= B.nvarMin && size <= B.nvarMax)
            insertBestModel(size, code, rss);
        mBreakPoint(int64_t{dim} * dim);
    }
    return true;
}

// ---- report ----

// The right-justified name field of a column, 8 characters or `width` (the long name cut to it),
// and the position (1..width) of its first non-blank character.
std::string nameField(INT4 column, INT4& first, INT4 width = 8) {
    std::string name = mColumnNameAt(column, width, 1);
    const auto nonBlank = name.find_first_not_of(' ');
    first = nonBlank == std::string::npos ? width : static_cast<INT4>(nonBlank) + 1;
    return name;
}

void putBestSubsets() {
    mLineEnd();
    INT4 first = 0;
    const std::string response = nameField(B.response, first);
    mLinePutText("Response is ");
    mLinePutText(response.substr(static_cast<std::size_t>(first - 1)));
    mLineEnd();
    if (B.numberIncluded > 0) {
        mLinePutText("The following variables are included in all models:");
        mLineSetPosition(53);
        INT4 position = 53;
        for (INT4 i = 0; i < B.K; ++i) {
            if (!B.included[i])
                continue;
            const std::string name = nameField(B.predictors[i], first);
            const std::string trimmed = name.substr(static_cast<std::size_t>(first - 1));
            const INT4 length = 9 - first;
            if (position + length < 79) {
                mLinePutText(" ");
                ++position;
            } else {
                mLineEnd();
                mLineSkip(4);
                position = 5;
            }
            mLinePutText(trimmed);
            position += length;
        }
        mLineEnd();
    }
    mLineEnd();
    bool wrote = false;
    if (B.missing > 0) {
        mLinePutInteger(B.nUsed, 0);
        mLinePutText(" cases used ");
        mLinePutInteger(B.missing, 0);
        mLinePutText(" cases contain missing values.");
        mLineEnd();
        wrote = true;
    }
    if (!B.constant) {
        mLinePutText("* NOTE * " + mStringText(MSG_NOTE_RSQ_NOT_PRINTED_FOR_NOCONSTANT_MODELS));
        mLineEnd();
        wrote = true;
    }
    if (wrote)
        mLineEnd();
    // free predictor names written downwards, in as many lines as tell apart names alike in 8
    // characters
    const INT4 nameWidth =
        mDistinctColumnNameWidth(std::vector<INT4>(B.working.begin(), B.working.begin() + B.F), 8);
    std::vector<std::string> names;
    std::vector<INT4> firsts;
    INT4 top = nameWidth - 1;
    for (INT4 i = 0; i < B.F; ++i) {
        names.push_back(nameField(B.working[i], first, nameWidth));
        firsts.push_back(first);
        top = std::min(top, first);
    }
    for (INT4 r = top; r <= nameWidth; ++r) {
        if (r == nameWidth)
            mLinePutText("Vars   R-Sq    R-Sq(adj)        C-p         S   ");
        mLineSetPosition(49);
        for (INT4 i = 0; i < B.F; ++i) {
            if (r < firsts[i]) {
                mLineSkip(2);
            } else {
                mLinePutChar(names[i][static_cast<std::size_t>(r - 1)]);
                mLineSkip(1);
            }
        }
        mLineEnd();
    }
    mLineEnd();
    const INT4 maximum = std::min(B.nvarMax, B.F);
    const double n = B.nUsed;
    const INT4 pFull = B.c;
    for (INT4 k = B.nvarMin; k <= maximum; ++k) {
        for (INT4 slot = 0; slot < B.best; ++slot) {
            const std::size_t at = static_cast<std::size_t>(k - 1) * B.best + slot;
            const double rss = B.bestRss[at];
            if (isMissing(rss))
                break;
            const INT4 pk = B.numberIncluded + k + (B.constant ? 1 : 0);
            mLinePutInteger(k, 4);
            if (B.SST > 0.0 && B.constant) {
                const double ratio = rss / B.SST;
                mLinePutFixed((1.0 - ratio) * 100.0, 7, 1);
                mLineSkip(6);
                mLinePutFixed(std::max((1.0 - (n - 1.0) * (1.0 - (1.0 - ratio)) / (n - pk)) * 100.0, 0.0), 7,
                              1);
            } else {
                mLinePutText("    ***          ***");
            }
            mLineSkip(5);
            if (!isMissing(B.rssFull) && B.rssFull > 0.0)
                mLinePutFixed(rss / (B.rssFull / (n - pFull)) + 2.0 * pk - n, 6, 1);
            else
                mLinePutText("   ***");
            mLineSkip(1);
            // an S below 1e-5 (a response of tiny values) would keep 2 digits or none in the
            // field's 7 decimals: it takes the exponent form with 4 significant digits
            const double S = std::sqrt(rss / (n - pk));
            if (S > 0.0 && S < 1e-5)
                mLinePutExponent(S, 9, 4);
            else
                mLinePutGeneral(S, 9, 5);
            mLineSkip(3);
            for (INT4 i = 0; i < B.F; ++i)
                mLinePutText((B.bestCode[at] >> i & 1u) != 0 ? "X " : "  ");
            mLineEnd();
        }
    }
    mLineEnd();
    mLineEnd();
}

} // namespace

void mReadBestSubsetsCommand(INT4&) {
    mSetSeverityLevel(3);
    B = BestSubsets{};
    B.constant = g_SessionControl.bFitConstant != 0;
    if (readMainLine() && mGetErrorCount() == 0 && mAreSubcommands() != 0)
        readSubcommands();
}

void mExecBestSubsets(INT4&) {
    if (B.abort || mGetErrorCount() > 0)
        return;
    mImportantOutput();
    {
        // Best subsets stores nothing: the user's break may stop it anywhere in its search.
        const CmBreakableWork breakable;
        if (!setUp() || !crossProducts() || !sweepIncluded() || !searchBestSubsets())
            return;
    }
    mSetTitleOneVersusList(STR_TITLE_BEST_SUBSETS, B.response, B.predictors.data(), B.K);
    mEchoPendingCommand();
    putBestSubsets();
}
