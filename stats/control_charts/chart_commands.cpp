#include "stats/control_charts/chart_commands.h"

#include "base/missing_checks.h"
#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/output_section.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/files/graph_file_commands.h"
#include "graph/kit/range_error.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/keyword_levels.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/session_control.h"
#include "services/statement_state.h"
#include "services/test_defaults.h"
#include "stats/basic/basic_support.h"
#include "stats/control_charts/chart_driver.h"
#include "stats/control_charts/chart_graph_elements.h"
#include "stats/control_charts/chart_settings.h"
#include "stats/eda/text_argument.h"
#include "worksheet/text_cells.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr INT4 kChartCommandsMaxSubcommandLines = 5000;
// After TEST's own lines: 1 when they ended the command's subcommand lines, 0 when the enclosing
// list reads on, -1 when TEST read no lines of its own.
INT4 g_linesEnded = -1;
constexpr double kMaxCount = 2147000000.0;
ControlChartSettings& S = g_ControlChartSettings;

void fail(INT4 message) {
    mQueueMessage(message, ERROR_MSG);
}

void errorLine(std::string_view text) {
    mPutErrorLine(static_cast<INT4>(text.size()), text);
}

void warningLine(std::string_view text) {
    mLinePutText(text);
    mLineEndAsError();
}

INT4 args() {
    return g_StatementState.iArgCount;
}

bool isColumn(INT4 i) {
    return mGetArgKind(i) == ARG_COLUMN;
}
bool isConstant(INT4 i) {
    return mGetArgKind(i) == ARG_NUMBER || mGetArgKind(i) == ARG_CONSTANT;
}

INT4 rows(INT4 column) {
    return mGetRCRowCtByRef(COLUMN_VARIABLE, column);
}

std::vector<double> columnValues(INT4 column) {
    const INT4 n = std::max(0, rows(column));
    std::vector<double> v(static_cast<std::size_t>(n));
    if (n > 0)
        g_CellStore.copyReals(mGetVarOffsetByRef(COLUMN_VARIABLE, column) + 1, n, v.data());
    return v;
}

bool anyPresent(INT4 column) {
    const INT4 n = rows(column);
    for (INT4 r = 1; r <= n; ++r)
        if (mIsPresentValue(mColumnValue(column, r)))
            return true;
    return false;
}

// Non-negative whole counts within 0.01, at most the largest count.
bool countColumn(INT4 column, std::string_view notInteger) {
    for (double x : columnValues(column)) {
        if (!mIsPresentValue(x))
            continue;
        if (x > kMaxCount) {
            errorLine(mStringText(MSG_VALUE_S_IN_COLUMN_TOO_LARGE));
            return false;
        }
        if (x < -0.01 || std::fabs(x - std::nearbyint(x)) > 0.01) {
            errorLine(notInteger);
            return false;
        }
    }
    if (!anyPresent(column)) {
        fail(MSG_INVALID_DATA);
        return false;
    }
    return true;
}

// Subgroups of a constant size k over `length` rows.
void constantSubgroups(INT4 k, INT4 length) {
    S.subSize.clear();
    S.subStart.clear();
    for (INT4 start = 0; start < length; start += k) {
        S.subStart.push_back(start);
        S.subSize.push_back(std::min(k, length - start));
    }
    S.N = static_cast<INT4>(S.subSize.size());
}

bool subcommandsFollow() {
    return mAreSubcommands() != 0;
}

// ---- subcommands

std::vector<double> numberList(INT4 first, std::string_view wrongList, std::string_view notNumeric,
                               std::string_view noData, bool& ok) {
    std::vector<double> out;
    ok = false;
    const INT4 n = args();
    if (n >= first && isColumn(first)) {
        if (n > first) {
            errorLine(wrongList);
            return out;
        }
        const INT4 c = mGetArgId(first);
        if (mIsRCVarAlpha(COLUMN_VARIABLE, c) != 0) {
            errorLine(notNumeric);
            return out;
        }
        if (rows(c) < 1) {
            errorLine(noData);
            return out;
        }
        out = columnValues(c);
    } else {
        for (INT4 i = first; i <= n; ++i) {
            if (!isConstant(i)) {
                errorLine(wrongList);
                return out;
            }
            out.push_back(mGetArgReal(i));
        }
        if (mGetErrorCount() > 0)
            return out;
    }
    for (double x : out)
        if (!mIsPresentValue(x)) {
            errorLine(mStringText(MSG_MISSING_VALUE_NOT_ALLOWED));
            return out;
        }
    ok = true;
    return out;
}

void historicalWithBoxCox(bool mean) {
    mLinePutText("* ERROR * You cannot specify historical parameters with ");
    mLinePutText("Box-Cox transformation.");
    mLineEndAsError();
    if (mean)
        warningLine("          The mean must be estimated from the data.");
    else
        warningLine("          The standard deviation must be estimated from the data.");
    fail(0);
}

