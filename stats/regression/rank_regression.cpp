// RREG: the reader and its checks, the least-squares start with the removal of constant and
// collinear predictors, the scores, the minimisation of the dispersion by line searches along
// the least-squares metric with a golden-section refinement, the scale and intercept, and the
// report with the storage of the results.
#include "stats/regression/rank_regression.h"

#include "base/missing_value.h"
#include "base/plain_text.h"
#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "numeric/givens.h"
#include "numeric/linear_model.h"
#include "numeric/vecmat.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/fitting/report_lines.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/var_storage.h"
#include "worksheet/worksheet.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

namespace {

constexpr INT4 kRankRegressionMaxSubcommandLines = 30000;
constexpr INT4 kMaxHypotheses = 10;

constexpr char kRankRegressionWords[] =
    "WILCWINSNORMPSEURESICOEFFITSSEFIHYPOITERTOLEWINDLEHMSTARSTEPQFORSECONOEQDATA";
constexpr INT4 kRankRegressionCodes[] = {0,    1112, 0,   1120, 1120, 1120, 1120, 1120, 1930, 1315,
                                         1413, 113,  113, 1120, 115,  0,    1120, 0,    115};
constexpr INT4 kRankRegressionWordCount = 19;
static_assert(sizeof(kRankRegressionWords) - 1 == 4 * kRankRegressionWordCount);
static_assert(sizeof(kRankRegressionCodes) / sizeof(kRankRegressionCodes[0]) == kRankRegressionWordCount);

enum : INT4 {
    RREG_WILC = 1,
    RREG_WINS,
    RREG_NORM,
    RREG_PSEU,
    RREG_RESI,
    RREG_COEF,
    RREG_FITS,
    RREG_SEFI,
    RREG_HYPO,
    RREG_ITER,
    RREG_TOLE,
    RREG_WIND,
    RREG_LEHM,
    RREG_STAR,
    RREG_STEP,
    RREG_QFOR,
    RREG_SECO,
    RREG_NOEQ,
    RREG_DATA,
};

enum : INT4 { SCALE_WINDOW = 1, SCALE_LEHMANN = 2 };

struct RankCommand {
    bool done = false;
    INT4 response = 0, n = 0;
    std::vector<INT4> predictors;
    INT4 p = 0;
    INT4 pRead = 0; // p as the command line gave it
    INT4 scoreType = 1;
    double gamma = 0.0;
    INT4 scale = SCALE_LEHMANN;
    double shape = 4.1045, z = 1.645;
    INT4 start = 0;
    INT4 maxIterations = 30, lineSteps = 5, goldenSteps = 2;
    double tolD = 1e-5, tolB = 1e-5, tolCollinear = 1e-18, tolConstant = 2e-21;
    INT4 history = 0, testForm = 0, equationLevel = 2, unusualLevel = 1;
    std::vector<INT4> hypotheses;
    INT4 pseu = 0, resi = 0, coef = 0, fits = 0, sefi = 0, seco = 0;
    INT4 cellsToStore = 0;
};

// The fit: usable rows, the least-squares factor and coefficients, scores and rank results.
struct RankFit {
    std::vector<INT4> rows;             // usable rows (from 1)
    std::vector<std::vector<double>> x; // per usable row: 1, x1 .. xk
    std::vector<double> y;              // per usable row
    std::vector<double> R;              // packed factor, order p
    double rho = 0.0;                   // least-squares residual norm
    std::vector<double> bLS, c;         // least-squares coefficients; diagonal of (X'X)^-1
    double sLS = 0.0;
    RankScores scores;
    double dy = 0.0;
    std::vector<double> b; // rank coefficients
    std::vector<double> residuals;
    std::vector<INT4> rank;
    double D = 0.0;
    INT4 status = 1;
    double tau = 0.0, v = 0.0;
};

struct Hypothesis {
    INT4 matrix = 0;
    INT4 q = 0;
    INT4 status = 0; // 0 tested, -1 the reduced fit did not converge, -2 not of full rank
    double rankValue = kMissingValue, lsValue = kMissingValue;
};

RankCommand g_rankCommand;
RankFit g_rankFit;
std::vector<Hypothesis> g_tests;
bool g_predictorsDropped = false;

using regline::isMissing;

using regline::errorLine;

using regline::forcedLine;

INT4 rankDecimalsFor(double x, INT4 digits, INT4* integerDigits = nullptr) {
    INT4 i = 1, d = 0;
    if (!isMissing(x) && std::isfinite(x))
        mFormatNumberEngine(x, digits, i, d);
    if (integerDigits != nullptr)
        *integerDigits = i;
    return std::max<INT4>(d, 0);
}

double rankRegressionCell(INT4 column, INT4 row) {
    return g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + row);
}

// ---- reader ----

void addCells(INT4& target, INT4 column, INT4 cells) {
    if (target == 0)
        g_rankCommand.cellsToStore += cells;
    target = column;
}

bool rankRegressionApplyKeyword(INT4 keyword) {
    const INT4 count = g_StatementState.iArgCount;
    switch (keyword) {
    case RREG_WILC:
        g_rankCommand.scoreType = 1;
        g_rankCommand.gamma = 0.0;
        break;
    case RREG_WINS:
        g_rankCommand.scoreType = 1;
        g_rankCommand.gamma = mGetArgNumber(1);
        break;
    case RREG_NORM:
        g_rankCommand.scoreType = 2;
        break;
    case RREG_PSEU:
        addCells(g_rankCommand.pseu, mGetArgId(1), g_rankCommand.n);
        break;
    case RREG_RESI:
        addCells(g_rankCommand.resi, mGetArgId(1), g_rankCommand.n);
        break;
    case RREG_COEF:
        addCells(g_rankCommand.coef, mGetArgId(1), g_rankCommand.p);
        break;
    case RREG_FITS:
        addCells(g_rankCommand.fits, mGetArgId(1), g_rankCommand.n);
        break;
    case RREG_SEFI:
        addCells(g_rankCommand.sefi, mGetArgId(1), g_rankCommand.n);
        break;
    case RREG_SECO:
        addCells(g_rankCommand.seco, mGetArgId(1), g_rankCommand.p);
        break;
    case RREG_HYPO:
        g_rankCommand.hypotheses.clear();
        for (INT4 a = 1; a <= count && a <= kMaxHypotheses; ++a)
            g_rankCommand.hypotheses.push_back(mGetArgId(a));
        if (count > kMaxHypotheses)
            forcedLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_ONLY_10_HYPOTHESES_CAN_BE_TESTED));
        break;
    case RREG_ITER:
        g_rankCommand.maxIterations = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (count >= 2)
            g_rankCommand.lineSteps = static_cast<INT4>(std::lround(mGetArgNumber(2)));
        if (count == 3)
            g_rankCommand.goldenSteps = static_cast<INT4>(std::lround(mGetArgNumber(3)));
        if (g_rankCommand.lineSteps == 0)
            g_rankCommand.goldenSteps = 0;
        break;
    case RREG_TOLE:
        g_rankCommand.tolD = mGetArgNumber(1);
        if (count >= 2)
            g_rankCommand.tolB = mGetArgNumber(2);
        if (count >= 3)
            g_rankCommand.tolCollinear = mGetArgNumber(3);
        if (count == 4)
            g_rankCommand.tolConstant = mGetArgNumber(4);
        break;
    case RREG_WIND:
        g_rankCommand.scale = SCALE_WINDOW;
        if (count == 1)
            g_rankCommand.shape = mGetArgNumber(1);
        break;
    case RREG_LEHM:
        g_rankCommand.scale = SCALE_LEHMANN;
        if (count == 1)
            g_rankCommand.z = mGetArgNumber(1);
        break;
    case RREG_STAR:
        g_rankCommand.start = mGetArgId(1);
        break;
    case RREG_STEP:
        g_rankCommand.history = count == 1 ? static_cast<INT4>(std::lround(mGetArgNumber(1))) : 1;
        break;
    case RREG_QFOR:
        g_rankCommand.testForm = 1;
        break;
    case RREG_NOEQ:
        g_rankCommand.equationLevel = 0;
        break;
    case RREG_DATA:
        g_rankCommand.unusualLevel = count == 1 ? static_cast<INT4>(std::lround(mGetArgNumber(1))) : 2;
        break;
    default:
        break;
    }
    return true;
}

void rankRegressionReadSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kRankRegressionWords,
        .codes = kRankRegressionCodes,
        .count = kRankRegressionWordCount,
        .maxLines = kRankRegressionMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .outOfLinesMessage = MSG_SYSTEM_ERROR,
        .onKeyword =
            [](SubcommandLine& line) {
                rankRegressionApplyKeyword(line.entry());
                return SubcommandStep::Next;
            },
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::OutOfLines)
        g_rankCommand.done = true;
}

// ---- checks ----

bool columnRows(INT4 column, INT4& rows) {
    rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows == -1) {
        mQueueMessage(MSG_IDENTICAL_VALUES, ERROR_MSG);
        return false;
    }
    if (rows == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    return true;
}

