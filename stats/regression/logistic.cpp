// BLOG: the model equation and the subcommands, the data checks, the response order, the
// design coding (covariates as they are, a factor as indicators of its levels other than the
// reference level, an interaction as the products), the patterns of equal predictors, and the
// executor that fits the model and writes the report.
#include "stats/regression/logistic.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "command/argument_values.h"
#include "command/command_help.h"
#include "command/output_section.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/requests/graph_request.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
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
#include "stats/fitting/binomial_residuals.h"
#include "stats/fitting/case_order.h"
#include "stats/fitting/coefficient_tests.h"
#include "stats/fitting/design_rows.h"
#include "stats/fitting/fit_services.h"
#include "stats/fitting/iteration_checks.h"
#include "stats/fitting/reference_levels.h"
#include "stats/fitting/report_lines.h"
#include "stats/model_terms/model_reader.h"
#include "stats/model_terms/model_storage.h"
#include "stats/model_terms/response_equation.h"
#include "stats/regression/logistic_report.h"
#include "stats/regression/logistic_state.h"
#include "stats/regression/pattern_order.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/text_cells.h"
#include "worksheet/var_storage.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <numeric>
#include <string>

namespace {

constexpr INT4 kLogisticMaxSubcommandLines = 30000;
constexpr INT4 kMaxFactors = 9;
constexpr INT4 kMaxCovariates = 50;

constexpr char kLogisticWords[] =
    "FREQFACTREFESTEPITERSTARCTOLTOLEBRIECOEFSECOEPROXPWXLOGLNOCCNTRILRTELRFOLRBALRST"
    "LOGINORMGOMPPRESSPREDRESHI  DCHIDDEVDBETDSBEST  SF  FT  HOSMGPDCGPDDGPDSGPDBGHDCGHDD"
    "GHDSGHDB";
constexpr INT4 kLogisticCodes[] = {
    1120,  11920, 11958, 0,   1115, 1120, 2211, 1213, 1115,  11120, 11120, 11220, 11130, 11117, 11220,
    11120, 0,     111,   111, 2211, 0,    0,    0,    11120, 11120, 11120, 11120, 11120, 11120, 11120,
    11120, 0,     0,     0,   1115, 0,    0,    0,    0,     0,     0,     0,     0};
constexpr INT4 kLogisticWordCount = 43;
static_assert(sizeof(kLogisticWords) - 1 == 4 * kLogisticWordCount);
static_assert(sizeof(kLogisticCodes) / sizeof(kLogisticCodes[0]) == kLogisticWordCount);

// OLOG: the 20 common words, the links, ORDE and CUMP; NLOG: the 20 common words.
constexpr char kOrdinalWords[] =
    "FREQFACTREFESTEPITERSTARCTOLTOLEBRIECOEFSECOEPROXPWXLOGLNOCCNTRILRTELRFOLRBALRST"
    "LOGINORMGOMPORDECUMP";
constexpr INT4 kOrdinalCodes[] = {1120,  11920, 11958, 0,     1115,  1120,  2211,  1213, 1115,
                                  11120, 11120, 13920, 11130, 11117, 13920, 11120, 0,    111,
                                  111,   2211,  0,     0,     0,     11968, 12920};
constexpr INT4 kOrdinalCount = 25;
constexpr INT4 kNominalCount = 20;
static_assert(sizeof(kOrdinalWords) - 1 == 4 * kOrdinalCount);

enum Keyword : INT4 {
    KW_FREQ = 1,
    KW_FACT,
    KW_REFE,
    KW_STEP,
    KW_ITER,
    KW_STAR,
    KW_CTOL,
    KW_TOLE,
    LOGISTIC_KW_BRIE,
    LOGISTIC_KW_COEF,
    KW_SECO,
    KW_EPRO,
    KW_XPWX,
    KW_LOGL,
    KW_NOCC,
    KW_NTRI,
    KW_LRTE,
    KW_LRFO,
    KW_LRBA,
    KW_LRST,
    KW_LOGI,
    KW_NORM,
    KW_GOMP,
    KW_PRES,
    KW_ST = KW_PRES + 8,
    KW_SF,
    KW_FT,
    KW_HOSM,
    KW_GPDC,
    KW_ORDE = 100, // OLOG's words 24 and 25
    KW_CUMP,
};

LogisticSettings S;
LogisticModel L;

static_assert(INT4{KW_PRES} == LOGISTIC_WORD_PRES && INT4{KW_PRES} + 2 == LOGISTIC_WORD_DRES &&
              INT4{KW_ST} == LOGISTIC_WORD_ST && INT4{KW_HOSM} == LOGISTIC_WORD_HOSM);

using regline::isMissing;

using regline::errorLine;

using regline::forcedLine;

using regline::line;

// Two forced lines and the error state.
void twoLineError(std::string_view first, std::string_view second) {
    forcedLine(first);
    forcedLine(second);
    mQueueMessage(0, ERROR_MSG);
}

void lineError(std::string_view text) {
    errorLine(text);
    mQueueMessage(0, ERROR_MSG);
}

// ---- reader ----

bool readEquation() {
    ResponseEquation equation;
    if (!mReadResponseEquation(equation, true))
        return false;
    S.responses = std::move(equation.responses);
    S.terms = std::move(equation.terms);
    S.predictors = std::move(equation.predictors);
    if (S.kind == LOGISTIC_BINARY && S.responses.size() > 2) {
        errorLine(mStringText(MSG_SPECIFY_ONE_OR_TWO_COLUMNS_FOR_THE));
        return false;
    }
    if (S.kind != LOGISTIC_BINARY && S.responses.size() > 1) {
        errorLine(mStringText(MSG_SPECIFY_ONE_COLUMN_FOR_THE_RESPONSE));
        return false;
    }
    return true;
}

void notAvailable(INT4 keyword) {
    const std::string_view word = keyword == KW_CUMP
                                      ? std::string_view("CUMP")
                                      : std::string_view(kLogisticWords + 4 * (keyword - 1), 4);
    mLinePutText("* NOTE * " + mFormatMessagePlaceholders(
                                   mStringText(MSG_NOTE_NAMED_SUBCOMMAND_NOT_AVAILABLE_IGNORED), {word}));
    mLineEndAsError();
}

bool readFrequencyColumn() {
    const INT4 column = mGetArgId(1);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows == 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    if (rows != mGetRCRowCtByRef(COLUMN_VARIABLE, S.responses.front())) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return false;
    }
    S.frequency = column;
    return true;
}

// The columns of the subcommand's arguments into `list`, none given twice.
bool readDistinctColumns(INT4 count, std::vector<INT4>& list, bool clearOnError) {
    list.clear();
    for (INT4 a = 1; a <= count; ++a) {
        const INT4 column = mGetArgId(a);
        if (std::find(list.begin(), list.end(), column) != list.end()) {
            if (clearOnError)
                list.clear();
            mQueueMessage(MSG_COLUMN_REPEATED, ERROR_MSG);
            return false;
        }
        list.push_back(column);
    }
    return true;
}

// CTOL, TOLE and BRIEF.
bool readTolerancesOrBrief(INT4 keyword, INT4 count) {
    if (keyword == KW_CTOL) {
        const double a = mGetArgNumber(1), b = mGetArgNumber(2);
        if (!(a > 0.0 && b > 0.0)) {
            lineError(mStringText(MSG_SPECIFY_TOLERANCES_0));
            return false;
        }
        S.llTolerance = a;
        S.thetaTolerance = b;
        return true;
    }
    if (keyword == KW_TOLE) {
        const double a = mGetArgNumber(1), b = count >= 2 ? mGetArgNumber(2) : 2e-21;
        if (!(a < 1.0 && b < 1.0)) {
            lineError(mStringText(MSG_SPECIFY_TOLERANCES_1));
            return false;
        }
        S.rankTolerance = a;
        return true;
    }
    const INT4 level = static_cast<INT4>(std::lround(mGetArgNumber(1)));
    if (level > 3) {
        lineError(mStringText(MSG_SPECIFY_A_BRIEF_LEVEL_3));
        return false;
    }
    S.brief = level;
    return true;
}

// The model selection of LRTEST, LRFORWARD, LRBACKWARD and LRSTEPWISE.
bool readSelection(INT4 keyword, INT4 count) {
    if (keyword == KW_LRTE) {
        S.selection = LOGISTIC_SELECT_LR_TESTS;
        return true;
    }
    if (keyword == KW_LRFO || keyword == KW_LRBA) {
        const double p = count >= 1 ? mGetArgNumber(1) : 0.1;
        if (!(p > 0.0 && p < 1.0)) {
            lineError(mStringText(MSG_SPECIFY_P_0_0_AND_1_0));
            return false;
        }
        S.selection = keyword == KW_LRFO ? LOGISTIC_SELECT_FORWARD : LOGISTIC_SELECT_BACKWARD;
        (keyword == KW_LRFO ? S.alphaEnter : S.alphaRemove) = p;
        return true;
    }
    const double p1 = mGetArgNumber(1), p2 = mGetArgNumber(2);
    S.selection = LOGISTIC_SELECT_NONE;
    if (!(p1 > 0.0 && p1 < 1.0 && p2 > 0.0 && p2 < 1.0)) {
        lineError(mStringText(MSG_SPECIFY_P_VALUES_0_0_AND_1_0));
        return false;
    }
    if (!(p1 < p2)) {
        lineError(mStringText(MSG_SPECIFY_P1_P2));
        return false;
    }
    S.selection = LOGISTIC_SELECT_STEPWISE;
    S.alphaEnter = p1;
    S.alphaRemove = p2;
    return true;
}