bool readParameter(INT4 which) { // 0 MU, 1 SIGMA, 2 P
    if (which < 2 && !S.boxcox.empty()) {
        historicalWithBoxCox(which == 0);
        return false;
    }
    if (S.estimateGiven)
        warningLine(std::string("* WARNING * ") + mStringText(MSG_WARNING_ESTIMATE_SUBCOMMAND_WAS_SPECIFIED));
    bool ok = false;
    static const char* const kWrong[] = {"Wrong MU parameter list.", "Wrong SIGMA parameter list",
                                         "Wrong P parameter list."};
    static const char* const kNumeric[] = {"MU must be a numerical column.",
                                           "SIGMA must be a numerical column ",
                                           "P must be a numerical column."};
    static const char* const kNoData[] = {"No data in MU column.", "No data in SIGMA column",
                                          "No data in P column."};
    std::vector<double> v = numberList(1, kWrong[which], kNumeric[which], kNoData[which], ok);
    if (!ok)
        return false;
    if (which == 0 && (S.kind == CHART_C || S.kind == CHART_U) && v.front() <= 0) {
        errorLine(mStringText(MSG_EXPECTING_POSITIVE_INTEGER));
        return false;
    }
    if (which == 1)
        for (double x : v)
            if (x <= 0) {
                errorLine(mStringText(MSG_SIGMA_MUST_BE_A_POSITIVE_REAL));
                return false;
            }
    if (which == 2)
        for (double x : v)
            if (x < 0 || x > 1) {
                errorLine(mStringText(MSG_P_VALUE_MUST_BE_BETWEEN_0_AND_1));
                return false;
            }
    if (which == 0) {
        S.mu = v;
        S.muGiven = true;
    } else if (which == 1) {
        S.sigma = v;
        S.sigmaGiven = true;
        S.rbar = false;
    } else {
        S.p = v;
        S.muGiven = true;
    }
    return true;
}

bool readBoxCox() {
    if (S.muGiven || S.sigmaGiven) {
        mLinePutText("* ERROR * You cannot specify historical parameters with ");
        mLinePutText("Box-Cox transformation.");
        mLineEndAsError();
        fail(0);
        return false;
    }
    bool ok = false;
    std::vector<double> v = numberList(1, "Wrong BOXCOX parameter list.",
                                       "BOXCOX must be a numerical column.", "No data in BOXCOX column.", ok);
    if (!ok)
        return false;
    for (double x : v)
        if (x < -5 || x > 5) {
            errorLine(mStringText(MSG_THE_BOX_COX_TRANSFORMATION_PARAMETER));
            S.boxcox.clear();
            return false;
        }
    S.boxcox = v;
    S.lambda = v.back();
    return true;
}

bool readEstimateList(bool estimate) {
    std::vector<INT4> numbers;
    const INT4 n = args();
    if (n >= 1 && isColumn(1)) {
        if (n > 1) {
            fail(MSG_ILLEGAL_SEQUENCE);
            return false;
        }
        for (double x : columnValues(mGetArgId(1))) {
            if (!mIsPresentValue(x) || std::nearbyint(x) < 1) {
                fail(MSG_ARGUMENTS_TOO_SMALL);
                return false;
            }
            numbers.push_back(static_cast<INT4>(std::nearbyint(x)));
        }
    } else {
        for (INT4 i = 1; i <= n; ++i)
            numbers.push_back(mGetArgInteger(i));
        if (mGetErrorCount() > 0)
            return false;
        for (INT4 x : numbers)
            if (x < 1) {
                fail(MSG_ARGUMENTS_TOO_SMALL);
                return false;
            }
    }
    std::sort(numbers.begin(), numbers.end());
    const auto end = std::unique(numbers.begin(), numbers.end());
    if (end != numbers.end()) {
        warningLine(std::string("* WARNING * ") + mStringText(MSG_WARNING_DUPLICATE_VALUES_FOR_ESTIMATE_OR));
        numbers.erase(end, numbers.end());
    }
    S.ranges.clear();
    if (estimate) {
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (i == 0 || numbers[i] != numbers[i - 1] + 1)
                S.ranges.push_back({numbers[i], numbers[i]});
            else
                S.ranges.back().second = numbers[i];
        }
    } else {
        INT4 from = 1;
        for (INT4 x : numbers) {
            if (x > from)
                S.ranges.push_back({from, x - 1});
            from = x + 1;
        }
        S.ranges.push_back({from, -S.N});
    }
    S.estimateGiven = true;
    return true;
}

bool readTestList() {
    S.tests.clear();
    std::vector<INT4> numbers;
    const INT4 n = args();
    if (n >= 1 && isColumn(1)) {
        if (n > 1) {
            fail(MSG_ILLEGAL_ARGUMENT_COUNT);
            return false;
        }
        const INT4 c = mGetArgId(1);
        if (rows(c) < 1) {
            fail(MSG_NO_DATA);
            return false;
        }
        for (double x : columnValues(c)) {
            if (!mIsPresentValue(x)) {
                fail(MSG_MISSING_DATA);
                return false;
            }
            if (x < 0) {
                fail(MSG_INVALID_DATA);
                return false;
            }
            numbers.push_back(static_cast<INT4>(std::nearbyint(x)));
        }
    } else {
        for (INT4 i = 1; i <= n; ++i)
            numbers.push_back(mGetArgInteger(i));
        if (mGetErrorCount() > 0)
            return false;
    }
    bool duplicate = false;
    std::vector<INT4> list;
    for (INT4 t : numbers) {
        if (std::find(list.begin(), list.end(), t) != list.end()) {
            duplicate = true;
            continue;
        }
        // tests are numbered 1 to 8; negative numbers name no test
        if (t > 8 || list.size() == 8 || t < 0) {
            errorLine(mStringText(MSG_MAXIMUM_NUMBER_OF_TESTS_8));
            return false;
        }
        list.push_back(t);
    }
    if (duplicate)
        warningLine(std::string("* WARNING * ") + mStringText(MSG_WARNING_DUPLICATE_VALUES_IGNORED));
    if (std::find(list.begin(), list.end(), 0) != list.end())
        list.clear();
    const bool fewTests = S.kind >= CHART_S && S.kind <= CHART_C;
    if ((fewTests || S.kind == CHART_MR) &&
        std::any_of(list.begin(), list.end(), [](INT4 t) { return t > 4; })) {
        errorLine(mStringText(MSG_TESTS_5_8_NOT_APPROPRIATE));
        return false;
    }
    S.tests = list;
    return true;
}