bool rankRegressionCheck() {
    INT4 rows = 0;
    if (!columnRows(g_rankCommand.response, rows))
        return false;
    if (g_rankCommand.n <= 2 || g_rankCommand.n < g_rankCommand.p) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return false;
    }
    for (INT4 column : g_rankCommand.predictors) {
        if (!columnRows(column, rows))
            return false;
        if (rows != g_rankCommand.n) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
    }
    for (std::size_t j = 0; j < g_rankCommand.predictors.size(); ++j) {
        const bool repeated = g_rankCommand.predictors[j] == g_rankCommand.response ||
                              std::find(g_rankCommand.predictors.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                                        g_rankCommand.predictors.end(),
                                        g_rankCommand.predictors[j]) != g_rankCommand.predictors.end();
        if (repeated) {
            errorLine(mStringText(MSG_COLUMN_REPEATED_ON_COMMAND_LINE));
            return false;
        }
    }
    bool badMatrix = false;
    for (INT4 m : g_rankCommand.hypotheses) {
        const INT4 rows = mGetRCRowCtByRef(MATRIX_VARIABLE, m), cols = mGetRCColCtByRef(MATRIX_VARIABLE, m);
        if (rows <= 0 || cols <= 0) {
            mQueueMessage(MSG_NO_DATA_IN_MATRIX, ERROR_MSG);
            badMatrix = true;
            continue;
        }
        if (rows > static_cast<INT4>(g_rankCommand.predictors.size())) {
            errorLine(mStringText(MSG_NUMBER_OF_ROWS_IN_HYPOTHESIS_MATRIX));
            errorLine(mStringText(MSG_MUST_NOT_EXCEED_NUMBER_OF_PREDICTORS));
            badMatrix = true;
        }
        if (cols != static_cast<INT4>(g_rankCommand.predictors.size())) {
            errorLine(mStringText(MSG_NUMBER_OF_COLUMNS_IN_HYPOTHESIS_MATRIX));
            errorLine(mStringText(MSG_MUST_EQUAL_NUMBER_OF_PREDICTORS));
            badMatrix = true;
        }
    }
    if (badMatrix)
        return false;
    if (g_rankCommand.start != 0) {
        bool bad = false;
        const INT4 srows = mGetRCRowCtByRef(COLUMN_VARIABLE, g_rankCommand.start);
        if (srows == -1) {
            mQueueMessage(MSG_IDENTICAL_VALUES, ERROR_MSG);
            bad = true;
        } else if (srows == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            bad = true;
        } else {
            for (INT4 r = 1; r <= srows; ++r)
                if (isMissing(rankRegressionCell(g_rankCommand.start, r))) {
                    mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
                    bad = true;
                    break;
                }
            if (!bad && srows != g_rankCommand.p) {
                errorLine(mStringText(MSG_INCORRECT_NUMBER_OF_STARTING_VALUES));
                bad = true;
            }
        }
        if (bad) {
            errorLine(mStringText(MSG_STARTING_VALUES_UNUSABLE));
            return false;
        }
    }
    if (g_rankCommand.maxIterations == 0) {
        g_rankCommand.maxIterations = 1;
        forcedLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_MUST_TAKE_AT_LEAST_ONE_STEP));
    }
    if (g_SessionControl.bFitConstant == 0)
        forcedLine("* NOTE * " + mStringText(MSG_NOTE_RREG_IGNORES_THE_NOCONSTANT_COMMAND));
    if (g_rankCommand.scoreType == 1 && g_rankCommand.gamma > 1.0) {
        errorLine("Gamma must not exceed 1.0");
        return false;
    }
    if (g_rankCommand.scoreType == 1 && g_rankCommand.scale == SCALE_WINDOW &&
        (g_rankCommand.n - 1.0) / (g_rankCommand.n + 1.0) < g_rankCommand.gamma) {
        mLinePutText("* ERROR * Gamma is too close to 1.0,");
        mLinePutText(" making phi-prime essentially zero");
        mLineEndAsError();
        mLineSkip(8);
        mLinePutText("* The window estimate of scale cannot");
        mLinePutText(" be used");
        mLineEndAsError();
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    if (g_rankCommand.scale == SCALE_WINDOW && isMissing(g_rankCommand.shape)) {
        errorLine(mStringText(MSG_SHAPE_FACTOR_IS_UNDEFINED));
        return false;
    }
    if (g_rankCommand.scale == SCALE_LEHMANN && isMissing(g_rankCommand.z)) {
        errorLine(mStringText(MSG_T_VALUE_FOR_SCALE_ESTIMATE_IS_UNDEFINED));
        return false;
    }
    return true;
}

// ---- least-squares start ----

double packed(INT4 i, INT4 j) { // 0-based, i <= j
    return g_rankFit.R[static_cast<std::size_t>(mPackedIndex(i + 1, j + 1) - 1)];
}

void readRows() {
    g_rankFit.rows.clear();
    g_rankFit.x.clear();
    g_rankFit.y.clear();
    for (INT4 r = 1; r <= g_rankCommand.n; ++r) {
        std::vector<double> row{1.0};
        bool ok = !isMissing(rankRegressionCell(g_rankCommand.response, r));
        for (INT4 column : g_rankCommand.predictors) {
            const double v = rankRegressionCell(column, r);
            ok = ok && !isMissing(v);
            row.push_back(v);
        }
        if (!ok)
            continue;
        g_rankFit.rows.push_back(r);
        g_rankFit.x.push_back(row);
        g_rankFit.y.push_back(rankRegressionCell(g_rankCommand.response, r));
    }
}

void factor() {
    const INT4 p = g_rankCommand.p;
    g_rankFit.R.assign(static_cast<std::size_t>(p) * (p + 1) / 2, 0.0);
    std::vector<double> z(static_cast<std::size_t>(p), 0.0), cs(static_cast<std::size_t>(p)),
        sn(static_cast<std::size_t>(p));
    g_rankFit.rho = 0.0;
    for (std::size_t i = 0; i < g_rankFit.rows.size(); ++i) {
        std::vector<double> row(g_rankFit.x[i].begin(), g_rankFit.x[i].begin() + p);
        mAddObservationToFactor(g_rankFit.R.data(), p, p, row.data(), z.data(), g_rankFit.y[i], g_rankFit.rho,
                                cs.data(), sn.data());
    }
    g_rankFit.bLS = z;
}

// Removes the first constant or collinear predictor; false when nothing was removed.
bool dropDependent(bool& failed) {
    failed = false;
    const INT4 p = g_rankCommand.p;
    if (static_cast<INT4>(g_rankFit.rows.size()) < p) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        failed = true;
        return false;
    }
    for (INT4 j = 1; j < p; ++j) {
        double ss = 0.0, total = 0.0;
        for (INT4 i = 0; i <= j; ++i) {
            total += packed(i, j) * packed(i, j);
            if (i >= 1)
                ss += packed(i, j) * packed(i, j);
        }
        const char* reason = nullptr;
        if (total <= 1e-30)
            reason = " has all values = 0";
        else if (ss / total <= g_rankCommand.tolConstant)
            reason = " is (essentially) constant";
        else if (packed(j, j) * packed(j, j) / ss <= g_rankCommand.tolCollinear)
            reason = " is highly correlated with other X variables";
        if (reason == nullptr)
            continue;
        const INT4 column = g_rankCommand.predictors[static_cast<std::size_t>(j) - 1];
        mLinePutText("* ");
        mLinePutText(mTrimmedRight(mColumnNameField(column, 0)));
        mLinePutText(reason);
        mLineEnd();
        mLinePutText("* ");
        mLinePutText(mTrimmedRight(mColumnNameField(column, 0)));
        mLinePutText(" has been removed from the equation");
        mLineEnd();
        mLineEnd();
        if (g_rankCommand.predictors.size() < 2) {
            errorLine(mStringText(MSG_ALL_VARIABLES_ELIMINATED_FROM_EQUATION));
            failed = true;
            return false;
        }
        g_rankCommand.predictors.erase(g_rankCommand.predictors.begin() + j - 1);
        for (std::vector<double>& row : g_rankFit.x)
            row.erase(row.begin() + j);
        --g_rankCommand.p;
        return true;
    }
    return false;
}

bool leastSquares() {
    readRows();
    for (;;) {
        factor();
        bool failed = false;
        if (!dropDependent(failed)) {
            if (failed)
                return false;
            break;
        }
    }
    const INT4 p = g_rankCommand.p;
    INT4 info = 0;
    mSolvePackedTriangular(1, g_rankFit.R.data(), p, p, g_rankFit.bLS.data(), info);
    g_rankFit.c.assign(static_cast<std::size_t>(p), 0.0);
    for (INT4 j = 0; j < p; ++j) {
        std::vector<double> e(static_cast<std::size_t>(p), 0.0);
        e[j] = 1.0;
        mSolvePackedTriangular(2, g_rankFit.R.data(), p, p, e.data(), info);
        for (double v : e)
            g_rankFit.c[j] += v * v;
    }
    const INT4 df = static_cast<INT4>(g_rankFit.rows.size()) - p;
    g_rankFit.sLS = df > 0 ? g_rankFit.rho / std::sqrt(static_cast<double>(df)) : kMissingValue;
    return true;
}

// ---- dispersion and its minimum ----

double dispersionOf(const std::vector<double>& b) {
    const std::size_t N = g_rankFit.rows.size();
    g_rankFit.residuals.assign(N, 0.0);
    for (std::size_t i = 0; i < N; ++i) {
        double fit = 0.0;
        for (std::size_t j = 0; j < b.size(); ++j)
            fit += b[j] * g_rankFit.x[i][j];
        g_rankFit.residuals[i] = g_rankFit.y[i] - fit;
    }
    const double D = mRankDispersion(g_rankFit.residuals, g_rankFit.scores, g_rankFit.rank);
    return g_rankFit.dy == 0.0 ? 0.0 : std::max(D, 0.0);
}

std::vector<double> along(const std::vector<double>& b, const std::vector<double>& delta, double t) {
    std::vector<double> out = b;
    for (std::size_t j = 1; j < out.size(); ++j)
        out[j] += t * delta[j];
    return out;
}

// The coefficients b = N gamma of a reduced model with basis N (p x P, row-major; empty for the
// full model, N = I).
std::vector<double> expand(const std::vector<double>& gamma, const std::vector<double>& basis) {
    if (basis.empty())
        return gamma;
    const std::size_t P = gamma.size(), p = basis.size() / P;
    std::vector<double> b(p, 0.0);
    for (std::size_t r = 0; r < p; ++r)
        for (std::size_t c = 0; c < P; ++c)
            b[r] += basis[r * P + c] * gamma[c];
    return b;
}

// The iteration history: columns of (iteration, slopes, dispersion) printed in blocks as wide
// as the output allows, and the convergence line.
class IterationHistory {
public:
    IterationHistory(bool full, INT4 matrix, const std::vector<double>& R, INT4 P, double h, double startD)
        : full_(full), matrix_(matrix) {
        on_ = full ? g_rankCommand.history != 0 : g_rankCommand.history == 2;
        if (!on_)
            return;
        for (INT4 j = 1; j < P; ++j) {
            std::vector<double> e(static_cast<std::size_t>(P), 0.0);
            e[j] = 1.0;
            INT4 info = 0;
            mSolvePackedTriangular(2, R.data(), P, P, e.data(), info);
            double c = 0.0;
            for (double v : e)
                c += v * v;
            decimals_.push_back(rankDecimalsFor(std::sqrt(c) * h, 3));
        }
        dispersionDecimals_ = rankDecimalsFor(startD, 6);
        mLineEnd();
        mLinePutText("Iterations for ");
        if (full) {
            mLinePutText("full model");
        } else {
            mLinePutText("reduced model specified by matrix ");
            char field[9] = {};
            INT4 length = 0;
            mGetVarNameField(MATRIX_VARIABLE, matrix_, field, 8, 1, 0, length);
            mLinePutText(std::string(field, 8));
        }
        mLineEnd();
    }