// ORDER: the response's values in order, all numbers or all texts, or a column of them.
bool readResponseOrder(INT4 count) {
    S.order.clear();
    S.orderTexts.clear();
    S.orderColumn = 0;
    bool numbers = false;
    for (INT4 a = 1; a <= count; ++a) {
        const INT4 kind = mGetArgKind(a);
        if (kind == ARG_COLUMN) {
            if (count != 1) {
                mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
                return false;
            }
            S.orderColumn = mGetArgId(a);
            return true;
        }
        const bool text = mIsTextArgument(a) == 1;
        if (!text && kind != ARG_NUMBER && kind != ARG_CONSTANT) {
            mQueueMessage(MSG_ILLEGAL_SEQUENCE, ERROR_MSG);
            return false;
        }
        if (text)
            S.orderTexts.push_back(mTextArgumentTrimmed(a));
        else
            S.order.push_back(mGetArgNumber(a));
        numbers = numbers || !text;
    }
    if (numbers && !S.orderTexts.empty()) {
        S.order.clear();
        S.orderTexts.clear();
        lineError(mStringText(MSG_THE_VALUES_MUST_BE_ALL_NUMERIC_OR_ALL));
        return false;
    }
    return true;
}

bool logisticApplyKeyword(INT4 keyword) {
    const INT4 count = g_StatementState.iArgCount;
    switch (keyword) {
    case KW_FREQ:
        return readFrequencyColumn();
    case KW_FACT:
        return readDistinctColumns(count, S.factors, false);
    case KW_REFE:
        return mReadReferencePairs(count, S.references);
    case KW_STEP:
        S.history = true;
        return true;
    case KW_ITER:
        S.maxIterations = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        return true;
    case KW_STAR:
        S.start = mGetArgId(1);
        return true;
    case KW_CTOL:
    case KW_TOLE:
    case LOGISTIC_KW_BRIE:
        return readTolerancesOrBrief(keyword, count);
    case KW_EPRO:
    case KW_NOCC:
    case KW_CUMP:
        return readDistinctColumns(count,
                                   keyword == KW_EPRO   ? S.storeProbabilities
                                   : keyword == KW_NOCC ? S.storeOccurrences
                                                        : S.storeCumulative,
                                   true);
    case KW_NTRI:
        S.storeTrials = mGetArgId(1);
        return true;
    case KW_XPWX:
        S.storeInverse = mGetArgId(1);
        return true;
    case LOGISTIC_KW_COEF:
        S.storeCoef = mGetArgId(1);
        return true;
    case KW_SECO:
        S.storeSeco = mGetArgId(1);
        return true;
    case KW_LOGL:
        S.storeLogl = mGetArgId(1);
        return true;
    case KW_LRTE:
    case KW_LRFO:
    case KW_LRBA:
    case KW_LRST:
        return readSelection(keyword, count);
    case KW_LOGI:
    case KW_NORM:
    case KW_GOMP:
        S.link = keyword - KW_LOGI + 1;
        return true;
    case KW_ST:
    case KW_SF:
    case KW_FT: {
        const INT4 before = mGetErrorCount();
        mCheckTwoColumnForm(static_cast<INT4>(S.responses.size()), keyword - KW_ST + 1, S.form);
        return mGetErrorCount() == before;
    }
    case KW_PRES:
    case KW_PRES + 1:
    case KW_PRES + 2:
    case KW_PRES + 3:
    case KW_PRES + 4:
    case KW_PRES + 5:
    case KW_PRES + 6:
    case KW_PRES + 7:
        S.storeDiagnostics[keyword - KW_PRES] = mGetArgId(1);
        return true;
    case KW_GPDC:
    case KW_GPDC + 1:
    case KW_GPDC + 2:
    case KW_GPDC + 3:
    case KW_GPDC + 4:
    case KW_GPDC + 5:
    case KW_GPDC + 6:
    case KW_GPDC + 7:
        S.plots = true;
        S.plot[keyword - KW_GPDC] = true;
        return true;
    case KW_HOSM: {
        const INT4 groups = static_cast<INT4>(std::lround(mGetArgNumber(1)));
        if (groups <= 2) {
            lineError(mStringText(MSG_THE_NUMBER_OF_GROUPS_MUST_BE_GREATER));
            return false;
        }
        S.groups = groups;
        return true;
    }
    case KW_ORDE:
        return readResponseOrder(count);
    default:
        notAvailable(keyword);
        return true;
    }
}

// The word list of a command that reads the logistic model with subcommands of its own (PROBIT).
const LogisticOwnWords* g_ownWords = nullptr;

void logisticReadSubcommands() {
    const bool ordinal = S.kind == LOGISTIC_ORDINAL;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = S.probit                    ? g_ownWords->words
                 : S.kind == LOGISTIC_BINARY ? kLogisticWords
                                             : kOrdinalWords,
        .codes = S.probit                    ? g_ownWords->codes
                 : S.kind == LOGISTIC_BINARY ? kLogisticCodes
                                             : kOrdinalCodes,
        .count = S.probit                    ? g_ownWords->count
                 : S.kind == LOGISTIC_BINARY ? kLogisticWordCount
                 : ordinal                   ? kOrdinalCount
                                             : kNominalCount,
        .maxLines = kLogisticMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [ordinal](SubcommandLine& line) {
                INT4 keyword = line.entry();
                if (ordinal && keyword > KW_GOMP)
                    keyword = KW_ORDE + keyword - KW_GOMP - 1;
                const bool accepted = S.probit ? g_ownWords->apply(keyword) : logisticApplyKeyword(keyword);
                if (!accepted) {
                    if (mInputAtInteractiveTerminal()) {
                        mFlushMessages();
                        mClearMessages();
                    } else {
                        // a refused subcommand stops the command: the rest of the lines are
                        // read, nothing is fitted
                        S.abort = true;
                    }
                }
                return SubcommandStep::Next;
            },
    });
    if (end == SubcommandEnd::Aborted)
        S.abort = true;
}

// ---- data ----

// The texts of each text column of the model, sorted: a text cell reads as its position (from 1).
std::map<INT4, std::vector<std::string>> g_texts;

bool isTextColumn(INT4 column) {
    return mGetRCCharCt(COLUMN_VARIABLE, column) > 0;
}

std::string textCell(INT4 column, INT4 row) {
    char buffer[96] = {};
    mGetAlphaCell(column, row, 0, buffer, sizeof buffer);
    std::string text(buffer);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

void collectTexts(INT4 column) {
    if (!isTextColumn(column) || g_texts.count(column) != 0)
        return;
    std::vector<std::string> texts;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r) {
        const std::string t = textCell(column, r);
        if (!t.empty())
            texts.push_back(t);
    }
    std::sort(texts.begin(), texts.end());
    texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
    g_texts[column] = texts;
}

bool isFactor(INT4 column);

// The model's columns (responses, predictors, frequency) as the fit reads them, taken once the
// lengths are checked: g_columnValues[c][r] is the cell of column c, row r (from 1), as
// cellFromStore gives it; empty for a column not taken.
std::vector<std::vector<double>> g_columnValues;

double cellFromStore(INT4 column, INT4 row);

// The cached values of a model column, or null before they are taken.
const double* columnValues(INT4 column) {
    const auto c = static_cast<std::size_t>(column);
    return c < g_columnValues.size() && !g_columnValues[c].empty() ? g_columnValues[c].data() : nullptr;
}

double cell(INT4 column, INT4 row) {
    const double* values = columnValues(column);
    return values != nullptr ? values[row] : cellFromStore(column, row);
}

// Reads each model column once: a numeric column that enters as it is in one block copy, the
// others cell by cell.
void takeColumnValues(const std::vector<INT4>& columns, INT4 rows) {
    g_columnValues.clear();
    for (INT4 c : columns) {
        const auto at = static_cast<std::size_t>(c);
        if (at >= g_columnValues.size())
            g_columnValues.resize(at + 1);
        if (!g_columnValues[at].empty())
            continue;
        std::vector<double> taken(static_cast<std::size_t>(rows) + 1, kMissingValue);
        const bool plain = g_texts.find(c) == g_texts.end() && !S.probit;
        if (plain && rows > 0)
            g_CellStore.copyReals(mGetVarOffsetByRef(COLUMN_VARIABLE, c) + 1, rows, taken.data() + 1);
        else
            for (INT4 r = 1; r <= rows; ++r)
                taken[static_cast<std::size_t>(r)] = cellFromStore(c, r);
        g_columnValues[at] = std::move(taken);
    }
}

double cellFromStore(INT4 column, INT4 row) {
    const auto at = g_texts.find(column);
    if (at == g_texts.end()) {
        const double v = g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + row);
        // the stress of a probit model with a log scale enters as its logarithm
        if (S.probit && S.stressTransform != 0 && !isMissing(v) && v > 0.0 && !isFactor(column) &&
            std::find(S.predictors.begin(), S.predictors.end(), column) != S.predictors.end())
            return S.stressTransform == 1 ? std::log10(v) : std::log(v);
        return v;
    }
    const std::string t = textCell(column, row);
    if (t.empty())
        return kMissingValue;
    const auto pos = std::lower_bound(at->second.begin(), at->second.end(), t);
    return pos != at->second.end() && *pos == t ? static_cast<double>(pos - at->second.begin() + 1)
                                                : kMissingValue;
}

bool isFactor(INT4 column) {
    return std::find(S.factors.begin(), S.factors.end(), column) != S.factors.end();
}