// TEST's sub-subcommand STORE C C (graphics): the columns that receive the failed points and
// their lowest failed tests. A keyword of the enclosing list is handed back to it.
bool readTestStorage() {
    static constexpr char kWords[] = "STOR";
    static constexpr INT4 kCodes[1] = {2220};
    mBeginKeywordList(2, "@@@@", 1);
    mAddKeywordGroup(kWords, 1);
    bool lastKeywordLine = false;
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 1,
        .maxLines = 30000,
        .bypassToOuterList = true,
        .beforeLine = [] { mResetKeywordList(); },
        .onKeyword =
            [&](SubcommandLine& line) {
                S.testStore[0] = mGetArgId(1);
                S.testStore[1] = mGetArgId(2);
                lastKeywordLine = line.last != 0;
                return SubcommandStep::Next;
            },
    });
    bool ok = true;
    switch (end) {
    case SubcommandEnd::Finished:
        g_linesEnded = lastKeywordLine || mPendingKeyword() == 0 ? 1 : 0;
        break;
    case SubcommandEnd::Aborted:
        S.abort = true;
        ok = false;
        break;
    case SubcommandEnd::Refused:
        g_linesEnded = 1;
        break;
    default:
        break;
    }
    mEndKeywordList();
    return ok;
}

// A quoted text as written between the line's quotes (512 characters at most); an empty text
// or a fault fails the subcommand.
bool readText(std::string& out) {
    std::string text;
    INT4 length = 0, error = 0, end = 1;
    mReadTextArgument(0, 512, text, length, error, end);
    g_linesEnded = end;
    if (error != 0)
        return false;
    if (length < 1) {
        if (!mInputAtInteractiveTerminal())
            errorLine(mStringText(MSG_SUBCOMMAND_ERROR));
        return !mInputAtInteractiveTerminal();
    }
    out = text;
    return true;
}

bool applies(std::initializer_list<INT4> kinds) {
    if (std::find(kinds.begin(), kinds.end(), S.kind) != kinds.end())
        return true;
    errorLine(mStringText(MSG_SUBCOMMAND_DOES_NOT_APPLY));
    return false;
}

// HLIN: up to 19 reference lines, each a value or a column.
bool readReferenceLines() {
    const INT4 n = args();
    if (n < 1 || n > 19) {
        errorLine(mStringText(MSG_WRONG_NUMBER_OF_ARGUMENTS_2));
        return false;
    }
    S.hlines.clear();
    for (INT4 i = 1; i <= n; ++i) {
        if (isColumn(i)) {
            S.hlines.push_back({3, static_cast<double>(mGetArgId(i))});
        } else if (isConstant(i)) {
            const double v = mGetArgReal(i);
            if (!mIsPresentValue(v)) {
                errorLine(mStringText(MSG_MISSING_VALUE_NOT_ALLOWED));
                return false;
            }
            S.hlines.push_back({1, v});
        } else {
            errorLine(mStringText(MSG_WRONG_ARGUMENT_TYPE));
            return false;
        }
    }
    return mGetErrorCount() == 0;
}

// SLIMITS: up to 19 sigma multiples, made positive and sorted; none given: 3.
bool readSigmaMultiples() {
    const INT4 n = args();
    std::vector<double> v;
    if (n > 19) {
        errorLine(mStringText(MSG_WRONG_NUMBER_OF_ARGUMENTS_2));
        return false;
    }
    if (n >= 1 && isColumn(1)) {
        if (n > 1) {
            fail(MSG_ILLEGAL_ARGUMENT_COUNT);
            return false;
        }
        v = columnValues(mGetArgId(1));
        // a column of 20 or more values gives no multiples
        if (v.size() >= 20)
            v.clear();
    } else {
        for (INT4 i = 1; i <= n; ++i) {
            if (!isConstant(i)) {
                fail(MSG_ILLEGAL_ARGUMENT_COUNT);
                return false;
            }
            v.push_back(mGetArgReal(i));
        }
    }
    for (double& x : v) {
        if (!mIsPresentValue(x)) {
            errorLine(mStringText(MSG_MISSING_VALUE_NOT_ALLOWED));
            return false;
        }
        x = std::fabs(x);
    }
    if (S.graphics && S.slimGiven)
        warningLine("* NOTE  * Previous SLIMITS ignored");
    std::sort(v.begin(), v.end());
    if (v.empty() && S.slim.empty())
        v = {3.0};
    if (!v.empty())
        S.slim = v;
    S.slimGiven = true;
    if (S.graphics) {
        INT4 ignored = 0, abort = 0;
        mReadLimitLineElement(ignored, abort);
        return ignored == 0 && abort == 0;
    }
    return true;
}

// XSTART: the first and last points of the character chart.
bool readXRange() {
    const INT4 n = args();
    if (n < 1 || n > 2) {
        errorLine(mStringText(MSG_WRONG_NUMBER_OF_ARGUMENTS_2));
        return false;
    }
    INT4 a = mGetArgInteger(1);
    INT4 b = n == 2 ? mGetArgInteger(2) : S.N;
    if (mGetErrorCount() > 0)
        return false;
    b = std::min(b, S.N);
    if (a < 1) {
        mLinePutText(std::string("* WARNING * ") + mStringText(MSG_WARNING_X_START_OUT_OF_BOUNDS));
        mLinePutText(" Assumed to be 1");
        mLineEndAsError();
        a = 1;
    }
    if (a > b) {
        mLinePutText(std::string("* WARNING * ") + mStringText(MSG_WARNING_X_START_GREATER_THAN_X_MAX));
        mLinePutText(" Ignored.");
        mLineEndAsError();
        S.xStart = 1;
        S.xEnd = S.N;
        S.xRangeGiven = false;
        return true;
    }
    S.xStart = a;
    S.xEnd = b;
    S.xRangeGiven = true;
    return true;
}

