// LREG: the reader of the model equation and the subcommands, the checks of the model against
// the data, the cases and design rows of each problem, the fit through the life-data engine,
// the storage of the coefficients and the log-likelihood, and the printed regression table.
#include "stats/reliability/life_regression.h"
#include "services/variable_kind.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/fitting/design_rows.h"
#include "stats/reliability/life_probability_plot.h"
#include "stats/reliability/life_regression_plots.h"
#include "stats/reliability/life_regression_terms.h"
#include "stats/reliability/life_relation_plot.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "command/command_help.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/user_break.h"
#include "session/output_titles.h"
#include "stats/fitting/fit_services.h"
#include "stats/fitting/reference_levels.h"
#include "stats/fitting/report_lines.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "stats/model_terms/response_equation.h"
#include "stats/reliability/life_arguments.h"
#include "stats/reliability/life_engine.h"
#include "stats/reliability/life_headings.h"
#include "stats/reliability/life_reading.h"
#include "stats/reliability/life_start_values.h"
#include "stats/reliability/life_storage.h"
#include "stats/reliability/life_tables.h"
#include "stats/reliability/life_utilities.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr INT4 kLifeRegressionMaxSubcommandLines = 30000;
constexpr INT4 kMaxFactors = 9;
constexpr INT4 kMaxCovariates = 50;
constexpr INT4 kMaxProblems = 10;
// Section titles of the string table: "Regression with Life Data: %1 versus %2" and
// "Accelerated Life Testing: %1 versus %2".
constexpr INT4 kTitleLifeRegression = 29106;
constexpr INT4 kTitleAcceleratedLife = 29128;

// The 49 words in table order (the last four those of RPLO's options); a pattern code for each (see
// command/subcommand_reader.h).
constexpr char kWords[] = "FREQFACTREFESTEPITERSTARCTOLTOLEBRIECOEFSECOVCCOLOGLNORMLGNELGNTLOGILLOGWEIBEXTV"
                          "EXPOESTICENSRESISRESARESCSREDRESSENDCVALCONFCLCORPLOCI  ARRHINVTLOGELOGTLINE"
                          "SPPLEPPLSETSPRTGAIPPAFPPPTILPFAIONECALLCDVALMDVAPERCSEPECLPETIMESURVCLSU";
constexpr INT4 kCodes[] = {1920,  11920, 11958, 0,    1115, 1920,  2213, 1213, 1115, 1920,  1920,  1930,
                           11117, 0,     0,     0,    0,    0,     0,    0,    0,    10950, 11920, 1920,
                           1920,  1920,  1920,  1920, 0,    11158, 1113, 2920, 0,    0,     0,     0,
                           0,     0,     0,     0,    0,    1913,  0,    0,    0,    1963,  0,     0,
                           0,     1211,  2411,  1920, 1920, 2920,  1961, 1920, 2920};
constexpr INT4 kWordCount = 57;
static_assert(sizeof(kWords) - 1 == 4 * kWordCount);
static_assert(sizeof(kCodes) / sizeof(kCodes[0]) == kWordCount);

enum Keyword : INT4 {
    KW_FREQ = 1,
    KW_FACT,
    KW_REFE,
    KW_STEP,
    KW_ITER,
    KW_STAR,
    KW_CTOL,
    KW_TOLE,
    KW_BRIE,
    KW_COEF,
    KW_SECO,
    KW_VCCO,
    KW_LOGL,
    KW_NORM, // 14-21: the distributions, codes 1 to 8
    KW_EXPO = KW_NORM + 7,
    KW_ESTI,
    KW_CENS,
    KW_RESI,
    KW_DRES = KW_RESI + 4,
    KW_SEND,
    KW_CVAL,
    KW_CONF,
    KW_CLCO,
    KW_RPLO,
    KW_CI,
    KW_ARRH, // 35-39: transformation codes 3, 4, 2, 1, 0
    KW_LINE = KW_ARRH + 4,
    KW_SPPL,
    KW_EPPL,
    KW_SETS,
    KW_PRTG,
    KW_AIPP,
    KW_AFPP,
    KW_PTIL, // RPLO's percents, failures and confidence lines
    KW_PFAI,
    KW_ONEC,
    KW_ALLC,
    KW_DVAL, // the design values of the relation plot and of the fitted-model plot
    KW_MDVA,
    KW_PERC, // ESTI's storage and times
    KW_SEPE,
    KW_CLPE,
    KW_TIME,
    KW_SURV,
    KW_CLSU,
};

// The nested list that the last ESTI, RPLO or AFPP opened: PTIL belongs to it.
enum : INT4 { LIST_NONE = 0, LIST_ESTI, LIST_RPLO, LIST_AFPP };

// The design values of one plot's list: a value for each of the first two predictors (missing
// where none was given) and how many were given.
struct DesignValues {
    double values[2] = {kMissingValue, kMissingValue};
    INT4 count = 0;
};

struct LifeRegSettings {
    bool abort = false;
    std::vector<INT4> responses;
    std::vector<std::vector<INT4>> terms;
    std::vector<INT4> predictors;
    INT4 distribution = LIFE_WEIBULL;
    std::vector<INT4> frequencies, factors, censors;
    std::vector<INT4> starts;
    bool history = false;
    INT4 maxIterations = 20;
    double llTolerance = 1e-4, parameterTolerance = 1e-4;
    LifeSingularityTolerances singularity; // TOLE: the first and the third
    INT4 brief = 2;
    std::vector<INT4> coef, seco, vcco, logl, clco;
    std::vector<INT4> residuals[5]; // RESI, SRES, ARES, CSRE, DRES
    LifeTextOrNumber censorValue;
    bool startEnd = false;
    double confidence = 95.0, z = 1.959963984540054;
    INT4 transformCount = 0;
    INT4 transforms[2] = {ACCEL_LINEAR, ACCEL_LINEAR};
    bool transformSeen = false;
    bool standardizedPlot = false, coxSnellPlot = false;  // SPPL, EPPL
    bool relationPlot = false, relationFailures = false;  // RPLO, PFAI
    bool fittedModelPlot = false, individualPlot = false; // AFPP, AIPP
    bool printPlots = false;                              // PRTG
    bool plotLimits = false;                              // CI: limits on the probability plots
    INT4 relationLimits = 0;                              // ONEC 1, ALLC 2
    // AFPP's own switches: limits on the design-value lines (ONEC 1) or on every line (ALLC 2);
    // ONEC and ALLC belong to the list of the last RPLO or AFPP read
    INT4 fittedLimits = 0;
    bool afppList = false;
    // DVAL, MDVA: the design value of each predictor (missing where none was given), one set for
    // the relation plot (RPLO's list) and one for the fitted-model plot (AFPP's list)
    DesignValues relationDesign, fittedDesign;
    std::vector<double> relationPercents;
    std::vector<double> sets;              // SETS: the shape (Weibull) or scale, one or one per problem
    std::vector<ReferencePair> references; // REFE
    INT4 list = LIST_NONE;
    // ESTI: new predictor values (columns, or one row of constants, texts kept as texts), the
    // percents and times of its tables and the storage of its estimates
    bool estimate = false;
    bool newByColumns = false;
    std::vector<INT4> newColumns;
    std::vector<double> newNumbers;
    std::vector<std::string> newTexts; // per constant: its text, empty for a number
    std::vector<double> estimatePercents, times;
    std::vector<INT4> perc, sepe, clpe, surv, clsu;
    bool newValues() const { return !newColumns.empty() || !newNumbers.empty(); }
};

// The fitted-model probability plots of the problems, drawn after the last one, with the problem
// (from 0) of each.
std::vector<LifeLevelPlotInput> g_levelPlots;
std::vector<INT4> g_levelPlotProblems;

// The relation plot's groups: the problems.
std::vector<RelationGroup> g_relationGroups;
double g_relationLow = 0.0, g_relationHigh = 0.0;
// A model of two predictors draws its relation plots (or their notes) problem by problem.
bool g_relationDrawn = false;
// A model of two predictors: the problem's relation plots (or the note of a plot with too many
// legend groups), drawn after its plots at each level and their Anderson-Darling table.
std::vector<std::function<void()>> g_pendingRelationPlots;

// The residuals of each problem for the residual probability plots.
std::vector<LifeResidualSample> g_residualSamples;

LifeRegSettings S;

using regline::errorLine;
using regline::forcedLine;

bool lifeRegressionLineError(std::string_view text) {
    errorLine(text);
    mQueueMessage(0, ERROR_MSG);
    return false;
}

// ---- reader ----