// A value of a column as shown: the text of a text column, else the number.
std::string levelText(INT4 column, double v) {
    const auto at = g_texts.find(column);
    if (at != g_texts.end() && v >= 1.0 && v <= static_cast<double>(at->second.size()))
        return at->second[static_cast<std::size_t>(v) - 1];
    return regline::fittedText(v);
}

std::string columnName(INT4 column) {
    return mFormatVarNameText(COLUMN_VARIABLE, column, 0);
}

bool checkData(std::vector<INT4>& usable) {
    if (S.maxIterations == 0 && S.start == 0) {
        twoLineError("* ERROR * If you specify 0 iterations, you ",
                     "        * must provide starting values.");
        return false;
    }
    if (S.responses.size() == 2 && S.form == FORM_NONE) {
        twoLineError("* ERROR * When two response columns are specified either the",
                     "        * SF, ST, or FT subcommand must be used.");
        return false;
    }
    if (S.form != FORM_NONE && S.frequency != 0) {
        lineError(mStringText(MSG_FREQUENCY_COLUMN_CANNOT_BE_USED_WITH_SF));
        return false;
    }
    for (INT4 f : S.factors)
        if (std::find(S.predictors.begin(), S.predictors.end(), f) == S.predictors.end()) {
            lineError(mStringText(MSG_FACTOR_NOT_FOUND_AS_MAIN_EFFECT_IN_MODEL));
            return false;
        }
    if (static_cast<INT4>(S.factors.size()) > kMaxFactors) {
        lineError(mStringText(MSG_THE_MAXIMUM_NUMBER_OF_FACTOR_COLUMNS));
        return false;
    }
    for (INT4 c : S.predictors)
        if (!isFactor(c) && isTextColumn(c)) {
            lineError(mStringText(MSG_USE_NUMERIC_COLUMNS_AS_COVARIATES));
            return false;
        }
    if (static_cast<INT4>(S.predictors.size() - S.factors.size()) > kMaxCovariates) {
        lineError(mStringText(MSG_THE_MAXIMUM_NUMBER_OF_COVARIATES_COLUMNS));
        return false;
    }
    L.rows = mGetRCRowCtByRef(COLUMN_VARIABLE, S.responses.front());
    std::vector<INT4> columns = S.responses;
    columns.insert(columns.end(), S.predictors.begin(), S.predictors.end());
    if (S.frequency != 0)
        columns.push_back(S.frequency);
    for (INT4 c : columns) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, c);
        if (rows == 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
        if (rows != L.rows) {
            mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
            return false;
        }
    }
    takeColumnValues(columns, L.rows);
    if (S.form != FORM_NONE && (isTextColumn(S.responses[0]) || isTextColumn(S.responses[1]))) {
        static const char* const kWhatText[] = {"", "* ERROR * The number of successes and trials must be ",
                                                "* ERROR * The number of successes and failures must be ",
                                                "* ERROR * The number of failures and trials must be "};
        twoLineError(kWhatText[S.form], "        * non-negative integers. ");
        return false;
    }
    if (S.form != FORM_NONE) {
        static const char* const kWhat[] = {"", "* ERROR * The number of successes and trials must be ",
                                            "* ERROR * The number of successes and failures must be ",
                                            "* ERROR * The number of failures and trials must be "};
        for (INT4 c : S.responses)
            for (INT4 r = 1; r <= L.rows; ++r) {
                const double v = cell(c, r);
                if (!isMissing(v) && (v < 0.0 || v != std::floor(v))) {
                    twoLineError(kWhat[S.form], "        * non-negative integers. ");
                    return false;
                }
            }
    }
    if (S.frequency != 0)
        for (INT4 r = 1; r <= L.rows; ++r) {
            const double v = cell(S.frequency, r);
            if (isMissing(v))
                continue;
            if (v < 0.0) {
                lineError(mStringText(MSG_USE_NONNEGATIVE_FREQUENCIES));
                return false;
            }
            if (v != std::floor(v)) {
                lineError(mStringText(MSG_SPECIFY_INTEGER_FREQUENCIES));
                return false;
            }
        }
    if (S.form == FORM_ST || S.form == FORM_FT)
        for (INT4 r = 1; r <= L.rows; ++r) {
            const double a = cell(S.responses[0], r), b = cell(S.responses[1], r);
            if (!isMissing(a) && !isMissing(b) && a > b) {
                twoLineError(S.form == FORM_ST ? "* ERROR * The number of successes must be less than or "
                                               : "* ERROR * The number of failures must be less than or ",
                             "        * equal to the number of trials.");
                return false;
            }
        }
    usable.clear();
    for (INT4 r = 1; r <= L.rows; ++r) {
        bool ok = true;
        for (INT4 c : S.predictors)
            ok = ok && !isMissing(cell(c, r));
        if (S.form != FORM_NONE) {
            const double a = cell(S.responses[0], r), b = cell(S.responses[1], r);
            ok = ok && !isMissing(a) && !isMissing(b) && !(a == 0.0 && b == 0.0);
        } else {
            ok = ok && !isMissing(cell(S.responses[0], r));
            if (S.frequency != 0) {
                const double f = cell(S.frequency, r);
                ok = ok && !isMissing(f) && f != 0.0;
            }
        }
        if (ok)
            usable.push_back(r);
    }
    if (usable.empty()) {
        lineError(mStringText(MSG_MISSING_VALUES_OR_0_FREQUENCIES_IN_EVERY));
        return false;
    }
    return true;
}

double frequency(INT4 row) {
    return S.frequency != 0 ? cell(S.frequency, row) : 1.0;
}

// The ORDER values, typed or in a column, checked against the response values; the response
// values and their counts are then put into that order.
bool applyOrder() {
    const bool inColumn = S.orderColumn != 0;
    const bool textResponse = g_texts.count(S.responses.front()) != 0;
    std::vector<double> numbers = S.order;
    std::vector<std::string> texts = S.orderTexts;
    if (inColumn) {
        const INT4 column = S.orderColumn;
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        if (rows != static_cast<INT4>(L.values.size())) {
            twoLineError("* ERROR * The column length on the ORDER subcommand line must equal the ",
                         "        * number of distict values of the response. ");
            return false;
        }
        if (isTextColumn(column) != textResponse) {
            lineError(textResponse ? "Specify a text column on ORDER subcommand line."
                                   : "Specify a numeric column on ORDER subcommand line.");
            return false;
        }
        for (INT4 r = 1; r <= rows; ++r) {
            if (textResponse)
                texts.push_back(textCell(column, r));
            else
                numbers.push_back(g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + r));
        }
    } else {
        if (numbers.empty() && texts.empty())
            return true;
        if (numbers.size() + texts.size() != L.values.size()) {
            twoLineError("* ERROR * The number values on the ORDER subcommand line must",
                         "        * equal the number of distinct values of the response.");
            return false;
        }
        if (textResponse != !texts.empty()) {
            lineError(textResponse ? "Specify text values on ORDER subcommand line."
                                   : "Specify numeric values on ORDER subcommand line.");
            return false;
        }
    }
    const std::string_view where = inColumn ? " in the column" : "";
    const std::string missingFirst =
        "* ERROR * Values" + std::string(where) + " on the ORDER subcommand line cannot be ";
    const std::string absentFirst =
        "* ERROR * Values" + std::string(where) + " on the ORDER subcommand line must be ";
    const std::string repeated =
        std::string(textResponse ? "Repeated character value" : "Repeated numeric value") +
        std::string(where) + " on ORDER subcommand line.";
    // Each value as a position in the response values.
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < L.values.size(); ++i) {
        bool missing = false, repeat = false;
        std::ptrdiff_t at = -1;
        if (textResponse) {
            const std::string& t = texts[i];
            missing = t.empty();
            repeat = std::find(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(i), t) !=
                     texts.begin() + static_cast<std::ptrdiff_t>(i);
            const std::vector<std::string>& levels = g_texts[S.responses.front()];
            const auto pos = std::lower_bound(levels.begin(), levels.end(), t);
            if (pos != levels.end() && *pos == t) {
                const double code = static_cast<double>(pos - levels.begin() + 1);
                const auto v = std::find(L.values.begin(), L.values.end(), code);
                at = v == L.values.end() ? -1 : v - L.values.begin();
            }
        } else {
            const double v = numbers[i];
            missing = isMissing(v);
            repeat = std::find(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(i), v) !=
                     numbers.begin() + static_cast<std::ptrdiff_t>(i);
            const auto r = std::find_if(L.values.begin(), L.values.end(),
                                        [v](double r) { return std::fabs(v - r) <= 1e-12 * std::fabs(v); });
            at = r == L.values.end() ? -1 : r - L.values.begin();
        }
        if (missing) {
            twoLineError(missingFirst, "        * missing values.");
            return false;
        }
        if (repeat) {
            lineError(repeated);
            return false;
        }
        if (at < 0) {
            twoLineError(absentFirst, "        * be in the response column.");
            return false;
        }
        positions.push_back(static_cast<std::size_t>(at));
    }
    std::vector<double> values, counts;
    for (std::size_t p : positions) {
        values.push_back(L.values[p]);
        counts.push_back(L.counts[p]);
    }
    L.values = values;
    L.counts = counts;
    return true;
}