// YSTART: the start and end of the character chart's vertical axis.
bool readYRange() {
    const INT4 n = args();
    if (n < 1 || n > 2) {
        errorLine(mStringText(MSG_WRONG_NUMBER_OF_ARGUMENTS_2));
        S.yRangeGiven = false;
        return false;
    }
    const double a = mGetArgReal(1);
    const double b = n == 2 ? mGetArgReal(2) : -1e30;
    if (!mIsPresentValue(a) || !mIsPresentValue(b)) {
        errorLine(mStringText(MSG_MISSING_VALUE_NOT_ALLOWED));
        return false;
    }
    if (n == 2 && a > b) {
        warningLine(std::string("* WARNING * ") +
                    mStringText(MSG_WARNING_Y_START_GREATER_THAN_Y_END_IGNORED));
        S.yStart = 1e30;
        S.yEnd = -1e30;
        return true;
    }
    S.yStart = a;
    S.yEnd = b;
    S.yRangeGiven = true;
    return true;
}

// SUBG: the subgroup sizes the limits use, a constant or a column of one row per subgroup.
bool readSubgroupSizes() {
    const INT4 n = args();
    if (!applies({1, 2, 3, 4, 5, 6, 8, 11}))
        return false;
    if (n != 1) {
        errorLine(mStringText(MSG_WRONG_NUMBER_OF_ARGUMENTS_2));
        return false;
    }
    std::vector<double> v;
    if (isColumn(1)) {
        const INT4 c = mGetArgId(1);
        if (rows(c) != S.N) {
            errorLine(mStringText(MSG_SIZE_OF_COLUMN_NOT_EQUAL_TO_SIZE_OF_DATA));
            return false;
        }
        v = columnValues(c);
        S.subgKind = 3;
        S.subgValue = c;
    } else if (isConstant(1)) {
        v = {mGetArgReal(1)};
        S.subgKind = 1;
        S.subgValue = v.front();
    } else {
        errorLine(mStringText(MSG_WRONG_ARGUMENT_TYPE));
        return false;
    }
    for (double x : v) {
        if (!mIsPresentValue(x))
            continue;
        if (x > kMaxCount) {
            errorLine(mStringText(MSG_VALUE_TOO_LARGE_2));
            return false;
        }
        const bool ok = S.kind == CHART_U ? x > 0 : x >= 0.99 && std::fabs(x - std::nearbyint(x)) <= 0.01;
        if (!ok) {
            errorLine(mStringText(MSG_EXPECTING_POSITIVE_INTEGER));
            return false;
        }
    }
    S.subgGiven = true;
    return true;
}

// RSUB: subgroups laid out across columns, one subgroup per row.
bool readRowSubgroups() {
    const INT4 n = args();
    if (!applies({1, 2, 3, 8, 11}))
        return false;
    const INT4 length = rows(mGetArgId(1));
    for (INT4 i = 2; i <= n; ++i)
        if (rows(mGetArgId(i)) != length) {
            fail(MSG_EQUAL_LENGTHS_REQUIRED);
            return false;
        }
    S.rsubColumns.clear();
    S.rsubValues.clear();
    for (INT4 i = 1; i <= n; ++i)
        S.rsubColumns.push_back(mGetArgId(i));
    for (INT4 r = 1; r <= length; ++r)
        for (INT4 c : S.rsubColumns)
            S.rsubValues.push_back(mColumnValue(c, r));
    S.subSize.assign(static_cast<std::size_t>(length), n);
    S.subStart.clear();
    for (INT4 r = 0; r < length; ++r)
        S.subStart.push_back(r * n);
    S.N = length;
    S.subgroupSize = n;
    S.rsub = true;
    S.columns = {S.rsubColumns.front()};
    return true;
}

// VALUES: the values of the HPROCESS column at which new stages begin.
bool readStageValues() {
    const INT4 n = args();
    if (S.kind == CHART_MA || S.kind == CHART_EWMA) {
        warningLine(std::string("* WARNING * ") + mStringText(MSG_WARNING_VALUE_SUBCOMMAND_NOT_INSTALLED));
        return true;
    }
    if (S.hprocess == 0) {
        errorLine(mStringText(MSG_HPROCESS_SUBCOMMAND_MUST_COME_BEFORE));
        return false;
    }
    S.valueNumbers.clear();
    S.valueTexts.clear();
    S.valuesColumn = 0;
    if (n >= 1 && isColumn(1)) {
        if (n > 1) {
            errorLine(mStringText(MSG_WRONG_LIST_OF_VALUES));
            return false;
        }
        S.valuesColumn = mGetArgId(1);
    } else {
        INT4 texts = 0;
        for (INT4 i = 1; i <= n; ++i) {
            if (mIsTextArgument(i) == 1) {
                const INT4 ref = mGetTextArgumentRef(i);
                const INT4 length = mGetTextRefLength(ref);
                if (length > 80) {
                    errorLine(mStringText(MSG_INPUT_STRING_TOO_LONG));
                    return false;
                }
                std::string text(static_cast<std::size_t>(length), ' ');
                INT4 used = 0;
                mCopyTextRef(ref, length, text.data(), used);
                double time = 0;
                if (mIsRCVarAlpha(COLUMN_VARIABLE, S.hprocess) == 0 && mParseTimeArgument(i, time) == 1) {
                    S.valueNumbers.push_back(time);
                } else {
                    S.valueTexts.push_back(text.substr(0, static_cast<std::size_t>(std::max(0, used))));
                    ++texts;
                }
            } else if (isConstant(i)) {
                S.valueNumbers.push_back(mGetArgReal(i));
            } else {
                fail(MSG_CONSTANT_EXPECTED);
                return false;
            }
        }
        if (texts > 0 && !S.valueNumbers.empty()) {
            errorLine(mStringText(MSG_ALL_VALUES_MUST_BE_OF_SAME_TYPE));
            return false;
        }
    }
    S.valuesGiven = true;
    return mGetErrorCount() == 0;
}

