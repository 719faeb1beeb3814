// FACT: the reader of the command line and its subcommands, the checks of the input, and the
// engine's flow from the correlation or covariance matrix to the tables, the stored results and
// the plot requests.
#include "base/cmstring.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "graph/types/multivariate_graphs.h"
#include "messages/message_ids.h"
#include "numeric/linear_model.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/fitting/report_lines.h"
#include "stats/multivariate/correlation_matrix.h"
#include "stats/multivariate/factor.h"
#include "stats/multivariate/multivariate_support.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/temp_columns.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <string>

FactorSettings g_FactorSettings;
FactorResults g_FactorResults;

namespace {

using FactorCommandVec = std::vector<double>;

constexpr INT4 kFactorCommandMaxSubcommandLines = 5000;
constexpr char kFactorCommandWords[] =
    "COVAML  VMAXQMAXEMAXROTMNFACCORRLOADCOEFSCORRESISORTOMAXTOLEINLOBRIEMAXIEIGEPRIOCONVGSCRGSCOGLOA";
constexpr INT4 kFactorCommandCodes[] = {130, 0,    0,    0,    0,    1130, 1116, 130,  1920, 1920, 1920, 1130,
                                        112, 1112, 1213, 1920, 1115, 1116, 2258, 1120, 1113, 0,    0,    0};
constexpr INT4 kFactorCommandWordCount = 24;
enum : INT4 {
    FACT_COVA = 4,
    FACT_ML,
    FACT_VMAX,
    FACT_QMAX,
    FACT_EMAX,
    FACT_ROTM,
    FACT_NFAC,
    FACT_CORR,
    FACT_LOAD,
    FACT_COEF,
    FACT_SCOR,
    FACT_RESI,
    FACT_SORT,
    FACT_OMAX,
    FACT_TOLE,
    FACT_INLO,
    FACT_BRIE,
    FACT_MAXI,
    FACT_EIGE,
    FACT_PRIO,
    FACT_CONV,
    FACT_GSCR,
    FACT_GSCO,
    FACT_GLOA
};

using regline::line;

using regline::forcedLine;

void mlMessage() {
    mErrorLine("Maximum likelihood analysis is done only");
    forcedLine("          from correlation matrix");
}

std::vector<INT4> argColumns() {
    std::vector<INT4> columns;
    for (INT4 j = 1; j <= mGetArgCount(); ++j)
        columns.push_back(mGetArgId(j));
    return columns;
}

bool mlGiven = false, covaGiven = false;

KeywordResult factorCommandApplyKeyword(INT4 keyword) {
    FactorSettings& S = g_FactorSettings;
    switch (keyword) {
    case FACT_COVA:
        if (mlGiven) {
            mlMessage();
            return KeywordResult::Refused;
        }
        covaGiven = true;
        S.matrixChoice = 2;
        if (mGetArgCount() == 1)
            S.inputMatrix = mGetArgId(1);
        return KeywordResult::Accepted;
    case FACT_ML:
        if (covaGiven) {
            mlMessage();
            return KeywordResult::Refused;
        }
        mlGiven = true;
        S.method = FACTOR_ML;
        if (!S.inputLoadings.empty())
            line(std::string("* NOTE * ") + mStringText(MSG_NOTE_NO_FACTOR_EXTRACTION_WITH_INLOAD));
        return KeywordResult::Accepted;
    case FACT_VMAX:
        S.rotation = ROTATE_VARIMAX;
        S.gamma = 1.0;
        return KeywordResult::Accepted;
    case FACT_QMAX:
        S.rotation = ROTATE_QUARTIMAX;
        S.gamma = 0.0;
        return KeywordResult::Accepted;
    case FACT_EMAX:
        S.rotation = ROTATE_EQUAMAX;
        return KeywordResult::Accepted;
    case FACT_ROTM:
        S.rotationStore = mGetArgId(1);
        return KeywordResult::Accepted;
    case FACT_NFAC: {
        const INT4 k = mGetArgInteger(1);
        if (!S.variables.empty() && k > static_cast<INT4>(S.variables.size())) {
            mErrorLine(mStringText(MSG_TOO_MANY_FACTORS));
            S.factors = 0;
            return KeywordResult::Refused;
        }
        S.factors = k;
        return KeywordResult::Accepted;
    }
    case FACT_CORR:
        S.matrixChoice = 1;
        if (mGetArgCount() == 1)
            S.inputMatrix = mGetArgId(1);
        return KeywordResult::Accepted;
    case FACT_LOAD:
        S.loadings = argColumns();
        return KeywordResult::Accepted;
    case FACT_COEF:
        S.coefficients = argColumns();
        return KeywordResult::Accepted;
    case FACT_SCOR:
        S.scores = argColumns();
        return KeywordResult::Accepted;
    case FACT_RESI:
        S.residualStore = mGetArgId(1);
        return KeywordResult::Accepted;
    case FACT_SORT:
        S.sortThreshold = mGetArgCount() == 1 ? mGetArgReal(1) : 0.0;
        return KeywordResult::Accepted;
    case FACT_OMAX: {
        const double gamma = mGetArgReal(1);
        // A refused gamma leaves the rotation asked for before (no orthomax with gamma -1).
        if (gamma > 1.0) {
            mErrorLine(mStringText(MSG_MAXIMUM_VALUE_OF_GAMMA_IS_1_0));
            return KeywordResult::Refused;
        }
        S.rotation = ROTATE_ORTHOMAX;
        S.gamma = gamma;
        return KeywordResult::Accepted;
    }
    case FACT_TOLE:
        S.tolerances[0] = mGetArgReal(1);
        if (mGetArgCount() == 2)
            S.tolerances[2] = mGetArgReal(2);
        return KeywordResult::Accepted;
    case FACT_INLO:
        if (S.iterations != 25 || S.inputMatrix != 0 || S.matrixChoice == 2 || S.method == FACTOR_ML ||
            S.factors != 0) {
            line("* NOTE * No factor extraction with INLOAD");
            line("         Some previous subcommands ignored");
        }
        S.inputLoadings = argColumns();
        return KeywordResult::Accepted;
    case FACT_BRIE: {
        INT4 level = mGetArgInteger(1);
        if (level > 3) {
            line("* NOTE * The largest legal BRIEF value is 3");
            line("         Your input is changed to default 2");
            level = 2;
        }
        mSetBriefLevel(level);
        S.level = level;
        return KeywordResult::Accepted;
    }
    case FACT_MAXI:
        S.iterations = mGetArgInteger(1);
        return KeywordResult::Accepted;
    case FACT_EIGE:
        if (mGetArgKind(1) != ARG_COLUMN || mGetArgKind(2) != ARG_MATRIX) {
            mErrorLine(mStringText(MSG_ILLEGAL_ARGUMENT_3));
            return KeywordResult::Refused;
        }
        S.eigenvalueStore = mGetArgId(1);
        S.eigenvectorStore = mGetArgId(2);
        return KeywordResult::Accepted;
    case FACT_PRIO:
        S.priorColumn = mGetArgId(1);
        return KeywordResult::Accepted;
    case FACT_CONV: {
        const double bound = mGetArgReal(1);
        if (bound >= 1.0) {
            mQueueMessage(MSG_ARGUMENTS_TOO_LARGE, ERROR_MSG);
            S.bound = 0.005;
            return KeywordResult::Refused;
        }
        S.bound = bound;
        return KeywordResult::Accepted;
    }
    case FACT_GSCR:
        S.scree = true;
        return KeywordResult::Accepted;
    case FACT_GSCO:
        S.scorePlot = true;
        return KeywordResult::Accepted;
    case FACT_GLOA:
        S.loadingPlot = true;
        return KeywordResult::Accepted;
    default:
        return KeywordResult::Accepted;
    }
}

// A refused line outside interactive use says at once that the rest is passed over.
KeywordResult applyFactorKeyword(INT4 keyword) {
    const KeywordResult result = factorCommandApplyKeyword(keyword);
    if (result != KeywordResult::Accepted && !mInputAtInteractiveTerminal())
        forcedLine("          Remaining subcommands ignored");
    return result;
}

void failedReading() {
    mErrorLine(mStringText(MSG_COMPLETION_OF_COMPUTATION_IS_IMPOSSIBLE));
}

// The input checks; false after the message.
bool checkInput(FactorSettings& S, FactorResults& r) {
    r.p = static_cast<INT4>(S.variables.size());
    r.n = 0;
    if (!S.variables.empty()) {
        if (!mCheckAnalysisColumns(S.variables, r.n))
            return false;
        for (const INT4 column : S.variables)
            r.offsets.push_back(mGetVarOffsetByRef(COLUMN_VARIABLE, column));
        if (r.n <= r.p) {
            mErrorLine(mStringText(MSG_MUST_HAVE_MORE_NONMISSING_OBSERVATIONS));
            return false;
        }
    }
    if (S.inputMatrix != 0) {
        const INT4 rows = mGetRCRowCtByRef(MATRIX_VARIABLE, S.inputMatrix);
        const INT4 cols = mGetRCColCtByRef(MATRIX_VARIABLE, S.inputMatrix);
        if (rows * cols == 0) {
            mQueueMessage(MSG_NO_DATA_IN_MATRIX, ERROR_MSG);
            return false;
        }
        if (r.p > 0 && cols != r.p) {
            mErrorLine(mStringText(MSG_INCOMPATIBLE_NUMBER_OF_VARIABLES));
            return false;
        }
        if (cols < 2) {
            mErrorLine(mStringText(MSG_NEED_AT_LEAST_TWO_VARIABLES));
            return false;
        }
        if (rows != cols) {
            mQueueMessage(MSG_MATRIX_NOT_SQUARE, ERROR_MSG);
            return false;
        }
        for (INT4 j = 1; j <= cols; ++j)
            for (INT4 i = 1; i <= rows; ++i) {
                const double v = mGetNumericMatrixCell(S.inputMatrix, i, j);
                if (v == kMissingValue) {
                    mErrorLine(S.matrixChoice == 1 ? "Correlation matrix cannot contain"
                                                   : "Covariance matrix cannot contain");
                    forcedLine("          missing values");
                    return false;
                }
                if (S.matrixChoice == 1 &&
                    (i == j ? std::fabs(v - 1.0) > 1e-12 : (v > 1.0 + 1e-12 || v < -1.0 - 1e-12))) {
                    mErrorLine(mStringText(MSG_INPUT_MATRIX_IS_NOT_A_CORRELATION_MATIX));
                    return false;
                }
                if (S.matrixChoice == 2 && i == j && v < 0.0) {
                    mErrorLine(mStringText(MSG_INPUT_MATRIX_IS_NOT_A_COVARIANCE_MATIX));
                    return false;
                }
            }
        r.p = cols;
        r.n = 1;
    }
    if (S.priorColumn != 0) {
        if (r.p == 0 && S.level > 0) {
            line(std::string("* NOTE * ") + mStringText(MSG_NOTE_NO_PRIOR_WITH_ONLY_INLOAD_INPUT));
            mLineEnd();
        }
        if (S.method == FACTOR_PC && S.level > 0) {
            line(std::string("* NOTE * ") + mStringText(MSG_NOTE_NO_PRIOR_WITH_PCA_METHOD));
            mLineEnd();
        }
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, S.priorColumn);
        if (rows != r.p) {
            mErrorLine(mStringText(MSG_WRONG_NUMBER_OF_VALUES_IN_PRIOR_COLUMN));
            return false;
        }
        for (INT4 i = 1; i <= rows; ++i) {
            const double v = mGetNumericCell(S.priorColumn, i);
            if (!(v > 0.0 && v <= 1.0)) {
                mErrorLine(mStringText(MSG_WRONG_VALUE_IN_PRIOR_COLUMN));
                return false;
            }
            // A prior communality of 1 leaves no unique variance to start the fit from.
            if (S.method == FACTOR_ML && v == 1.0) {
                mErrorLine(mStringText(MSG_A_PRIOR_COMMUNALITY_OF_1_IS_NOT_ALLOWED));
                return false;
            }
        }
    }
    if (!S.inputLoadings.empty()) {
        r.m = static_cast<INT4>(S.inputLoadings.size());
        INT4 q = 0;
        for (std::size_t f = 0; f < S.inputLoadings.size(); ++f) {
            const INT4 column = S.inputLoadings[f];
            const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
            if (rows == 0) {
                mQueueMessage(MSG_NO_DATA, ERROR_MSG);
                return false;
            }
            if (f == 0) {
                q = rows;
                if (q < 2) {
                    mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
                    return false;
                }
                if (r.p > 0 && q != r.p) {
                    mErrorLine(mStringText(MSG_INCOMPATIBLE_NUMBER_OF_VARIABLES));
                    return false;
                }
            } else if (rows != q) {
                mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
                return false;
            }
            const bool repeated =
                std::count(S.inputLoadings.begin(), S.inputLoadings.end(), column) > 1 ||
                std::find(S.variables.begin(), S.variables.end(), column) != S.variables.end();
            if (repeated) {
                mQueueMessage(MSG_COLUMN_REPEATED, ERROR_MSG);
                return false;
            }
        }
        if (r.n == 0)
            r.n = 1;
        r.p = q;
    } else {
        r.m = S.factors;
    }
    if (r.n == 0 && r.p == 0) {
        mErrorLine(mStringText(MSG_NO_INPUT_DATA));
        return false;
    }
    if (r.m == 0 && S.method == FACTOR_ML) {
        mErrorLine(mStringText(MSG_YOU_MUST_SPECIFY_NFAC_WITH_ML));
        return false;
    }
    if (r.m == 0)
        r.m = r.p;
    if (r.m > r.p || (r.m == r.p && S.method == FACTOR_ML && S.inputLoadings.empty())) {
        mErrorLine(mStringText(MSG_TOO_MANY_FACTORS));
        return false;
    }
    auto count = [&](const std::vector<INT4>& columns, const char* text) {
        if (!columns.empty() && static_cast<INT4>(columns.size()) != r.m) {
            mErrorLine(text);
            return false;
        }
        return true;
    };
    if (!count(S.loadings, "Wrong number of columns on LOADINGS") ||
        !count(S.coefficients, "Wrong number of columns on COEFFICIENTS") ||
        !count(S.scores, "Wrong number of columns on SCORES"))
        return false;
    if (S.method == FACTOR_PC && S.iterations != 25 && S.inputLoadings.empty()) {
        line(std::string("* NOTE * ") + mStringText(MSG_NOTE_NO_ITERATION_IN_DEFAULT_PCA));
        mLineEnd();
    }
    if (r.m == 1 && S.rotation != ROTATE_NONE) {
        if (S.level > 0) {
            line(std::string("* WARNING * ") + mStringText(MSG_WARNING_NO_ROTATION_WITH_ONE_FACTOR));
            mLineEnd();
        }
        S.rotation = ROTATE_NONE;
    }
    if (S.method == FACTOR_ML && (r.p - 1) / 2 < r.m && S.level > 0) {
        line(std::string("* WARNING * ") + mStringText(MSG_WARNING_TOO_MANY_FACTORS_SOLUTION_IS_NOT));
        mLineEnd();
    }
    return true;
}