// The response values, their counts and their order; the first is the event.
bool responseValues(const std::vector<INT4>& usable) {
    L.values.clear();
    L.counts.clear();
    if (S.form != FORM_NONE) {
        double successes = 0.0, trials = 0.0;
        for (INT4 r : usable) {
            const double a = cell(S.responses[0], r), b = cell(S.responses[1], r);
            const double s = S.form == FORM_FT ? b - a : a;
            const double m = S.form == FORM_SF ? a + b : b;
            successes += s;
            trials += m;
        }
        // A response that never (or always) happens cannot be fitted.
        if (!(successes > 0.0)) {
            lineError(mStringText(MSG_THE_NUMBER_OF_SUCCESSES_FOR_ALL));
            return false;
        }
        if (!(trials - successes > 0.0)) {
            lineError(mStringText(MSG_THE_NUMBER_OF_FAILURES_FOR_ALL));
            return false;
        }
        L.values = {1.0, 0.0};
        L.counts = {successes, trials - successes};
        return true;
    }
    std::map<double, double> counts;
    for (INT4 r : usable)
        counts[cell(S.responses[0], r)] += frequency(r);
    if (S.kind == LOGISTIC_BINARY && counts.size() > 2) {
        lineError(mStringText(MSG_USE_A_RESPONSE_WITH_TWO_DISTINCT_VALUES));
        return false;
    }
    if (counts.size() == 1) {
        lineError(mStringText(MSG_ALL_NONMISSING_ROWS_HAVE_THE_SAME));
        return false;
    }
    if (S.kind != LOGISTIC_BINARY && counts.size() == 2) {
        twoLineError(S.kind == LOGISTIC_ORDINAL
                         ? "* ERROR * The OLOGISTIC command requires that the response "
                         : "* ERROR * The NLOGISTIC command requires that the response ",
                     "        * variable have 3 or more distinct values.");
        return false;
    }
    const std::size_t k = counts.size();
    if (S.kind != LOGISTIC_BINARY) {
        if (!S.storeProbabilities.empty() && S.storeProbabilities.size() != k) {
            twoLineError("* ERROR * For the subcommand EPROBABILITY, specify one column ",
                         "        * for each event.");
            return false;
        }
        if (!S.storeOccurrences.empty() && S.storeOccurrences.size() != k) {
            twoLineError("* ERROR * For the subcommand NOCCUR, specify one column ",
                         "        * for each event.");
            return false;
        }
        if (!S.storeCumulative.empty() && S.storeCumulative.size() != k - 1) {
            twoLineError("* ERROR * For the subcommand CUMPROBABILITY, specify one less column",
                         "        * than the number of events.");
            return false;
        }
    }
    // Ordinal responses keep the ascending order; binary and nominal ones start from the last.
    if (S.kind == LOGISTIC_ORDINAL)
        for (const auto& [value, count] : counts) {
            L.values.push_back(value);
            L.counts.push_back(count);
        }
    else
        for (auto it = counts.rbegin(); it != counts.rend(); ++it) {
            L.values.push_back(it->first);
            L.counts.push_back(it->second);
        }
    return applyOrder();
}

// Factor levels in ascending order with the reference level first.
std::map<INT4, std::vector<double>> g_levels;

bool applyReferences(const std::vector<INT4>& usable) {
    g_levels.clear();
    for (INT4 f : S.factors) {
        std::vector<double> levels;
        for (INT4 r : usable)
            levels.push_back(cell(f, r));
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        g_levels[f] = levels;
    }
    if (S.references.empty())
        return true;
    auto levelsOf = [](INT4 column, std::vector<double>& levels) {
        const auto texts = g_texts.find(column);
        return ReferenceLevels{.column = column,
                               .levels = &levels,
                               .textColumn = isTextColumn(column),
                               .texts = texts == g_texts.end() ? nullptr : &texts->second};
    };
    std::vector<ReferenceLevels> factors;
    for (INT4 f : S.factors)
        factors.push_back(levelsOf(f, g_levels[f]));
    ReferenceResponse response{.columns = S.responses,
                               .levels = levelsOf(S.responses.front(), L.values),
                               .twoColumnForm = S.form != FORM_NONE,
                               .ordinal = S.kind == LOGISTIC_ORDINAL};
    response.levels.counts = &L.counts;
    bool responseNamed = false;
    return mApplyReferenceLevels(REFERENCE_LOGISTIC, S.references, factors, &response, responseNamed);
}

// The design columns of term t for row r: the products of covariate values and of factor
// indicators of the non-reference levels.
void termColumns(const std::vector<INT4>& term, INT4 row, std::vector<double>& out) {
    mAppendTermColumns(
        term,
        [row](INT4 c, std::vector<double>& part) {
            const double v = cell(c, row);
            if (isFactor(c))
                mFactorIndicators(v, g_levels[c], part);
            else
                part.push_back(v);
        },
        out);
}

void describeTerms() {
    L.termNames.clear();
    L.termHasFactor.clear();
    L.termDf.clear();
    L.columns.assign(1, LogisticCoefficient{});
    // the terms' columns print whole enough to tell apart names that agree in 8 characters
    const INT4 nameWidth = mDistinctTermNameWidth(S.terms, 8);
    for (std::size_t t = 0; t < S.terms.size(); ++t) {
        std::string name;
        bool hasFactor = false;
        std::vector<std::string> labels{""};
        for (INT4 c : S.terms[t]) {
            if (!name.empty())
                name += "*";
            name += nameWidth <= 8 ? columnName(c) : mColumnNameCut(c, nameWidth);
            std::vector<std::string> mine;
            if (isFactor(c)) {
                hasFactor = true;
                const std::vector<double>& levels = g_levels[c];
                for (std::size_t l = 1; l < levels.size(); ++l)
                    mine.push_back(levelText(c, levels[l]));
            } else {
                mine.push_back("");
            }
            regline::crossLabels(labels, mine);
        }
        L.termNames.push_back(name);
        L.termHasFactor.push_back(hasFactor);
        L.termDf.push_back(static_cast<INT4>(labels.size()));
        for (const std::string& label : labels)
            L.columns.push_back({static_cast<INT4>(t) + 1, label});
    }
}

// The values of the sorting columns (the predictors, then the responses), as taken for the fit:
// keys[k][r] is cell(column k, r) for row r (from 1).
struct PatternKeys {
    std::vector<const double*> keys;
    bool comparable = true; // no key of a usable row is not a number, so that < orders every key
};

PatternKeys patternKeys(const std::vector<INT4>& usable) {
    PatternKeys p;
    for (const std::vector<INT4>* list : {&S.predictors, &S.responses})
        for (INT4 c : *list) {
            const double* values = columnValues(c);
            for (INT4 r : usable)
                if (std::isnan(values[r]))
                    p.comparable = false;
            p.keys.push_back(values);
        }
    return p;
}

bool buildPatterns(std::vector<INT4> usable) {
    // Equal predictors are adjacent once the rows are ordered by the predictors and the response:
    // the order of one stable sort by all of them, the first predictor most significant, made by
    // sorting on the first and then each run tied on it by the next. (Keys that are not numbers
    // are not ordered by <, and take the stable passes column by column.)
    const PatternKeys keys = patternKeys(usable);
    const std::size_t predictorCount = S.predictors.size();
    auto key = [&](std::size_t k, INT4 r) { return keys.keys[k][r]; };
    if (keys.comparable) {
        mOrderRowsByKeys(keys.keys, usable);
    } else {
        mVisitLifeColumns(
            {S.predictors, S.responses}, [](INT4 c, INT4 r) { return cell(c, r); }, usable);
    }
    std::vector<double> tolerance;
    for (std::size_t i = 0; i < predictorCount; ++i) {
        double big = 0.0;
        for (INT4 r : usable)
            big = std::max(big, std::fabs(key(i, r)));
        tolerance.push_back(isFactor(S.predictors[i]) ? 0.0 : 1e-12 * 0.01 * big);
    }
    auto same = [&](INT4 a, INT4 b) {
        for (std::size_t i = 0; i < predictorCount; ++i) {
            const double x = key(i, a), y = key(i, b);
            const double t = tolerance[i] + 1e-12 * std::fabs(x);
            if (!(y - t <= x && x <= y + t))
                return false;
        }
        return true;
    };
    L.patterns.clear();
    L.cellPatterns.clear();
    L.observations = 0.0;
    INT4 leader = 0;
    // The rows come in the patterns' order, far apart in the columns: the cells of a row a few
    // places ahead are asked for early, so that their reads overlap.
    constexpr std::size_t kAhead = 16;
    for (std::size_t at = 0; at < usable.size(); ++at) {
        if (at + kAhead < usable.size())
            for (const double* column : keys.keys)
                __builtin_prefetch(column + usable[at + kAhead]);
        const INT4 r = usable[at];
        if (L.patterns.empty() || !same(r, leader)) {
            LogisticPattern p;
            p.firstRow = r;
            p.x.reserve(L.columns.size());
            p.x.push_back(1.0);
            for (const auto& term : S.terms)
                termColumns(term, r, p.x);
            L.patterns.push_back(std::move(p));
            leader = r;
        }
        LogisticPattern& p = L.patterns.back();
        p.firstRow = std::min(p.firstRow, r);
        double events = 0.0, trials = 0.0;
        if (S.form != FORM_NONE) {
            const double a = key(predictorCount, r), b = key(predictorCount + 1, r);
            events = S.form == FORM_FT ? b - a : a;
            trials = S.form == FORM_SF ? a + b : b;
        } else {
            trials = frequency(r);
            events = key(predictorCount, r) == L.values.front() ? trials : 0.0;
        }
        p.events += events;
        p.trials += trials;
        L.observations += trials;
        // the binary fit and its report take the patterns alone
        if (S.kind == LOGISTIC_BINARY)
            continue;
        if (L.cellPatterns.size() < L.patterns.size()) {
            LogisticCellPattern c;
            c.x = p.x;
            c.counts.assign(L.values.size(), 0.0);
            c.firstRow = p.firstRow;
            L.cellPatterns.push_back(std::move(c));
        }
        LogisticCellPattern& c = L.cellPatterns.back();
        c.firstRow = p.firstRow;
        c.trials += trials;
        if (S.form != FORM_NONE) {
            c.counts[0] += events;
            c.counts[1] += trials - events;
        } else {
            const double v = key(predictorCount, r);
            const auto at = std::find(L.values.begin(), L.values.end(), v);
            if (at != L.values.end())
                c.counts[static_cast<std::size_t>(at - L.values.begin())] += trials;
        }
    }
    L.usedRows = static_cast<INT4>(usable.size());
    return mCheckObservationTotal(L.observations);
}