bool handleKeyword(const std::string& word) {
    if (word == "HLIN")
        return readReferenceLines();
    if (word == "MU")
        return applies({1, 6, 7, 8, 9, 11}) && readParameter(0);
    if (word == "SIGM")
        return applies({1, 2, 3, 8, 9, 10, 11}) && readParameter(1);
    if (word == "P")
        return applies({4, 5}) && readParameter(2);
    if (word == "ESTI" || word == "OMIT")
        return readEstimateList(word == "ESTI");
    if (word == "PL") {
        warningLine(std::string("* WARNING * ") + mStringText(MSG_WARNING_PL_SUBCOMMAND_NOT_IMPLEMENTED));
        return true;
    }
    if (word == "SLIM")
        return readSigmaMultiples();
    if (word == "XSTA")
        return readXRange();
    if (word == "YSTA")
        return readYRange();
    if (word == "YINC") {
        const double v = mGetArgReal(1);
        if (!mIsPresentValue(v)) {
            errorLine(mStringText(MSG_MISSING_VALUE_NOT_ALLOWED));
            return false;
        }
        S.yIncrement = v / 5.0;
        return true;
    }
    if (word == "TEST") {
        if (!applies({1, 2, 3, 4, 5, 6, 7, 9, 10}) || !readTestList())
            return false;
        if (S.graphics && mIsSubcommandListEnded() == 0)
            return readTestStorage();
        return true;
    }
    if (word == "DEFT")
        return applies({1, 2, 3, 4, 5, 6, 7, 9, 10}) && mParseTestParameters(true, S.K);
    if (word == "FILE" || word == "NOBR")
        return true;
    if (word == "SUBG")
        return readSubgroupSizes();
    if (word == "SPAN") {
        if (!applies({8}))
            return false;
        const INT4 v = mGetArgInteger(1);
        if (mGetErrorCount() > 0 || v < 1 || v > S.N) {
            errorLine(mStringText(MSG_ILLEGAL_SPAN_ARGUMENT));
            S.span = 3;
            return false;
        }
        S.span = v;
        return true;
    }
    if (word == "RSPA") {
        if (!applies({1, 8, 9, 10, 11}))
            return false;
        const INT4 v = mGetArgInteger(1);
        if (mGetErrorCount() > 0 || v < 2 || v > S.N) {
            errorLine(mStringText(MSG_ILLEGAL_RSPAN_ARGUMENT));
            S.rspan = 2;
            S.rspanState = 0;
            return false;
        }
        S.rspan = v;
        S.rspanState = 1;
        return true;
    }
    if (word == "WEIG") {
        if (!applies({11}))
            return false;
        const double v = mGetArgReal(1);
        if (!(v > 0 && v <= 1)) {
            errorLine(mStringText(MSG_ILLEGAL_WEIGHT_ARGUMENT_DEFAULT_IS_0_2));
            S.weight = 0.2;
            return false;
        }
        S.weight = v;
        return true;
    }
    if (word == "TITL") {
        std::string text;
        if (!readText(text))
            return false;
        if (S.titles.size() >= 3) {
            warningLine(std::string("* WARNING * ") +
                        mStringText(MSG_WARNING_MAXIMUM_NUMBER_OF_TITLES_IS_3_TITLE));
            return true;
        }
        S.titles.push_back(text);
        S.titlesGiven = true;
        return true;
    }
    if (word == "FOOT") {
        std::string text;
        if (!readText(text))
            return false;
        if (S.footnotes.size() >= 2) {
            mLinePutText(std::string("* WARNING * ") + mStringText(MSG_WARNING_MAXIMUM_NUMBER_OF_FOOTNOTES));
            mLinePutText(" is 2, footnote ignored");
            mLineEndAsError();
            return true;
        }
        S.footnotes.push_back(text);
        return true;
    }
    if (word == "XLAB")
        return readText(S.xLabel);
    if (word == "YLAB")
        return readText(S.yLabel);
    if (word == "HLAB" || word == "VLAB" || word == "MODE" || word == "COLO" || word == "ORIG" ||
        word == "WIDT" || word == "HEIG") {
        errorLine(mStringText(MSG_SUBCOMMAND_IN_ERROR_SUBCOMMAND_IGNORED));
        return false;
    }
    if (word == "RBAR") {
        if (!applies({1, 3, 8, 11}))
            return false;
        if (!S.sigmaGiven)
            S.rbar = true, S.sbar = false;
        return true;
    }
    if (word == "SBAR") {
        if (!applies({1, 2, 8, 11}))
            return false;
        if (!S.sigmaGiven)
            S.sbar = true, S.rbar = false;
        return true;
    }
    if (word == "MMR") {
        if (!applies({1, 8, 9, 10, 11}))
            return false;
        if ((S.kind == CHART_XBAR || S.kind == CHART_MA || S.kind == CHART_EWMA) && S.subgroupSize > 1) {
            errorLine(mStringText(MSG_SUBGROUP_SIZE_MUST_BE_1));
            S.mmr = false;
            return false;
        }
        S.mmr = true;
        return true;
    }
    if (word == "RSUB")
        return readRowSubgroups();
    if (word == "PARA") {
        if (!applies({1, 4, 6}))
            return false;
        S.paraColumn = mGetArgId(1);
        return true;
    }
    if (word == "GSAV") {
        INT4 ignored = 0, abort = 0;
        mReadGsaveSubcmd(ignored, abort);
        if (ignored != 0 || abort != 0 || mGetErrorCount() > 0)
            return false;
        S.saveGraph = g_GraphSaveMode > 0;
        S.saveName = g_GsaveFileName;
        return true;
    }
    if (word == "CONN" || word == "SYMB" || word == "STAM") {
        INT4 ignored = 0, abort = 0;
        if (word == "CONN")
            mReadChartConnectElement(ignored, abort);
        else if (word == "SYMB")
            mReadChartSymbolElement(ignored, abort);
        else
            mReadStampElement(ignored, abort);
        return ignored == 0 && abort == 0;
    }
    if (word == "NOCH") {
        S.noChart = true;
        return true;
    }
    if (word == "HPRO") {
        if (S.kind == CHART_MA || S.kind == CHART_EWMA) {
            warningLine(std::string("* WARNING * ") +
                        mStringText(MSG_WARNING_HPROC_SUBCOMMAND_NOT_INSTALLED));
            return true;
        }
        S.hprocess = mGetArgId(1);
        return true;
    }
    if (word == "VALU")
        return readStageValues();
    if (word == "BOXC") {
        if (S.kind >= CHART_P && S.kind <= CHART_C) {
            warningLine(std::string("* WARNING * ") +
                        mStringText(MSG_WARNING_BOXCOX_SUBCOMMAND_NOT_INSTALLED));
            return true;
        }
        return readBoxCox();
    }
    return true;
}