// Temporary columns for a plot without stored columns; false after the error line.
bool preparePlotColumns(FactorSettings& S, const FactorResults& r, std::vector<INT4>& columns,
                        std::vector<INT4>& temporary) {
    if (columns.empty()) {
        if (r.m < 2 || S.variables.empty()) {
            mErrorLine(mStringText(MSG_REQUIRES_2_OR_MORE_COLUMNS_AS_FACTOR));
            return false;
        }
        for (INT4 f = 0; f < r.m; ++f) {
            INT4 column = 0;
            mAllocTempColumn(column);
            if (column <= 0) {
                mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
                return false;
            }
            columns.push_back(column);
            temporary.push_back(column);
        }
        return true;
    }
    if (columns.size() < 2 || S.variables.empty()) {
        mErrorLine(mStringText(MSG_REQUIRES_2_OR_MORE_COLUMNS_AS_FACTOR));
        return false;
    }
    return true;
}

bool storeMatrix(INT4 matrix, const FactorCommandVec& values, INT4 rows, INT4 cols) {
    const INT4 severe = mGetSevereErrorCount();
    mAllocMatrixStorage(rows, cols, matrix, 0, 1, g_CellStore);
    if (mGetSevereErrorCount() != severe || mGetErrorCount() > 0)
        return false;
    for (INT4 j = 1; j <= cols; ++j)
        for (INT4 i = 1; i <= rows; ++i)
            mSetNumericMatrixCell(matrix, i, j, values[static_cast<std::size_t>(i - 1 + (j - 1) * rows)]);
    return true;
}