    void record(INT4 iteration, const std::vector<double>& b, double D, INT4 status) {
        if (!on_)
            return;
        columns_.push_back({iteration, std::vector<double>(b.begin() + 1, b.end()), D});
        const INT4 width = (g_OutputState.iOutputWidth - 10) / 9;
        if (status == 1 && static_cast<INT4>(columns_.size()) < std::max(width, 1))
            return;
        const INT4 K = static_cast<INT4>(decimals_.size());
        mLinePageControl(K + 3);
        mLineEnd();
        const INT4 nameWidth = full_ ? mDistinctColumnNameWidth(g_rankCommand.predictors, 8) : 8;
        mLineSkip(6 + nameWidth - 8);
        mLinePutText("Step      ");
        for (const Column& c : columns_) {
            mLinePutInteger(c.iteration, 3);
            mLineSkip(6);
        }
        mLineEnd();
        for (INT4 j = 0; j < K; ++j) {
            if (full_) {
                mLineSkip(2);
                mLinePutText(
                    mColumnNameAt(g_rankCommand.predictors[static_cast<std::size_t>(j)], nameWidth, 0));
            } else {
                mLinePutText("LC....");
                mLinePutInteger(j + 1, 4);
            }
            for (const Column& c : columns_) {
                mLineSkip(1);
                mLinePutFixed(c.slopes[static_cast<std::size_t>(j)], 8,
                              decimals_[static_cast<std::size_t>(j)]);
            }
            mLineEnd();
        }
        mLinePutText("Dispersion");
        mLineSkip(nameWidth - 8);
        for (const Column& c : columns_) {
            mLineSkip(1);
            mLinePutFixed(c.D, 8, dispersionDecimals_);
        }
        mLineEnd();
        columns_.clear();
    }

    bool on() const { return on_; }

private:
    struct Column {
        INT4 iteration;
        std::vector<double> slopes;
        double D;
    };
    bool full_ = true, on_ = false;
    INT4 matrix_ = 0;
    std::vector<INT4> decimals_;
    INT4 dispersionDecimals_ = 0;
    std::vector<Column> columns_;
};

// Minimises the dispersion over the P parameters `b` (the coefficients of the full model, or the
// reduced parameters gamma with `basis`) with the packed factor `R` of their design.
// The dispersion is convex and piecewise linear in the slopes: its minimum lies at a vertex,
// where as many pairs of residuals tie as there are slopes. The damped search above approaches
// it only slowly at the kinks; from its end point a vertex is taken (the best choice of that
// many of the pairs whose residuals are closest), then the walk goes from vertex to vertex
// along the edge of steepest descent (each edge frees one tied pair) with an exact line search,
// until no edge descends.
namespace vertexwalk {

struct Walk {
    const std::vector<double>* basis = nullptr;
    std::size_t P = 0, s = 0, N = 0;
    std::vector<std::vector<double>> z; // the model's columns of each row
    double D(const std::vector<double>& g) const { return ::dispersionOf(expand(g, *basis)); }
    std::vector<double> pair(std::size_t i, std::size_t j) const {
        std::vector<double> v(s);
        for (std::size_t c = 0; c < s; ++c)
            v[c] = z[i][c + 1] - z[j][c + 1];
        return v;
    }
};

// Solves A x = r (A n x n, row-major) in place; false when singular.
bool solve(std::vector<double> A, std::vector<double>& r, std::size_t n) {
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t pivot = c;
        for (std::size_t k = c + 1; k < n; ++k)
            if (std::fabs(A[k * n + c]) > std::fabs(A[pivot * n + c]))
                pivot = k;
        double scale = 0.0;
        for (std::size_t k = 0; k < n; ++k)
            scale = std::max(scale, std::fabs(A[pivot * n + k]));
        if (!(std::fabs(A[pivot * n + c]) > 1e-12 * scale))
            return false;
        for (std::size_t k = 0; k < n; ++k)
            std::swap(A[c * n + k], A[pivot * n + k]);
        std::swap(r[c], r[pivot]);
        for (std::size_t k = c + 1; k < n; ++k) {
            const double f = A[k * n + c] / A[c * n + c];
            for (std::size_t m = c; m < n; ++m)
                A[k * n + m] -= f * A[c * n + m];
            r[k] -= f * r[c];
        }
    }
    for (std::size_t c = n; c-- > 0;) {
        double v = r[c];
        for (std::size_t m = c + 1; m < n; ++m)
            v -= A[c * n + m] * r[m];
        r[c] = v / A[c * n + c];
    }
    return true;
}

// The slopes at which the pairs tie (intercept kept); false when their vectors are dependent.
bool vertexOf(const Walk& w, const std::vector<std::pair<std::size_t, std::size_t>>& pairs,
              const std::vector<double>& gamma, std::vector<double>& out) {
    std::vector<double> A(w.s * w.s), r(w.s);
    for (std::size_t k = 0; k < w.s; ++k) {
        const std::vector<double> v = w.pair(pairs[k].first, pairs[k].second);
        std::copy(v.begin(), v.end(), A.begin() + static_cast<std::ptrdiff_t>(k * w.s));
        r[k] = g_rankFit.y[pairs[k].first] - g_rankFit.y[pairs[k].second];
    }
    if (!solve(A, r, w.s))
        return false;
    out = gamma;
    for (std::size_t c = 0; c < w.s; ++c)
        out[c + 1] = r[c];
    return true;
}

// The rows in the order of their residuals just after g + t d (t > 0): ties within a relative
// 1e-12 are broken by the residual's rate of change.
std::vector<std::size_t> orderAfter(const Walk& w, const std::vector<double>& g,
                                    const std::vector<double>& d) {
    w.D(g);
    const std::vector<double> e = g_rankFit.residuals;
    std::vector<double> rate(w.N, 0.0);
    double largest = 0.0;
    for (std::size_t i = 0; i < w.N; ++i) {
        for (std::size_t c = 0; c < w.s; ++c)
            rate[i] -= w.z[i][c + 1] * d[c];
        largest = std::max(largest, std::fabs(e[i]));
    }
    std::vector<std::size_t> order(w.N);
    for (std::size_t i = 0; i < w.N; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&e](std::size_t a, std::size_t b) { return e[a] < e[b]; });
    const double tie = 1e-12 * (largest + 1.0);
    for (std::size_t a = 0; a < w.N;) {
        std::size_t b = a + 1;
        while (b < w.N && e[order[b]] - e[order[b - 1]] <= tie)
            ++b;
        std::sort(order.begin() + static_cast<std::ptrdiff_t>(a),
                  order.begin() + static_cast<std::ptrdiff_t>(b),
                  [&rate](std::size_t x, std::size_t y) { return rate[x] < rate[y]; });
        a = b;
    }
    return order;
}

// The right derivative of the dispersion along d at g.
double slopeAlong(const Walk& w, const std::vector<double>& g, const std::vector<double>& d) {
    const std::vector<std::size_t> order = orderAfter(w, g, d);
    double derivative = 0.0;
    for (std::size_t k = 0; k < w.N; ++k) {
        double rate = 0.0;
        for (std::size_t c = 0; c < w.s; ++c)
            rate -= w.z[order[k]][c + 1] * d[c];
        derivative += g_rankFit.scores.a[k] * rate;
    }
    return derivative;
}

std::vector<double> step(const std::vector<double>& g, const std::vector<double>& d, double t) {
    std::vector<double> out = g;
    for (std::size_t c = 0; c < d.size(); ++c)
        out[c + 1] += t * d[c];
    return out;
}

// The pair that ties at g, closest in the sorted residuals, whose vector is independent of the
// kept pairs'; false when there is none.
bool newTie(const Walk& w, const std::vector<double>& g,
            std::vector<std::pair<std::size_t, std::size_t>>& pairs, std::size_t slot) {
    w.D(g);
    const std::vector<double> e = g_rankFit.residuals;
    std::vector<std::size_t> order(w.N);
    for (std::size_t i = 0; i < w.N; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&e](std::size_t a, std::size_t b) { return e[a] < e[b]; });
    std::vector<std::size_t> gaps(w.N - 1);
    for (std::size_t k = 0; k + 1 < w.N; ++k)
        gaps[k] = k;
    std::sort(gaps.begin(), gaps.end(), [&](std::size_t a, std::size_t b) {
        return e[order[a + 1]] - e[order[a]] < e[order[b + 1]] - e[order[b]];
    });
    const std::pair<std::size_t, std::size_t> old = pairs[slot];
    for (std::size_t k = 0; k < std::min<std::size_t>(gaps.size(), 3 * w.s + 3); ++k) {
        const std::pair<std::size_t, std::size_t> candidate{order[gaps[k] + 1], order[gaps[k]]};
        if ((candidate.first == old.first && candidate.second == old.second) ||
            (candidate.first == old.second && candidate.second == old.first))
            continue;
        pairs[slot] = candidate;
        std::vector<double> unused;
        if (vertexOf(w, pairs, g, unused))
            return true;
    }
    pairs[slot] = old;
    return false;
}

} // namespace vertexwalk