void storeColumn(INT4 column, const std::vector<double>& values) {
    if (column == 0)
        return;
    mStoreColumn(column, values.data(), static_cast<INT4>(values.size()));
}

// ---- stored diagnostics ----

// A column of the response's length, missing everywhere but in the first row of each pattern.
void storePerPattern(INT4 column, const std::vector<double>& values) {
    if (column == 0)
        return;
    std::vector<double> out(static_cast<std::size_t>(L.rows), kMissingValue);
    for (std::size_t i = 0; i < values.size(); ++i)
        out[static_cast<std::size_t>(L.patterns[i].firstRow) - 1] = values[i];
    mStoreColumn(column, out.data(), L.rows);
}

void putNoteLines(std::initializer_list<std::string_view> lines) {
    for (std::string_view text : lines)
        forcedLine(text);
    forcedLine("");
}

void storeMultinomialDiagnostics(const LogisticFit& fit) {
    const INT4 k = static_cast<INT4>(L.values.size());
    for (INT4 j = 0; j < k; ++j) {
        std::vector<double> pi, y;
        for (const LogisticCellPattern& p : L.cellPatterns) {
            pi.push_back(mCellProbabilities(S.kind, S.link, k, p.x, fit.theta)[static_cast<std::size_t>(j)]);
            y.push_back(p.counts[static_cast<std::size_t>(j)]);
        }
        if (static_cast<std::size_t>(j) < S.storeProbabilities.size())
            storePerPattern(S.storeProbabilities[static_cast<std::size_t>(j)], pi);
        if (static_cast<std::size_t>(j) < S.storeOccurrences.size())
            storePerPattern(S.storeOccurrences[static_cast<std::size_t>(j)], y);
    }
    for (std::size_t j = 0; j < S.storeCumulative.size() && S.kind == LOGISTIC_ORDINAL; ++j) {
        std::vector<double> P;
        for (const LogisticCellPattern& p : L.cellPatterns)
            P.push_back(mCumulativeProbabilities(S.link, k, p.x, fit.theta)[j]);
        storePerPattern(S.storeCumulative[j], P);
    }
    std::vector<double> m;
    for (const LogisticCellPattern& p : L.cellPatterns)
        m.push_back(p.trials);
    storePerPattern(S.storeTrials, m);
}

// One scatter plot of a diagnostic statistic (the temporary column `yColumn`) against the
// probability or the leverage (`xColumn`), each axis widened by a tenth of its range.
void plotDiagnostic(INT4 xColumn, INT4 yColumn, const std::vector<double>& x, const std::vector<double>& y,
                    std::string_view title, std::string_view shortName, std::string_view xLabel,
                    std::string_view yLabel) {
    mResetGraphRequest();
    INT4 previous = 0;
    mAddGraphToRequest(previous, xColumn, yColumn, mGetVarOffsetByRef(COLUMN_VARIABLE, xColumn),
                       mGetVarOffsetByRef(COLUMN_VARIABLE, yColumn), static_cast<INT4>(y.size()), 0, 0,
                       g_CellStore);
    mMarkRequestText(std::string(shortName) + "<");
    mBeginRequestRecords();
    mAddTextRecord(std::string(title) + "<");
    auto range = [](const std::vector<double>& v, INT4 axis) {
        double lo = kMissingValue, hi = -kMissingValue;
        for (double d : v)
            if (!isMissing(d)) {
                lo = std::min(lo, d);
                hi = std::max(hi, d);
            }
        if (lo > hi)
            lo = hi = 0.0;
        const double pad = (hi - lo) / 10.0;
        mAddCode26Record(axis, lo - pad, hi + pad);
    };
    range(x, 1);
    mAddTextItem(std::string(xLabel) + "<");
    range(y, 2);
    mAddTextItem(std::string(yLabel) + "<");
    mRunPlotRequest();
}

void drawDiagnosticPlots(const std::vector<double>& pi, const std::vector<double>& h,
                         const std::vector<double>& dchi, const std::vector<double>& ddev,
                         const std::vector<double>& dsbe, const std::vector<double>& dbet) {
    struct Plot {
        INT4 guide;
        const char *title, *shortName, *xLabel, *yLabel;
        const std::vector<double>* y;
    };
    const Plot plots[] = {
        {2251, "Delta Chi-Square versus Probability", "Delta Chi-Square versus P", "Probability",
         "Delta Chi-Square", &dchi},
        {2252, "Delta Deviance versus Probability", "Delta Deviance versus P", "Probability",
         "Delta Deviance", &ddev},
        {2253, "Delta Beta (Stand) versus Probability", "Delta Beta (Stand) versus P", "Probability",
         "Delta Beta (Stand)", &dsbe},
        {2254, "Delta Beta versus Probability", "Delta Beta versus P", "Probability", "Delta Beta", &dbet},
        {2255, "Delta Chi-Square versus Leverage", "Delta Chi-Square versus Hi", "Leverage",
         "Delta Chi-Square", &dchi},
        {2256, "Delta Deviance versus Leverage", "Delta Deviance versus Hi", "Leverage", "Delta Deviance",
         &ddev},
        {2257, "Delta Beta (Stand) versus Leverage", "Delta Beta (Stand) versus Hi", "Leverage",
         "Delta Beta (Stand)", &dsbe},
        {2258, "Delta Beta versus Leverage", "Delta Beta versus Hi", "Leverage", "Delta Beta", &dbet},
    };
    mOpenGraphRequest(-1);
    const INT4 n = static_cast<INT4>(pi.size());
    for (int k = 0; k < 8; ++k) {
        if (!S.plot[k])
            continue;
        const std::vector<double>& x = k < 4 ? pi : h;
        const INT4 xColumn = mStoreTempColumn(x.data(), n);
        const INT4 yColumn = mStoreTempColumn(plots[k].y->data(), n);
        if (xColumn == 0 || yColumn == 0)
            break;
        mSetLucidoraGraphId(plots[k].guide);
        plotDiagnostic(xColumn, yColumn, x, *plots[k].y, plots[k].title, plots[k].shortName, plots[k].xLabel,
                       plots[k].yLabel);
    }
    mCloseGraphRequest();
}

} // namespace

void mDrawPatternPlot(INT4 graphId, const std::vector<double>& x, const std::vector<double>& y,
                      std::string_view title, std::string_view shortName, std::string_view xLabel,
                      std::string_view yLabel) {
    mOpenGraphRequest(-1);
    const INT4 n = static_cast<INT4>(x.size());
    const INT4 xColumn = mStoreTempColumn(x.data(), n);
    const INT4 yColumn = mStoreTempColumn(y.data(), n);
    if (xColumn != 0 && yColumn != 0) {
        mSetLucidoraGraphId(graphId);
        plotDiagnostic(xColumn, yColumn, x, y, title, shortName, xLabel, yLabel);
    }
    mCloseGraphRequest();
}

