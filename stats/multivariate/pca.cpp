#include "stats/multivariate/pca.h"

#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/types/multivariate_graphs.h"
#include "messages/message_ids.h"
#include "numeric/eigen_solver.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/multivariate/correlation_matrix.h"
#include "stats/multivariate/multivariate_support.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/temp_columns.h"

#include <algorithm>
#include <cmath>
#include <string>

PCASettings g_PCASettings;

namespace {

constexpr INT4 kPcaMaxSubcommandLines = 5000;
constexpr char kPcaWords[] = "NCOMCOVACOEFSCORGSCRGSCO";
constexpr INT4 kPcaCodes[] = {1116, 0, 1920, 1920, 0, 0};
constexpr INT4 kPcaWordCount = 6;
enum : INT4 { KW_NCOM = 4, KW_COVA, KW_COEF, KW_SCOR, KW_GSCR, KW_GSCO };

std::vector<INT4> subcommandColumns() {
    std::vector<INT4> columns;
    for (INT4 i = 1; i <= mGetArgCount(); ++i)
        columns.push_back(mGetArgId(i));
    return columns;
}

// One keyword line.
KeywordResult pcaApplyKeyword(INT4 keyword) {
    PCASettings& S = g_PCASettings;
    const auto p = static_cast<INT4>(S.variables.size());
    switch (keyword) {
    case KW_NCOM: {
        const INT4 before = mGetErrorCount();
        const INT4 k = mGetArgInteger(1);
        if (mGetErrorCount() > before)
            return KeywordResult::Refused;
        if (k < static_cast<INT4>(S.coefficients.size()) || k < static_cast<INT4>(S.scores.size())) {
            mErrorLine(mStringText(MSG_INCONSISTENT_WITH_COEF_OR_SCORE));
            return KeywordResult::Refused;
        }
        if (k > p) {
            mErrorLine(mStringText(MSG_INCONSISTENT_WITH_PCA_LINE));
            return KeywordResult::Refused;
        }
        S.components = k;
        return KeywordResult::Accepted;
    }
    case KW_COVA:
        S.matrixChoice = MATRIX_COVARIANCE;
        return KeywordResult::Accepted;
    case KW_COEF:
    case KW_SCOR: {
        std::vector<INT4> columns = subcommandColumns();
        if (static_cast<INT4>(columns.size()) > S.components) {
            mErrorLine(mStringText(MSG_INCONSISTENT_WITH_NUMBER_OF_COMPONENTS));
            return KeywordResult::Refused;
        }
        (keyword == KW_COEF ? S.coefficients : S.scores) = std::move(columns);
        S.lastStorage = keyword == KW_COEF ? 1 : 2;
        return KeywordResult::Accepted;
    }
    case KW_GSCR:
        S.scree = true;
        return KeywordResult::Accepted;
    case KW_GSCO:
        S.scorePlot = true;
        return KeywordResult::Accepted;
    default:
        return KeywordResult::Accepted;
    }
}

// The column checks: each column has data, the first at least 2 rows, all the same length,
// none repeated. Sets the row count and the offsets; false after queuing the message.
bool pcaCheckColumns() {
    PCASettings& S = g_PCASettings;
    if (!mCheckAnalysisColumns(S.variables, S.rows))
        return false;
    S.offsets.clear();
    for (const INT4 column : S.variables)
        S.offsets.push_back(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + 1);
    return true;
}

void computeScores(const std::vector<double>& Z, std::vector<double>& scores,
                   const std::vector<double>& means, const std::vector<double>& scales, INT4 m) {
    const PCASettings& S = g_PCASettings;
    const auto p = S.variables.size();
    const auto n = static_cast<std::size_t>(S.rows);
    const std::size_t s = S.scores.size();
    scores.assign(n * s, kMissingValue);
    const bool correlation = S.matrixChoice == MATRIX_CORRELATION;
    const double root = std::sqrt(static_cast<double>(m - 1));
    std::vector<double> x(p);
    for (std::size_t i = 0; i < n; ++i) {
        mBreakPoint(static_cast<int64_t>(p * (s + 1)));
        if (mRowHasMissing(S.offsets, static_cast<INT4>(i + 1)))
            continue;
        for (std::size_t j = 0; j < p; ++j) {
            const double raw = g_CellStore.real(S.offsets[j] + static_cast<INT4>(i));
            x[j] = correlation ? (raw - means[j]) / scales[j] * root : raw;
        }
        for (std::size_t c = 0; c < s; ++c) {
            const double* z = &Z[(p - c - 1) * p];
            double sum = 0.0;
            for (std::size_t j = 0; j < p; ++j)
                sum += x[j] * z[j];
            scores[c * n + i] = sum;
        }
    }
}

void printPCA(const std::vector<double>& d, const std::vector<double>& Z) {
    const PCASettings& S = g_PCASettings;
    const auto p = static_cast<INT4>(S.variables.size());
    const INT4 g = std::max<INT4>(1, (g_OutputState.iOutputWidth - 10) / 10);
    mLinePageControl(8);
    mLineEnd();
    mLinePutText(S.matrixChoice == MATRIX_CORRELATION ? "Eigenanalysis of the Correlation Matrix"
                                                      : "Eigenanalysis of the Covariance Matrix");
    mLineEnd();
    mLineEnd();
    if (S.incomplete > 0) {
        mPutCasesUsedLine(S.rows - S.incomplete, S.incomplete);
        mLineEnd();
    }
    const INT4 decimals = mEigenvalueDecimals(d[static_cast<std::size_t>(p - 1)]);
    double total = 0.0;
    for (const double value : d)
        total += value;
    auto eigenvalue = [&](INT4 c) { return d[static_cast<std::size_t>(p - c)]; };
    double cumulative = 0.0;
    for (INT4 first = 1; first <= p; first += g) {
        const INT4 last = std::min(p, first + g - 1);
        mLinePageControl(4);
        mLinePutString(10, "Eigenvalue");
        // A blank and 9 characters: an eigenvalue that needs all 10 characters (10 integer
        // digits, or the exponent form) takes the exponent form in 9, so that it never runs
        // into the label or its neighbour; every narrower value prints as in a field of 10.
        // One that the decimals would print as 0 keeps 3 significant digits of its own (the
        // covariance matrix of data of tiny values), unless it is rounding noise beside the
        // largest eigenvalue (a singular matrix).
        for (INT4 c = first; c <= last; ++c) {
            mLineSkip(1);
            if (std::fabs(eigenvalue(c)) > 1e-10 * std::fabs(eigenvalue(1)))
                mLinePutNonzero(eigenvalue(c), 9, decimals);
            else
                mLinePutFixed(eigenvalue(c), 9, decimals);
        }
        mLineEnd();
        mLinePutString(10, "Proportion");
        for (INT4 c = first; c <= last; ++c)
            mLinePutFixed(eigenvalue(c) / total, 10, 3);
        mLineEnd();
        mLinePutString(10, "Cumulative");
        for (INT4 c = first; c <= last; ++c) {
            cumulative += eigenvalue(c) / total;
            mLinePutFixed(cumulative, 10, 3);
        }
        mLineEnd();
        mLineEnd();
    }
    const auto P = static_cast<std::size_t>(p);
    const INT4 nameWidth = mVariableNameWidth(S.variables);
    for (INT4 first = 1; first <= S.components; first += g) {
        const INT4 last = std::min(S.components, first + g - 1);
        mLinePageControl(p + 2);
        mLinePutText("Variable  ");
        mLineSkip(nameWidth - 8);
        for (INT4 c = first; c <= last; ++c)
            mPutComponentHeader("PC", c);
        mLineEnd();
        for (INT4 j = 0; j < p; ++j) {
            mPutVariableNameField(S.variables[static_cast<std::size_t>(j)], nameWidth);
            mLineSkip(2);
            for (INT4 c = first; c <= last; ++c)
                mLinePutFixed(Z[static_cast<std::size_t>(j) + static_cast<std::size_t>(p - c) * P], 10, 3);
            mLineEnd();
        }
        mLineEnd();
    }
}

// Copies eigenvector columns into the COEF columns (kind 1) or score columns into the SCOR
// columns (kind 2); false when the worksheet refused the storage.
bool pcaStoreResults(INT4 kind, const std::vector<double>& source) {
    const PCASettings& S = g_PCASettings;
    const auto p = S.variables.size();
    const auto n = static_cast<std::size_t>(S.rows);
    const std::vector<INT4>& columns = kind == 1 ? S.coefficients : S.scores;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double* from = kind == 1 ? &source[(p - c - 1) * p] : &source[c * n];
        if (!mStoreColumn(columns[c], from, static_cast<INT4>(kind == 1 ? p : n)))
            return false;
    }
    return true;
}