void polishAtVertex(std::vector<double>& gamma, const std::vector<double>& basis) {
    using namespace vertexwalk;
    Walk w;
    w.basis = &basis;
    w.P = gamma.size();
    w.N = g_rankFit.rows.size();
    if (w.P < 2 || w.N < w.P + 1)
        return;
    w.s = w.P - 1;
    w.z.assign(w.N, std::vector<double>(w.P, 0.0));
    for (std::size_t i = 0; i < w.N; ++i)
        for (std::size_t m = 0; m < w.P; ++m) {
            if (basis.empty()) {
                w.z[i][m] = g_rankFit.x[i][m];
                continue;
            }
            for (std::size_t j = 0; j < g_rankFit.x[i].size(); ++j)
                w.z[i][m] += basis[j * w.P + m] * g_rankFit.x[i][j];
        }
    const std::size_t s = w.s;
    // a first vertex: the best choice of s of the closest pairs
    double best = w.D(gamma);
    std::vector<std::pair<std::size_t, std::size_t>> active;
    {
        const std::vector<double> e = g_rankFit.residuals;
        std::vector<std::size_t> order(w.N);
        for (std::size_t i = 0; i < w.N; ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&e](std::size_t a, std::size_t b) { return e[a] < e[b]; });
        const std::size_t K = std::min(w.N - 1, s + 4);
        std::vector<std::size_t> gaps(w.N - 1);
        for (std::size_t k = 0; k + 1 < w.N; ++k)
            gaps[k] = k;
        std::partial_sort(gaps.begin(), gaps.begin() + static_cast<std::ptrdiff_t>(K), gaps.end(),
                          [&](std::size_t a, std::size_t b) {
                              return e[order[a + 1]] - e[order[a]] < e[order[b + 1]] - e[order[b]];
                          });
        std::vector<std::size_t> pick(s);
        for (std::size_t k = 0; k < s; ++k)
            pick[k] = k;
        std::vector<double> start;
        for (;;) {
            std::vector<std::pair<std::size_t, std::size_t>> pairs(s);
            for (std::size_t k = 0; k < s; ++k)
                pairs[k] = {order[gaps[pick[k]] + 1], order[gaps[pick[k]]]};
            std::vector<double> candidate;
            if (vertexOf(w, pairs, gamma, candidate)) {
                const double D = w.D(candidate);
                if (std::isfinite(D) && (start.empty() || D < best)) {
                    best = D;
                    start = candidate;
                    active = pairs;
                }
            }
            std::size_t r = s;
            while (r > 0 && pick[r - 1] == K - s + r - 1)
                --r;
            if (r == 0)
                break;
            ++pick[r - 1];
            for (std::size_t k = r; k < s; ++k)
                pick[k] = pick[k - 1] + 1;
        }
        const double D0 = w.D(gamma);
        if (start.empty() || best > D0) {
            w.D(gamma);
            return;
        }
        gamma = start;
    }
    // the walk along descending edges
    for (INT4 moves = 0; moves < 1000; ++moves) {
        std::vector<double> kMissingValue(s * s);
        for (std::size_t k = 0; k < s; ++k) {
            const std::vector<double> v = w.pair(active[k].first, active[k].second);
            std::copy(v.begin(), v.end(), kMissingValue.begin() + static_cast<std::ptrdiff_t>(k * s));
        }
        double steepest = 0.0;
        std::vector<double> direction;
        std::size_t freed = 0;
        for (std::size_t k = 0; k < s; ++k) {
            std::vector<double> d(s, 0.0);
            d[k] = 1.0;
            if (!solve(kMissingValue, d, s))
                return;
            double norm = 0.0;
            for (double v : d)
                norm += v * v;
            norm = std::sqrt(norm);
            for (const double sign : {1.0, -1.0}) {
                std::vector<double> u(s);
                for (std::size_t c = 0; c < s; ++c)
                    u[c] = sign * d[c] / norm;
                const double slope = slopeAlong(w, gamma, u);
                if (slope < steepest) {
                    steepest = slope;
                    direction = u;
                    freed = k;
                }
            }
        }
        if (direction.empty() || steepest > -1e-12 * (std::fabs(best) + 1.0))
            break;
        // exact line search: the first t where the right derivative turns non-negative
        double lo = 0.0, hi = 1e-6 * (std::fabs(gamma[1]) + 1.0);
        for (INT4 k = 0; k < 200 && slopeAlong(w, step(gamma, direction, hi), direction) < 0.0; ++k) {
            lo = hi;
            hi *= 2.0;
        }
        for (INT4 k = 0; k < 200 && hi - lo > 1e-15 * hi; ++k) {
            const double mid = 0.5 * (lo + hi);
            if (slopeAlong(w, step(gamma, direction, mid), direction) < 0.0)
                lo = mid;
            else
                hi = mid;
        }
        const std::vector<double> reached = step(gamma, direction, hi);
        std::vector<std::pair<std::size_t, std::size_t>> pairs = active;
        if (!newTie(w, reached, pairs, freed))
            break;
        std::vector<double> vertex;
        if (!vertexOf(w, pairs, gamma, vertex))
            break;
        const double D = w.D(vertex);
        if (!(D < best))
            break;
        best = D;
        gamma = vertex;
        active = pairs;
    }
    w.D(gamma);
}

void minimise(std::vector<double>& b, double h, const std::vector<double>& basis,
              const std::vector<double>& R, INT4 matrix = 0) {
    const INT4 p = static_cast<INT4>(b.size());
    const bool full = basis.empty();
    auto dispersionOf = [&basis](const std::vector<double>& gamma) {
        return ::dispersionOf(expand(gamma, basis));
    };
    g_rankFit.status = 1;
    g_rankFit.D = dispersionOf(b);
    if (p == 1) {
        g_rankFit.status = 0;
        return;
    }
    IterationHistory history(full, matrix, R, p, h, g_rankFit.D);
    history.record(0, b, g_rankFit.D, 1);
    const INT4 W = g_rankCommand.lineSteps == 0 ? 1 : g_rankCommand.lineSteps;
    INT4 converged = 0;
    for (INT4 it = 1; it <= g_rankCommand.maxIterations; ++it) {
        const double D0 = g_rankFit.D;
        double slopes = 0.0;
        for (INT4 j = 1; j < p; ++j)
            slopes += b[j] * b[j];
        const double tauD = std::max(g_rankCommand.tolD * D0, 1e-12);
        const double tauB = std::max(g_rankCommand.tolB * std::sqrt(slopes), 1e-12);
        // Gradient of the dispersion along the slopes: sum of row score times x.
        const INT4 pFull = g_rankCommand.p;
        std::vector<double> gFull(static_cast<std::size_t>(pFull), 0.0);
        for (std::size_t i = 0; i < g_rankFit.rows.size(); ++i) {
            const double score = g_rankFit.scores.a[static_cast<std::size_t>(g_rankFit.rank[i]) - 1];
            for (INT4 j = 1; j < pFull; ++j)
                gFull[j] += score * g_rankFit.x[i][j];
        }
        std::vector<double> g = gFull;
        if (!full) {
            // The gradient projected onto the reduced slopes.
            g.assign(static_cast<std::size_t>(p), 0.0);
            for (INT4 m = 1; m < p; ++m)
                for (INT4 j = 1; j < pFull; ++j)
                    g[m] += basis[static_cast<std::size_t>(j) * p + m] * gFull[j];
        }
        INT4 info = 0;
        mSolvePackedTriangular(2, R.data(), p, p, g.data(), info);
        mSolvePackedTriangular(1, R.data(), p, p, g.data(), info);
        const std::vector<double>& delta = g;
        // Line search in steps of h.
        double best = D0, last = D0;
        INT4 m = 0;
        bool overshoot = false;
        for (m = 1; m <= W; ++m) {
            last = dispersionOf(along(b, delta, m * h));
            if (last > best) {
                overshoot = true;
                break;
            }
            best = last;
        }
        if (!overshoot)
            m = W;
        const double hUsed = h;
        std::vector<double> next;
        if (g_rankCommand.lineSteps == 0) {
            next = along(b, delta, hUsed);
            g_rankFit.D = last;
        } else {
            // The best point: the step before the overshoot, or the last step.
            next = along(b, delta, (overshoot ? m - 1 : m) * hUsed);
            g_rankFit.D = best;
        }
        const double L = m > 1 ? 2.0 * hUsed : hUsed;
        if (m > 4)
            h = h * m / 4.0;
        else if (m <= 1 && g_rankCommand.lineSteps != 0)
            h = h / 4.0;
        if (overshoot && g_rankCommand.goldenSteps > 0) {
            // Golden section over [a, a + L] along delta, ending at the overshooting point.
            double a = m * hUsed - L, length = L;
            double lower = a + 0.381966 * length, upper = a + 0.618034 * length;
            double fLower = dispersionOf(along(b, delta, lower));
            double fUpper = dispersionOf(along(b, delta, upper));
            bool stopped = false;
            for (INT4 s = 1; s <= g_rankCommand.goldenSteps; ++s) {
                if (length <= tauB) {
                    stopped = true;
                    break;
                }
                if (fLower < fUpper) { // keep [a, upper]
                    length *= 0.618034;
                    upper = lower;
                    fUpper = fLower;
                    lower = a + 0.381966 * length;
                    fLower = dispersionOf(along(b, delta, lower));
                } else { // keep [lower, a + length]
                    a = lower;
                    length *= 0.618034;
                    lower = upper;
                    fLower = fUpper;
                    upper = a + 0.618034 * length;
                    fUpper = dispersionOf(along(b, delta, upper));
                }
            }
            if (!stopped)
                h = h / 4.0;
            const std::vector<double> atA = along(b, delta, a);
            const double dA = dispersionOf(atA);
            if (dA <= g_rankFit.D) {
                next = atA;
                g_rankFit.D = dA;
            }
        }
        b = next;
        g_rankFit.D = dispersionOf(b);
        converged = std::fabs(D0 - g_rankFit.D) < tauD ? converged + 1 : 0;
        g_rankFit.status = converged >= 3 ? 0 : (it == g_rankCommand.maxIterations ? -1 : 1);
        history.record(it, b, g_rankFit.D, g_rankFit.status);
        if (g_rankFit.status != 1)
            break;
    }
    polishAtVertex(b, basis);
    g_rankFit.D = dispersionOf(b);
    if (g_rankFit.status == -1 && (full || g_rankCommand.history == 2)) {
        mLinePutText("** Convergence criterion not met after ");
        mLinePutInteger(g_rankCommand.maxIterations, 0);
        mLinePutText(" iterations **");
        mLineEnd();
    }
}

// ---- scale and intercept ----

double solveLocation(double target) {
    return mRankSolveLocation(g_rankFit.residuals, g_rankFit.scores.aplus, target);
}

void estimateScale() {
    const INT4 N = static_cast<INT4>(g_rankFit.residuals.size());
    double theta0 = 0.0;
    g_rankFit.tau = 0.0;
    g_rankFit.v = 0.0;
    if (g_rankFit.D == 0.0)
        return;
    if (g_rankCommand.scale == SCALE_LEHMANN) {
        const double thetaU = solveLocation(-g_rankCommand.z);
        const double thetaL = solveLocation(g_rankCommand.z);
        const INT4 df = N - g_rankCommand.p;
        g_rankFit.tau = df > 0 ? std::max(N * (thetaU - thetaL) /
                                              (2.0 * g_rankCommand.z * std::sqrt(static_cast<double>(df))),
                                          0.0)
                               : kMissingValue;
        theta0 = solveLocation(0.0);
    } else {
        const RankWindowScale scale =
            mRankWindowScale(g_rankFit.residuals, g_rankFit.rank, g_rankFit.scores, g_rankCommand.shape);
        g_rankFit.tau = scale.tau;
        g_rankFit.v = scale.v;
        theta0 = scale.theta0;
    }
    g_rankFit.b[0] += theta0;
    for (double& e : g_rankFit.residuals)
        e -= theta0;
}