namespace {

// Residuals, leverages and influence statistics of each pattern of a binary fit, stored as the
// subcommands ask, with the notes on what could not be computed.
void storeBinaryDiagnostics(const LogisticFit& fit) {
    const bool covariance = !fit.singular && !fit.inverse.empty();
    bool covariates = false;
    for (INT4 c : S.predictors)
        covariates = covariates || !isFactor(c);
    const std::vector<double> pi = mLogisticEventProbabilities(L, fit, S.link);
    const std::size_t P = L.patterns.size(), n = fit.theta.size();
    const INT4* st = S.storeDiagnostics;
    const bool influence = covariance && covariates;
    // Only the statistics stored or plotted are kept; the leverages are worked out for the notes
    // on those that could not be computed all the same.
    auto wanted = [&](bool keep) { return keep ? P : std::size_t{0}; };
    const bool plotted = S.plots && influence;
    std::vector<double> e1(wanted(!S.storeProbabilities.empty())),
        e2(wanted(S.storeProbabilities.size() > 1)), y1(wanted(!S.storeOccurrences.empty())),
        y2(wanted(S.storeOccurrences.size() > 1)), m(wanted(S.storeTrials != 0)), r(wanted(st[0] != 0)),
        d(wanted(st[2] != 0)), h(wanted(st[3] != 0 || plotted), kMissingValue),
        rs(wanted(influence && st[1] != 0), kMissingValue),
        dchi(wanted((influence && st[4] != 0) || plotted), kMissingValue),
        ddev(wanted((influence && st[5] != 0) || plotted), kMissingValue),
        dbet(wanted((influence && st[6] != 0) || plotted), kMissingValue),
        dsbe(wanted((influence && st[7] != 0) || plotted), kMissingValue);
    auto put = [](std::vector<double>& to, std::size_t i, double v) {
        if (!to.empty())
            to[i] = v;
    };
    INT4 hFailed = 0, rsMissing = 0;
    std::vector<double> x(n);
    for (std::size_t i = 0; i < P; ++i) {
        const LogisticPattern& p = L.patterns[i];
        put(e1, i, pi[i]);
        put(e2, i, 1.0 - pi[i]);
        put(y1, i, p.events);
        put(y2, i, p.trials - p.events);
        put(m, i, p.trials);
        const BinomialResiduals residuals = mBinomialResiduals(p.events, p.trials, pi[i]);
        const double ri = residuals.pearson;
        const double di = residuals.deviance;
        put(r, i, ri);
        put(d, i, di);
        if (!covariance)
            continue;
        double eta = 0.0;
        for (std::size_t a = 0; a < n; ++a) {
            x[a] = p.x[fit.map.empty() ? a : static_cast<std::size_t>(fit.map[a])];
            eta += x[a] * fit.theta[a];
        }
        double xvx = 0.0;
        for (std::size_t a = 0; a < n; ++a)
            for (std::size_t b = 0; b < n; ++b)
                xvx += x[a] * fit.inverse[a * n + b] * x[b];
        const double f = mLogisticDensity(S.link, eta);
        double hi = p.trials * f * f / (pi[i] * (1.0 - pi[i])) * xvx;
        if (!std::isfinite(hi)) {
            ++hFailed;
            continue;
        }
        if (std::fabs(hi - 1.0) <= 1e-12)
            hi = 1.0 - 1e-12;
        put(h, i, hi);
        if (hi - 1.0 > 1e-12)
            ++rsMissing;
        else
            put(rs, i, ri / std::sqrt(1.0 - hi));
        put(dchi, i, ri * ri / (1.0 - hi));
        put(ddev, i, di * di + hi * ri * ri / (1.0 - hi));
        put(dbet, i, ri * ri * hi / (1.0 - hi));
        put(dsbe, i, ri * ri * hi / ((1.0 - hi) * (1.0 - hi)));
    }
    if (!S.storeProbabilities.empty())
        storePerPattern(S.storeProbabilities[0], e1);
    if (S.storeProbabilities.size() > 1)
        storePerPattern(S.storeProbabilities[1], e2);
    if (!S.storeOccurrences.empty())
        storePerPattern(S.storeOccurrences[0], y1);
    if (S.storeOccurrences.size() > 1)
        storePerPattern(S.storeOccurrences[1], y2);
    storePerPattern(S.storeTrials, m);
    storePerPattern(st[0], r);
    storePerPattern(st[2], d);
    if (covariance)
        storePerPattern(st[3], h);
    if (influence) {
        storePerPattern(st[1], rs);
        storePerPattern(st[4], dchi);
        storePerPattern(st[5], ddev);
        storePerPattern(st[6], dbet);
        storePerPattern(st[7], dsbe);
    }
    if (hFailed > 0) {
        mLinePutText("* Note * ");
        mLinePutInteger(hFailed, 0);
        mLinePutText(" time(s) HI could not computed.");
        mLineEndAsError();
        forcedLine("");
    }
    if (rsMissing > 0) {
        mLinePutText("* Note * ");
        mLinePutInteger(rsMissing, 0);
        mLinePutText(" time(s) the standardized Pearson residuals");
        mLineEndAsError();
        putNoteLines({"       * could not computed because HI is greater than 1."});
    }
    const bool wantedInfluence = st[1] != 0 || st[4] != 0 || st[5] != 0 || st[6] != 0 || st[7] != 0;
    if (wantedInfluence && !influence)
        putNoteLines({"* Note * Standardized Pearson residuals, delta chi-square,",
                      "       * delta deviance, delta beta (standardized) and delta beta",
                      "       * are undefined when all predictors are factors or ",
                      "       * the variance/covariance matrix of estimated coefficients",
                      "       * does not exist.", "       * Storage of these results is not done."});
    if (st[3] != 0 && !covariance)
        putNoteLines({"* Note * Leverage cannot be computed when the variance/covariance",
                      "       * matrix of estimated coefficients does not exist.",
                      "       * Storage of these results is not done."});
    if (S.plots) {
        if (!influence)
            putNoteLines({"* Note * The diagnostic statistics on the diagnostic plots",
                          "       * are undefined when all predictors are factors or ",
                          "       * the variance/covariance matrix of estimated coefficients",
                          "       * does not exist.", "       * No diagnostic plots are created."});
        else
            drawDiagnosticPlots(pi, h, dchi, ddev, dsbe, dbet);
    }
}

// ---- fits ----

// Fits the parameters of the design columns in `map` (empty: all), from `fit.theta` when
// `fromEstimates`.
bool fitColumns(const LogisticFitOptions& base, const std::vector<INT4>& map, bool fromEstimates,
                bool history, LogisticFit& fit) {
    // a reduced model fits copies of the patterns that hold its columns alone
    std::vector<LogisticPattern> reduced;
    if (!map.empty()) {
        reduced = L.patterns;
        for (LogisticPattern& p : reduced) {
            std::vector<double> x;
            for (INT4 c : map)
                x.push_back(p.x[static_cast<std::size_t>(c)]);
            p.x = std::move(x);
        }
    }
    LogisticFitOptions options = base;
    if (fromEstimates) {
        options.startGiven = true;
        options.refit = true;
    } else if (!map.empty()) {
        // A reduced model starts from the constant-only estimates, slopes 0.
        options.startGiven = false;
        options.refit = true;
        options.constantFirst = map.front() == 0;
    }
    if (!history)
        options.history = nullptr;
    fit.map = map;
    mFitBinaryLogistic(map.empty() ? L.patterns : reduced, options, fit);
    return !fit.failed;
}

// The parameters of term t (from 0) in an ordinal or nominal model.
std::vector<std::size_t> termParameters(std::size_t t) {
    const INT4 k = static_cast<INT4>(L.values.size()), q = static_cast<INT4>(L.columns.size());
    INT4 first = 1;
    for (std::size_t u = 0; u < t; ++u)
        first += L.termDf[u];
    std::vector<std::size_t> out;
    for (INT4 c = first; c < first + L.termDf[t]; ++c) {
        if (S.kind == LOGISTIC_ORDINAL)
            out.push_back(static_cast<std::size_t>(k - 2 + c));
        else
            for (INT4 h = 0; h + 1 < k; ++h)
                out.push_back(static_cast<std::size_t>(h * q + c));
    }
    return out;
}

INT4 multinomialParameterCount() {
    return mMultinomialParameterCount(S.kind, static_cast<INT4>(L.values.size()),
                                      static_cast<INT4>(L.columns.size()));
}

bool fitMultinomial(const LogisticFitOptions& base, const std::vector<bool>& fixed, bool history,
                    LogisticFit& fit) {
    LogisticFitOptions options = base;
    options.fixedZero = fixed;
    if (!fixed.empty())
        options.startGiven = false;
    if (!history)
        options.history = nullptr;
    mFitMultinomialLogistic(L.cellPatterns, S.kind, static_cast<INT4>(L.values.size()), options, fit);
    return !fit.failed;
}

std::vector<bool> fixedForTerms(const std::vector<bool>& in) {
    std::vector<bool> fixed(static_cast<std::size_t>(multinomialParameterCount()), false);
    for (std::size_t t = 0; t < in.size(); ++t)
        if (!in[t])
            for (std::size_t a : termParameters(t))
                fixed[a] = true;
    return fixed;
}

bool multinomialTests(const LogisticFitOptions& options, LogisticFit& fit) {
    if (S.kind == LOGISTIC_NOMINAL) {
        mPutInternalError("LOGISTIC", "117550");
        return false;
    }
    const INT4 n = multinomialParameterCount();
    std::vector<double> reducedLl;
    for (INT4 j = 0; j < n; ++j) {
        std::vector<bool> fixed(static_cast<std::size_t>(n), false);
        fixed[static_cast<std::size_t>(j)] = true;
        LogisticFit reduced;
        if (!fitMultinomial(options, fixed, true, reduced))
            return false;
        reducedLl.push_back(reduced.ll);
    }
    if (!fitMultinomial(options, {}, true, fit))
        return false;
    std::vector<double> lr, termLr(S.terms.size(), kMissingValue);
    for (double ll : reducedLl)
        lr.push_back(std::max(2.0 * (fit.ll - ll), 0.0));
    if (S.brief >= 3 && !L.factorLevels.empty())
        for (std::size_t t = 0; t < S.terms.size(); ++t) {
            if (L.termDf[t] <= 1)
                continue;
            std::vector<bool> in(S.terms.size(), true);
            in[t] = false;
            LogisticFit reduced;
            if (!fitMultinomial(options, fixedForTerms(in), true, reduced))
                return false;
            termLr[t] = std::max(2.0 * (fit.ll - reduced.ll), 0.0);
        }
    mPutLogisticHeader(S, L);
    mPutMultinomialTable(S, L, fit, lr, termLr);
    mPutMultinomialFitSummary(S, L, fit);
    return true;
}

bool selectMultinomialTerms(const LogisticFitOptions& options, LogisticFit& fit);

bool multinomialFit(const LogisticFitOptions& options, LogisticFit& fit) {
    if (S.selection == LOGISTIC_SELECT_LR_TESTS)
        return multinomialTests(options, fit);
    if (S.selection != LOGISTIC_SELECT_NONE)
        return selectMultinomialTerms(options, fit);
    if (!fitMultinomial(options, {}, true, fit))
        return false;
    mPutLogisticHeader(S, L);
    mPutMultinomialTable(S, L, fit);
    mPutMultinomialFitSummary(S, L, fit);
    return true;
}

bool singleFit(const LogisticFitOptions& options, LogisticFit& fit) {
    if (!fitColumns(options, {}, options.startGiven, true, fit))
        return false;
    mPutLogisticHeader(S, L);
    mPutLogisticTable(S, L, fit, {});
    mPutBinaryFitSummary(S, L, fit, "");
    return true;
}

// Fits without each parameter in turn; the table shows 2 (LL_full - LL_j) for each one.
bool likelihoodRatioTests(const LogisticFitOptions& options, LogisticFit& fit) {
    const INT4 n = static_cast<INT4>(L.columns.size());
    std::vector<double> reducedLl;
    for (INT4 j = 0; j < n; ++j) {
        std::vector<INT4> map;
        for (INT4 c = 0; c < n; ++c)
            if (c != j)
                map.push_back(c);
        LogisticFit reduced;
        if (!fitColumns(options, map, false, true, reduced))
            return false;
        reducedLl.push_back(reduced.ll);
    }
    if (!fitColumns(options, {}, options.startGiven, true, fit))
        return false;
    std::vector<double> lr;
    for (double ll : reducedLl)
        lr.push_back(std::max(2.0 * (fit.ll - ll), 0.0));
    // At BRIEF 3, each term with more than one degree of freedom left out as a whole.
    std::vector<double> termLr(S.terms.size(), kMissingValue);
    if (S.brief >= 3 && !L.factorLevels.empty()) {
        INT4 column = 1;
        for (std::size_t t = 0; t < S.terms.size(); ++t) {
            const INT4 first = column;
            column += L.termDf[t];
            if (L.termDf[t] <= 1)
                continue;
            std::vector<INT4> map;
            for (INT4 c = 0; c < n; ++c)
                if (c < first || c >= column)
                    map.push_back(c);
            LogisticFit reduced;
            if (!fitColumns(options, map, false, true, reduced))
                return false;
            termLr[t] = std::max(2.0 * (fit.ll - reduced.ll), 0.0);
        }
    }
    mPutLogisticHeader(S, L);
    mPutLogisticTable(S, L, fit, lr, termLr);
    mPutBinaryFitSummary(S, L, fit, "");
    return true;
}

std::vector<INT4> mapOfTerms(const std::vector<bool>& in) {
    std::vector<INT4> map{0};
    INT4 column = 1;
    for (std::size_t t = 0; t < in.size(); ++t) {
        for (INT4 c = 0; c < L.termDf[t]; ++c, ++column)
            if (in[t])
                map.push_back(column);
    }
    return map;
}

// The log-likelihood line after the table of a step.
void putStepLikelihood(const LogisticFit& fit) {
    mLinePutText("Log-Likelihood= ");
    mLinePutFixed(fit.ll, 8, 3);
    mLineEnd();
    mLineEnd();
    mLineEnd();
}

void putStepFit(const LogisticFit& fit) {
    if (S.brief <= 0 || S.maxIterations <= 0)
        return;
    mPutLogisticTable(S, L, fit, {});
    putStepLikelihood(fit);
}

// The status of a term during the selection.
enum : INT4 { TERM_OUT = 0, TERM_ENTERED = 2, TERM_REMOVED = -1 };

std::vector<bool> termsInModel(const std::vector<INT4>& status) {
    std::vector<bool> in;
    for (INT4 s : status)
        in.push_back(s == TERM_ENTERED);
    return in;
}

// The steps of a selection from the model of `status` fitted as `current`: each step tries every
// candidate term with `trial(in, false, fit)`, takes the one with the best likelihood-ratio
// p-value on `df(term)` degrees of freedom while it passes the alpha to enter or remove, refits
// with `trial(in, true, fit)` and prints the step and `show(fit)`. False when a fit fails.
template <typename Trial, typename Df, typename Show>
bool stepThroughTerms(std::vector<INT4>& status, LogisticFit& current, Trial trial, Df df, Show show) {
    const std::size_t terms = status.size();
    bool forward = S.selection != LOGISTIC_SELECT_BACKWARD;
    INT4 steps = 0;
    for (INT4 cycle = 2; cycle <= 1000; ++cycle) {
        std::vector<double> p(terms, kMissingValue);
        bool any = false;
        for (std::size_t t = 0; t < terms; ++t) {
            const bool candidate = forward ? status[t] < TERM_ENTERED : status[t] == TERM_ENTERED;
            if (!candidate)
                continue;
            std::vector<bool> in = termsInModel(status);
            in[t] = forward;
            LogisticFit tried;
            if (!trial(in, false, tried))
                return false;
            const double G = std::max(2.0 * (forward ? tried.ll - current.ll : current.ll - tried.ll), 0.0);
            p[t] = mChiSqUpperTail(df(t), G);
            any = true;
        }
        if (!any)
            break;
        INT4 chosen = -1;
        for (std::size_t t = 0; t < terms; ++t)
            if (!isMissing(p[t]) && (chosen < 0 || (forward ? p[t] < p[chosen] : p[t] > p[chosen])))
                chosen = static_cast<INT4>(t);
        // no term with a p-value (every candidate's test missing) takes no step
        const bool step = chosen >= 0 && (forward ? p[chosen] < S.alphaEnter : p[chosen] > S.alphaRemove);
        if (!step) {
            if (!forward && S.selection == LOGISTIC_SELECT_STEPWISE) {
                forward = true;
                continue;
            }
            break;
        }
        status[static_cast<std::size_t>(chosen)] = forward ? TERM_ENTERED : TERM_REMOVED;
        ++steps;
        mLinePutText("Step ");
        mLinePutInteger(steps, 2);
        mLinePutText(forward ? ": Include " : ": Remove ");
        mLinePutText(L.termNames[static_cast<std::size_t>(chosen)]);
        mLinePutText(forward ? " in model" : " from model");
        mLineEnd();
        mLineEnd();
        LogisticFit next;
        if (!trial(termsInModel(status), true, next))
            return false;
        current = std::move(next);
        show(current);
        if (S.selection == LOGISTIC_SELECT_STEPWISE) {
            const auto entered = std::count(status.begin(), status.end(), TERM_ENTERED);
            if (forward && entered > 1)
                forward = false;
            else if (!forward && entered < 2)
                forward = true;
        }
    }
    return true;
}

// Forward selection, backward elimination or stepwise selection of the terms by
// likelihood-ratio tests; `fit` ends as the selected model.
bool selectTerms(const LogisticFitOptions& options, LogisticFit& fit) {
    const bool backwardStart = S.selection == LOGISTIC_SELECT_BACKWARD;
    std::vector<INT4> status(S.terms.size(), backwardStart ? TERM_ENTERED : TERM_OUT);
    LogisticFit current;
    if (!fitColumns(options, backwardStart ? mapOfTerms(termsInModel(status)) : std::vector<INT4>{0},
                    options.startGiven, true, current))
        return false;
    mPutLogisticHeader(S, L);
    if (backwardStart) {
        line("Step 0: Full Model");
        mLineEnd();
        mPutLogisticTable(S, L, current, {});
    } else {
        mLinePutText("Step 0: Constant = ");
        mLinePutFixed(current.theta[0], 8, 3);
        mLinePutListSeparator();
        mLinePutText(" ");
        mLinePutText(" Log-Likelihood = ");
        mLinePutFixed(current.ll, 8, 3);
        mLineEnd();
        mLineEnd();
    }
    auto trial = [&](const std::vector<bool>& in, bool full, LogisticFit& out) {
        return fitColumns(options, mapOfTerms(in), false, full, out);
    };
    auto df = [](std::size_t t) { return L.termDf[t]; };
    if (!stepThroughTerms(status, current, trial, df, putStepFit))
        return false;
    fit = current;
    const char* last = S.selection == LOGISTIC_SELECT_FORWARD ? "No other Predictors were included in model."
                       : S.selection == LOGISTIC_SELECT_BACKWARD
                           ? "No other Predictors were removed from model."
                           : "No other Predictors were included or removed from model.";
    mPutBinaryFitSummary(S, L, fit, last);
    return true;
}

// The selection of terms of an ordinal or nominal model: terms out of the model have their
// parameters held at 0.
bool selectMultinomialTerms(const LogisticFitOptions& options, LogisticFit& fit) {
    const bool backwardStart = S.selection == LOGISTIC_SELECT_BACKWARD;
    std::vector<INT4> status(S.terms.size(), backwardStart ? TERM_ENTERED : TERM_OUT);
    const INT4 k = static_cast<INT4>(L.values.size()), q = static_cast<INT4>(L.columns.size());
    LogisticFit current;
    if (!fitMultinomial(options, fixedForTerms(termsInModel(status)), true, current))
        return false;
    mPutLogisticHeader(S, L);
    if (backwardStart) {
        line("Step 0: Full Model");
        mLineEnd();
        mPutMultinomialTable(S, L, current);
    } else {
        mLinePutText(k > 2 ? "Step 0: Constants = " : "Step 0: Constant = ");
        for (INT4 j = 0; j + 1 < k; ++j) {
            const std::size_t at = static_cast<std::size_t>(S.kind == LOGISTIC_NOMINAL ? j * q : j);
            mLinePutFixed(current.theta[at], 8, 3);
            mLinePutListSeparator();
            mLinePutText(" ");
        }
        mLinePutText(" Log-Likelihood = ");
        mLinePutFixed(current.ll, 8, 3);
        mLineEnd();
        mLineEnd();
    }
    auto trial = [&](const std::vector<bool>& in, bool full, LogisticFit& out) {
        return fitMultinomial(options, fixedForTerms(in), full, out);
    };
    auto df = [](std::size_t t) { return static_cast<INT4>(termParameters(t).size()); };
    auto show = [](const LogisticFit& step) {
        if (S.brief <= 0 || S.maxIterations <= 0)
            return;
        mPutMultinomialTable(S, L, step);
        putStepLikelihood(step);
    };
    if (!stepThroughTerms(status, current, trial, df, show))
        return false;
    fit = current;
    mPutMultinomialFitSummary(S, L, fit);
    return true;
}

} // namespace