// Keyword tables of the character and graphics versions, with their argument patterns.
constexpr char kCharWords[] = "HLINMU  SIGMESTIOMITPL  SLIMXSTAYSTAYINCTESTDEFTFILESUBGSPANRSPAWEIGTITLFOOT"
                              "XLABHLABYLABVLABP   MODECOLOORIGWIDTHEIGRBARSBARMMR RSUBPARANOBRHPROVALUBOXC";
constexpr INT4 kCharCodes[] = {1958, 1950, 1950,   1966, 1966, 1911,   961,   1216,  1211, 1113,
                               1965, 918,  -1,     1958, 1116, 1116,   1113,  -1,    -1,   -1,
                               -1,   -1,   -1,     1950, 1116, 415,    2212,  1113,  1113, 0,
                               0,    0,    101920, 1120, 0,    111120, 11968, 101950};
// The graphics version's own words, after the graph engine's graph-level words (titles,
// footnotes, axes, ticks, reference lines, annotation, regions, GSAVE).
constexpr char kGraphWords[] = "MU  SIGMESTIOMITSLIMTESTDEFTSUBGSPANRSPAWEIGP   RBARSBARMMR RSUBPARANOCH"
                               "CONNSYMBSTAMNOBRHPROVALUBOXC";
constexpr INT4 kGraphCodes[] = {1950, 1950, 1966,   1966, 961,    1965,  918,    1958, 1116,
                                1116, 1113, 1950,   0,    0,      0,     101920, 1120, 0,
                                0,    0,    111120, 0,    111120, 11968, 101950};
constexpr INT4 kGraphWordCount = 25;

} // namespace

bool mParseTestParameters(bool subcommand, double* target) {
    const INT4 n = args();
    if (n > 16) {
        fail(MSG_TOO_MANY_ARGUMENTS);
        return false;
    }
    if (n % 2 != 0) {
        fail(MSG_ILLEGAL_ARGUMENT_COUNT);
        return false;
    }
    static constexpr double kLow[8] = {1, 7, 5, 12, 2, 3, 12, 6};
    static constexpr double kHigh[8] = {6, 11, 8, 14, 4, 6, 15, 10};
    double copy[8];
    std::copy(target, target + 8, copy);
    for (INT4 i = 1; i < n; i += 2) {
        const double t = mGetArgReal(i);
        const double k = mGetArgReal(i + 1);
        if (mGetErrorCount() > 0)
            return false;
        if (!(t >= 1 && t <= 8) || t != std::nearbyint(t)) {
            mReportRangeError(2, 1, 8, 1);
            return false;
        }
        const INT4 test = static_cast<INT4>(t);
        const bool whole = test == 1 || k == std::nearbyint(k);
        if (!(k >= kLow[test - 1] && k <= kHigh[test - 1]) || !whole) {
            mReportRangeError(test == 1 ? 1 : 2, kLow[test - 1], kHigh[test - 1], 1);
            return false;
        }
        copy[test - 1] = k;
    }
    (void)subcommand;
    std::copy(copy, copy + 8, target);
    return true;
}

void mExecTestDefaults() {
    for (INT4 i = 1; i <= args(); ++i) {
        if (mIsTextArgument(i) == 1) {
            fail(MSG_ILLEGAL_TEXT_DATA);
            return;
        }
        if (!isConstant(i)) {
            fail(MSG_CONSTANT_EXPECTED);
            return;
        }
    }
    if (args() == 0) {
        mInitTestDefaults();
        return;
    }
    mParseTestParameters(false, g_DefaultTestParameters);
}