bool readEquation() {
    ResponseEquation equation;
    if (!mReadResponseEquation(equation, false)) {
        if (g_ModelTerms.parseError == 0)
            mQueueMessage(0, ERROR_MSG);
        return false;
    }
    S.responses = std::move(equation.responses);
    S.terms = std::move(equation.terms);
    S.predictors = std::move(equation.predictors);
    INT4 rows = -1;
    for (INT4 r : S.responses) {
        if (mGetRCCharCt(COLUMN_VARIABLE, r) > 0) {
            mQueueMessage(MSG_TEXT_NOT_ACCEPTED, ERROR_MSG);
            return false;
        }
        const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, r);
        if (n == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (rows >= 0 && n != rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
        rows = n;
    }
    return true;
}

INT4 responseRows() {
    return mGetRCRowCtByRef(COLUMN_VARIABLE, S.responses.front());
}

// Columns of the line with one length, that of the responses when `mustMatch` is given.
bool readColumns(std::vector<INT4>& list, const char* mustMatch) {
    list.clear();
    std::vector<INT4> columns, rows, widths;
    if (!mReadColumnIds(columns) || !mColumnListInfo(columns, true, rows, widths))
        return false;
    if (mustMatch != nullptr && !rows.empty() && rows.front() != responseRows())
        return lifeRegressionLineError(mustMatch);
    list = columns;
    return true;
}

// ESTI: no arguments (estimates at the observed predictor values), columns of new predictor
// values, or constants (one row of them). Its list starts empty.
bool readEstimate(INT4 count) {
    S.estimate = true;
    S.newByColumns = false;
    S.newColumns.clear();
    S.newNumbers.clear();
    S.newTexts.clear();
    S.estimatePercents.clear();
    S.times.clear();
    S.perc.clear();
    S.sepe.clear();
    S.clpe.clear();
    S.surv.clear();
    S.clsu.clear();
    if (count == 0)
        return true;
    INT4 columns = 0, constants = 0;
    for (INT4 a = 1; a <= count; ++a) {
        const INT4 kind = mGetArgKind(a);
        if (kind == ARG_MATRIX) {
            mPutErrorLine(mStringText(MSG_ENTER_COLUMNS_OR_CONSTANTS));
            return false;
        }
        if (kind == ARG_COLUMN)
            ++columns;
        else
            ++constants;
    }
    if (columns > 0 && constants > 0) {
        mPutErrorLine(mStringText(MSG_ENTER_ALL_COLUMNS_OR_ALL_CONSTANTS));
        return false;
    }
    if (columns > 0) {
        std::vector<INT4> ids;
        if (!mReadColumnIds(ids))
            return false;
        for (INT4 c : ids)
            if (mGetRCRowCt(COLUMN_VARIABLE, c) != mGetRCRowCt(COLUMN_VARIABLE, ids.front())) {
                mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
                return false;
            }
        S.newByColumns = true;
        S.newColumns = ids;
        return true;
    }
    for (INT4 a = 1; a <= count; ++a) {
        const bool text = mIsTextArgument(a) == 1;
        S.newTexts.push_back(text ? mTextArgumentTrimmed(a) : std::string());
        S.newNumbers.push_back(text ? kMissingValue : mGetArgNumber(a));
    }
    return true;
}

bool applyKeyword(INT4 keyword) {
    const INT4 count = g_StatementState.iArgCount;
    if (keyword >= KW_NORM && keyword <= KW_EXPO) {
        S.distribution = keyword - KW_NORM + 1;
        return true;
    }
    if (keyword >= KW_ARRH && keyword <= KW_LINE) {
        static constexpr INT4 codes[] = {ACCEL_ARRHENIUS, ACCEL_INVERSE_TEMPERATURE, ACCEL_LN, ACCEL_LOG10,
                                         ACCEL_LINEAR};
        S.transformSeen = true;
        ++S.transformCount;
        S.transforms[S.transformCount == 1 ? 0 : 1] = codes[keyword - KW_ARRH];
        return true;
    }
    switch (keyword) {
    case KW_REFE:
        return mReadReferencePairs(count, S.references);
    case KW_SETS:
        S.sets = mReadConstantList();
        return true;
    case KW_ESTI:
        S.list = LIST_ESTI;
        return readEstimate(count);
    case KW_PERC:
    case KW_SEPE:
    case KW_CLPE:
    case KW_SURV:
    case KW_CLSU:
    case KW_TIME: {
        if (S.list != LIST_ESTI) {
            mPutErrorLine(mStringText(MSG_SUBCOMMAND_NOT_VALID_HERE));
            return false;
        }
        if (keyword == KW_TIME) {
            std::vector<double> times;
            if (!mReadColumnOrConstants(times))
                return false;
            S.times = times;
            return true;
        }
        std::vector<INT4>& list = keyword == KW_PERC   ? S.perc
                                  : keyword == KW_SEPE ? S.sepe
                                  : keyword == KW_CLPE ? S.clpe
                                  : keyword == KW_SURV ? S.surv
                                                       : S.clsu;
        std::vector<INT4> columns;
        if (!mReadColumnIds(columns))
            return false;
        list = columns;
        return true;
    }
    case KW_FREQ:
        return readColumns(S.frequencies, "Frequency column(s) must be same length as response variable.");
    case KW_FACT:
        return readColumns(S.factors, nullptr);
    case KW_CENS:
        return readColumns(S.censors, "Censoring column(s) must be same length as response variable.");
    case KW_STEP:
        S.history = true;
        return true;
    case KW_ITER:
        S.maxIterations = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case KW_STAR:
        return mReadColumnIds(S.starts);
    case KW_CTOL: {
        const double a = mGetArgNumber(1), b = mGetArgNumber(2);
        if (!(a > 0.0 && b > 0.0))
            return lifeRegressionLineError("Specify tolerances > 0.");
        S.llTolerance = a;
        S.parameterTolerance = b;
        return true;
    }
    case KW_TOLE: {
        const double a = mGetArgNumber(1), b = count >= 2 ? mGetArgNumber(2) : 0.0;
        if (!(a < 1.0 && b < 1.0))
            return lifeRegressionLineError("Specify tolerances < 1.");
        S.singularity.dependent = a;
        if (count >= 2)
            S.singularity.constant = b;
        return true;
    }
    case KW_BRIE: {
        const INT4 level = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (level > 3)
            return lifeRegressionLineError("Specify a BRIEF level <= 3.");
        S.brief = level;
        return true;
    }
    case KW_COEF:
        return mReadColumnIds(S.coef);
    case KW_SECO:
        return mReadColumnIds(S.seco);
    case KW_CLCO:
        return mReadColumnIds(S.clco);
    case KW_VCCO:
        S.vcco.clear();
        for (INT4 a = 1; a <= count; ++a)
            S.vcco.push_back(mGetArgId(a));
        return true;
    case KW_LOGL:
        S.logl.clear();
        for (INT4 a = 1; a <= count; ++a)
            S.logl.push_back(mGetArgId(a));
        return true;
    case KW_RESI:
    case KW_RESI + 1:
    case KW_RESI + 2:
    case KW_RESI + 3:
    case KW_DRES:
        return mReadColumnIds(S.residuals[keyword - KW_RESI]);
    case KW_SEND:
        S.startEnd = true;
        return true;
    case KW_CVAL:
        S.censorValue = mReadTextOrNumber();
        return true;
    case KW_CONF:
        return mReadConfidenceLevel(S.confidence, S.z);
    case KW_SPPL:
        S.standardizedPlot = true;
        return true;
    case KW_RPLO:
        // the list starts afresh: its percents, design values, failures and limits
        S.relationPlot = true;
        S.afppList = false;
        S.list = LIST_RPLO;
        S.relationPercents.clear();
        S.relationDesign = DesignValues{};
        S.relationFailures = false;
        S.relationLimits = 0;
        return true;
    case KW_AFPP:
        S.fittedModelPlot = true;
        S.afppList = true;
        S.list = LIST_AFPP;
        S.fittedLimits = 0;
        S.fittedDesign = DesignValues{};
        return true;
    case KW_AIPP:
        S.individualPlot = true;
        return true;
    case KW_PRTG:
        S.printPlots = true;
        return true;
    case KW_PTIL:
        return mReadPercents(S.list == LIST_ESTI ? S.estimatePercents : S.relationPercents);
    case KW_PFAI:
        S.relationFailures = true;
        return true;
    case KW_ONEC:
    case KW_ALLC:
        (S.afppList ? S.fittedLimits : S.relationLimits) = keyword == KW_ONEC ? 1 : 2;
        return true;
    case KW_DVAL: {
        DesignValues& design = S.afppList ? S.fittedDesign : S.relationDesign;
        design = DesignValues{};
        for (INT4 k = 1; k <= count && k <= 2; ++k)
            design.values[k - 1] = mGetArgNumber(k);
        design.count = std::min<INT4>(count, 2);
        return true;
    }
    case KW_MDVA: {
        // (predictor position, value) pairs
        if (count % 2 != 0) {
            mQueueMessage(MSG_ILLEGAL_SEQUENCE, ERROR_MSG);
            return false;
        }
        double values[2] = {kMissingValue, kMissingValue};
        for (INT4 k = 1; k + 1 <= count; k += 2) {
            const double position = mGetArgNumber(k);
            if (std::fabs(position - std::round(position)) > std::max(1e-12, 1e-12 * std::fabs(position))) {
                mQueueMessage(MSG_NOT_INTEGER, ERROR_MSG);
                return false;
            }
            if (std::lround(position) != 1 && std::lround(position) != 2)
                return lifeRegressionLineError("Specify 1 or 2 for first and third arguments.");
            values[std::lround(position) - 1] = mGetArgNumber(k + 1);
        }
        DesignValues& design = S.afppList ? S.fittedDesign : S.relationDesign;
        design.values[0] = values[0];
        design.values[1] = values[1];
        design.count = count / 2;
        return true;
    }
    case KW_EPPL:
        S.coxSnellPlot = true;
        return true;
    case KW_CI:
        S.plotLimits = true;
        return true;
    default:
        mLinePutText("* NOTE * " +
                     mFormatMessagePlaceholders(mStringText(MSG_NOTE_NAMED_SUBCOMMAND_NOT_AVAILABLE_IGNORED),
                                                {std::string_view(kWords + 4 * (keyword - 1), 4)}));
        mLineEndAsError();
        return true;
    }
}

void readSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = kWordCount,
        .maxLines = kLifeRegressionMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [](SubcommandLine& line) {
                const bool accepted = applyKeyword(line.entry());
                // a refused subcommand stops the command unless the user at a terminal types
                // it again
                if (!accepted && !mInputAtInteractiveTerminal())
                    S.abort = true;
                if (!accepted && mInputAtInteractiveTerminal()) {
                    mFlushMessages();
                    mClearMessages();
                }
                return SubcommandStep::Next;
            },
    });
    if (end == SubcommandEnd::Aborted)
        S.abort = true;
}

// ---- the model against the data ----

struct ModelColumns {
    std::map<INT4, LifeColumn> columns;         // every predictor
    std::map<INT4, std::vector<double>> levels; // a factor's sorted levels (text: positions)
    std::map<INT4, std::vector<std::string>> levelTexts;
    std::vector<INT4> covariates;
    std::vector<INT4> usedRows;
};

bool isFactor(INT4 column) {
    return std::find(S.factors.begin(), S.factors.end(), column) != S.factors.end();
}

double levelCode(const ModelColumns& m, INT4 column, INT4 row) {
    const LifeColumn& c = m.columns.at(column);
    if (!c.text)
        return c.numbers[static_cast<std::size_t>(row - 1)];
    const auto& texts = m.levelTexts.at(column);
    const auto at = std::lower_bound(texts.begin(), texts.end(), c.texts[static_cast<std::size_t>(row - 1)]);
    return static_cast<double>(at - texts.begin() + 1);
}