namespace {

// PROBIT's model: one stress variable and at most one factor; a log scale needs stresses > 0.
bool checkProbitModel(const std::vector<INT4>& usable) {
    INT4 stresses = 0;
    for (INT4 p : S.predictors)
        if (!isFactor(p))
            ++stresses;
    if (stresses != 1) {
        lineError(mStringText(MSG_SPECIFY_ONE_STRESS_VARIABLE));
        return false;
    }
    if (S.factors.size() > 1) {
        lineError(mStringText(MSG_SPECIFY_AT_MOST_ONE_FACTOR));
        return false;
    }
    if (S.stressTransform != 0)
        for (INT4 p : S.predictors)
            if (!isFactor(p))
                for (INT4 r : usable)
                    if (!(g_CellStore.real(mGetVarOffsetByRef(COLUMN_VARIABLE, p) + r) > 0.0)) {
                        lineError(mStringText(MSG_SPECIFY_STRESS_VALUES_0_FOR_THIS));
                        return false;
                    }
    return true;
}

void readLogistic(INT4 kind, const LogisticOwnWords* ownWords = nullptr) {
    const bool probit = ownWords != nullptr;
    mSetSeverityLevel(3);
    mSetLogisticDefaults();
    S.kind = kind;
    S.probit = probit;
    g_ownWords = ownWords;
    if (probit) {
        ownWords->reset();
        S.link = LINK_NORMIT;
    }
    if (!readEquation()) {
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    // The model reader gathers the statement (continuation lines included) and records how it
    // ends: ";" means subcommands follow.
    if (g_ModelText.i4StatementEnd == 0)
        logisticReadSubcommands();
}

} // namespace

void mSetLogisticDefaults() {
    S = LogisticSettings{};
    S.brief = std::clamp<INT4>(g_OutputState.iDetailLevel, 0, 3);
}

void mCheckTwoColumnForm(INT4 responseCount, INT4 form, INT4& result) {
    if (responseCount == 2) {
        result = form;
        return;
    }
    const char* word = form == FORM_ST ? "ST" : form == FORM_SF ? "SF" : "FT";
    twoLineError(std::string("* ERROR * ") + word + " subcommand cannot be used unless",
                 "        * two response columns are specified. ");
}

void mReadLogisticWithOwnWords(const LogisticOwnWords& words) {
    readLogistic(LOGISTIC_BINARY, &words);
}

bool mApplyLogisticKeyword(INT4 keyword) {
    return logisticApplyKeyword(keyword);
}

LogisticSettings& mLogisticSettings() {
    return S;
}

void mReadBinaryLogistic(INT4&) {
    readLogistic(LOGISTIC_BINARY);
}

void mReadOrdinalLogistic(INT4&) {
    readLogistic(LOGISTIC_ORDINAL);
}

void mReadNominalLogistic(INT4&) {
    readLogistic(LOGISTIC_NOMINAL);
}

void mExecLogistic(INT4&) {
    mExecLogisticAnalysis(nullptr);
}

void mExecLogisticAnalysis(const LogisticAnalysis* analysis) {
    if (S.abort || mGetErrorCount() > 0)
        return;
    g_texts.clear();
    // the columns taken for the fit are let go whichever way the command ends
    struct ReleaseColumnValues {
        ~ReleaseColumnValues() { std::vector<std::vector<double>>().swap(g_columnValues); }
    } release;
    if (S.form == FORM_NONE)
        collectTexts(S.responses.front());
    for (INT4 f : S.factors)
        collectTexts(f);
    std::vector<INT4> usable;
    if (!checkData(usable) || (S.probit && !checkProbitModel(usable)) || !responseValues(usable) ||
        !applyReferences(usable))
        return;
    L.valueTexts.clear();
    L.valueWidth = 1;
    for (double v : L.values) {
        L.valueTexts.push_back(S.form == FORM_NONE ? levelText(S.responses.front(), v)
                                                   : regline::fittedText(v));
        L.valueWidth = std::max<INT4>(L.valueWidth, static_cast<INT4>(L.valueTexts.back().size()));
    }
    L.factorLevels.clear();
    L.factorLevelTexts.clear();
    for (INT4 f : S.factors) {
        L.factorLevels.emplace_back(f, g_levels[f]);
        std::vector<std::string> texts;
        for (double v : g_levels[f])
            texts.push_back(levelText(f, v));
        L.factorLevelTexts.push_back(texts);
    }
    describeTerms();
    if (!buildPatterns(usable))
        return;
    LogisticFitOptions options;
    options.link = S.link;
    options.maxIterations = S.maxIterations;
    options.llTolerance = S.llTolerance;
    options.thetaTolerance = S.thetaTolerance;
    LogisticFit fit;
    const INT4 q = static_cast<INT4>(L.columns.size());
    const INT4 n = S.kind == LOGISTIC_BINARY
                       ? q
                       : mMultinomialParameterCount(S.kind, static_cast<INT4>(L.values.size()), q);
    if (S.start != 0 && !S.probit) {
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, S.start);
        if (rows != n) {
            lineError(mStringText(MSG_SPECIFY_A_STARTING_VALUE_FOR_EACH));
            return;
        }
        for (INT4 r = 1; r <= rows; ++r) {
            const double v = cell(S.start, r);
            if (isMissing(v)) {
                mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
                return;
            }
            fit.theta.push_back(v);
        }
        options.startGiven = true;
    }
    const INT4 dependent = mFindDependentDesignColumn(L.patterns, S.rankTolerance);
    if (dependent >= 0) {
        mPutLogisticRankDeficiency(S, L, dependent);
        return;
    }
    if (analysis != nullptr && !analysis->check(S, L))
        return;
    // "Probit Analysis: %1 versus %2"
    constexpr INT4 kTitleProbit = 29105;
    const INT4 title = S.probit                     ? kTitleProbit
                       : S.kind == LOGISTIC_BINARY  ? STR_TITLE_BINARY_LOGISTIC
                       : S.kind == LOGISTIC_ORDINAL ? STR_TITLE_ORDINAL_LOGISTIC
                                                    : STR_TITLE_NOMINAL_LOGISTIC;
    std::vector<INT4> predictors = S.predictors;
    mSetTitleTwoLists(title, S.responses.data(), static_cast<INT4>(S.responses.size()), predictors.data(),
                      static_cast<INT4>(predictors.size()));
    mEchoPendingCommand();
    mImportantOutput();
    if (g_SessionControl.bFitConstant == 0)
        forcedLine(S.probit ? "* NOTE * Probit Analysis ignores the NoConstant command."
                            : "* NOTE * Logistic Regression ignores the NoConstant command.");
    if (analysis != nullptr) {
        analysis->run(S, L);
        return;
    }
    // The history lines go out as the fit makes them.
    if (S.brief > 0 && S.history)
        options.history = mPutIterationLine;
    const bool done = S.kind != LOGISTIC_BINARY                 ? multinomialFit(options, fit)
                      : S.selection == LOGISTIC_SELECT_NONE     ? singleFit(options, fit)
                      : S.selection == LOGISTIC_SELECT_LR_TESTS ? likelihoodRatioTests(options, fit)
                                                                : selectTerms(options, fit);
    if (!done) {
        mQueueMessage(0, ERROR_MSG);
        return;
    }
    if (S.kind == LOGISTIC_BINARY)
        storeBinaryDiagnostics(fit);
    else
        storeMultinomialDiagnostics(fit);
    std::vector<double> se(fit.variance.size(), kMissingValue);
    for (std::size_t i = 0; i < se.size(); ++i)
        se[i] = mStandardErrorOrMissing(fit.variance[i]);
    storeColumn(S.storeCoef, fit.theta);
    if (!fit.singular)
        storeColumn(S.storeSeco, se);
    if (S.storeLogl != 0)
        mStoreResultConstant(S.storeLogl, fit.ll);
    if (S.storeInverse != 0 && !fit.singular && !fit.inverse.empty()) {
        const INT4 n = static_cast<INT4>(fit.theta.size());
        mAllocMatrixStorage(n, n, S.storeInverse, 0, 1, g_CellStore);
        if (mGetErrorCount() > 0)
            return;
        const INT4 at = mGetVarOffsetByRef(MATRIX_VARIABLE, S.storeInverse);
        for (INT4 i = 0; i < n; ++i)
            for (INT4 j = 0; j < n; ++j)
                g_CellStore.setReal(mElementIndex(at, n, i + 1, j + 1),
                                    fit.inverse[static_cast<std::size_t>(i) * n + j]);
    }
    if ((S.storeSeco != 0 || S.storeInverse != 0) && fit.singular) {
        forcedLine("* Note * Variance/Covariance matrix and standard error of");
        forcedLine("       * estimated coefficients do not exist.");
        forcedLine("       * Storage of these results is not done.");
        forcedLine("");
    }
}