bool mReadControlChartSubcommands() {
    const bool graphics = S.graphics;
    // the graphics version: the graph engine's graph-level words first, then the chart's own
    std::string packed;
    std::vector<INT4> codes;
    INT4 graphWords = 0;
    if (graphics) {
        std::vector<std::string> words;
        mGraphKeywordTable(words, codes);
        graphWords = static_cast<INT4>(words.size());
        for (const std::string& w : words)
            packed += w;
        packed.append(kGraphWords, 4 * kGraphWordCount);
        codes.insert(codes.end(), kGraphCodes, kGraphCodes + kGraphWordCount);
    } else {
        packed.assign(kCharWords, 4 * 38);
        codes.assign(kCharCodes, kCharCodes + 38);
    }
    const INT4 count = static_cast<INT4>(codes.size());
    if (graphics)
        mBeginChartGraphElements();
    // the graphics keywords stay known to the levels of the elements and to GSAVE's own lines
    if (graphics)
        mBeginKeywordList(1, packed.data(), count);
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = packed.data(),
        .codes = codes.data(),
        .count = count,
        .maxLines = kChartCommandsMaxSubcommandLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .beforeLine =
            [&] {
                if (graphics)
                    mResetKeywordList();
            },
        .onKeyword =
            [&](SubcommandLine& line) {
                const INT4 before = mGetErrorCount();
                g_linesEnded = -1;
                mTakeLevelEnd();
                bool ok = true;
                if (line.entry() <= graphWords) {
                    INT4 ignored = 0, abort = 0;
                    mApplyGraphKeyword(line.entry(), ignored, abort, g_CellStore);
                    if (line.entry() == GKEY_GSAVE) {
                        // GSAVE's own lines may have ended the subcommands
                        if (mGsaveEndedSubcommands() >= 0)
                            line.last = mGsaveEndedSubcommands();
                        S.saveGraph = g_GraphSaveMode > 0;
                        S.saveName = g_GsaveFileName;
                    }
                    ok = ignored == 0 && abort == 0;
                } else {
                    const std::string word(packed.data() + 4 * (line.entry() - 1), 4);
                    ok = handleKeyword(word.substr(0, word.find_last_not_of(' ') + 1));
                }
                if (g_linesEnded >= 0)
                    line.last = g_linesEnded;
                // an element's sub-subcommand level may have read a line of this list, or ended
                // the subcommands
                SubcommandStep step = SubcommandStep::Next;
                switch (mTakeLevelEnd()) {
                case LevelEnd::Outer:
                    step = SubcommandStep::ReadOn;
                    break;
                case LevelEnd::Finished:
                    step = SubcommandStep::Finish;
                    break;
                case LevelEnd::Aborted:
                    S.abort = true;
                    return SubcommandStep::Stop;
                case LevelEnd::None:
                    break;
                }
                if (ok && mGetErrorCount() == before)
                    return step;
                if (mInputAtInteractiveTerminal() && line.last == 0 && step != SubcommandStep::Finish) {
                    mFlushMessages();
                    return SubcommandStep::ReadOn;
                }
                return SubcommandStep::Stop;
            },
    });
    if (graphics) {
        mEndKeywordList();
        mFinishChartGraphElements();
    }
    if (end == SubcommandEnd::Aborted) {
        S.abort = true;
        return false;
    }
    return end == SubcommandEnd::Finished && !S.abort;
}

// ---- argument readers