void pcaRun() {
    PCASettings& S = g_PCASettings;
    if (S.aborted || mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
        return;
    if (!pcaCheckColumns())
        return;
    const auto p = static_cast<INT4>(S.variables.size());
    if (S.scorePlot && S.scores.empty()) {
        if (S.components < 2) {
            mErrorLine(mStringText(MSG_REQUIRE_TWO_SCORE_COLUMNS_FOR_A_SCORE));
            return;
        }
        for (INT4 c = 0; c < S.components; ++c) {
            INT4 column = 0;
            mAllocTempColumn(column);
            if (column <= 0) {
                mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
                return;
            }
            S.scores.push_back(column);
            S.temporaryScores = true;
        }
    } else if (S.scorePlot && S.scores.size() < 2) {
        mErrorLine(mStringText(MSG_REQUIRE_TWO_SCORE_COLUMNS_FOR_A_SCORE));
        return;
    }
    const auto P = static_cast<std::size_t>(p);
    std::vector<double> Z(P * P), d(P), e(P), scores;
    {
        // The user's break may stop the analysis until its results are printed and stored.
        const CmBreakableWork breakable;
        std::vector<double> means, scales, R;
        mComputeCorrelationMatrix(means, scales, R, S.incomplete, S.offsets, S.variables, S.rows, p,
                                  S.matrixChoice);
        if (mGetErrorCount() > 0)
            return;
        mTridiagonalize(p, p, R.data(), d.data(), e.data(), Z.data());
        INT4 failed = 0;
        mTridiagonalQL(p, p, d.data(), e.data(), Z.data(), failed);
        if (failed != 0) {
            mErrorLine(mStringText(MSG_CALCULATION_OF_EIGENVALUES_IS_IMPOSSIBLE));
            return;
        }
        if (!S.scores.empty())
            computeScores(Z, scores, means, scales, S.rows - S.incomplete);
    }
    mSetTitleOneList(29036, S.variables.data(), p);
    mEchoPendingCommand();
    printPCA(d, Z);
    const bool coef = !S.coefficients.empty(), scor = !S.scores.empty();
    if (coef && scor) {
        if (S.lastStorage == 1 ? !pcaStoreResults(2, scores) || !pcaStoreResults(1, Z)
                               : !pcaStoreResults(1, Z) || !pcaStoreResults(2, scores))
            return;
    } else if (coef) {
        if (!pcaStoreResults(1, Z))
            return;
    } else if (scor) {
        if (!pcaStoreResults(2, scores))
            return;
    }
    if (S.scree) {
        std::vector<double> descending(d.rbegin(), d.rend());
        mPlotScree(1, p, descending.data(), S.variables.front(), S.variables.back());
    }
    if (S.scorePlot) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, S.scores[1]);
        mPlotScores(1, rows, mGetVarOffsetByRef(COLUMN_VARIABLE, S.scores[0]),
                    mGetVarOffsetByRef(COLUMN_VARIABLE, S.scores[1]), S.variables.front(),
                    S.variables.back());
    }
}

} // namespace

INT4 mReadPCA(CellStore&) {
    g_PCASettings = PCASettings{};
    PCASettings& S = g_PCASettings;
    const INT4 count = mGetArgCount();
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
        S.variables.push_back(mGetArgId(i));
    }
    S.components = count;
    if (mAreSubcommands() != 0)
        S.aborted = !mReadMultivariateSubcommands(kPcaWords, kPcaCodes, kPcaWordCount, kPcaMaxSubcommandLines,
                                                  pcaApplyKeyword);
    return 0;
}

INT4 mRunPCA(CellStore&) {
    // The temporary score columns of the score plot go however the command ends, a break included.
    struct FreeTemporaryScores {
        ~FreeTemporaryScores() {
            PCASettings& S = g_PCASettings;
            if (S.temporaryScores)
                for (const INT4 column : S.scores)
                    mFreeTempColumn(column);
            S.temporaryScores = false;
        }
    } freeScores;
    pcaRun();
    return 0;
}