// ---- hypothesis tests ----

// L = [0 | M] of hypothesis matrix m, q x p, row-major.
std::vector<double> hypothesisRows(INT4 m, INT4& q) {
    q = mGetRCRowCtByRef(MATRIX_VARIABLE, m);
    const INT4 k = g_rankCommand.p - 1, at = mGetVarOffsetByRef(MATRIX_VARIABLE, m);
    std::vector<double> L(static_cast<std::size_t>(q) * g_rankCommand.p, 0.0);
    for (INT4 r = 0; r < q; ++r)
        for (INT4 c = 0; c < k; ++c)
            L[static_cast<std::size_t>(r) * g_rankCommand.p + c + 1] =
                g_CellStore.real(mElementIndex(at, q, r + 1, c + 1));
    return L;
}

// A basis of the vectors b with L b = 0 (p x (p - q), row-major) in reduced column echelon
// form; empty when L is not of full row rank.
std::vector<double> nullBasis(std::vector<double> L, INT4 q, INT4 p) {
    double scale = 0.0;
    for (double v : L)
        scale = std::max(scale, std::fabs(v));
    const double eps = 1e-10 * std::max(scale, 1.0);
    std::vector<INT4> pivots;
    INT4 row = 0;
    for (INT4 c = 0; c < p && row < q; ++c) {
        INT4 best = row;
        for (INT4 r = row + 1; r < q; ++r)
            if (std::fabs(L[static_cast<std::size_t>(r) * p + c]) >
                std::fabs(L[static_cast<std::size_t>(best) * p + c]))
                best = r;
        if (std::fabs(L[static_cast<std::size_t>(best) * p + c]) <= eps)
            continue;
        for (INT4 j = 0; j < p; ++j)
            std::swap(L[static_cast<std::size_t>(row) * p + j], L[static_cast<std::size_t>(best) * p + j]);
        const double pivot = L[static_cast<std::size_t>(row) * p + c];
        for (INT4 j = 0; j < p; ++j)
            L[static_cast<std::size_t>(row) * p + j] /= pivot;
        for (INT4 r = 0; r < q; ++r) {
            if (r == row)
                continue;
            const double f = L[static_cast<std::size_t>(r) * p + c];
            for (INT4 j = 0; j < p; ++j)
                L[static_cast<std::size_t>(r) * p + j] -= f * L[static_cast<std::size_t>(row) * p + j];
        }
        pivots.push_back(c);
        ++row;
    }
    if (row < q)
        return {};
    const INT4 P = p - q;
    std::vector<double> N(static_cast<std::size_t>(p) * P, 0.0);
    INT4 col = 0;
    for (INT4 f = 0; f < p; ++f) {
        if (std::find(pivots.begin(), pivots.end(), f) != pivots.end())
            continue;
        N[static_cast<std::size_t>(f) * P + col] = 1.0;
        for (std::size_t r = 0; r < pivots.size(); ++r)
            N[static_cast<std::size_t>(pivots[r]) * P + col] = -L[r * p + f];
        ++col;
    }
    // Reduced column echelon form.
    INT4 i = 0;
    for (INT4 r = 0; r < p && i < P; ++r) {
        INT4 j = i;
        while (j < P && std::fabs(N[static_cast<std::size_t>(r) * P + j]) <= 1e-12)
            ++j;
        if (j == P)
            continue;
        const double pivot = N[static_cast<std::size_t>(r) * P + j];
        for (INT4 rr = 0; rr < p; ++rr) {
            N[static_cast<std::size_t>(rr) * P + j] /= pivot;
            std::swap(N[static_cast<std::size_t>(rr) * P + i], N[static_cast<std::size_t>(rr) * P + j]);
        }
        for (INT4 c = 0; c < P; ++c) {
            if (c == i)
                continue;
            const double f = N[static_cast<std::size_t>(r) * P + c];
            if (f == 0.0)
                continue;
            for (INT4 rr = 0; rr < p; ++rr)
                N[static_cast<std::size_t>(rr) * P + c] -= f * N[static_cast<std::size_t>(rr) * P + i];
        }
        ++i;
    }
    return N;
}

// The reduced parameters gamma_2 .. gamma_P as combinations of the predictors' coefficients.
void putCombinations(const std::vector<double>& basis, INT4 P) {
    mLineEnd();
    mLinePutText("With linear combinations given by");
    mLineEnd();
    const INT4 nameWidth = mDistinctColumnNameWidth(g_rankCommand.predictors, 8);
    const INT4 perBlock = std::max<INT4>((g_OutputState.iOutputWidth - nameWidth) / 9, 1);
    for (INT4 first = 1; first < P; first += perBlock) {
        const INT4 last = std::min(P, first + perBlock);
        mLinePageControl(g_rankCommand.p + 1);
        mLineEnd();
        mLineSkip(nameWidth);
        for (INT4 c = first; c < last; ++c) {
            mLineSkip(6);
            mLinePutInteger(c, 3);
        }
        mLineEnd();
        for (INT4 r = 1; r < g_rankCommand.p; ++r) {
            mLinePutText(
                mColumnNameAt(g_rankCommand.predictors[static_cast<std::size_t>(r) - 1], nameWidth, 0));
            for (INT4 c = first; c < last; ++c) {
                mLineSkip(1);
                mLinePutFixed(basis[static_cast<std::size_t>(r) * P + c], 8, 2);
            }
            mLineEnd();
        }
    }
}

// (Lb)' [L (X'X)^-1 L']^-1 (Lb); missing when that matrix is singular.
double quadraticForm(const std::vector<double>& L, INT4 q, const std::vector<double>& b) {
    const INT4 p = g_rankCommand.p;
    std::vector<double> V(static_cast<std::size_t>(p) * p, 0.0);
    for (INT4 j = 0; j < p; ++j) {
        std::vector<double> e(static_cast<std::size_t>(p), 0.0);
        e[j] = 1.0;
        INT4 info = 0;
        mSolvePackedTriangular(2, g_rankFit.R.data(), p, p, e.data(), info);
        mSolvePackedTriangular(1, g_rankFit.R.data(), p, p, e.data(), info);
        for (INT4 i = 0; i < p; ++i)
            V[static_cast<std::size_t>(i) * p + j] = e[i];
    }
    std::vector<double> A(static_cast<std::size_t>(q) * q, 0.0), lb(static_cast<std::size_t>(q), 0.0);
    for (INT4 r = 0; r < q; ++r) {
        for (INT4 j = 0; j < p; ++j)
            lb[r] += L[static_cast<std::size_t>(r) * p + j] * b[static_cast<std::size_t>(j)];
        for (INT4 c = 0; c < q; ++c) {
            double t = 0.0;
            for (INT4 i = 0; i < p; ++i)
                for (INT4 j = 0; j < p; ++j)
                    t += L[static_cast<std::size_t>(r) * p + i] * V[static_cast<std::size_t>(i) * p + j] *
                         L[static_cast<std::size_t>(c) * p + j];
            A[static_cast<std::size_t>(r) * q + c] = t;
        }
    }
    // Cholesky solve of A x = lb.
    std::vector<double> Lc(A.size(), 0.0);
    for (INT4 j = 0; j < q; ++j) {
        double d = A[static_cast<std::size_t>(j) * q + j];
        for (INT4 k = 0; k < j; ++k)
            d -= Lc[static_cast<std::size_t>(j) * q + k] * Lc[static_cast<std::size_t>(j) * q + k];
        if (!(d > 1e-12 * std::fabs(A[static_cast<std::size_t>(j) * q + j])) || d <= 0.0)
            return kMissingValue;
        Lc[static_cast<std::size_t>(j) * q + j] = std::sqrt(d);
        for (INT4 i = j + 1; i < q; ++i) {
            double t = A[static_cast<std::size_t>(i) * q + j];
            for (INT4 k = 0; k < j; ++k)
                t -= Lc[static_cast<std::size_t>(i) * q + k] * Lc[static_cast<std::size_t>(j) * q + k];
            Lc[static_cast<std::size_t>(i) * q + j] = t / Lc[static_cast<std::size_t>(j) * q + j];
        }
    }
    std::vector<double> w = lb;
    for (INT4 i = 0; i < q; ++i) {
        for (INT4 k = 0; k < i; ++k)
            w[i] -= Lc[static_cast<std::size_t>(i) * q + k] * w[k];
        w[i] /= Lc[static_cast<std::size_t>(i) * q + i];
    }
    double form = 0.0;
    for (double v : w)
        form += v * v;
    return form;
}

void runTests() {
    g_tests.clear();
    if (g_rankCommand.hypotheses.empty())
        return;
    const double fullD = g_rankFit.D;
    const INT4 fullStatus = g_rankFit.status;
    const INT4 p = g_rankCommand.p, N = static_cast<INT4>(g_rankFit.rows.size());
    for (INT4 m : g_rankCommand.hypotheses) {
        Hypothesis t;
        t.matrix = m;
        const std::vector<double> L = hypothesisRows(m, t.q);
        if (g_rankCommand.testForm == 1) {
            t.rankValue = quadraticForm(L, t.q, g_rankFit.b);
            t.lsValue = quadraticForm(L, t.q, g_rankFit.bLS);
            t.status = isMissing(t.rankValue) ? -2 : 0;
            g_tests.push_back(t);
            continue;
        }
        const std::vector<double> basis = nullBasis(L, t.q, p);
        if (basis.empty()) {
            t.status = -2;
            g_tests.push_back(t);
            continue;
        }
        const INT4 P = p - t.q;
        std::vector<double> Rr(static_cast<std::size_t>(P) * (P + 1) / 2, 0.0),
            z(static_cast<std::size_t>(P), 0.0), cs(static_cast<std::size_t>(P)),
            sn(static_cast<std::size_t>(P));
        double rho = 0.0;
        for (std::size_t i = 0; i < g_rankFit.rows.size(); ++i) {
            std::vector<double> row(static_cast<std::size_t>(P), 0.0);
            for (INT4 c = 0; c < P; ++c)
                for (INT4 j = 0; j < p; ++j)
                    row[c] += g_rankFit.x[i][static_cast<std::size_t>(j)] *
                              basis[static_cast<std::size_t>(j) * P + c];
            mAddObservationToFactor(Rr.data(), P, P, row.data(), z.data(), g_rankFit.y[i], rho, cs.data(),
                                    sn.data());
        }
        double zz = 0.0;
        for (double v : z)
            zz += v * v;
        if (rho * rho <= 1e-24 * (rho * rho + zz))
            rho = 0.0;
        std::vector<double> gamma = z;
        INT4 info = 0;
        mSolvePackedTriangular(1, Rr.data(), P, P, gamma.data(), info);
        t.lsValue = rho * rho;
        const double h = N - P > 0 ? rho / std::sqrt(static_cast<double>(N - P)) : 0.0;
        minimise(gamma, h, basis, Rr, m);
        if (g_rankCommand.history == 2 && P != 1)
            putCombinations(basis, P);
        t.rankValue = g_rankFit.D;
        t.status = g_rankFit.status;
        g_tests.push_back(t);
    }
    g_rankFit.D = fullD;
    g_rankFit.status = fullStatus;
    dispersionOf(g_rankFit.b);
}