namespace {

// The end of an accepted reading: the chart's subcommands.
void finishChartReading(bool more, bool graphics) {
    if (mGetErrorCount() > 0)
        return;
    S.xEnd = S.N;
    // a graph's subcommand line refused outside the keyboard ends the command, as in the
    // graph commands
    if (more && !mReadControlChartSubcommands() && graphics)
        S.abort = true;
}

// The subgroups of a chart of subgroups from the subscript column: a subgroup a run of equal
// subscripts over the first `length` rows; false after an error.
bool readSubgroupSubscripts(INT4 column, INT4 length) {
    const std::vector<double> ids = columnValues(column);
    if (static_cast<INT4>(ids.size()) < length) {
        errorLine(mStringText(MSG_SUBSCRIPT_LAST_COLUMN_TOO_SHORT));
        return false;
    }
    for (INT4 r = 0; r < length; ++r)
        if (!mIsPresentValue(ids[static_cast<std::size_t>(r)])) {
            errorLine(mStringText(MSG_MISSING_VALUES_IN_LAST_COLUMN));
            return false;
        }
    for (INT4 r = 0; r < length; ++r) {
        if (r == 0 || ids[static_cast<std::size_t>(r)] != ids[static_cast<std::size_t>(r - 1)]) {
            S.subStart.push_back(r);
            S.subSize.push_back(0);
        }
        ++S.subSize.back();
    }
    S.N = static_cast<INT4>(S.subSize.size());
    S.subgroupSize = 0;
    return true;
}

// Xbar, S, R, moving average and EWMA charts: the data columns, then a subscript column or the
// subgroup size.
void readSubgroupChart(INT4 n, bool more, bool graphics) {
    if ((graphics && n > 2) || (n < 2 && (!more || n == 1))) {
        fail(MSG_ILLEGAL_ARGUMENT_COUNT);
        return;
    }
    if (n == 0) {
        finishChartReading(more, graphics);
        if (mGetErrorCount() == 0 && !S.rsub)
            fail(MSG_ILLEGAL_ARGUMENT_COUNT);
        return;
    }
    INT4 length = 0;
    for (INT4 i = 1; i < n; ++i) {
        if (!isColumn(i)) {
            fail(MSG_COLUMN_EXPECTED);
            return;
        }
        if (rows(mGetArgId(i)) < 1) {
            fail(MSG_NO_DATA);
            return;
        }
        length = std::max(length, rows(mGetArgId(i)));
        S.columns.push_back(mGetArgId(i));
    }
    if (isColumn(n)) {
        if (!readSubgroupSubscripts(mGetArgId(n), length))
            return;
    } else {
        const double k = mGetArgReal(n);
        if (mGetErrorCount() > 0)
            return;
        if (!mIsPresentValue(k) || k < 1 || k - std::trunc(k) >= 1e-12) {
            errorLine(mStringText(MSG_CONSTANT_MUST_BE_A_POSITIVE_INTEGER));
            return;
        }
        if (k > 2147000000.0) {
            errorLine(mStringText(MSG_VALUE_TOO_LARGE_3));
            return;
        }
        constantSubgroups(static_cast<INT4>(k), length);
        S.subgroupSize = static_cast<INT4>(k);
    }
    if (S.N < 1) {
        fail(MSG_NO_DATA);
        return;
    }
    finishChartReading(more, graphics);
    if (S.rsub)
        S.columns.resize(1);
}

// Individuals, moving range and C charts: one column a chart.
void readIndividualsChart(INT4 kind, INT4 n, bool more, bool graphics) {
    if (n < 1 || (graphics && n > 1)) {
        fail(MSG_ILLEGAL_ARGUMENT_COUNT);
        return;
    }
    for (INT4 i = 1; i <= n; ++i) {
        if (!isColumn(i)) {
            fail(MSG_COLUMN_EXPECTED);
            return;
        }
        const INT4 c = mGetArgId(i);
        if (rows(c) < 1) {
            fail(MSG_NO_DATA);
            return;
        }
        if (kind == CHART_C) {
            if (!countColumn(c, "Expect positive integer in column."))
                return;
        } else if (!anyPresent(c)) {
            fail(MSG_INVALID_DATA);
            return;
        }
        S.columns.push_back(c);
        S.N = std::max(S.N, rows(c));
    }
    finishChartReading(more, graphics);
}

// The sample sizes of a P, NP or U chart: the last argument, a column or a constant; false after
// an error.
bool readSampleSizes(bool u, INT4 n) {
    if (isColumn(n)) {
        const INT4 c = mGetArgId(n);
        for (double x : columnValues(c)) {
            if (!mIsPresentValue(x))
                continue;
            if (x > kMaxCount) {
                errorLine(mStringText(MSG_VALUE_S_IN_COLUMN_TOO_LARGE));
                return false;
            }
            if (u ? x <= 0 : x < 0.99 || std::fabs(x - std::nearbyint(x)) > 0.01) {
                errorLine(u ? "Expecting positive values in last column."
                            : "Expecting positive integer in last column.");
                return false;
            }
        }
        if (!anyPresent(c)) {
            fail(MSG_INVALID_DATA);
            return false;
        }
        S.sizeKind = 3;
        S.sizeValue = c;
        S.N = rows(c);
    } else if (isConstant(n)) {
        const double k = mGetArgReal(n);
        if (mGetErrorCount() > 0)
            return false;
        const bool ok = u ? mIsPresentValue(k) && k > 0
                          : mIsPresentValue(k) && k >= 0.99 && std::fabs(k - std::nearbyint(k)) <= 0.01;
        if (!ok) {
            errorLine(u ? "Expecting positive constant" : "Expecting positive integer constant");
            return false;
        }
        S.sizeKind = 1;
        S.sizeValue = u ? k : std::nearbyint(k);
    } else {
        errorLine(mStringText(MSG_LAST_ARGUMENT_NOT_COLUMN_OR_CONSTANT));
        return false;
    }
    return true;
}

// P, NP and U charts: the count columns, then the sample sizes.
void readCountChart(INT4 kind, INT4 n, bool more, bool graphics) {
    const bool u = kind == CHART_U;
    if ((n < 2 && (u || !more)) || (graphics && n > 2)) {
        fail(MSG_ILLEGAL_ARGUMENT_COUNT);
        return;
    }
    if (n < 2) {
        fail(MSG_ILLEGAL_ARGUMENT_COUNT);
        return;
    }
    if (!readSampleSizes(u, n))
        return;
    for (INT4 i = 1; i < n; ++i) {
        if (!isColumn(i)) {
            errorLine(u ? "Expecting column arguments." : "Expecting column argument.");
            return;
        }
        const INT4 c = mGetArgId(i);
        if (rows(c) < 1) {
            fail(MSG_NO_DATA);
            return;
        }
        if (!countColumn(c, "Expecting positive integer in column."))
            return;
        if (S.sizeKind == 3 && rows(c) > S.N) {
            errorLine(u ? "Length of the sample size column too short"
                        : "Length of the last column too short");
            return;
        }
        if (!u) {
            const std::vector<double> counts = columnValues(c);
            for (std::size_t r = 0; r < counts.size(); ++r) {
                const double size =
                    S.sizeKind == 1 ? S.sizeValue
                                    : mColumnValue(static_cast<INT4>(S.sizeValue), static_cast<INT4>(r + 1));
                if (mIsPresentValue(counts[r]) && mIsPresentValue(size) && counts[r] > size + 0.01) {
                    errorLine(mStringText(MSG_SAMPLE_SIZE_MUST_BE_AT_LEAST_AS_LARGE_AS));
                    return;
                }
            }
        }
        S.columns.push_back(c);
        if (S.sizeKind == 1)
            S.N = std::max(S.N, rows(c));
    }
    finishChartReading(more, graphics);
}

void readControlChart(INT4 kind) {
    const bool graphics = g_SessionControl.bProfessionalGraphics != 0;
    mResetControlChartSettings(kind, graphics);
    const INT4 n = args();
    const bool more = subcommandsFollow();
    switch (kind) {
    case CHART_XBAR:
    case CHART_S:
    case CHART_R:
    case CHART_MA:
    case CHART_EWMA:
        readSubgroupChart(n, more, graphics);
        return;
    case CHART_I:
    case CHART_MR:
    case CHART_C:
        readIndividualsChart(kind, n, more, graphics);
        return;
    default: // P, NP, U: counts and sample sizes
        readCountChart(kind, n, more, graphics);
        return;
    }
}

} // namespace

void mReadControlChart(INT4 kind) {
    mReleaseChartGraphElements();
    readControlChart(kind);
    // a reading that failed leaves nothing for the executor
    if (mGetErrorCount() > 0 || S.abort)
        mReleaseChartGraphElements();
}

void mExecControlChart(INT4 kind) {
    static constexpr INT4 kHelp[] = {0,     0,     12201, 12151, 13001, 13051,
                                     13151, 13101, 12601, 12351, 12401, 12551};
    if (mGetErrorCount() == 0 && S.kind == kind) {
        if (kHelp[kind] != 0)
            mSetLucidoraGraphId(kHelp[kind]);
        mRunControlChart();
    }
    // the chart's graph subcommands go with the command
    mReleaseChartGraphElements();
}