bool storeColumns(const std::vector<INT4>& columns, const FactorCommandVec& source, INT4 p) {
    for (std::size_t f = 0; f < columns.size(); ++f)
        if (!mStoreColumn(columns[f], &source[f * static_cast<std::size_t>(p)], p))
            return false;
    return true;
}

void note(std::string_view text, const FactorSettings& S) {
    if (S.level > 0) {
        line(text);
        mLineEnd();
    }
}

void engine(FactorSettings& S, FactorResults& r, std::vector<INT4>& temporary) {
    if (S.aborted || mGetErrorCount() > 0 || mGetSevereErrorCount() > 0)
        return;
    if (S.level > 0)
        mLineEnd();
    S.missingRows = 0;
    if (!checkInput(S, r))
        return;
    if (S.scorePlot && !preparePlotColumns(S, r, S.scores, temporary))
        return;
    if (S.scree && !S.scorePlot && !preparePlotColumns(S, r, S.scores, temporary))
        return;
    if (S.loadingPlot && !preparePlotColumns(S, r, S.loadings, temporary))
        return;
    const auto P = static_cast<std::size_t>(r.p);
    {
        // The user's break may stop the analysis until it begins to store its results.
        const CmBreakableWork breakable;
        const bool onlyLoadings = !S.inputLoadings.empty() && S.inputMatrix == 0 && S.variables.empty();
        if (onlyLoadings) {
            note("* NOTE * Correlation matrix and coefficients, were not calculated", S);
        } else {
            if (S.inputMatrix != 0) {
                r.R.assign(P * P, 0.0);
                for (std::size_t j = 0; j < P; ++j)
                    for (std::size_t i = 0; i < P; ++i)
                        r.R[i + j * P] = mGetNumericMatrixCell(S.inputMatrix, static_cast<INT4>(i + 1),
                                                               static_cast<INT4>(j + 1));
            } else {
                std::vector<INT4> offsets;
                for (const INT4 offset : r.offsets)
                    offsets.push_back(offset + 1);
                mComputeCorrelationMatrix(r.means, r.scales, r.R, S.missingRows, offsets, S.variables, r.n,
                                          r.p, S.matrixChoice);
                if (mGetErrorCount() > 0)
                    return;
            }
            r.haveR = true;
            if (!mCheckFactorMatrix(S, r))
                return;
            if (S.inputMatrix == 0) {
                const double used = r.n - S.missingRows - 1;
                for (std::size_t j = 0; j < P; ++j)
                    r.scales[j] =
                        S.matrixChoice == 1 ? r.scales[j] / std::sqrt(used) : std::sqrt(r.R[j + j * P]);
            }
        }
        if (S.title) {
            if (S.inputMatrix != 0) {
                CmString text;
                text.mLoadString(29073);
                std::string title = text.str();
                const std::size_t at = title.find("%1");
                std::string name = mFormatVarNameText(MATRIX_VARIABLE, S.inputMatrix, 0);
                name.erase(name.find_last_not_of(' ') + 1);
                if (at != std::string::npos)
                    title.replace(at, 2, name);
                mSetOutputTitle(title.c_str());
            } else if (!S.variables.empty()) {
                mSetTitleOneList(29073, S.variables.data(), static_cast<INT4>(S.variables.size()));
            } else {
                // only supplied loadings: the title names their columns
                mSetTitleOneList(29073, S.inputLoadings.data(), static_cast<INT4>(S.inputLoadings.size()));
            }
            mEchoPendingCommand();
        }
        if (S.level > 0) {
            if (!S.inputLoadings.empty())
                mLinePutText("Factor Analysis with User Supplied Loadings");
            else {
                mLinePutText(S.method == FACTOR_PC ? "Principal Component Factor Analysis of the"
                                                   : "Maximum Likelihood Factor Analysis of the");
                mLinePutText(S.matrixChoice == 1 ? " Correlation Matrix" : " Covariance Matrix");
            }
            mLineEnd();
            mLineEnd();
        }
        bool extracted = !S.inputLoadings.empty() ? mReadSuppliedLoadings(S, r)
                         : S.method == FACTOR_PC  ? mExtractPCFactors(r)
                                                  : mFitMLFactors(S, r);
        if (!extracted || mGetErrorCount() > 0)
            return;
        if (!S.inputLoadings.empty())
            r.total = 0.0;
        if (S.rotation != ROTATE_NONE && !mRotateFactors(S, r))
            return;
        mComputeFactorCoefficients(S, r);
    }
    if (S.level > 0) {
        if (S.rotation != ROTATE_NONE) {
            if (S.level >= 2)
                mPrintFactorLoadings(S, r, 1);
            mPrintFactorLoadings(S, r, 4);
            if (S.sortThreshold != -1.0)
                mPrintFactorLoadings(S, r, 5);
        } else {
            mPrintFactorLoadings(S, r, 1);
            if (S.sortThreshold != -1.0)
                mPrintFactorLoadings(S, r, 2);
        }
        if (S.level >= 2 && r.haveB)
            mPrintFactorCoefficients(S, r);
    }
    if (S.residualStore != 0) {
        if (!r.haveR) {
            note("* NOTE * No original data - Residual matrix cannot be calculated", S);
        } else {
            FactorCommandVec residual = r.R;
            for (std::size_t j = 0; j < P; ++j)
                for (std::size_t i = 0; i < P; ++i)
                    for (std::size_t f = 0; f < static_cast<std::size_t>(r.m); ++f)
                        residual[i + j * P] -= r.L[i + f * P] * r.L[j + f * P];
            if (!storeMatrix(S.residualStore, residual, r.p, r.p))
                return;
        }
    }
    if (S.rotationStore != 0) {
        if (!r.rotated)
            note("* NOTE * Rotation not performed - Rotation matrix was not calculated", S);
        else if (!storeMatrix(S.rotationStore, r.T, r.m, r.m))
            return;
    }
    if (!S.scores.empty() && !mComputeFactorScores(S, r))
        return;
    if (!S.loadings.empty() && !storeColumns(S.loadings, r.rotated ? r.Lr : r.L, r.p))
        return;
    if (!S.coefficients.empty()) {
        if (!r.haveB)
            note("* NOTE * No original data - Coefficients cannot be calculated", S);
        else if (!storeColumns(S.coefficients, r.B, r.p))
            return;
    }
    if (S.eigenvalueStore != 0) {
        // Only principal components come from an eigen-analysis.
        if (S.method == FACTOR_ML || !S.inputLoadings.empty()) {
            note("* NOTE * No eigenvalues and eigenvectors saved", S);
            return;
        }
        FactorCommandVec vectors(r.eigenvectors.begin(),
                                 r.eigenvectors.begin() + static_cast<std::ptrdiff_t>(P * r.m));
        if (!storeMatrix(S.eigenvectorStore, vectors, r.p, r.m))
            return;
        if (!mStoreColumn(S.eigenvalueStore, r.eigenvalues.data(), r.m))
            return;
    }
    if (S.variables.empty())
        return;
    const INT4 first = S.variables.front(), last = S.variables.back();
    if (S.scree) {
        FactorCommandVec values = r.d;
        values.resize(P, 0.0);
        mPlotScree(2, r.p, values.data(), first, last);
    }
    if (S.scorePlot)
        mPlotScores(2, mGetRCRowCtByRef(COLUMN_VARIABLE, S.scores[1]),
                    mGetVarOffsetByRef(COLUMN_VARIABLE, S.scores[0]),
                    mGetVarOffsetByRef(COLUMN_VARIABLE, S.scores[1]), first, last);
    if (S.loadingPlot)
        mPlotLoadings(2, r.p, mGetVarOffsetByRef(COLUMN_VARIABLE, S.loadings[0]),
                      mGetVarOffsetByRef(COLUMN_VARIABLE, S.loadings[1]), first, last, S.variables);
}

} // namespace