bool fit() {
    if (!leastSquares())
        return false;
    const INT4 N = static_cast<INT4>(g_rankFit.rows.size());
    g_rankFit.scores = mRankScores(N, g_rankCommand.scoreType, g_rankCommand.gamma);
    // The dispersion of the response itself.
    g_rankFit.dy = std::max(mRankDispersion(g_rankFit.y, g_rankFit.scores, g_rankFit.rank), 0.0);
    if (g_rankCommand.scale == SCALE_LEHMANN) {
        double total = 0.0;
        for (double a : g_rankFit.scores.aplus)
            total += a;
        if (g_rankCommand.z * std::sqrt(static_cast<double>(N)) >= total) {
            mLinePutText("* ERROR * Sample size is too small to use ");
            mLinePutText("Hodges-Lehmann estimate of tau.");
            mLineEndAsError();
            mQueueMessage(0, ERROR_MSG);
            return false;
        }
    }
    g_rankFit.b = g_rankFit.bLS;
    if (g_rankCommand.start != 0) {
        if (static_cast<INT4>(g_rankCommand.predictors.size()) + 1 ==
            mGetRCRowCtByRef(COLUMN_VARIABLE, g_rankCommand.start)) {
            for (INT4 j = 0; j < g_rankCommand.p; ++j)
                g_rankFit.b[static_cast<std::size_t>(j)] = rankRegressionCell(g_rankCommand.start, j + 1);
        } else {
            mLinePutText("* NOTE * Number of starting values does ");
            mLinePutText("not equal number of coefficients");
            mLineEndAsError();
            mLineSkip(9);
            mLinePutText("Least-squares start used instead");
            mLineEndAsError();
        }
    }
    // With as many rows as coefficients there is no least-squares scale: the first step length
    // is then the residual norm spread over the rows.
    const double h = isMissing(g_rankFit.sLS) ? g_rankFit.rho / std::sqrt(static_cast<double>(std::max(N, 1)))
                                              : g_rankFit.sLS;
    minimise(g_rankFit.b, h, {}, g_rankFit.R);
    estimateScale();
    g_predictorsDropped = g_rankCommand.pRead != g_rankCommand.p;
    return mGetErrorCount() == 0;
}

// ---- report ----

double rankSE(INT4 j) {
    if (isMissing(g_rankFit.tau))
        return kMissingValue;
    if (j == 0 && g_rankCommand.scale == SCALE_WINDOW)
        return std::sqrt(std::max(g_rankFit.tau * g_rankFit.tau * g_rankFit.c[0] + g_rankFit.v, 0.0));
    return g_rankFit.tau * std::sqrt(g_rankFit.c[static_cast<std::size_t>(j)]);
}

double lsSE(INT4 j) {
    return isMissing(g_rankFit.sLS) ? kMissingValue
                                    : g_rankFit.sLS * std::sqrt(g_rankFit.c[static_cast<std::size_t>(j)]);
}

void putEquation() {
    mLinePageControl(6);
    mLineEnd();
    mLinePutText("The regression equation is");
    mLineEnd();
    // the equation names its columns whole, as the least-squares equation does
    const std::string response =
        mTrimmedRight(mFormatVarNameText(COLUMN_VARIABLE, g_rankCommand.response, PUTVAR_LONG));
    mLinePutText(response);
    mLinePutText(" =");
    INT4 L = static_cast<INT4>(response.size()) + 2;
    const INT4 W = std::max<INT4>(g_OutputState.iOutputWidth, 40);
    const INT4 N = static_cast<INT4>(g_rankFit.rows.size());
    for (INT4 j = 0; j < g_rankCommand.p; ++j) {
        const double b = g_rankFit.b[static_cast<std::size_t>(j)];
        INT4 I = 1;
        const INT4 Db = rankDecimalsFor(std::fabs(b), 3, &I);
        const INT4 Ds = g_rankFit.tau > 0.0 && N - g_rankCommand.p > 0 ? rankDecimalsFor(rankSE(j), 3) : Db;
        INT4 D = std::min({Ds, 6, Db});
        INT4 width = std::min<INT4>(D == 0 ? I + 1 : I + D + 2, 8);
        // a coefficient that these decimals would show as 0 (a response or slope of tiny values)
        // keeps 3 significant digits, as in the least-squares equation: fixed up to 9 decimals,
        // else the exponent form (only when its standard error, known, is that small too)
        const bool known = g_rankFit.tau > 0.0 && N - g_rankCommand.p > 0;
        const bool tiny = known && Ds > 6 && b != 0.0 && std::fabs(b) < 0.5 * std::pow(10.0, -D);
        if (tiny) {
            D = Db;
            width = Db <= 9 ? Db + 3 : 10;
        }
        std::string name;
        if (j > 0) {
            name = mTrimmedRight(mFormatVarNameText(
                COLUMN_VARIABLE, g_rankCommand.predictors[static_cast<std::size_t>(j) - 1], PUTVAR_LONG));
            if (L + static_cast<INT4>(name.size()) + width + 3 > W) {
                mLineEnd();
                mLineSkip(10);
                L = 11;
            }
        }
        if (!(j == 0 && b >= 0.0)) {
            mLinePutText(" ");
            mLinePutText(b < 0.0 ? "-" : "+");
            L += 2;
        }
        if (tiny && Db > 9)
            mLinePutExponent(std::fabs(b), width, 3);
        else
            mLinePutFixed(std::fabs(b), width, D);
        L += width;
        if (j > 0) {
            mLinePutText(" ");
            mLinePutText(name);
            L += static_cast<INT4>(name.size()) + 1;
        }
    }
    mLineEnd();
}

void putFixedFitted(double x) {
    INT4 I = 1;
    const INT4 D = rankDecimalsFor(x, 4, &I);
    mLinePutFixed(x, I + D + 1, D);
}

void putCoefficients() {
    const INT4 N = static_cast<INT4>(g_rankFit.rows.size());
    if (N != g_rankCommand.n) {
        mLineEnd();
        mLinePutInteger(N, 5);
        mLinePutText(" cases were used");
        mLineEnd();
        mLinePutInteger(g_rankCommand.n - N, 5);
        mLinePutText(" cases contained missing values");
        mLineEnd();
    }
    if (g_rankCommand.scoreType == 1 && g_rankCommand.gamma != 0.0) {
        mLineEnd();
        mLinePutText("Winsorized Wilcoxon scores with gamma = ");
        mLinePutFitted(g_rankCommand.gamma, 0, 2);
        mLineEnd();
    } else if (g_rankCommand.scoreType == 2) {
        mLineEnd();
        mLinePutText("Normal scores");
        mLineEnd();
    }
    if (g_rankCommand.equationLevel != 0) {
        mLineEnd();
        mLinePageControl(g_rankCommand.p + 2);
        // predictors' names alike in 8 characters print whole enough to tell apart
        const INT4 nameWidth = mDistinctColumnNameWidth(g_rankCommand.predictors, 8);
        const std::string wider(static_cast<std::size_t>(nameWidth - 8), ' ');
        mLinePutText("                   " + wider + "Coefficient              SE Coef");
        mLineEnd();
        mLinePutText("Predictor" + wider + "       Rank    Least-sq        Rank    Least-sq");
        mLineEnd();
        for (INT4 j = 0; j < g_rankCommand.p; ++j) {
            if (j == 0)
                mLinePutText("Constant  " + wider);
            else {
                mLinePutText(
                    mColumnNameAt(g_rankCommand.predictors[static_cast<std::size_t>(j) - 1], nameWidth, 0));
                mLineSkip(2);
            }
            const double b = g_rankFit.b[static_cast<std::size_t>(j)],
                         bl = g_rankFit.bLS[static_cast<std::size_t>(j)];
            const double sr = rankSE(j), sl = lsSE(j);
            INT4 Dr = rankDecimalsFor(std::max(std::fabs(b) / 100.0, isMissing(sr) ? 0.0 : sr), 4);
            if (g_rankFit.tau == 0.0)
                Dr = std::min(Dr, 7);
            INT4 Dl = rankDecimalsFor(std::max(std::fabs(bl) / 100.0, isMissing(sl) ? 0.0 : sl), 4);
            if (g_rankFit.sLS == 0.0)
                Dl = std::min(Dl, 7);
            mLinePutFixed(b, 10, Dr);
            mLineSkip(2);
            mLinePutFixed(bl, 10, Dl);
            mLineSkip(2);
            mLinePutFixed(sr, 10, Dr);
            mLineSkip(2);
            mLinePutFixed(sl, 10, Dl);
            mLineEnd();
        }
    }
    mLineEnd();
    mLinePutText(g_rankCommand.scale == SCALE_LEHMANN ? "Hodges-Lehmann" : "Window");
    mLinePutText(" estimate of tau = ");
    putFixedFitted(g_rankFit.tau);
    mLineSkip(5);
    mLinePutText("Least-squares S = ");
    putFixedFitted(g_rankFit.sLS);
    mLineEnd();
}