bool checkModel(ModelColumns& m) {
    if (S.maxIterations == 0 && S.starts.empty()) {
        forcedLine("* ERROR * If you specify 0 iterations, you");
        forcedLine("        * must provide starting values.");
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    if (!S.sets.empty() && !mCheckFixedExponential(true, S.distribution, true))
        return false;
    if (S.startEnd && !S.censors.empty()) {
        forcedLine("* ERROR * If you enter start and end variables, you cannot specify");
        forcedLine("        * a censoring column.");
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    if (S.newValues()) {
        const std::size_t given = S.newByColumns ? S.newColumns.size() : S.newNumbers.size();
        if (given != S.predictors.size())
            return lifeRegressionLineError("Use the same number of new predictors as predictors in model.");
        for (std::size_t j = 0; j < given; ++j) {
            const bool text =
                S.newByColumns ? mGetRCCharCt(COLUMN_VARIABLE, S.newColumns[j]) > 0 : !S.newTexts[j].empty();
            if (text != (mGetRCCharCt(COLUMN_VARIABLE, S.predictors[j]) > 0))
                return lifeRegressionLineError(
                    "The new predictors must be the same type as the predictors in the model.");
        }
    }
    for (INT4 f : S.factors)
        if (std::find(S.predictors.begin(), S.predictors.end(), f) == S.predictors.end())
            return lifeRegressionLineError("Factor not found as main effect in model.");
    if (static_cast<INT4>(S.factors.size()) > kMaxFactors)
        return lifeRegressionLineError("The maximum number of factor columns equals 9.");
    std::vector<INT4> ordered;
    for (INT4 p : S.predictors)
        if (isFactor(p))
            ordered.push_back(p);
    S.factors = ordered;
    for (INT4 p : S.predictors) {
        m.columns[p] = mReadLifeColumn(p);
        if (!isFactor(p)) {
            if (m.columns[p].text)
                return lifeRegressionLineError("Use numeric columns as covariates.");
            m.covariates.push_back(p);
        }
    }
    if (static_cast<INT4>(m.covariates.size()) > kMaxCovariates)
        return lifeRegressionLineError("The maximum number of covariates columns equals 50.");
    for (INT4 f : S.frequencies) {
        const LifeColumn c = mReadLifeColumn(f);
        for (INT4 r = 1; r <= c.rows(); ++r) {
            if (c.missingAt(r))
                continue;
            const double v = c.numbers[static_cast<std::size_t>(r - 1)];
            if (v < 0.0)
                return lifeRegressionLineError("Use nonnegative frequencies.");
            if (v != std::floor(v))
                return lifeRegressionLineError("Specify integer frequencies.");
        }
    }
    if (S.estimate && S.estimatePercents.empty() && S.times.empty())
        return lifeRegressionLineError("Specify percents or times when you specify predictor values.");
    const INT4 rows = responseRows();
    for (INT4 r = 1; r <= rows; ++r) {
        bool used = true;
        for (INT4 p : S.predictors)
            used = used && r <= m.columns[p].rows() && !m.columns[p].missingAt(r);
        if (used)
            m.usedRows.push_back(r);
    }
    if (S.startEnd && S.responses.size() % 2 != 0)
        return lifeRegressionLineError("Use the same number of start and end variables.");
    const INT4 problems = static_cast<INT4>(S.startEnd ? S.responses.size() / 2 : S.responses.size());
    if (problems > kMaxProblems)
        return lifeRegressionLineError("Analyze at most 10 problems at one time.");
    if (!mLifeCheckStartColumns(static_cast<INT4>(S.starts.size()), static_cast<INT4>(S.sets.size()),
                                S.distribution == LIFE_WEIBULL, problems) ||
        (!S.times.empty() && !mCheckPositiveTimes(1, S.times, S.distribution)))
        return false;
    if (S.transformCount > static_cast<INT4>(m.covariates.size()))
        return lifeRegressionLineError("Specify at most one transformation for each accelerating variable.");
    for (std::size_t j = 0; j < m.covariates.size() && j < 2; ++j) {
        if (S.transforms[j] != ACCEL_LOG10 && S.transforms[j] != ACCEL_LN)
            continue;
        for (INT4 r : m.usedRows)
            if (!(m.columns[m.covariates[j]].numbers[static_cast<std::size_t>(r - 1)] > 0.0))
                return lifeRegressionLineError("Accelerating values must be > 0 for this transformation.");
        // the new predictor values of the covariate
        const auto at = std::find(S.predictors.begin(), S.predictors.end(), m.covariates[j]);
        const std::size_t position = static_cast<std::size_t>(at - S.predictors.begin());
        if (S.newByColumns && position < S.newColumns.size()) {
            const LifeColumn c = mReadLifeColumn(S.newColumns[position]);
            for (INT4 r = 1; r <= c.rows(); ++r)
                if (!c.missingAt(r) && !(c.numbers[static_cast<std::size_t>(r - 1)] > 0.0))
                    return lifeRegressionLineError(
                        "New predictor values must be > 0 for this transformation.");
        } else if (!S.newByColumns && position < S.newNumbers.size() && !(S.newNumbers[position] > 0.0)) {
            return lifeRegressionLineError("New predictor values must be > 0 for this transformation.");
        }
    }
    // the design values of the relation plot and of the fitted-model plot
    std::vector<bool> factorAt;
    for (INT4 p : S.predictors)
        factorAt.push_back(isFactor(p));
    for (DesignValues* design : {&S.relationDesign, &S.fittedDesign})
        if (!mCheckLifeRegDesignValues(design->values, design->count, factorAt, S.transforms))
            return false;
    if (!mCheckCensorValueNeedsColumns(S.censorValue.given, static_cast<INT4>(S.censors.size())) ||
        !mCheckStorageCount(static_cast<INT4>(S.coef.size()), problems, 1, "COEF") ||
        !mCheckStorageCount(static_cast<INT4>(S.seco.size()), problems, 1, "SECO") ||
        !mCheckStorageCount(static_cast<INT4>(S.clco.size()), problems, 2, "CLCO") ||
        !mCheckStorageCount(static_cast<INT4>(S.vcco.size()), problems, 1, "VCCO") ||
        !mCheckStorageCount(static_cast<INT4>(S.logl.size()), problems, 1, "LOGL") ||
        !mCheckStorageCount(static_cast<INT4>(S.perc.size()), problems,
                            static_cast<INT4>(S.estimatePercents.size()), "PERC") ||
        !mCheckStorageCount(static_cast<INT4>(S.sepe.size()), problems,
                            static_cast<INT4>(S.estimatePercents.size()), "SEPE") ||
        !mCheckStorageCount(static_cast<INT4>(S.clpe.size()), problems,
                            2 * static_cast<INT4>(S.estimatePercents.size()), "CLPE") ||
        !mCheckStorageCount(static_cast<INT4>(S.surv.size()), problems, static_cast<INT4>(S.times.size()),
                            "SURV") ||
        !mCheckStorageCount(static_cast<INT4>(S.clsu.size()), problems, 2 * static_cast<INT4>(S.times.size()),
                            "CLSU"))
        return false;
    static const char* residualWords[] = {"RESI", "SRES", "ARES", "CSRE", "DRES"};
    for (INT4 k = 0; k < 5; ++k)
        if (!mCheckStorageCount(static_cast<INT4>(S.residuals[k].size()), problems, S.startEnd ? 2 : 1,
                                residualWords[k]))
            return false;
    if (!S.censors.empty() && static_cast<INT4>(S.censors.size()) != problems)
        return lifeRegressionLineError("Use one censoring column for each problem.");
    if (!S.frequencies.empty() && static_cast<INT4>(S.frequencies.size()) != problems)
        return lifeRegressionLineError("Use one frequency column for each problem.");
    // the levels of each factor over the used rows, sorted; the first is the reference level
    for (INT4 f : S.factors) {
        const LifeColumn& c = m.columns[f];
        if (c.text) {
            std::vector<std::string> texts;
            for (INT4 r : m.usedRows)
                texts.push_back(c.texts[static_cast<std::size_t>(r - 1)]);
            std::sort(texts.begin(), texts.end());
            texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
            m.levelTexts[f] = texts;
            for (std::size_t i = 0; i < texts.size(); ++i)
                m.levels[f].push_back(static_cast<double>(i + 1));
        } else {
            std::vector<double> values;
            for (INT4 r : m.usedRows)
                values.push_back(c.numbers[static_cast<std::size_t>(r - 1)]);
            std::sort(values.begin(), values.end());
            values.erase(std::unique(values.begin(), values.end()), values.end());
            m.levels[f] = values;
        }
    }
    if (!S.references.empty()) {
        // a named level becomes the first, the one without a design column
        std::vector<ReferenceLevels> factors;
        for (INT4 f : S.factors)
            factors.push_back(ReferenceLevels{.column = f,
                                              .levels = &m.levels[f],
                                              .textColumn = m.columns[f].text,
                                              .texts = m.columns[f].text ? &m.levelTexts[f] : nullptr});
        bool responseNamed = false;
        if (!mApplyReferenceLevels(REFERENCE_LIFE, S.references, factors, nullptr, responseNamed))
            return false;
    }
    return true;
}

bool storeColumn(INT4 column, const std::vector<double>& values) {
    if (!mAllocateColumn(column, static_cast<INT4>(values.size()), 0, 0) || mGetErrorCount() > 0)
        return false;
    return mSetNumericCells(column, 1, static_cast<INT4>(values.size()), values.data());
}

// Transformation code of predictor column p: the first two covariates take the two slots.
INT4 transformOf(const ModelColumns& m, INT4 p) {
    for (std::size_t j = 0; j < m.covariates.size() && j < 2; ++j)
        if (m.covariates[j] == p)
            return S.transforms[j];
    return ACCEL_LINEAR;
}

// The design row of the predictor values that `valueOf` gives (a factor's by its level code): 1,
// then each term's columns (covariates transformed, a factor's indicators of its levels other
// than the first, interactions as products).
template <class ValueOf> void designRowOf(const ModelColumns& m, ValueOf valueOf, std::vector<double>& out) {
    out.assign(1, 1.0);
    for (const auto& term : S.terms)
        mAppendTermColumns(
            term,
            [&m, &valueOf](INT4 c, std::vector<double>& part) {
                const double v = valueOf(c);
                if (isFactor(c))
                    mFactorIndicators(v, m.levels.at(c), part);
                else
                    part.push_back(mAccelTransform(transformOf(m, c), v));
            },
            out);
}

void designRow(const ModelColumns& m, INT4 r, std::vector<double>& out) {
    designRowOf(
        m, [&m, r](INT4 c) { return levelCode(m, c, r); }, out);
}

// A model of two predictor columns of which at least one is a covariate (an accelerating
// variable), the other a covariate or a factor (numeric or text): its plots at each level and
// relation plots take the levels of both.
bool twoPredictorModel() {
    return S.predictors.size() == 2 && !(isFactor(S.predictors[0]) && isFactor(S.predictors[1]));
}

// The label of a predictor's value: a number as written, or a text factor's level (by its code).
std::string levelLabel(const ModelColumns& m, INT4 column, double code) {
    const LifeColumn& c = m.columns.at(column);
    if (c.text) {
        const std::vector<std::string>& texts = m.levelTexts.at(column);
        const double at = std::round(code);
        if (!(at >= 1.0 && at <= static_cast<double>(texts.size())))
            return {};
        std::string text = texts[static_cast<std::size_t>(at) - 1];
        const std::size_t a = text.find_first_not_of(' ');
        if (a == std::string::npos)
            return {};
        return text.substr(a, text.find_last_not_of(' ') - a + 1);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", code);
    return text;
}

// An accelerated-life model: at most one factor, at most two covariates, fewer than four terms
// (two variables and their interaction) and no covariate raised to a power.
bool acceleratedModel(const ModelColumns& m) {
    if (S.factors.size() >= 2 || S.terms.size() >= 4 || m.covariates.size() > 2)
        return false;
    for (const auto& term : S.terms)
        for (std::size_t a = 0; a < term.size(); ++a)
            if (std::count(term.begin(), term.end(), term[a]) > 1)
                return false;
    return true;
}

// The transforms of the accelerating variables (the model's covariates, at most two), for the
// plots' titles.
std::vector<INT4> acceleratingTransforms(const ModelColumns& m) {
    std::vector<INT4> out;
    for (std::size_t j = 0; j < m.covariates.size() && j < 2; ++j)
        out.push_back(S.transforms[j]);
    return out;
}

// The rows of new predictor values (ESTI): their design rows and, for the tables, the values as
// given. False, with the error raised, when a factor's value is not one of its levels.
struct NewPredictorRows {
    std::vector<std::vector<double>> design;
    std::vector<std::vector<double>> values;
    std::vector<std::vector<std::string>> texts;
    std::vector<LifeTablePredictor> predictors;
};

bool newPredictorRows(const ModelColumns& m, NewPredictorRows& out) {
    const std::size_t k = S.predictors.size();
    std::vector<LifeColumn> columns;
    INT4 rows = 1;
    if (S.newByColumns) {
        for (INT4 c : S.newColumns)
            columns.push_back(mReadLifeColumn(c));
        rows = columns.empty() ? 0 : columns.front().rows();
    }
    for (std::size_t j = 0; j < k; ++j) {
        const INT4 p = S.predictors[j];
        LifeTablePredictor t;
        t.name = mFormatVarNameText(COLUMN_VARIABLE, p, 0);
        while (!t.name.empty() && t.name.back() == ' ')
            t.name.pop_back();
        t.text = m.columns.at(p).text;
        if (t.text) {
            t.width = 8;
            for (INT4 r = 1; r <= rows; ++r) {
                const std::string v =
                    S.newByColumns ? columns[j].texts[static_cast<std::size_t>(r - 1)] : S.newTexts[j];
                t.width = std::max<INT4>(t.width, static_cast<INT4>(v.size()));
            }
        }
        out.predictors.push_back(t);
    }
    for (INT4 r = 1; r <= rows; ++r) {
        std::vector<double> values(k, kMissingValue);
        std::vector<std::string> texts(k);
        std::map<INT4, double> codes;
        for (std::size_t j = 0; j < k; ++j) {
            const INT4 p = S.predictors[j];
            if (S.newByColumns) {
                const LifeColumn& c = columns[j];
                if (c.text)
                    texts[j] = c.texts[static_cast<std::size_t>(r - 1)];
                else
                    values[j] = c.numbers[static_cast<std::size_t>(r - 1)];
            } else {
                texts[j] = S.newTexts[j];
                values[j] = S.newNumbers[j];
            }
            double code = values[j];
            if (m.columns.at(p).text) {
                std::string t = texts[j];
                while (!t.empty() && t.back() == ' ')
                    t.pop_back();
                const std::vector<std::string>& known = m.levelTexts.at(p);
                code = kMissingValue;
                for (std::size_t l = 0; l < known.size(); ++l) {
                    std::string kt = known[l];
                    while (!kt.empty() && kt.back() == ' ')
                        kt.pop_back();
                    if (kt == t)
                        code = static_cast<double>(l + 1);
                }
            }
            if (isFactor(p)) {
                const std::vector<double>& levels = m.levels.at(p);
                if (std::find(levels.begin(), levels.end(), code) == levels.end())
                    return lifeRegressionLineError("Factor value not in data.");
            }
            codes[p] = code;
        }
        std::vector<double> row;
        designRowOf(
            m, [&codes](INT4 c) { return codes.at(c); }, row);
        out.design.push_back(row);
        out.values.push_back(values);
        out.texts.push_back(texts);
    }
    return true;
}

// ESTI's percentiles and survival probabilities of problem h (from 0): at each new predictor row
// with their tables (printed above detail level 1), or, without new values, at each case's own
// predictor values into the case's rows of the storage columns.
bool estimateResults(const ModelColumns& m, const LifeFitData& data, const LifeFittedModel& model, INT4 h) {
    const INT4 np = static_cast<INT4>(S.estimatePercents.size()), nt = static_cast<INT4>(S.times.size());
    const auto column = [h](const std::vector<INT4>& list, INT4 per, INT4 k, INT4 side) {
        return list.empty()
                   ? 0
                   : list[static_cast<std::size_t>((h * per + k) * (side < 0 ? 1 : 2) + std::max(side, 0))];
    };
    if (!S.newValues()) {
        const INT4 rows = responseRows();
        const auto storeAt = [](INT4 target, const std::vector<double>& values) {
            return target == 0 || storeColumn(target, values);
        };
        for (INT4 k = 0; k < np; ++k) {
            std::vector<double> est(static_cast<std::size_t>(rows), kMissingValue), se = est, lower = est,
                                                                                    upper = est;
            for (std::size_t i = 0; i < data.cases.size(); ++i) {
                std::vector<double> x;
                for (INT4 j = 0; j < data.designColumns; ++j)
                    x.push_back(data.x(i, j));
                const LifeEstimate e =
                    mEvaluatePercentile(model, x, S.estimatePercents[static_cast<std::size_t>(k)], S.z);
                const std::size_t at = static_cast<std::size_t>(data.cases[i].row - 1);
                est[at] = e.estimate;
                se[at] = e.se;
                lower[at] = e.lower;
                upper[at] = e.upper;
            }
            if (!storeAt(column(S.perc, np, k, -1), est) || !storeAt(column(S.sepe, np, k, -1), se) ||
                !storeAt(column(S.clpe, np, k, 0), lower) || !storeAt(column(S.clpe, np, k, 1), upper))
                return false;
        }
        for (INT4 k = 0; k < nt; ++k) {
            std::vector<double> est(static_cast<std::size_t>(rows), kMissingValue), lower = est, upper = est;
            for (std::size_t i = 0; i < data.cases.size(); ++i) {
                std::vector<double> x;
                for (INT4 j = 0; j < data.designColumns; ++j)
                    x.push_back(data.x(i, j));
                const LifeEstimate e = mEvaluateSurvival(model, x, S.times[static_cast<std::size_t>(k)], S.z);
                const std::size_t at = static_cast<std::size_t>(data.cases[i].row - 1);
                est[at] = e.estimate;
                lower[at] = e.lower;
                upper[at] = e.upper;
            }
            if (!storeAt(column(S.surv, nt, k, -1), est) || !storeAt(column(S.clsu, nt, k, 0), lower) ||
                !storeAt(column(S.clsu, nt, k, 1), upper))
                return false;
        }
        return true;
    }
    NewPredictorRows rows;
    if (!newPredictorRows(m, rows))
        return false;
    const INT4 n = static_cast<INT4>(rows.design.size());
    for (INT4 k = 0; k < np; ++k)
        for (INT4 c : {column(S.perc, np, k, -1), column(S.sepe, np, k, -1), column(S.clpe, np, k, 0),
                       column(S.clpe, np, k, 1)})
            if (c != 0 && !mAllocMissingColumn(n, c))
                return false;
    for (INT4 k = 0; k < nt; ++k)
        for (INT4 c : {column(S.surv, nt, k, -1), column(S.clsu, nt, k, 0), column(S.clsu, nt, k, 1)})
            if (c != 0 && !mAllocMissingColumn(n, c))
                return false;
    const bool print = S.brief > 1;
    LifeTableRow row;
    row.detail = S.brief;
    row.z = S.z;
    LifeTableHeading heading;
    heading.predictors = rows.predictors;
    heading.confidence = S.confidence;
    if (np > 0) {
        if (print)
            mPrintLifeTableHeading(heading);
        const INT4 decimals = mPercentDecimals(S.estimatePercents, 0.0);
        for (INT4 k = 0; k < np; ++k)
            for (INT4 i = 0; i < n; ++i) {
                row.x = rows.design[static_cast<std::size_t>(i)];
                row.predictorValues = rows.values[static_cast<std::size_t>(i)];
                row.predictorTexts = rows.texts[static_cast<std::size_t>(i)];
                row.rowNumber = i + 1;
                row.storage = LifeRowStorage{column(S.perc, np, k, -1), column(S.sepe, np, k, -1),
                                             column(S.clpe, np, k, 0), column(S.clpe, np, k, 1), i + 1};
                mPutPercentileRow(model, row, S.estimatePercents[static_cast<std::size_t>(k)], decimals,
                                  rows.predictors);
            }
        if (print)
            mLineEnd();
    }
    if (nt > 0) {
        heading.percentiles = false;
        if (print)
            mPrintLifeTableHeading(heading);
        for (INT4 k = 0; k < nt; ++k)
            for (INT4 i = 0; i < n; ++i) {
                row.x = rows.design[static_cast<std::size_t>(i)];
                row.predictorValues = rows.values[static_cast<std::size_t>(i)];
                row.predictorTexts = rows.texts[static_cast<std::size_t>(i)];
                row.rowNumber = i + 1;
                row.storage = LifeRowStorage{column(S.surv, nt, k, -1), 0, column(S.clsu, nt, k, 0),
                                             column(S.clsu, nt, k, 1), i + 1};
                mPutSurvivalRow(model, row, S.times[static_cast<std::size_t>(k)], rows.predictors);
            }
        if (print)
            mLineEnd();
    }
    return mGetErrorCount() == 0;
}

// Row labels of the table: per term its name and, for a term with factors, its level labels.
struct TermLabels {
    std::string name;
    std::vector<std::string> levels; // empty: one coefficient without a label
};

std::vector<TermLabels> termLabels(const ModelColumns& m) {
    std::vector<TermLabels> out;
    // the terms' columns print whole enough to tell apart names that agree in 8 characters
    const INT4 nameWidth = mDistinctTermNameWidth(S.terms, 8);
    for (const auto& term : S.terms) {
        TermLabels t;
        bool hasFactor = false;
        std::vector<std::string> labels{""};
        for (INT4 c : term) {
            if (!t.name.empty())
                t.name += "*";
            t.name +=
                nameWidth <= 8 ? mFormatVarNameText(COLUMN_VARIABLE, c, 0) : mColumnNameCut(c, nameWidth);
            std::vector<std::string> mine;
            if (isFactor(c)) {
                hasFactor = true;
                const std::vector<double>& levels = m.levels.at(c);
                for (std::size_t l = 1; l < levels.size(); ++l)
                    mine.push_back(m.columns.at(c).text
                                       ? m.levelTexts.at(c)[static_cast<std::size_t>(levels[l]) - 1]
                                       : regline::fittedText(levels[l]));
            } else {
                mine.push_back("");
            }
            regline::crossLabels(labels, mine);
        }
        if (hasFactor)
            t.levels = labels;
        out.push_back(t);
    }
    return out;
}

// The name of the term that design column `column` (from 1, the intercept 1) belongs to.
std::string termOfColumn(const ModelColumns& m, INT4 column) {
    INT4 last = 1;
    for (const TermLabels& t : termLabels(m)) {
        last += t.levels.empty() ? 1 : static_cast<INT4>(t.levels.size());
        if (column <= last)
            return t.name;
    }
    return "Intercept";
}

// The terms with their coefficients' positions among the parameters (the intercept at 0).
std::vector<LifeTermCoefficients> termCoefficients(const ModelColumns& m) {
    std::vector<LifeTermCoefficients> out;
    INT4 next = 1;
    for (const TermLabels& t : termLabels(m)) {
        LifeTermCoefficients c{t.name, {}};
        const INT4 count = t.levels.empty() ? 1 : static_cast<INT4>(t.levels.size());
        for (INT4 k = 0; k < count; ++k)
            c.positions.push_back(next++);
        out.push_back(c);
    }
    return out;
}

// The factors in model order with their levels as the regression table shows them.
std::vector<LifeFactorLevels> factorLevels(const ModelColumns& m) {
    std::vector<LifeFactorLevels> out;
    for (INT4 f : S.factors) {
        // the values in their sorted order, whichever of them is the reference level
        LifeFactorLevels one{mFormatVarNameText(COLUMN_VARIABLE, f, 0), {}};
        if (m.columns.at(f).text) {
            one.levels = m.levelTexts.at(f);
        } else {
            std::vector<double> values = m.levels.at(f);
            std::sort(values.begin(), values.end());
            for (double v : values)
                one.levels.push_back(regline::fittedText(v));
        }
        out.push_back(one);
    }
    return out;
}

// The regression table of one fit; estimates and standard errors in model order with the last
// parameter as shown (the Weibull's shape).
void putRegressionTable(const std::vector<TermLabels>& terms, const std::vector<double>& theta,
                        const std::vector<double>& se, bool hasScale) {
    std::size_t w = 8;
    for (const TermLabels& t : terms) {
        w = std::max(w, t.name.size());
        for (const std::string& l : t.levels)
            w = std::max(w, l.size() + 1);
    }
    const std::size_t e = w - 8;
    mLinePageControl(static_cast<INT4>(theta.size()) + 2);
    mPrintRegressionTableHeading(LIFE_TWO_SIDED, 1, S.confidence, static_cast<INT4>(e));
    std::size_t k = 0;
    regline::putPadded("Intercept ", 10 + e);
    mPutLifeRegRow(se[k], theta[k], false, true, S.z);
    ++k;
    for (const TermLabels& t : terms) {
        if (t.levels.empty()) {
            regline::putPadded(t.name, 10 + e);
            mPutLifeRegRow(se[k], theta[k], false, true, S.z);
            ++k;
            continue;
        }
        mLinePutText(t.name);
        mLineEnd();
        for (const std::string& l : t.levels) {
            regline::putPadded(" " + l, 10 + e);
            mPutLifeRegRow(se[k], theta[k], false, true, S.z);
            ++k;
        }
    }
    const bool shape = S.distribution == LIFE_WEIBULL || S.distribution == LIFE_EXPONENTIAL;
    regline::putPadded(shape ? "Shape     " : "Scale     ", 10 + e);
    // the exponential's shape is 1; a set shape or scale shows its value alone
    const bool exponential = S.distribution == LIFE_EXPONENTIAL;
    mPutLifeRegRow(hasScale ? se[k] : kMissingValue, exponential ? 1.0 : theta[k], true, hasScale, S.z);
    mLineEnd();
}

std::string nameOf(INT4 column) {
    return mFormatVarNameText(COLUMN_VARIABLE, column, 0);
}

// A time of the response column on the scale of the fitted location.
double onModelScale(const LifeColumn* column, INT4 row) {
    if (column == nullptr || column->missingAt(row))
        return kMissingValue;
    const double t = column->numbers[static_cast<std::size_t>(row - 1)];
    if (S.distribution == LIFE_LOGNORMAL10)
        return t > 0.0 ? std::log10(t) : kMissingValue;
    if (mIsLogLocationScale(S.distribution))
        return t > 0.0 ? std::log(t) : kMissingValue;
    return t;
}

// The residuals of every case of problem h into its rows of the requested columns (start and end
// columns with start/end data); the other rows hold the missing value.
bool storeResiduals(const LifeFitData& data, const LifeProblemColumns& in, const std::vector<double>& theta,
                    INT4 h, bool hasScale) {
    const INT4 rows = responseRows();
    const INT4 perProblem = S.startEnd ? 2 : 1;
    for (INT4 kind = 0; kind < 5; ++kind) {
        if (S.residuals[kind].empty())
            continue;
        for (INT4 side = 0; side < perProblem; ++side) {
            std::vector<double> values(static_cast<std::size_t>(rows), kMissingValue);
            std::vector<double> row;
            for (std::size_t i = 0; i < data.cases.size(); ++i) {
                const LifeCase& c = data.cases[i];
                double mu = 0.0;
                for (INT4 j = 0; j < data.designColumns; ++j)
                    mu += data.x(i, j) * theta[static_cast<std::size_t>(j)];
                const double y = onModelScale(side == 0 ? in.start : in.end, c.row);
                double r[5];
                mLifeResiduals(y, mu, S.distribution, hasScale, c.kind, hasScale ? theta.back() : 1.0, r[0],
                               r[1], r[2], r[3], r[4]);
                values[static_cast<std::size_t>(c.row - 1)] = r[kind];
            }
            const INT4 column = S.residuals[kind][static_cast<std::size_t>(perProblem * h + side)];
            if (!storeColumn(column, values))
                return false;
        }
    }
    return true;
}

// The probability plots at each accelerating level queued for problem h (from 0), drawn now, and
// at detail level 1 or more the problem's Anderson-Darling table of these plots and of its
// residual plots (drawn after the last problem).
bool drawLevelPlots(INT4 h) {
    std::vector<LifeFitStatistic> individual, fitted;
    for (std::size_t k = 0; k < g_levelPlots.size(); ++k) {
        if (g_levelPlotProblems[k] != h || mGetErrorCount() > 0)
            continue;
        const LifeLevelPlotInput& level = g_levelPlots[k];
        mLifeFittedModelPlot(level, level.individual ? &individual : &fitted);
    }
    if (mGetErrorCount() > 0)
        return false;
    if (S.brief <= 0 || !(S.individualPlot || S.fittedModelPlot || S.standardizedPlot || S.coxSnellPlot))
        return true;
    // the problem's residual samples are the last two kept: standardized, then Cox-Snell
    double standardized = kMissingValue, coxSnell = kMissingValue;
    if (g_residualSamples.size() >= 2) {
        const std::vector<INT4> censors = S.censors.empty()
                                              ? std::vector<INT4>{}
                                              : std::vector<INT4>{S.censors[static_cast<std::size_t>(h)]};
        const std::size_t at = g_residualSamples.size() - 2;
        if (S.standardizedPlot)
            standardized = mLifeResidualStatistic(LIFE_PLOT_STANDARDIZED, S.distribution, censors,
                                                  g_residualSamples[at]);
        if (S.coxSnellPlot)
            coxSnell = mLifeResidualStatistic(LIFE_PLOT_COX_SNELL, S.distribution, censors,
                                              g_residualSamples[at + 1]);
    }
    // a plot at each level that could not be drawn (its note follows the last problem) has no rows
    const bool individualRows = S.individualPlot && !individual.empty();
    const bool fittedRows = S.fittedModelPlot && !fitted.empty();
    if (!(individualRows || fittedRows || S.standardizedPlot || S.coxSnellPlot))
        return true;
    mPutAndersonDarlingTable(individualRows, individual, fittedRows, fitted, S.coxSnellPlot, coxSnell,
                             S.standardizedPlot, standardized);
    return mGetErrorCount() == 0;
}

// The problem's plots at each level with their Anderson-Darling table, then its relation plots
// (a model of two predictors).
bool drawProblemPlots(INT4 h) {
    const bool drawn = drawLevelPlots(h);
    std::vector<std::function<void()>> relations;
    relations.swap(g_pendingRelationPlots);
    for (const auto& draw : relations) {
        if (!drawn || mGetErrorCount() > 0)
            break;
        draw();
    }
    return drawn && mGetErrorCount() == 0;
}

// One problem of the command (h from 0): its columns as read, the cases of its usable rows with
// their design rows, and the counts of its censoring.
struct LifeProblem {
    LifeProblem() = default;
    LifeProblem(const LifeProblem&) = delete; // `in` points at the columns
    LifeProblem& operator=(const LifeProblem&) = delete;
    INT4 h = 0;
    INT4 startColumn = 0, endColumn = 0;
    LifeColumn start, end, frequency, censor;
    LifeProblemColumns in;
    std::vector<INT4> rows;
    LifeLevels levels;
    LifeFitData data;
    LifeCensorCounts counts;
};

// A problem's fit: the parameters and their likelihood fit, and the coefficients as reported
// (the Weibull's last one its shape) with their standard errors.
struct LifeProblemFit {
    std::vector<double> theta;
    LifeFitResult fit;
    bool fixed = false, historical = false, hasScale = false;
    std::vector<double> shown, se;
};

// Reads problem h's columns and its usable rows, checks its data and builds its cases with their
// design rows; false after the error was reported.
bool readProblem(ModelColumns& m, INT4 h, INT4 problems, LifeProblem& p) {
    p.h = h;
    p.startColumn = S.responses[static_cast<std::size_t>(h)];
    p.endColumn = S.startEnd ? S.responses[static_cast<std::size_t>(h + problems)] : 0;
    const INT4 endColumn = p.endColumn;
    LifeColumn &start = p.start, &end = p.end, &frequency = p.frequency, &censor = p.censor;
    start = mReadLifeColumn(p.startColumn);
    LifeProblemColumns& in = p.in;
    in.start = &start;
    if (endColumn != 0) {
        end = mReadLifeColumn(endColumn);
        in.end = &end;
    }
    if (!S.frequencies.empty()) {
        frequency = mReadLifeColumn(S.frequencies[static_cast<std::size_t>(h)]);
        in.frequency = &frequency;
    }
    if (!S.censors.empty()) {
        censor = mReadLifeColumn(S.censors[static_cast<std::size_t>(h)]);
        in.censoring.column = &censor;
        in.censoring.valueGiven = S.censorValue.given;
        in.censoring.valueText = S.censorValue.text;
        in.censoring.value = S.censorValue.number;
        in.censoring.text = S.censorValue.value;
    }
    in.candidateRows = m.usedRows;
    if (m.usedRows.empty())
        return lifeRegressionLineError("Missing values or 0 frequencies in every row.");

    // The cases: one per usable row, in row order, so that each keeps its own design row.
    std::vector<INT4>& rows = p.rows;
    if (!mSelectLifeRows(in, rows))
        return false;
    LifeLevels& levels = p.levels;
    const LifeLevels* levelsUsed = nullptr;
    if (in.censoring.column != nullptr) {
        if (!mCheckCensorColumnLevels(*in.censoring.column, rows, levels))
            return false;
        if (in.censoring.valueGiven && !mMatchCensorValue(in.censoring, levels))
            return false;
        levelsUsed = &levels;
    }
    mBreakPoint(2 * static_cast<int64_t>(rows.size()));
    if (mIsLogLocationScale(S.distribution))
        for (INT4 r : rows)
            for (const LifeColumn* c : {in.start, in.end})
                if (c != nullptr && !c->missingAt(r) && c->numbers[static_cast<std::size_t>(r - 1)] < 0.0)
                    return lifeRegressionLineError("Data must be >= 0 for this distribution.");
    LifeFitData& data = p.data;
    if (!mBuildLifeCases(in, levelsUsed, rows, data.cases, false))
        return false;
    if (levelsUsed != nullptr && levels.singleLevel)
        for (LifeCase& c : data.cases)
            c.censorLevel = 0;
    LifeCensorCounts& counts = p.counts;
    if (!mClassifyLifeCases(in, S.distribution, false, data.cases, counts) ||
        !mTransformLifeTimes(S.distribution, false, data.cases))
        return false;
    std::vector<double> row;
    for (const LifeCase& c : data.cases) {
        mBreakPoint(static_cast<int64_t>(row.size()) + 4);
        designRow(m, c.row, row);
        data.designColumns = static_cast<INT4>(row.size());
        data.design.insert(data.design.end(), row.begin(), row.end());
    }
    return true;
}

// Computes the starting values and the maximum likelihood fit of a problem, writing the output's
// title first; false after the error was reported.
bool fitLifeProblem(ModelColumns& m, LifeProblem& p, LifeDamping& damping, LifeProblemFit& r) {
    const INT4 h = p.h;
    const LifeFitData& data = p.data;
    // Starting values, then the fit.
    LifeStartRequest request;
    request.distribution = S.distribution;
    request.problem = h + 1;
    request.compare = false;
    for (INT4 s : S.starts) {
        const LifeColumn c = mReadLifeColumn(s);
        request.typed.push_back(c.numbers);
    }
    r.fixed = !S.sets.empty();
    const bool fixed = r.fixed;
    request.lastFixed = fixed;
    request.fixedValues = S.sets;
    std::vector<double>& theta = r.theta;
    if (!mLifeStartValues(request, data, theta))
        return false;
    r.historical = mIsHistoricalRun(static_cast<INT4>(S.starts.size()), S.maxIterations);
    if (const INT4 dependent = mLifeDependentDesignColumn(data, S.singularity)) {
        mPutLifeRankDeficiency(termOfColumn(m, dependent));
        return false;
    }

    std::vector<INT4> predictors = S.predictors;
    mSetTitleTwoLists(S.transformSeen ? kTitleAcceleratedLife : kTitleLifeRegression, &p.startColumn, 1,
                      predictors.data(), static_cast<INT4>(predictors.size()));
    mEchoPendingCommand();
    mImportantOutput();
    if (g_SessionControl.bFitConstant == 0) {
        forcedLine(std::string("* NOTE * ") + mStringText(MSG_NOTE_LIFE_REGRESSION_IGNORES_THE_NOCONSTANT));
    }

    LifeLocationScaleModel model(data, S.distribution, fixed);
    LifeFitOptions options;
    options.lastFixed = fixed;
    options.userStarts = static_cast<INT4>(S.starts.size());
    options.problemIndex = h + 1;
    options.maxIterations = S.maxIterations;
    options.llTolerance = S.llTolerance;
    options.parameterTolerance = S.parameterTolerance;
    options.history = S.history && S.brief > 0;
    LifeFitResult& fit = r.fit;
    if (!mLifeMaxLikelihood(model, options, damping, theta, fit))
        return false;

    // The last parameter as reported: the Weibull's shape 1/sigma with its delta-method error.
    r.hasScale = model.hasScale();
    std::vector<double>&shown = r.shown, &se = r.se;
    shown = theta;
    se = fit.se;
    se.resize(theta.size(), kMissingValue); // a set shape or scale has no standard error
    if (S.distribution == LIFE_WEIBULL) {
        const double sigma = theta.back();
        shown.back() = 1.0 / sigma;
        se.back() = fixed || mIsLifeMissing(se.back()) ? kMissingValue : se.back() / (sigma * sigma);
    }
    return true;
}

// Stores a problem's results in the columns and constants the command named.
bool storeProblemResults(const LifeProblem& p, const LifeProblemFit& r) {
    const INT4 h = p.h;
    const LifeFitData& data = p.data;
    const LifeProblemColumns& in = p.in;
    const std::vector<double>& theta = r.theta;
    const LifeFitResult& fit = r.fit;
    const std::vector<double>&shown = r.shown, &se = r.se;
    const bool fixed = r.fixed, hasScale = r.hasScale;
    const INT4 np = static_cast<INT4>(theta.size());
    if (!S.coef.empty() && !storeColumn(S.coef[static_cast<std::size_t>(h)], shown))
        return false;
    if (!S.seco.empty() && !storeColumn(S.seco[static_cast<std::size_t>(h)], se))
        return false;
    if (!S.clco.empty()) {
        std::vector<double> lower(shown.size()), upper(shown.size());
        for (std::size_t j = 0; j < shown.size(); ++j)
            mCoefficientInterval(hasScale && j + 1 == shown.size(), se[j], S.z, shown[j], lower[j], upper[j]);
        if (!storeColumn(S.clco[static_cast<std::size_t>(2 * h)], lower) ||
            !storeColumn(S.clco[static_cast<std::size_t>(2 * h + 1)], upper))
            return false;
    }
    if (!S.logl.empty())
        mStoreResultConstant(S.logl[static_cast<std::size_t>(h)], fit.L);
    if (!S.vcco.empty()) {
        std::vector<double> packed = fit.covariance;
        if (S.distribution == LIFE_WEIBULL && !fixed) {
            // the covariances with the shape: -cov(., sigma) / sigma^2
            const double s2 = theta.back() * theta.back();
            for (INT4 i = 1; i <= np; ++i) {
                const std::size_t at = static_cast<std::size_t>(i + np * (np - 1) / 2 - 1);
                packed[at] = i == np ? se.back() * se.back() : -packed[at] / s2;
            }
        }
        if (!mStoreCovarianceMatrix(S.vcco[static_cast<std::size_t>(h)], np, packed, fixed,
                                    std::vector<double>(static_cast<std::size_t>(np), 0.0)))
            return false;
    }
    return storeResiduals(data, in, theta, h, hasScale);
}

// Keeps a problem's standardized and Cox-Snell residual samples for the residual plots.
void keepResidualSamples(const LifeProblem& p, const LifeProblemFit& r) {
    const INT4 startColumn = p.startColumn;
    const LifeFitData& data = p.data;
    const LifeProblemColumns& in = p.in;
    const std::vector<double>& theta = r.theta;
    const bool hasScale = r.hasScale;
    if ((S.standardizedPlot || S.coxSnellPlot) && S.startEnd) {
        // start/end data: each case's residuals at its start and at its end bound an interval of
        // residuals (both residuals rise with the time), left or right open as the case's own
        LifeResidualSample standardized{nameOf(startColumn), startColumn, {}, true}, coxSnell = standardized;
        for (std::size_t i = 0; i < data.cases.size(); ++i) {
            const LifeCase& c = data.cases[i];
            double mu = 0.0;
            for (INT4 j = 0; j < data.designColumns; ++j)
                mu += data.x(i, j) * theta[static_cast<std::size_t>(j)];
            double a[5], b[5];
            const double sigma = hasScale ? theta.back() : 1.0;
            mLifeResiduals(onModelScale(in.start, c.row), mu, S.distribution, hasScale, LIFE_EXACT, sigma,
                           a[0], a[1], a[2], a[3], a[4]);
            mLifeResiduals(onModelScale(in.end, c.row), mu, S.distribution, hasScale, LIFE_EXACT, sigma, b[0],
                           b[1], b[2], b[3], b[4]);
            for (INT4 k : {1, 3}) {
                LifeCase one = c;
                one.start = c.kind == LIFE_LEFT ? kMissingValue : a[k];
                one.end = c.kind == LIFE_RIGHT ? kMissingValue : c.kind == LIFE_EXACT ? a[k] : b[k];
                if ((c.kind != LIFE_LEFT && mIsLifeMissing(one.start)) ||
                    (c.kind != LIFE_RIGHT && mIsLifeMissing(one.end)))
                    continue;
                (k == 1 ? standardized : coxSnell).cases.push_back(one);
            }
        }
        g_residualSamples.push_back(standardized);
        g_residualSamples.push_back(coxSnell);
    }
    if ((S.standardizedPlot || S.coxSnellPlot) && !S.startEnd) {
        // the standardized residual and the Cox-Snell residual of each case, with its censoring
        LifeResidualSample standardized{nameOf(startColumn), startColumn, {}}, coxSnell = standardized;
        for (std::size_t i = 0; i < data.cases.size(); ++i) {
            const LifeCase& c = data.cases[i];
            double mu = 0.0;
            for (INT4 j = 0; j < data.designColumns; ++j)
                mu += data.x(i, j) * theta[static_cast<std::size_t>(j)];
            double r[5];
            mLifeResiduals(onModelScale(in.start, c.row), mu, S.distribution, hasScale, c.kind,
                           hasScale ? theta.back() : 1.0, r[0], r[1], r[2], r[3], r[4]);
            LifeCase one = c;
            one.kind = c.kind == LIFE_EXACT ? LIFE_EXACT : LIFE_RIGHT;
            one.start = one.end = r[1];
            if (!mIsLifeMissing(r[1]))
                standardized.cases.push_back(one);
            one.start = one.end = r[3];
            if (!mIsLifeMissing(r[3]))
                coxSnell.cases.push_back(one);
        }
        g_residualSamples.push_back(standardized);
        g_residualSamples.push_back(coxSnell);
    }
}

// Queues a problem's relation plots: against each accelerating variable of a model of two
// predictors, or, with one predictor, the problem's line and failures in the plot of them all.
void queueRelationPlots(ModelColumns& m, const LifeProblem& p, const LifeProblemFit& r) {
    const INT4 h = p.h, startColumn = p.startColumn;
    const LifeFitData& data = p.data;
    const LifeProblemColumns& in = p.in;
    const std::vector<double>& theta = r.theta;
    const LifeFitResult& fit = r.fit;
    if (S.relationPlot && twoPredictorModel() && theta.size() >= 3) {
        // a model of two predictors: a relation plot against each accelerating variable (a
        // covariate), the other predictor's levels being the legend groups; at a level w of the
        // other predictor the line is the one-variable model of the design row's intercept and
        // slope in the plotted variable's transformed value T: the row is linear in T, a0 + T a1
        std::vector<std::size_t> plottedPositions;
        for (std::size_t p = 0; p < 2; ++p)
            if (!isFactor(S.predictors[p]))
                plottedPositions.push_back(p);
        if (plottedPositions.size() == 2)
            plottedPositions.resize(
                static_cast<std::size_t>(std::min<INT4>(std::max<INT4>(S.transformCount, 1), 2)));
        const INT4 plotted = static_cast<INT4>(plottedPositions.size());
        const std::size_t np = theta.size();
        const bool hasScale = static_cast<INT4>(np) > data.designColumns;
        const auto covariance = [&fit](std::size_t i, std::size_t j) {
            if (i > j)
                std::swap(i, j);
            return fit.covariance[i + j * (j + 1) / 2];
        };
        for (INT4 v = 0; v < plotted && mGetErrorCount() == 0; ++v) {
            const std::size_t own = plottedPositions[static_cast<std::size_t>(v)] + 1, other = 3 - own;
            const INT4 variable = S.predictors[own - 1], legend = S.predictors[other - 1];
            std::vector<double> levels;
            double low = 0.0, high = 0.0;
            for (const LifeCase& c : data.cases) {
                const double x = mGetNumericCell(variable, c.row);
                if (&c == &data.cases.front())
                    low = high = x;
                low = std::min(low, x);
                high = std::max(high, x);
                levels.push_back(levelCode(m, legend, c.row));
            }
            std::sort(levels.begin(), levels.end());
            levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
            // with both variables plotted, the legend variable's design value is one group more:
            // its lines without failures
            const double legendDesign = plotted == 2 && S.relationDesign.count > 0
                                            ? S.relationDesign.values[other - 1]
                                            : kMissingValue;
            const std::size_t realGroups = levels.size();
            if (!mIsLifeMissing(legendDesign))
                levels.push_back(legendDesign);
            if (levels.size() > 10) {
                g_pendingRelationPlots.push_back([] {
                    mLinePutText(
                        "* NOTE * The legend variable in the relation plot can have at most 10 levels.");
                    mLineEnd();
                    mLineEnd();
                });
                // the note answers the request for this plot
                g_relationDrawn = true;
                continue;
            }
            const double designValue =
                S.relationDesign.count > 0 ? S.relationDesign.values[own - 1] : kMissingValue;
            if (!mIsLifeMissing(designValue)) {
                low = std::min(low, designValue);
                high = std::max(high, designValue);
            }
            RelationPlotInput relation;
            relation.distribution = S.distribution;
            relation.transform = transformOf(m, variable);
            relation.transforms = acceleratingTransforms(m);
            relation.percents = S.relationPercents;
            relation.failures = S.relationFailures;
            relation.limits = S.relationLimits;
            relation.z = S.z;
            relation.confidence = S.confidence;
            relation.print = S.printPlots;
            relation.response = startColumn;
            relation.predictor = variable;
            if (!S.censors.empty())
                relation.censorColumns = {S.censors[static_cast<std::size_t>(h)]};
            relation.low = low;
            relation.high = high;
            // two values of the plotted variable whose transforms differ, for the row's slope in T
            const INT4 ownTransform = transformOf(m, variable);
            double x1 = low, x2 = high;
            if (!(mAccelTransform(ownTransform, x2) != mAccelTransform(ownTransform, x1)))
                x2 = x1 + 1.0;
            const double T1 = mAccelTransform(ownTransform, x1), T2 = mAccelTransform(ownTransform, x2);
            for (std::size_t g = 0; g < levels.size(); ++g) {
                const double w = levels[g];
                RelationGroup group;
                group.label = levelLabel(m, legend, w);
                // (the row's intercept a0 theta, its slope a1 theta, the scale): A theta with its
                // covariance A V A'
                std::vector<double> rowA, rowB;
                designRowOf(
                    m, [&](INT4 c) { return c == variable ? x1 : w; }, rowA);
                designRowOf(
                    m, [&](INT4 c) { return c == variable ? x2 : w; }, rowB);
                std::vector<double> a0(np, 0.0), a1(np, 0.0), a2(np, 0.0);
                for (std::size_t j = 0; j < rowA.size() && j < np; ++j) {
                    a1[j] = (rowB[j] - rowA[j]) / (T2 - T1);
                    a0[j] = rowA[j] - T1 * a1[j];
                }
                if (hasScale)
                    a2[np - 1] = 1.0;
                const std::vector<std::vector<double>> A = {a0, a1, a2};
                std::vector<double> reduced(3, 0.0), packed;
                for (std::size_t r = 0; r < 3; ++r)
                    for (std::size_t k = 0; k < np; ++k)
                        reduced[r] += A[r][k] * theta[k];
                for (std::size_t j = 0; j < 3; ++j)
                    for (std::size_t i = 0; i <= j; ++i) {
                        double sum = 0.0;
                        for (std::size_t k = 0; k < np; ++k)
                            for (std::size_t l = 0; l < np; ++l)
                                sum += A[i][k] * covariance(k, l) * A[j][l];
                        packed.push_back(sum);
                    }
                if (!hasScale) {
                    // no scale (exponential): the reduced model has two coefficients
                    reduced.pop_back();
                    packed.resize(3);
                }
                group.model = LifeFittedModel{S.distribution, reduced, packed, false};
                for (const LifeCase& c : data.cases) {
                    if (g >= realGroups || levelCode(m, legend, c.row) != w ||
                        (c.kind != LIFE_EXACT && c.kind != LIFE_INTERVAL))
                        continue;
                    const double t0 = in.start->numbers[static_cast<std::size_t>(c.row - 1)];
                    const double y = c.kind == LIFE_INTERVAL && in.end != nullptr
                                         ? 0.5 * (t0 + in.end->numbers[static_cast<std::size_t>(c.row - 1)])
                                         : t0;
                    for (INT4 k = 0; k < c.count; ++k) {
                        group.failX.push_back(mGetNumericCell(variable, c.row));
                        group.failY.push_back(y);
                    }
                }
                group.designValue = g >= realGroups;
                relation.groups.push_back(group);
            }
            g_pendingRelationPlots.push_back([relation] { mDrawLifeRelationPlot(relation); });
            g_relationDrawn = true;
        }
    }
    if (S.relationPlot && S.predictors.size() == 1 && !isFactor(S.predictors.front())) {
        // the problem's line and its failures: the variable in its own units, the time (the
        // middle of an interval)
        const INT4 predictor = S.predictors.front();
        RelationGroup group;
        group.label = nameOf(startColumn);
        group.model = LifeFittedModel{S.distribution, theta, fit.covariance, false};
        for (const LifeCase& c : data.cases) {
            const double v = mGetNumericCell(predictor, c.row);
            if (h == 0 && &c == &data.cases.front())
                g_relationLow = g_relationHigh = v;
            g_relationLow = std::min(g_relationLow, v);
            g_relationHigh = std::max(g_relationHigh, v);
            if (c.kind != LIFE_EXACT && c.kind != LIFE_INTERVAL)
                continue;
            const double t0 = in.start->numbers[static_cast<std::size_t>(c.row - 1)];
            const double t = c.kind == LIFE_INTERVAL && in.end != nullptr
                                 ? 0.5 * (t0 + in.end->numbers[static_cast<std::size_t>(c.row - 1)])
                                 : t0;
            for (INT4 k = 0; k < c.count; ++k) {
                group.failX.push_back(v);
                group.failY.push_back(t);
            }
        }
        g_relationGroups.push_back(group);
    }
}

// Queues a problem's probability plots at each accelerating level (the individual fits, the
// fitted model).
void queueLevelPlots(ModelColumns& m, const LifeProblem& p, const LifeProblemFit& r) {
    const INT4 h = p.h, startColumn = p.startColumn;
    const LifeFitData& data = p.data;
    const LifeProblemColumns& in = p.in;
    const std::vector<double>& theta = r.theta;
    const LifeFitResult& fit = r.fit;
    // a case with its raw times (start and end of start/end data) for the plots at each level
    const auto rawCase = [&in](const LifeCase& c) {
        LifeCase raw = c;
        const std::size_t at = static_cast<std::size_t>(c.row - 1);
        raw.start = raw.end = in.start->numbers[at];
        if (in.end != nullptr && c.kind != LIFE_EXACT && c.kind != LIFE_RIGHT)
            raw.end = in.end->numbers[at];
        return raw;
    };
    // a level plot's fit, response, censoring, limits and printing
    const auto levelPlot = [&]() {
        LifeLevelPlotInput level;
        level.distribution = S.distribution;
        level.theta = theta;
        level.covariance = fit.covariance;
        level.response = startColumn;
        if (!S.censors.empty())
            level.censorColumns = {S.censors[static_cast<std::size_t>(h)]};
        level.z = S.z;
        level.arbitrary = S.startEnd;
        level.limits = S.fittedLimits;
        level.allLimits = S.plotLimits;
        level.confidence = S.confidence;
        level.print = S.printPlots;
        return level;
    };
    // queues the plot of the individual fits first, then the fitted model's
    const auto queueLevelPlots = [h](LifeLevelPlotInput& level) {
        if (S.individualPlot) {
            level.individual = true;
            g_levelPlots.push_back(level);
            g_levelPlotProblems.push_back(h);
        }
        if (S.fittedModelPlot) {
            level.individual = false;
            g_levelPlots.push_back(level);
            g_levelPlotProblems.push_back(h);
        }
    };
    if ((S.fittedModelPlot || S.individualPlot) && twoPredictorModel()) {
        // a model of two predictors: the levels are the combinations of their values; each
        // level's line is the model's at the design row of its last case
        LifeLevelPlotInput level = levelPlot();
        level.transform = transformOf(m, isFactor(S.predictors[0]) ? S.predictors[1] : S.predictors[0]);
        level.transforms = acceleratingTransforms(m);
        for (INT4 p : S.predictors)
            level.levelTexts.push_back(m.columns.at(p).text ? m.levelTexts.at(p)
                                                            : std::vector<std::string>{});
        for (std::size_t i = 0; i < data.cases.size(); ++i) {
            const LifeCase& c = data.cases[i];
            const LifeCase raw = rawCase(c);
            level.cases.push_back(raw);
            level.modelCases.push_back(c);
            level.levelKeys.push_back(
                {levelCode(m, S.predictors[0], c.row), levelCode(m, S.predictors[1], c.row)});
            std::vector<double> row;
            for (INT4 j = 0; j < data.designColumns; ++j)
                row.push_back(data.x(i, j));
            level.designRows.push_back(row);
        }
        // design values: one line at both values, or, with one of them given, a line at it for
        // each level of the other predictor
        if (S.fittedDesign.count > 0) {
            const auto label = [&m](double a, double b) {
                return levelLabel(m, S.predictors[0], a) + ", " + levelLabel(m, S.predictors[1], b);
            };
            const double d0 = S.fittedDesign.values[0], d1 = S.fittedDesign.values[1];
            std::vector<std::pair<double, double>> pairs;
            if (!mIsLifeMissing(d0) && !mIsLifeMissing(d1)) {
                pairs.push_back({d0, d1});
            } else {
                const std::size_t given = mIsLifeMissing(d0) ? 1 : 0;
                std::vector<double> others;
                for (const std::vector<double>& key : level.levelKeys)
                    others.push_back(key[1 - given]);
                std::sort(others.begin(), others.end());
                others.erase(std::unique(others.begin(), others.end()), others.end());
                for (double w : others)
                    pairs.push_back(given == 0 ? std::make_pair(d0, w) : std::make_pair(w, d1));
            }
            for (const auto& pair : pairs) {
                level.designLabels.push_back(label(pair.first, pair.second));
                std::vector<double> row;
                designRowOf(
                    m, [&](INT4 c) { return c == S.predictors[0] ? pair.first : pair.second; }, row);
                level.designLineRows.push_back(row);
            }
        }
        queueLevelPlots(level);
    }
    if ((S.fittedModelPlot || S.individualPlot) && S.predictors.size() == 1 &&
        !isFactor(S.predictors.front())) {
        // the cases with their raw times, at the levels of the variable
        LifeLevelPlotInput level = levelPlot();
        level.transform = S.transforms[0];
        if (S.fittedDesign.count > 0)
            level.designValue = S.fittedDesign.values[0];
        for (const LifeCase& c : data.cases) {
            const LifeCase raw = rawCase(c);
            level.cases.push_back(raw);
            level.modelCases.push_back(c);
            level.levels.push_back(mGetNumericCell(S.predictors.front(), c.row));
        }
        queueLevelPlots(level);
    }
}

// Prints a problem's report (its estimates first when asked), then draws its plots.
bool printProblem(ModelColumns& m, const LifeProblem& p, const LifeProblemFit& r) {
    const INT4 h = p.h, startColumn = p.startColumn, endColumn = p.endColumn;
    const LifeFitData& data = p.data;
    const LifeProblemColumns& in = p.in;
    const std::vector<INT4>& rows = p.rows;
    const LifeLevels& levels = p.levels;
    const LifeCensorCounts& counts = p.counts;
    const std::vector<double>& theta = r.theta;
    const LifeFitResult& fit = r.fit;
    const std::vector<double>&shown = r.shown, &se = r.se;
    const bool fixed = r.fixed, historical = r.historical, hasScale = r.hasScale;
    const LifeFittedModel fitted{S.distribution, theta, fit.covariance, false};
    if (S.estimate && !S.newValues() && !estimateResults(m, data, fitted, h))
        return false;
    if (S.brief <= 0)
        return drawProblemPlots(h) && (!S.newValues() || estimateResults(m, data, fitted, h));

    LifeResponseInfo info;
    info.regression = true;
    info.startEnd = S.startEnd;
    info.variable = nameOf(startColumn);
    if (S.startEnd)
        info.endVariable = nameOf(endColumn);
    info.used = static_cast<INT4>(rows.size());
    info.rows = responseRows();
    if (!S.frequencies.empty())
        info.frequency = nameOf(S.frequencies[static_cast<std::size_t>(h)]);
    info.counts = counts;
    if (in.censoring.column != nullptr && !levels.singleLevel) {
        info.censorColumn = nameOf(S.censors[static_cast<std::size_t>(h)]);
        info.censorValue =
            levels.texts.empty() ? regline::fittedText(levels.numbers.front()) : levels.texts.front();
    }
    mPrintResponseInfo(info);
    if (S.brief > 2)
        mPutLifeFactorInformation(factorLevels(m));
    mPrintEstimationMethod(historical, LIFE_MAXIMUM_LIKELIHOOD, false, S.distribution);
    const std::vector<INT4> relations(S.transforms, S.transforms + 2);
    const INT4 accelerating = S.transformSeen ? std::min<INT4>(static_cast<INT4>(m.covariates.size()), 2) : 0;
    mPrintDistributionLine(S.distribution, relations, accelerating);
    putRegressionTable(termLabels(m), shown, se, hasScale && !fixed);
    mPrintLogLikelihood(fit.L);
    if (S.brief > 2 && !S.factors.empty())
        mPutLifeMultipleDfTests(termCoefficients(m), theta, fit.covariance);
    return drawProblemPlots(h) && (!S.newValues() || estimateResults(m, data, fitted, h));
}

// Fits and reports problem h (from 0).
bool runProblem(ModelColumns& m, INT4 h, INT4 problems, LifeDamping& damping) {
    LifeProblem p;
    LifeProblemFit r;
    if (!readProblem(m, h, problems, p) || !fitLifeProblem(m, p, damping, r) || !storeProblemResults(p, r))
        return false;
    keepResidualSamples(p, r);
    queueRelationPlots(m, p, r);
    queueLevelPlots(m, p, r);
    return printProblem(m, p, r);
}

} // namespace

void mLifeResiduals(double y, double mu, INT4 distribution, bool hasScale, INT4 kind, double sigma,
                    double& raw, double& standardized, double& adjusted, double& coxSnell, double& deviance) {
    raw = standardized = adjusted = coxSnell = deviance = kMissingValue;
    if (mIsLifeMissing(y) || mIsLifeMissing(mu))
        return;
    const LifeFamily* family = mLifeFamily(distribution);
    raw = y - mu;
    standardized = hasScale ? raw / sigma : raw;
    double survival = 1.0 - family->cdf(standardized);
    mClampProbability(survival);
    const bool censored = kind == LIFE_RIGHT;
    adjusted = censored ? family->quantile(1.0 - survival / 2.0) : standardized;
    coxSnell = -std::log(survival);
    const double d = censored ? 0.0 : 1.0;
    const double value = -2.0 * (d * (censored ? 0.0 : std::log(coxSnell)) + d - coxSnell);
    deviance = value >= 0.0 ? std::sqrt(value) : kMissingValue;
    if (d < coxSnell && !mIsLifeMissing(deviance))
        deviance = -deviance;
}

void mCoefficientInterval(bool lastOnLogScale, double se, double z, double estimate, double& lower,
                          double& upper) {
    lower = upper = kMissingValue;
    if (mIsLifeMissing(estimate) || mIsLifeMissing(se))
        return;
    if (!lastOnLogScale) {
        mRegressionParameterLimits(estimate, se, z, lower, upper);
        return;
    }
    if (!(estimate > 0.0))
        return;
    const double f = std::exp(z * se / estimate);
    lower = estimate / f;
    upper = std::isfinite(f) ? estimate * f : kMissingValue;
}

void mPutAndersonDarlingTable(bool individual, const std::vector<LifeFitStatistic>& individualValues,
                              bool fitted, const std::vector<LifeFitStatistic>& fittedValues, bool coxSnell,
                              double coxSnellValue, bool standardized, double standardizedValue) {
    // the levels: the values of the accelerating variables, each variable in its own width
    const std::vector<LifeFitStatistic>& levels = individual ? individualValues : fittedValues;
    // a number as written (right-aligned), a text factor's level (left-aligned)
    const auto shown = [](const LifeFitStatistic& l, std::size_t j) {
        return j < l.texts.size() && !l.texts[j].empty() ? l.texts[j] : regline::fittedText(l.level[j]);
    };
    std::vector<std::size_t> widths;
    for (const LifeFitStatistic& l : levels)
        for (std::size_t j = 0; j < l.level.size(); ++j) {
            if (widths.size() <= j)
                widths.push_back(0);
            widths[j] = std::max(widths[j], shown(l, j).size());
        }
    const auto label = [&widths, &shown](const LifeFitStatistic& l) {
        std::string text;
        for (std::size_t j = 0; j < l.level.size(); ++j) {
            const std::string v = shown(l, j);
            const std::string pad(widths[j] > v.size() ? widths[j] - v.size() : 0, ' ');
            if (j > 0)
                text += ' ';
            text += j < l.texts.size() && !l.texts[j].empty() ? v + pad : pad + v;
        }
        return text.substr(0, 80);
    };
    INT4 w = 0;
    for (std::size_t j = 0; j < widths.size(); ++j)
        w += static_cast<INT4>(widths[j]) + (j > 0 ? 1 : 0);
    const auto statistic = [](double v) {
        INT4 digits = 0, decimals = 0;
        if (!mIsLifeMissing(v))
            mFormatNumberEngine(v, 4, digits, decimals);
        mLinePutFixed(v, 6, std::max<INT4>(decimals, 0));
    };
    mLinePutText("Anderson-Darling (adjusted) Goodness-of-Fit");
    mLineEnd();
    mLineEnd();
    if (individual || fitted) {
        mLinePutText("At each accelerating level");
        mLineEnd();
        mLinePutText("Level");
        if (individual) {
            mLineSkip(w + 3);
            mLinePutText("Individual Fit");
            mLineSkip(2);
        }
        if (fitted) {
            mLineSkip(individual ? 4 : w + 3);
            mLinePutText("Fitted Model");
        }
        mLineEnd();
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const std::string text = label(levels[l]);
            mLinePutText(text);
            if (static_cast<INT4>(text.size()) < w)
                mLineSkip(w - static_cast<INT4>(text.size()));
            if (individual) {
                mLineSkip(16);
                statistic(l < individualValues.size() ? individualValues[l].value : kMissingValue);
            }
            if (fitted) {
                mLineSkip(individual ? 12 : 14);
                statistic(l < fittedValues.size() ? fittedValues[l].value : kMissingValue);
            }
            mLineEnd();
        }
        mLineEnd();
    }
    if (standardized || coxSnell) {
        if (standardized) {
            mLinePutText("Standardized Residuals = ");
            mLinePutFixed(standardizedValue, 0, 4);
        }
        if (coxSnell) {
            if (standardized) {
                mLinePutListSeparator();
                mLineSkip(1);
            }
            mLinePutText("Cox-Snell Residuals = ");
            mLinePutFixed(coxSnellValue, 0, 4);
        }
        mLineEnd();
        mLineEnd();
    }
}

void mPutLifeRegRow(double se, double estimate, bool last, bool showSe, double z) {
    INT4 digits = 0, decimals = 0;
    const double size = showSe ? std::max(se, std::fabs(estimate) / 100.0) : std::fabs(estimate) / 100.0;
    mFormatNumberEngine(size, 4, digits, decimals);
    if (showSe && !(se > 1e-12))
        decimals = std::min<INT4>(decimals, 7);
    mLinePutFixed(estimate, 10, decimals);
    mLineSkip(1);
    if (showSe) {
        mLinePutFixed(se, 10, decimals);
        mLineSkip(1);
    }
    if (!last) {
        const double zValue = se > 0.0 && !mIsLifeMissing(se) ? estimate / se : kMissingValue;
        double p = kMissingValue;
        if (!mIsLifeMissing(zValue))
            p = mNormalTestP(zValue);
        mLinePutFixed(zValue, 8, 2);
        mLineSkip(1);
        mLinePutFixed(p, 5, 3);
        mLineSkip(2);
    } else if (showSe) {
        mLineSkip(16);
    }
    if (showSe) {
        double lower = kMissingValue, upper = kMissingValue;
        mCoefficientInterval(last, se, z, estimate, lower, upper);
        mLinePutFixed(lower, 10, decimals);
        mLineSkip(2);
        mLinePutFixed(upper, 10, decimals);
    }
    mLineEnd();
}

void mReadLifeRegression(INT4&) {
    mSetSeverityLevel(3);
    S = LifeRegSettings{};
    if (!readEquation()) {
        mQueueMessage(0, ERROR_MSG);
        S.abort = true;
        return;
    }
    S.brief = std::clamp<INT4>(g_OutputState.iDetailLevel, 0, 3);
    // ";" at the end of the statement: subcommands follow
    if (g_ModelText.i4StatementEnd == 0)
        readSubcommands();
}

void mLifeRegression(INT4&) {
    if (S.abort || mGetErrorCount() > 0)
        return;
    // The user's break may stop the command until it stores its first result.
    const CmBreakableWork breakable;
    ModelColumns m;
    if (!checkModel(m))
        return;
    const INT4 problems = static_cast<INT4>(S.startEnd ? S.responses.size() / 2 : S.responses.size());
    LifeDamping damping;
    g_residualSamples.clear();
    g_relationGroups.clear();
    g_relationDrawn = false;
    g_pendingRelationPlots.clear();
    g_levelPlots.clear();
    g_levelPlotProblems.clear();
    // The accelerated-model check: its error's first lines, then the model it asks for.
    const auto acceleratedModelError = [](std::initializer_list<const char*> first) {
        for (const char* text : first) {
            mLinePutText(text);
            mLineEndAsError();
        }
        for (const char* text : {"        * covariate, at most two predictors and only an interaction",
                                 "        * between the two predictors."}) {
            mLinePutText(text);
            mLineEndAsError();
        }
        mQueueMessage(0, ERROR_MSG);
    };
    if (S.transformSeen && !acceleratedModel(m)) {
        acceleratedModelError({"* ERROR * Specify transformations when the model contains at least one"});
        return;
    }
    if ((S.relationPlot || S.fittedModelPlot || S.individualPlot) && !S.transformSeen) {
        acceleratedModelError({"* ERROR * Request a relation plot or probability plot at each level of",
                               "        * accelerating variable when the model contains at least one"});
        return;
    }
    if (S.relationPercents.size() > 10) {
        lifeRegressionLineError("Plot at most 10 percentiles on the relation plot.");
        return;
    }
    for (INT4 h = 0; h < problems; ++h)
        if (!runProblem(m, h, problems, damping) || mGetErrorCount() > 0) {
            mQueueMessage(0, ERROR_MSG);
            return;
        }
    // the samples alternate: standardized, then Cox-Snell residuals of each problem
    std::vector<LifeResidualSample> standardized, coxSnell;
    for (std::size_t k = 0; k + 1 < g_residualSamples.size(); k += 2) {
        standardized.push_back(g_residualSamples[k]);
        coxSnell.push_back(g_residualSamples[k + 1]);
    }
    const std::vector<INT4> censors = S.censors;
    if (S.standardizedPlot)
        mLifeResidualPlots(LIFE_PLOT_STANDARDIZED, S.distribution, 1, censors, standardized, S.printPlots);
    if (S.coxSnellPlot && mGetErrorCount() == 0)
        mLifeResidualPlots(LIFE_PLOT_COX_SNELL, S.distribution, 1, censors, coxSnell, S.printPlots);
    g_residualSamples.clear();
    if ((S.fittedModelPlot || S.individualPlot) && mGetErrorCount() == 0 && g_levelPlots.empty()) {
        // a model of two predictors: its plots at each level are not drawn yet
        mLinePutText(S.individualPlot
                         ? "* NOTE * The AIPP subcommand is not available in this version - ignored."
                         : "* NOTE * The AFPP subcommand is not available in this version - ignored.");
        mLineEndAsError();
    }
    g_levelPlots.clear();
    g_levelPlotProblems.clear();
    if (S.relationPlot && mGetErrorCount() == 0) {
        if (g_relationGroups.empty() && !g_relationDrawn) {
            // a model of two predictors: its relation plots are not drawn yet
            mLinePutText(std::string("* NOTE * ") +
                         mStringText(MSG_NOTE_THE_RPLO_SUBCOMMAND_IS_NOT_AVAILABLE_IN));
            mLineEndAsError();
        } else if (!g_relationGroups.empty()) {
            RelationPlotInput relation;
            relation.distribution = S.distribution;
            relation.transform = S.transforms[0];
            relation.percents = S.relationPercents;
            relation.failures = S.relationFailures;
            relation.limits = S.relationLimits;
            relation.z = S.z;
            relation.confidence = S.confidence;
            relation.print = S.printPlots;
            relation.response = S.responses.front();
            relation.predictor = S.predictors.front();
            relation.censorColumns = S.censors;
            relation.low = g_relationLow;
            relation.high = g_relationHigh;
            // a design value outside the data widens the variable's range to include it
            if (S.relationDesign.count > 0 && !mIsLifeMissing(S.relationDesign.values[0])) {
                relation.low = std::min(relation.low, S.relationDesign.values[0]);
                relation.high = std::max(relation.high, S.relationDesign.values[0]);
            }
            relation.groups = g_relationGroups;
            mDrawLifeRelationPlot(relation);
        }
        g_relationGroups.clear();
    }
}