void mResetFactorSettings(FactorSettings& s) {
    s = FactorSettings{};
    s.level = mGetBriefLevel();
    mGetMachineTolerances(s.tolerances[0], s.tolerances[1], s.tolerances[2], s.tolerances[3]);
}

void mFactorEngine(FactorSettings& s, FactorResults& r) {
    r = FactorResults{};
    // The temporary columns of the plots go however the command ends, a break included.
    struct TemporaryColumns {
        std::vector<INT4> columns;
        ~TemporaryColumns() {
            for (const INT4 column : columns)
                mFreeTempColumn(column);
        }
    } temporary;
    engine(s, r, temporary.columns);
}

INT4 mReadFactor(CellStore&) {
    FactorSettings& S = g_FactorSettings;
    mResetFactorSettings(S);
    mlGiven = covaGiven = false;
    const INT4 count = mGetArgCount();
    const bool subcommands = mAreSubcommands() != 0 || mLastNonBlankCharacter() == ';';
    if (count == 0 && !subcommands) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    if (count == 1) {
        mErrorLine(mStringText(MSG_NEED_AT_LEAST_TWO_VARIABLES));
        return 0;
    }
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return 0;
        }
        S.variables.push_back(mGetArgId(i));
    }
    if (subcommands)
        S.aborted = !mReadMultivariateSubcommands(kFactorCommandWords, kFactorCommandCodes,
                                                  kFactorCommandWordCount, kFactorCommandMaxSubcommandLines,
                                                  applyFactorKeyword, failedReading);
    return 0;
}

INT4 mRunFactor(CellStore&) {
    mFactorEngine(g_FactorSettings, g_FactorResults);
    return 0;
}