void putTests() {
    if (g_rankCommand.hypotheses.empty())
        return;
    if (g_predictorsDropped) {
        mLineEnd();
        mLinePutText(std::string("* NOTE * ") + mStringText(MSG_NOTE_ONE_OR_MORE_PREDICTORS_DROPPED));
        mLinePutText(" No hypotheses tested.");
        mLineEndAsError();
        return;
    }
    const INT4 N = static_cast<INT4>(g_rankFit.rows.size());
    const INT4 df = N - g_rankCommand.p;
    const double rankDenominator =
        g_rankCommand.testForm == 0 ? g_rankFit.tau / 2.0 : g_rankFit.tau * g_rankFit.tau;
    const double mse = df > 0 ? g_rankFit.rho * g_rankFit.rho / df : kMissingValue;
    const INT4 dd = std::max(rankDecimalsFor(rankDenominator, 4), rankDecimalsFor(mse, 4));
    const double rss = g_rankFit.rho * g_rankFit.rho;
    auto ratio = [](double a, double b) {
        return (isMissing(a) || isMissing(b) || b == 0.0) ? kMissingValue : a / b;
    };
    for (const Hypothesis& t : g_tests) {
        mLineEnd();
        mLinePageControl(t.status == -2 ? 2 : 5);
        mLinePutText("ANOVA for hypothesis matrix ");
        char field[9] = {};
        INT4 length = 0;
        mGetVarNameField(MATRIX_VARIABLE, t.matrix, field, 8, 1, 0, length);
        mLinePutText(std::string(field, static_cast<std::size_t>(std::max<INT4>(length, 0))));
        if (t.status == -2) {
            mLineEnd();
            mLinePutText("Hypothesis matrix not full rank ");
            mLinePutText("- not tested");
            mLineEnd();
            continue;
        }
        if (g_rankFit.status == -1 || t.status == -1)
            mLinePutText(" ** Iterations did not converge **");
        mLineEnd();
        const INT4 q = t.q;
        if (g_rankCommand.testForm == 0) {
            const INT4 vd =
                std::max(rankDecimalsFor(t.rankValue - g_rankFit.D, 4), rankDecimalsFor(t.lsValue - rss, 4));
            mLineSkip(15);
            mLinePutText("Dispersion");
            mLineEnd();
            mLinePutText("         Reduced model  Full model  DF    F Denom   DF    Approx F");
            mLineEnd();
            const struct {
                const char* label;
                double reduced, full, denominator;
            } rows[] = {{"Rank     ", t.rankValue, g_rankFit.D, rankDenominator},
                        {"Least-sq ", t.lsValue, rss, mse}};
            for (const auto& r : rows) {
                mLinePutText(r.label);
                mLinePutFixed(r.reduced, 10, vd);
                mLineSkip(2);
                mLinePutFixed(r.full, 10, vd);
                mLineSkip(1);
                mLinePutInteger(q, 3);
                mLineSkip(1);
                mLinePutFixed(r.denominator, 10, dd);
                mLineSkip(1);
                mLinePutInteger(df, 4);
                mLineSkip(5);
                mLinePutFixed(ratio(r.reduced - r.full, q * r.denominator), 7, 2);
                mLineEnd();
            }
        } else {
            const INT4 vd = std::max(rankDecimalsFor(t.rankValue, 4), rankDecimalsFor(t.lsValue, 4));
            mLinePutText("          Quad form  DF     F Denom   DF    Approx F");
            mLineEnd();
            const struct {
                const char* label;
                double form, denominator;
            } rows[] = {{"Rank     ", t.rankValue, rankDenominator}, {"Least-Sq ", t.lsValue, mse}};
            for (const auto& r : rows) {
                mLinePutText(r.label);
                mLinePutFixed(r.form, 10, vd);
                mLineSkip(1);
                mLinePutInteger(q, 3);
                mLineSkip(2);
                mLinePutFixed(r.denominator, 10, dd);
                mLineSkip(1);
                mLinePutInteger(df, 4);
                mLineSkip(5);
                mLinePutFixed(ratio(r.form, q * r.denominator), 7, 2);
                mLineEnd();
            }
        }
    }
}

void storeCoefficients() {
    if (g_rankCommand.coef != 0)
        mStoreColumn(g_rankCommand.coef, g_rankFit.b.data(), g_rankCommand.p);
    if (g_rankCommand.seco != 0) {
        std::vector<double> se;
        for (INT4 j = 0; j < g_rankCommand.p; ++j)
            se.push_back(rankSE(j));
        mStoreColumn(g_rankCommand.seco, se.data(), g_rankCommand.p);
    }
}

void putUnusualAndStore() {
    const INT4 N = static_cast<INT4>(g_rankFit.rows.size());
    const INT4 p = g_rankCommand.p;
    const bool storeRows = g_rankCommand.fits != 0 || g_rankCommand.pseu != 0 || g_rankCommand.resi != 0 ||
                           g_rankCommand.sefi != 0;
    if (!storeRows && g_rankCommand.unusualLevel == 0)
        return;
    const INT4 x1 = g_rankCommand.predictors.front();
    double big1 = 0.0, bigY = 0.0;
    for (INT4 r = 1; r <= g_rankCommand.n; ++r) {
        if (!isMissing(rankRegressionCell(x1, r)))
            big1 = std::max(big1, std::fabs(rankRegressionCell(x1, r)));
        if (!isMissing(rankRegressionCell(g_rankCommand.response, r)))
            bigY = std::max(bigY, std::fabs(rankRegressionCell(g_rankCommand.response, r)));
    }
    const INT4 d1 = std::min(rankDecimalsFor(big1, 3), 6);
    INT4 dy = std::min(rankDecimalsFor(bigY, 6), 6);
    if (!isMissing(g_rankFit.tau) && N > 0)
        dy = std::min(dy, rankDecimalsFor(g_rankFit.tau / std::sqrt(static_cast<double>(N)), 3));
    INT4 w = 1;
    rankDecimalsFor(g_rankCommand.n, 6, &w);
    w = std::max<INT4>(w, 3);
    const double g = N > 1 ? g_rankFit.tau * std::sqrt((N + 1.0) / (N - 1.0)) : kMissingValue;
    const double hCut = N > p ? std::min(3.0 * p / N, 0.99) : 0.0;
    std::vector<double> fits(static_cast<std::size_t>(g_rankCommand.n), kMissingValue),
        pseudo = fits, residual = fits, sefit = fits;
    bool headed = false, anyX = false;
    std::size_t used = 0;
    for (INT4 r = 1; r <= g_rankCommand.n; ++r) {
        std::vector<double> x{1.0};
        bool xok = true;
        for (INT4 column : g_rankCommand.predictors) {
            const double v = rankRegressionCell(column, r);
            xok = xok && !isMissing(v);
            x.push_back(v);
        }
        const double y = rankRegressionCell(g_rankCommand.response, r);
        double fit = kMissingValue, h = kMissingValue, se = kMissingValue, res = kMissingValue,
               ps = kMissingValue;
        const bool isUsed = used < g_rankFit.rows.size() && g_rankFit.rows[used] == r;
        if (xok) {
            fit = 0.0;
            for (INT4 j = 0; j < p; ++j)
                fit += g_rankFit.b[static_cast<std::size_t>(j)] * x[static_cast<std::size_t>(j)];
            std::vector<double> zz(x.begin(), x.begin() + p);
            INT4 info = 0;
            mSolvePackedTriangular(2, g_rankFit.R.data(), p, p, zz.data(), info);
            h = 0.0;
            for (double v : zz)
                h += v * v;
            se = isMissing(g_rankFit.tau) ? kMissingValue : g_rankFit.tau * std::sqrt(h);
            if (g_rankCommand.scale == SCALE_WINDOW && !isMissing(se))
                se = std::sqrt(se * se + g_rankFit.v);
            if (!isMissing(y)) {
                res = y - fit;
                if (isUsed && !isMissing(g))
                    ps = fit + g * g_rankFit.scores.a[static_cast<std::size_t>(g_rankFit.rank[used]) - 1];
            }
        }
        if (isUsed)
            ++used;
        const bool flagX = !isMissing(h) && h >= hCut;
        fits[static_cast<std::size_t>(r) - 1] = fit;
        pseudo[static_cast<std::size_t>(r) - 1] = ps;
        residual[static_cast<std::size_t>(r) - 1] = res;
        sefit[static_cast<std::size_t>(r) - 1] = se;
        if (g_rankCommand.unusualLevel <= 0 || (g_rankCommand.unusualLevel == 1 && !flagX))
            continue;
        if (!headed) {
            headed = true;
            mLineEnd();
            mLinePageControl(5);
            if (g_rankCommand.unusualLevel == 1) {
                mLinePutText("Unusual observations");
                mLineEnd();
            } else {
                mLineEnd();
            }
            mLineSkip(w - 3);
            mLinePutText("Observation ");
            mLinePutText(mColumnNameField(x1, 0));
            mLineSkip(3);
            mLinePutText(mColumnNameField(g_rankCommand.response, 0));
            mLineSkip(5);
            mLinePutText("Pseudo        Fit       SE Fit   Residual");
            mLineEnd();
        }
        anyX = anyX || flagX;
        mLinePutInteger(r, w + 7);
        mLineSkip(1);
        mLinePutFixed(x[1], 9, d1);
        mLineSkip(1);
        mLinePutFixed(y, 10, dy);
        mLineSkip(1);
        mLinePutFixed(ps, 10, dy);
        mLineSkip(1);
        mLinePutFixed(fit, 10, dy);
        mLineSkip(2);
        mLinePutFixed(se, 10, dy);
        mLineSkip(1);
        mLinePutFixed(res, 10, dy);
        mLinePutText(" ");
        mLinePutText(flagX ? "X" : " ");
        mLineEnd();
    }
    if (g_rankCommand.unusualLevel > 0) {
        mLineEnd();
        if (anyX) {
            mLinePutText("X denotes an observation whose X value gives it large influence.");
            mLineEnd();
        }
    }
    if (g_rankCommand.fits != 0)
        mStoreColumn(g_rankCommand.fits, fits.data(), g_rankCommand.n);
    if (g_rankCommand.pseu != 0)
        mStoreColumn(g_rankCommand.pseu, pseudo.data(), g_rankCommand.n);
    if (g_rankCommand.resi != 0)
        mStoreColumn(g_rankCommand.resi, residual.data(), g_rankCommand.n);
    if (g_rankCommand.sefi != 0)
        mStoreColumn(g_rankCommand.sefi, sefit.data(), g_rankCommand.n);
}

} // namespace

RankWindowScale mRankWindowScale(const std::vector<double>& e, const std::vector<INT4>& rank,
                                 const RankScores& scores, double shape) {
    RankWindowScale out;
    const INT4 N = static_cast<INT4>(e.size());
    if (N == 0)
        return out;
    std::vector<double> sorted = e;
    std::sort(sorted.begin(), sorted.end());
    // The quartile positions q and N - q + 1 (from 1), kept inside 1..N when N is below 4.
    const INT4 q = N / 4;
    const std::size_t upper = static_cast<std::size_t>(std::min(N - q + 1, N)) - 1;
    const std::size_t lower = static_cast<std::size_t>(std::max(q, 1)) - 1;
    const double spread = sorted[upper] - sorted[lower];
    const double w = shape * spread / std::sqrt(static_cast<double>(N));
    if (w > 0.0) {
        double sum = 0.0;
        for (INT4 i = 0; i < N; ++i) {
            INT4 inside = 0;
            for (INT4 j = 0; j < N; ++j)
                if (j != i && e[j] > e[i] - w / 2 && e[j] < e[i] + w / 2)
                    ++inside;
            sum += inside * scores.d[static_cast<std::size_t>(rank[i]) - 1];
        }
        const double pairs = N > 1 ? sum / (w * N * (N - 1.0)) : 0.0;
        out.tau = 1.0 / (pairs + 1.0 / (std::sqrt(static_cast<double>(N)) * w * N));
    }
    out.theta0 =
        N % 2 == 1
            ? sorted[static_cast<std::size_t>(N / 2)]
            : 0.5 * (sorted[static_cast<std::size_t>(N / 2) - 1] + sorted[static_cast<std::size_t>(N / 2)]);
    const double w2 = 1.2025 * spread / std::pow(static_cast<double>(N), 0.2);
    INT4 inside = 0;
    for (double v : e)
        if (v > out.theta0 - w2 / 2 && v < out.theta0 + w2 / 2)
            ++inside;
    const double f = w2 > 0.0 ? inside / (w2 * N) : 0.0;
    out.v = f > 0.0 ? 1.0 / (4.0 * N * f * f) - out.tau * out.tau / N : 0.0;
    return out;
}

namespace {

// The signed-score statistic at theta from the residuals' order by value (ties by row): the
// residuals are taken by their distance from theta, nearest first and rows of one distance in row
// order, as a stable sort of them by distance takes them, by walking outwards from theta on both
// sides of that order; so a value of theta costs one pass instead of a sort.
double signedScoreFromOrder(const std::vector<double>& e, const std::vector<std::size_t>& byValue,
                            const std::vector<double>& aplus, double theta, std::vector<std::size_t>& run) {
    const std::size_t n = byValue.size();
    auto distance = [&](std::size_t k) { return std::fabs(e[byValue[k]] - theta); };
    // below: the residuals under theta (positions below `up`), walked downwards; above: the rest
    std::size_t up = static_cast<std::size_t>(
        std::partition_point(byValue.begin(), byValue.end(), [&](std::size_t i) { return e[i] < theta; }) -
        byValue.begin());
    std::size_t down = up; // positions below `down` are still to come on the lower side
    double s = 0.0;
    std::size_t at = 0; // the score taken next
    auto take = [&](std::size_t i) {
        const double d = e[i] - theta;
        if (d != 0.0)
            s += aplus[at] * (d > 0.0 ? 1.0 : -1.0);
        ++at;
    };
    while (down > 0 || up < n) {
        const double lower = down > 0 ? distance(down - 1) : std::numeric_limits<double>::infinity();
        const double upper = up < n ? distance(up) : std::numeric_limits<double>::infinity();
        const double d = std::min(lower, upper);
        run.clear();
        while (down > 0 && distance(down - 1) == d)
            run.push_back(byValue[--down]);
        while (up < n && distance(up) == d)
            run.push_back(byValue[up++]);
        if (run.size() > 1)
            std::sort(run.begin(), run.end());
        for (const std::size_t i : run)
            take(i);
    }
    return s;
}

std::vector<std::size_t> orderByValue(const std::vector<double>& e) {
    std::vector<std::size_t> order(e.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return e[a] < e[b]; });
    return order;
}

} // namespace

double mRankSignedScoreStatistic(const std::vector<double>& e, const std::vector<double>& aplus,
                                 double theta) {
    std::vector<std::size_t> run;
    return signedScoreFromOrder(e, orderByValue(e), aplus, theta, run);
}

double mRankSolveLocation(const std::vector<double>& e, const std::vector<double>& aplus, double target) {
    const double rootN = std::sqrt(static_cast<double>(e.size()));
    const std::vector<std::size_t> byValue = orderByValue(e);
    std::vector<std::size_t> run;
    auto f = [&](double t) { return signedScoreFromOrder(e, byValue, aplus, t, run) - target * rootN; };
    const auto [lowIt, highIt] = std::minmax_element(e.begin(), e.end());
    double lo = *lowIt - 1.0, hi = *highIt + 1.0;
    double flo = f(lo), fhi = f(hi);
    if (flo < 0.0 || fhi > 0.0) {
        mPutInternalError("RREG    ", "361600");
        return 0.0;
    }
    const double tolerance =
        std::max({1e-12 * (hi - lo), 1e-12 * std::max(std::fabs(lo), std::fabs(hi)), 1e-12});
    bool halve = false;
    double point = lo, width = hi - lo;
    for (INT4 it = 0; it < 100; ++it) {
        point = halve || fhi == flo ? 0.5 * (lo + hi) : lo - flo * (hi - lo) / (fhi - flo);
        halve = false;
        const double fp = f(point);
        if (fp >= 0.0) {
            lo = point;
            flo = fp;
            fhi *= 0.5;
        } else {
            hi = point;
            fhi = fp;
            flo *= 0.5;
        }
        const double newWidth = hi - lo;
        if (newWidth <= tolerance)
            break;
        if (newWidth > 0.75 * width)
            halve = true;
        width = newWidth;
    }
    return point;
}

RankScores mRankScores(INT4 N, INT4 scoreType, double gamma) {
    RankScores s;
    s.a.assign(static_cast<std::size_t>(N), 0.0);
    s.d.assign(s.a.size(), 0.0);
    s.aplus.assign(s.a.size(), 0.0);
    const double n1 = N + 1.0;
    if (scoreType == 2) {
        for (INT4 i = 1; i <= N; ++i) {
            const double a = mNormalQuantileChecked(i / n1);
            s.a[static_cast<std::size_t>(i) - 1] = a;
            s.d[static_cast<std::size_t>(i) - 1] = 2.5066 * std::exp(a * a / 2.0);
            s.aplus[static_cast<std::size_t>(i) - 1] = mNormalQuantileChecked((i / n1 + 1.0) / 2.0);
        }
        return s;
    }
    const double c = 1.0 / std::sqrt((1.0 + 2.0 * gamma) / 3.0);
    const INT4 w = static_cast<INT4>(std::floor(n1 * gamma / 2.0));
    for (INT4 i = 1; i <= N; ++i) {
        double a = 0.0, d = 0.0;
        if (i <= w) {
            a = -c;
        } else if (i > N - w) {
            a = c;
        } else {
            a = (gamma < 1.0) ? c / (1.0 - gamma) * (2.0 * i / n1 - 1.0) : 0.0;
            d = (gamma < 1.0) ? 2.0 * c / (1.0 - gamma) : 0.0;
        }
        if (N % 2 == 1 && i == (N + 1) / 2)
            a = 0.0;
        s.a[static_cast<std::size_t>(i) - 1] = a;
        s.d[static_cast<std::size_t>(i) - 1] = d;
    }
    const INT4 m = static_cast<INT4>(std::floor(n1 * (1.0 - gamma)));
    for (INT4 i = 1; i <= N; ++i)
        s.aplus[static_cast<std::size_t>(i) - 1] =
            (i <= std::min(m, N) && gamma < 1.0) ? c / (1.0 - gamma) * i / n1 : c;
    return s;
}

double mRankDispersion(const std::vector<double>& e, const RankScores& scores, std::vector<INT4>& rank) {
    std::vector<std::size_t> order(e.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&e](std::size_t a, std::size_t b) { return e[a] < e[b]; });
    rank.assign(e.size(), 0);
    double D = 0.0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        rank[order[i]] = static_cast<INT4>(i) + 1;
        D += scores.a[i] * e[order[i]];
    }
    return D;
}

void mRankRegressReadCommand(INT4&) {
    mSetSeverityLevel(3);
    g_rankCommand = RankCommand{};
    const INT4 count = g_StatementState.iArgCount;
    if (count < 3) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        g_rankCommand.done = true;
        return;
    }
    if (mGetArgKind(1) != ARG_COLUMN) {
        mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
        g_rankCommand.done = true;
        return;
    }
    g_rankCommand.response = mGetArgId(1);
    g_rankCommand.n = mGetRCRowCtByRef(COLUMN_VARIABLE, g_rankCommand.response);
    if (mGetArgKind(2) != ARG_NUMBER && mGetArgKind(2) != ARG_CONSTANT) {
        mQueueMessage(MSG_PREDICTOR_COUNT_REQUIRED, ERROR_MSG);
        g_rankCommand.done = true;
        return;
    }
    // More predictors than the worksheet has columns cannot be named (and the count is taken
    // as an INT4 only once it is known to fit).
    const double given = std::round(mGetArgNumber(2));
    const INT4 k = given >= 1 && given <= kColumnLimit ? static_cast<INT4>(given) : 0;
    if (k < 1) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT, ERROR_MSG);
        g_rankCommand.done = true;
        return;
    }
    if (count != k + 2) {
        mQueueMessage(MSG_ARGUMENT_CONFLICT, ERROR_MSG);
        g_rankCommand.done = true;
        return;
    }
    for (INT4 a = 3; a <= count; ++a) {
        if (mGetArgKind(a) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            g_rankCommand.done = true;
            return;
        }
        g_rankCommand.predictors.push_back(mGetArgId(a));
    }
    g_rankCommand.p = k + 1;
    g_rankCommand.pRead = g_rankCommand.p;
    g_rankCommand.equationLevel = g_OutputState.iDetailLevel;
    g_rankCommand.unusualLevel = g_OutputState.iDetailLevel - 1;
    if (mAreSubcommands() != 0)
        rankRegressionReadSubcommands();
}

void mRankRegressExecute(INT4&) {
    if (g_rankCommand.cellsToStore > 0)
        mSetSeverityLevel(4);
    if (g_rankCommand.done || mGetErrorCount() > 0)
        return;
    mImportantOutput();
    if (!rankRegressionCheck() || mGetErrorCount() > 0)
        return;
    g_rankFit = RankFit{};
    mSetTitleOneVersusList(STR_TITLE_RANK_REGRESSION, g_rankCommand.response, g_rankCommand.predictors.data(),
                           static_cast<INT4>(g_rankCommand.predictors.size()));
    mEchoPendingCommand();
    if (!fit())
        return;
    if (!g_predictorsDropped)
        runTests();
    storeCoefficients();
    if (mGetErrorCount() > 0)
        return;
    if (g_rankCommand.equationLevel > 1)
        putEquation();
    if (g_OutputState.iDetailLevel > 0)
        putCoefficients();
    putTests();
    putUnusualAndStore();
}
