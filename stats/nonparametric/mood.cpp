#include "stats/nonparametric/mood.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "columns/levels.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "services/statement_state.h"
#include "services/variable_kind.h"
#include "session/output_titles.h"
#include "stats/anova/anova_text.h"
#include "stats/anova/level_intervals.h"
#include "stats/basic/basic_support.h"
#include "stats/nonparametric/nonparametric_support.h"
#include "stats/nonparametric/sign_interval.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>

using namespace nonparametric;

CmMoodCommand g_MoodCommand;

namespace {

CmMoodCommand& M = g_MoodCommand;

constexpr INT4 TITLE_MOOD = 29029;
constexpr INT4 kMoodMaxSubcommandLines = 5000;
constexpr INT4 kLabelWidth = 8;

// A count right-justified in w columns and always after a blank, so that the two counts of a
// level (and a count after a full label) never run together into one number.
void putCountApart(INT4 n, INT4 w) {
    const INT4 digits = static_cast<INT4>(std::to_string(n).size());
    if (digits < w) {
        mLinePutInteger(n, w);
        return;
    }
    mLineSkip(1);
    mLinePutCount(n, digits);
}

// The smallest and largest value of a numeric column (0 and 0 when it has none).
void columnRange(INT4 column, double& lo, double& hi) {
    lo = hi = 0.0;
    bool any = false;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows && offset != 0; ++r) {
        const double x = g_CellStore.real(offset + r);
        if (x >= kMissingValue)
            continue;
        lo = any ? std::min(lo, x) : x;
        hi = any ? std::max(hi, x) : x;
        any = true;
    }
}

double larger(double lo, double hi) {
    return std::max(std::fabs(lo), std::fabs(hi));
}

// ---- the reader ----

// The current subcommand line as typed, without trailing blanks.
std::string currentLine() {
    const FreeReadState& r = g_FreeReadState;
    const INT4 last = std::clamp<INT4>(r.lastNonBlank, 0, static_cast<INT4>(sizeof r.lineBuffer));
    return std::string(r.lineBuffer, static_cast<std::size_t>(last));
}

// One number of the CONT line: a literal or a stored constant K n.
bool lineNumber(const std::string& token, double& value) {
    if (token.empty())
        return false;
    if (token[0] == 'K' || token[0] == 'k') {
        char* end = nullptr;
        const long k = std::strtol(token.c_str() + 1, &end, 10);
        if (end == token.c_str() + 1 || *end != '\0')
            return false;
        return mGetConstantByRef(static_cast<INT4>(k), value) == 0 && value < kMissingValue;
    }
    char* end = nullptr;
    value = std::strtod(token.c_str(), &end);
    return end != token.c_str() && *end == '\0';
}

// The CONT line: [rate] level. True with the rate and the control row set.
bool readControlLevel(SubcommandLine& line) {
    INT4 rows = 0;
    const INT4 both[4] = {COLUMN_VARIABLE, M.i4ResponseColumn, COLUMN_VARIABLE, M.i4FactorColumn};
    mCheckEqualLengths(rows, 2, both);
    if (mGetErrorCount() > 0)
        return false;
    std::string text = currentLine();
    const char end = text.empty() ? ' ' : text.back();
    if (end == ';' || end == '.')
        text.pop_back();
    // the words after the keyword
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    const std::string rest = text.substr(at);
    double rate = 0.1;
    INT4 controlRow = 0;
    if (M.bFactorIsText != 0) {
        const std::size_t open = rest.find_first_of("\"'");
        if (open == std::string::npos) {
            mPutErrorLine(mStringText(MSG_NO_CLOSING_QUOTE_OR_STRING_TOO_LONG));
            return false;
        }
        const char quote = rest[open];
        std::string level;
        std::size_t i = open + 1;
        bool closed = false;
        while (i < rest.size()) {
            if (rest[i] == quote) {
                if (i + 1 < rest.size() && rest[i + 1] == quote) {
                    i += 2; // a doubled quote adds nothing
                    continue;
                }
                closed = true;
                break;
            }
            level.push_back(rest[i++]);
        }
        if (!closed || level.size() > 80) {
            mPutErrorLine(mStringText(MSG_NO_CLOSING_QUOTE_OR_STRING_TOO_LONG));
            return false;
        }
        while (!level.empty() && level.back() == ' ')
            level.pop_back();
        for (INT4 r = 1; r <= rows && controlRow == 0; ++r)
            if (cellValue(M.i4FactorColumn, r).chars == level)
                controlRow = r;
    } else {
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && (std::isspace(static_cast<unsigned char>(rest[i])) || rest[i] == ','))
                ++i;
            const std::size_t from = i;
            while (i < rest.size() && !std::isspace(static_cast<unsigned char>(rest[i])) && rest[i] != ',')
                ++i;
            if (i > from)
                words.push_back(rest.substr(from, i - from));
        }
        if (words.empty() || words.size() > 2) {
            mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
            return false;
        }
        double values[2] = {0.0, 0.0};
        for (std::size_t w = 0; w < words.size(); ++w) {
            if (!lineNumber(words[w], values[w])) {
                mQueueMessage(MSG_CONSTANT_EXPECTED, ERROR_MSG);
                return false;
            }
        }
        double level = values[0];
        if (words.size() == 2) {
            rate = values[0];
            level = values[1];
            if (!(rate > 0.0 && rate <= 0.9)) {
                mPutErrorLine(mStringText(MSG_ILLEGAL_ERROR_RATE));
                return false;
            }
        }
        double lo = 0, hi = 0;
        columnRange(M.i4FactorColumn, lo, hi);
        const double tol = 1e-12 * std::fabs(level) + 1e-14 * larger(lo, hi);
        M.dFactorTolerance = tol;
        for (INT4 r = 1; r <= rows && controlRow == 0; ++r) {
            const double x = cellValue(M.i4FactorColumn, r).number;
            if (x < kMissingValue && std::fabs(x - level) < tol)
                controlRow = r;
        }
    }
    if (controlRow == 0) {
        mPutErrorLine(mStringText(MSG_CONTROL_LEVEL_NOT_IN_SUBSCRIPT_COLUMN));
        return false;
    }
    if (end != ';' && end != '.') {
        mLinePutText("* Subcommand does not end in . or ;");
        if (!mInputAtInteractiveTerminal()) {
            mLineEnd();
            return false;
        }
        mLinePutText(" (; assumed)");
        mLineEnd();
    }
    line.last = end == '.' ? 1 : 0;
    M.dControlRate = rate;
    M.i4ControlRow = controlRow;
    return true;
}

SubcommandStep takeMoodKeyword(SubcommandLine& line) {
    const INT4 entry = line.entry();
    bool ok = true;
    if (entry == 1 || entry == 2) {
        double rate = 0.1;
        if (g_StatementState.iArgCount >= 1)
            rate = mGetArgReal(1);
        if (!(rate > 0.0 && rate <= 0.9)) {
            mPutErrorLine(mStringText(MSG_ILLEGAL_ERROR_RATE));
            mClearMessages();
            ok = false;
        } else if (entry == 1) {
            M.dPairRate = rate;
            M.bPairwise = 1;
        } else {
            M.dGroupRate = rate;
            M.bGroups = 1;
        }
    } else if (entry == 3) {
        ok = readControlLevel(line);
    } else {
        const INT4 count = g_StatementState.iArgCount;
        if (count != 5 && count != 7) {
            mPutErrorLine(mStringText(MSG_ILLEGAL_NUMBER_OF_ARGUMENTS));
            ok = false;
        } else {
            for (INT4& c : M.CellColumns)
                c = 0;
            for (INT4 i = 1; i <= count; ++i)
                M.CellColumns[i - 1] = mGetArgId(i);
            mSetSeverityLevel(4);
        }
    }
    if (!ok) {
        line.ended = 1;
        return mInputAtInteractiveTerminal() ? SubcommandStep::ReadOn : SubcommandStep::Stop;
    }
    return entry == 3 && line.last == 0 ? SubcommandStep::ReadOn : SubcommandStep::Next;
}

// ---- the executor's steps ----

bool levelHasTest(INT4 k) {
    return M.levelSizes[static_cast<std::size_t>(k)] >= 2;
}

// Used rows, the overall median, the tolerance and the first part of the tie rule.
bool overallMedian() {
    std::vector<std::pair<double, INT4>> used;
    for (INT4 r = 1; r <= M.i4RowCount; ++r) {
        if (mIsRowInMask(r) == 0)
            continue;
        const double y = cellValue(M.i4ResponseColumn, r).number;
        if (y >= kMissingValue || cellValue(M.i4FactorColumn, r).missing())
            continue;
        used.emplace_back(y, r);
    }
    M.i4UsedCount = static_cast<INT4>(used.size());
    if (M.i4UsedCount <= 1) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return false;
    }
    std::stable_sort(used.begin(), used.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    M.rowList.clear();
    M.responses.clear();
    for (const auto& u : used) {
        M.rowList.push_back(u.second);
        M.responses.push_back(u.first);
    }
    const INT4 N = M.i4UsedCount;
    M.dOverallMedian = (M.responses[static_cast<std::size_t>((N + 1) / 2 - 1)] +
                        M.responses[static_cast<std::size_t>((N + 2) / 2 - 1)]) *
                       0.5;
    columnRange(M.i4ResponseColumn, M.dResponseMin, M.dResponseMax);
    M.dResponseFuzz = 1e-12 * std::fabs(M.dOverallMedian) + 1e-14 * larger(M.dResponseMin, M.dResponseMax);
    M.i4Below = M.i4Above = 0;
    for (double y : M.responses) {
        if (y < M.dOverallMedian - M.dResponseFuzz)
            ++M.i4Below;
        else if (y > M.dOverallMedian + M.dResponseFuzz)
            ++M.i4Above;
    }
    M.i4Equal = N - M.i4Below - M.i4Above;
    if (M.i4Below > N / 2 || M.i4Above > N / 2)
        mPutInternalError("MOOD", "086000");
    M.bTiesHigh = M.i4Above < M.i4Below && M.i4Above < N / 3 ? 1 : 0;
    return true;
}

// Levels of the factor over the row list, and their statistics.
bool levelsAndStatistics() {
    // stable sort by factor keeps the ascending responses within a level
    std::vector<std::size_t> order(M.rowList.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<CellValue> factor;
    for (INT4 r : M.rowList)
        factor.push_back(cellValue(M.i4FactorColumn, r));
    // A text factor lists its levels in its value order: each text's place in that order.
    std::vector<INT4> place(factor.size(), 0);
    if (M.bFactorIsText != 0) {
        std::map<std::string, INT4> firstRowOf; // sorted as cellLess sorts texts
        for (std::size_t i = 0; i < factor.size(); ++i) {
            const auto [at, fresh] = firstRowOf.emplace(factor[i].chars, M.rowList[i]);
            if (!fresh)
                at->second = std::min(at->second, M.rowList[i]);
        }
        std::vector<INT4> firstRows;
        for (const auto& entry : firstRowOf)
            firstRows.push_back(entry.second);
        const std::vector<INT4> inOrder = mIndexesInValueOrder(M.i4FactorColumn, firstRows, g_CellStore);
        std::vector<INT4> placeOfSorted(inOrder.size());
        for (std::size_t p = 0; p < inOrder.size(); ++p)
            placeOfSorted[static_cast<std::size_t>(inOrder[p])] = static_cast<INT4>(p);
        for (std::size_t i = 0; i < factor.size(); ++i) {
            const auto at = firstRowOf.find(factor[i].chars);
            place[i] = placeOfSorted[static_cast<std::size_t>(std::distance(firstRowOf.begin(), at))];
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return M.bFactorIsText != 0 ? place[a] < place[b] : cellLess(factor[a], factor[b]);
    });
    std::vector<INT4> rows;
    std::vector<double> ys;
    std::vector<CellValue> fs;
    for (std::size_t i : order) {
        rows.push_back(M.rowList[i]);
        ys.push_back(M.responses[i]);
        fs.push_back(factor[i]);
    }
    M.rowList.swap(rows);
    M.responses.swap(ys);
    double lo = 0, hi = 0;
    if (M.bFactorIsText == 0) {
        columnRange(M.i4FactorColumn, lo, hi);
        M.dFactorTolerance = 1e-14 * larger(lo, hi);
    }
    M.levelSizes.clear();
    M.levelStarts.clear();
    const INT4 N = M.i4UsedCount;
    std::size_t first = 0;
    double previous = M.responses[0];
    M.levelStarts.push_back(0);
    for (INT4 i = 1; i < N; ++i) {
        const std::size_t u = static_cast<std::size_t>(i);
        const double y = M.responses[u];
        bool fresh = false;
        if (M.bFactorIsText != 0) {
            fresh = fs[u].chars != fs[first].chars;
        } else {
            const double x0 = fs[first].number;
            fresh = fs[u].number > x0 + M.dFactorTolerance + 1e-12 * std::fabs(x0) ||
                    y < previous - M.dResponseFuzz - 1e-12 * std::fabs(y);
        }
        if (fresh) {
            M.levelSizes.push_back(i - static_cast<INT4>(first));
            M.levelStarts.push_back(i);
            first = u;
            previous = -kMissingValue;
        } else {
            previous = y;
        }
    }
    M.levelSizes.push_back(N - static_cast<INT4>(first));
    M.i4LevelCount = static_cast<INT4>(M.levelSizes.size());
    const INT4 levels = M.i4LevelCount;
    if (levels == 1) {
        mQueueMessage(MSG_IDENTICAL_VALUES, ERROR_MSG);
        return false;
    }
    if (levels <= M.i4Below && M.i4Above < levels && M.i4Above < M.i4Below)
        M.bTiesHigh = 1;
    if (M.bTiesHigh == 0 && M.i4Above < levels) {
        mPutErrorLine(mStringText(MSG_TOO_FEW_OBSERVATIONS_MEDIAN));
        return false;
    }
    if (M.bTiesHigh == 1 && M.i4Below < levels) {
        mPutErrorLine(mStringText(MSG_TOO_FEW_OBSERVATIONS_MEDIAN_2));
        return false;
    }
    const std::size_t L = static_cast<std::size_t>(levels);
    M.lowCounts.assign(L, 0);
    M.levelMedians.assign(L, kMissingValue);
    M.levelSpreads.assign(L, kMissingValue);
    M.i4Df = -1;
    for (INT4 k = 0; k < levels; ++k) {
        const std::size_t kk = static_cast<std::size_t>(k);
        const INT4 n = M.levelSizes[kk];
        INT4 low = 0;
        for (INT4 i = 1; i <= n; ++i) {
            const double y = mLevelResponse(k, i);
            if (M.bTiesHigh == 0 ? y <= M.dOverallMedian + M.dResponseFuzz
                                 : y < M.dOverallMedian - M.dResponseFuzz)
                ++low;
        }
        M.lowCounts[kk] = low;
        if (n >= 2)
            ++M.i4Df;
        M.levelMedians[kk] = (mLevelResponse(k, (n + 1) / 2) + mLevelResponse(k, (n + 2) / 2)) * 0.5;
        if (n >= 2) {
            const INT4 j = std::max((n + 1) / 4, 1);
            const double f = std::max((n + 1) * 0.25 - j, 0.0);
            const double q1 = (1 - f) * mLevelResponse(k, j) + f * mLevelResponse(k, j + 1);
            const double q3 = f * mLevelResponse(k, n - j) + (1 - f) * mLevelResponse(k, n - j + 1);
            if (q1 > q3 + M.dResponseFuzz + 1e-12 * (std::fabs(q1) + std::fabs(q3)))
                mPutInternalError("MOOD", "142400");
            M.levelSpreads[kk] = std::max(q3 - q1, 0.0);
        }
    }
    return true;
}

// The width of the chart and the column of a value.
struct MoodChartScale {
    INT4 width = 0, offset = 0;
    double step = 1.0, firstLabel = 0.0, origin = 0.0;
    INT4 column(double v) const { return static_cast<INT4>(std::trunc((v - origin) / step + 1.0)); }
};

void putRuler(const MoodChartScale& s) {
    std::string ruler(static_cast<std::size_t>(s.offset), '-');
    const INT4 marks = (s.width - s.offset) / 10;
    for (INT4 i = 0; i < marks; ++i)
        ruler += "+---------";
    const INT4 r = s.width - s.offset - 10 * marks;
    if (r > 0) {
        ruler.push_back('+');
        ruler.append(static_cast<std::size_t>(r - 1), '-');
    }
    mLinePutText(ruler);
}

} // namespace

double mMoodChiSquare(const std::vector<INT4>& lowCounts, const std::vector<INT4>& sizes) {
    double L = 0, U = 0;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        if (sizes[k] < 2)
            continue;
        L += lowCounts[k];
        U += sizes[k] - lowCounts[k];
    }
    double chi = 0.0;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
        if (sizes[k] < 2)
            continue;
        const double n = sizes[k];
        const double low = lowCounts[k], high = n - low;
        const double eLow = n * L / (L + U), eHigh = n * U / (L + U);
        chi += (low - eLow) * (low - eLow) / eLow + (high - eHigh) * (high - eHigh) / eHigh;
    }
    return chi;
}

double mLevelResponse(INT4 level, INT4 i) {
    return M.responses[static_cast<std::size_t>(M.levelStarts[static_cast<std::size_t>(level)] + i - 1)];
}

std::string mLevelLabel(INT4 level) {
    const INT4 row = M.rowList[static_cast<std::size_t>(M.levelStarts[static_cast<std::size_t>(level)])];
    return cellLabel(M.i4FactorColumn, cellValue(M.i4FactorColumn, row));
}

std::vector<INT4> mOrderByMedian() {
    std::vector<INT4> order;
    for (INT4 k = 0; k < M.i4LevelCount; ++k)
        order.push_back(k);
    auto median = [](INT4 k) {
        return levelHasTest(k) ? M.levelMedians[static_cast<std::size_t>(k)] : kMissingValue;
    };
    for (std::size_t pass = 0; pass + 1 < order.size(); ++pass)
        for (std::size_t i = 0; i + 1 < order.size() - pass; ++i)
            if (median(order[i + 1]) < median(order[i]))
                std::swap(order[i], order[i + 1]);
    return order;
}

void mPrintMedianIntervals(INT4 mode, double confidence) {
    const INT4 levels = M.i4LevelCount;
    mLinePageControl(levels + 4);
    M.dPlotLow = M.dPlotHigh = M.dOverallMedian;
    M.lowerLimits.assign(static_cast<std::size_t>(levels), kMissingValue);
    M.upperLimits.assign(static_cast<std::size_t>(levels), kMissingValue);
    INT4 smallest = M.i4RowCount;
    for (INT4 k = 0; k < levels; ++k) {
        const INT4 n = M.levelSizes[static_cast<std::size_t>(k)];
        if (n < 2)
            continue;
        double achieved[2] = {0, 0};
        INT4 d = 1, status = 0;
        double lambda = 0.0;
        mFindSignIntervalPosition(n, confidence, achieved, d, status, lambda);
        const double lower =
            (1 - lambda) * mLevelResponse(k, d) + lambda * mLevelResponse(k, std::min(d + 1, n));
        const double upper =
            lambda * mLevelResponse(k, std::max(n - d, 1)) + (1 - lambda) * mLevelResponse(k, n - d + 1);
        M.lowerLimits[static_cast<std::size_t>(k)] = lower;
        M.upperLimits[static_cast<std::size_t>(k)] = upper;
        M.dPlotLow = std::min(M.dPlotLow, lower);
        M.dPlotHigh = std::max(M.dPlotHigh, upper);
        smallest = std::min(smallest, n);
    }
    MoodChartScale s;
    s.width = std::clamp(mGetOutputWidthE() - 40, 19, 37);
    mChooseChartScale(M.dPlotLow, M.dPlotHigh, s.width, s.step, s.firstLabel, s.offset);
    s.origin = s.firstLabel - (s.offset + 0.5) * s.step;
    const INT4 d1 = decimalsFor(larger(M.dResponseMin, M.dResponseMax), 6);
    const INT4 d2 = decimalsFor(M.dPlotHigh - M.dPlotLow, 3, 5);
    M.i4Decimals = std::min(d1, d2);
    const INT4 axisDecimals = decimalsFor(10.0 * s.step, 2, M.i4Decimals);
    std::vector<INT4> order;
    if (mode == 1) {
        order = mOrderByMedian();
    } else {
        for (INT4 k = 0; k < levels; ++k)
            order.push_back(k);
    }
    // the labels: 8 characters, or as many more as tell the levels apart; the rest of each line
    // moves right by as much
    std::vector<std::string> labels;
    for (INT4 k = 0; k < levels; ++k)
        labels.push_back(mLevelLabel(k));
    const INT4 labelWidth = std::max(kLabelWidth, mDistinctTextWidth(labels, kLabelWidth));
    const INT4 extra = labelWidth - kLabelWidth;
    mLineSkip(40 + extra);
    mLinePutText("Individual ");
    mLinePutFixed(confidence * 100.0, 0, 1);
    mLinePutText("% CIs");
    mLineEnd();
    mLinePutText(nameField(M.i4FactorColumn));
    mLineSkip(extra);
    mLinePutText(M.bTiesHigh == 0 ? "   N<=    N>" : "    N<   N>=");
    mLinePutText("   Median    Q3-Q1");
    mLineSkip(2);
    putRuler(s);
    mLineEnd();
    for (INT4 k : order) {
        const std::size_t kk = static_cast<std::size_t>(k);
        const INT4 n = M.levelSizes[kk];
        mLinePutText(fitField(mLevelLabel(k), labelWidth, false));
        putCountApart(M.lowCounts[kk], 6);
        putCountApart(n - M.lowCounts[kk], 6);
        mLineSkip(1);
        mLinePutNonzero(M.levelMedians[kk], 8, M.i4Decimals);
        if (n < 2) {
            mLinePutText("  Not used");
            mLineEnd();
            continue;
        }
        mLineSkip(1);
        mLinePutNonzero(M.levelSpreads[kk], 8, M.i4Decimals);
        // the chart: columns 41 on
        const INT4 lo = s.column(M.lowerLimits[kk]), hi = s.column(M.upperLimits[kk]);
        const INT4 mid = s.column(M.levelMedians[kk]);
        std::string chart(static_cast<std::size_t>(std::max({hi, lo, mid, 1})) + 1, ' ');
        auto put = [&](INT4 c, char ch) {
            if (c >= 1 && static_cast<std::size_t>(c) <= chart.size())
                chart[static_cast<std::size_t>(c - 1)] = ch;
        };
        for (INT4 c = lo; c <= hi - 1; ++c)
            put(c, '-');
        put(lo, '(');
        put(hi, ')');
        put(mid, '+');
        while (!chart.empty() && chart.back() == ' ')
            chart.pop_back();
        mLineSkip(2);
        mLinePutText(chart);
        mLineEnd();
    }
    mLineSkip(40 + extra);
    putRuler(s);
    mLineEnd();
    const INT4 marks = (s.width - s.offset) / 10 + ((s.width - s.offset) % 10 > 0 ? 1 : 0);
    mLineSkip(s.offset + 33 + extra);
    // a tick that the decimals would label 0 (a chart of data near 1E-6) gets digits of its own
    mLinePutNonzero(mChartTickValue(s.firstLabel, 10.0 * s.step, 0), 8, axisDecimals);
    for (INT4 i = 1; i < marks; ++i) {
        mLineSkip(2);
        mLinePutNonzero(mChartTickValue(s.firstLabel, 10.0 * s.step, i), 8, axisDecimals);
    }
    mLineEnd();
    if (mode == 0) {
        mLinePutText("Overall median = ");
        mLinePutNonzero(M.dOverallMedian, 0, M.i4Decimals);
        mLineEnd();
    }
    const double z = -mNormalQuantileChecked((1.0 - confidence) / 2.0);
    INT4 m = smallest;
    while (m <= 1000 && !((m + 1) / 2.0 - z * std::sqrt(static_cast<double>(m)) / 2.0 >= 0.9999))
        ++m;
    m = std::min(m, 1000);
    if (smallest < m) {
        mLineEnd();
        mLinePutText("* NOTE * Levels with < ");
        mLinePutInteger(m, 0);
        mLinePutText(" observations have confidence < ");
        mLinePutFixed(confidence * 100.0, 0, 1);
        mLinePutText("%");
        mLineEnd();
    }
    mLineEnd();
}

void mReadMood() {
    M = CmMoodCommand{};
    mSetSeverityLevel(3);
    const INT4 count = mGetArgCount();
    if (count < 2 || count > 4) {
        mQueueMessage(MSG_ILLEGAL_ARGUMENT_COUNT, ERROR_MSG);
        M.abort = true;
        return;
    }
    if (count > 2)
        mSetSeverityLevel(4);
    for (INT4 i = 1; i <= count; ++i) {
        if (mGetArgKind(i) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            M.abort = true;
            return;
        }
    }
    M.i4ResponseColumn = mGetArgId(1);
    M.i4FactorColumn = mGetArgId(2);
    M.i4ResidualColumn = count >= 3 ? mGetArgId(3) : 0;
    M.i4FitsColumn = count >= 4 ? mGetArgId(4) : 0;
    M.bFactorIsText = mGetRCCharCtByRef(COLUMN_VARIABLE, M.i4FactorColumn) > 0 ? 1 : 0;
    if (mAreSubcommands() == 0)
        return;
    static constexpr char kWords[] = "PAIRLAYECONTCELL";
    static constexpr INT4 kCodes[] = {111, 111, PATTERN_OWN_SCAN, 1920};
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kWords,
        .codes = kCodes,
        .count = 4,
        .maxLines = kMoodMaxSubcommandLines,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takeMoodKeyword,
    });
    if (end == SubcommandEnd::Aborted || end == SubcommandEnd::Refused || end == SubcommandEnd::Stopped)
        M.abort = true;
}

void mExecMood() {
    if (M.abort || mGetErrorCount() > 0)
        return;
    mImportantOutput();
    if (mGetRCCharCtByRef(COLUMN_VARIABLE, M.i4ResponseColumn) > 0) {
        mPutErrorLine(mStringText(MSG_ILLEGAL_USE_OF_TEXT_DATA));
        return;
    }
    const INT4 both[4] = {COLUMN_VARIABLE, M.i4ResponseColumn, COLUMN_VARIABLE, M.i4FactorColumn};
    mCheckEqualLengths(M.i4RowCount, 2, both);
    if (mGetSevereErrorCount() > 0 || mGetErrorCount() > 0)
        return;
    if (M.i4RowCount <= 4) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return;
    }
    if (!overallMedian())
        return;
    const INT4 factor[1] = {M.i4FactorColumn};
    mSetTitleOneVersusList(TITLE_MOOD, M.i4ResponseColumn, factor, 1);
    mEchoPendingCommand();
    if (!levelsAndStatistics())
        return;
    if (M.i4Df < 1) {
        mPutErrorLine(mStringText(MSG_TOO_MANY_CELLS_WITH_2_OBSERVATIONS));
        mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
        return;
    }
    const double chi = mMoodChiSquare(M.lowCounts, M.levelSizes);
    const double p = mChiSqUpperTail(M.i4Df, chi);
    mLinePageControl(M.i4LevelCount + 10);
    mLineEnd();
    mLinePutText("Mood median test for ");
    mLinePutText(aovtext::fullName(M.i4ResponseColumn, true));
    mLineEnd();
    mLineEnd();
    mLinePutText("Chi-Square = ");
    mLinePutFixed(chi, 0, 2);
    mLinePutText("   DF = ");
    mLinePutInteger(M.i4Df, 0);
    mLinePutText("   P =");
    mLinePutFixed(p, 6, 3);
    mLineEnd();
    mLineEnd();
    mPrintMedianIntervals(0, 0.95);
    if (M.i4LevelCount == 2 && levelHasTest(0) && levelHasTest(1)) {
        double lower = 0, upper = 0, achieved = 0;
        mMedianDifferenceInterval(0, 1, 0.95, lower, upper, achieved);
        mLinePutText("A ");
        mLinePutFixed(achieved * 100.0, 0, 1);
        mLinePutText("% CI for median(" + mLevelLabel(0) + ") - median(" + mLevelLabel(1) + "): ");
        putInterval(lower, upper, 0, M.i4Decimals);
        mLineEnd();
        mLineEnd();
    }
    // storage
    const std::size_t rows = static_cast<std::size_t>(M.i4RowCount);
    if (M.i4ResidualColumn != 0 || M.i4FitsColumn != 0) {
        std::vector<double> residuals(rows, kMissingValue), fits(rows, kMissingValue);
        for (INT4 k = 0; k < M.i4LevelCount; ++k) {
            const std::size_t kk = static_cast<std::size_t>(k);
            for (INT4 i = 0; i < M.levelSizes[kk]; ++i) {
                const std::size_t at = static_cast<std::size_t>(M.levelStarts[kk] + i);
                const std::size_t row = static_cast<std::size_t>(M.rowList[at] - 1);
                fits[row] = M.levelMedians[kk];
                residuals[row] = M.responses[at] - M.levelMedians[kk];
            }
        }
        if (M.i4ResidualColumn != 0 && !mStoreColumn(M.i4ResidualColumn, residuals.data(), M.i4RowCount))
            return;
        if (M.i4FitsColumn != 0 && !mStoreColumn(M.i4FitsColumn, fits.data(), M.i4RowCount))
            return;
    }
    if (M.CellColumns[0] != 0) {
        const INT4 levels = M.i4LevelCount;
        std::vector<std::vector<double>> cells(7, std::vector<double>(static_cast<std::size_t>(levels)));
        for (INT4 k = 0; k < levels; ++k) {
            const std::size_t kk = static_cast<std::size_t>(k);
            cells[0][kk] =
                cellValue(M.i4FactorColumn, M.rowList[static_cast<std::size_t>(M.levelStarts[kk])]).number;
            cells[1][kk] = M.lowCounts[kk];
            cells[2][kk] = M.levelSizes[kk] - M.lowCounts[kk];
            cells[3][kk] = M.levelMedians[kk];
            cells[4][kk] = M.levelSpreads[kk];
            cells[5][kk] = M.lowerLimits[kk];
            cells[6][kk] = M.upperLimits[kk];
        }
        for (INT4 c = 0; c < 7; ++c) {
            const INT4 column = M.CellColumns[c];
            if (column == 0)
                continue;
            if (c == 0 && M.bFactorIsText != 0) {
                std::vector<std::string> texts;
                for (INT4 k = 0; k < levels; ++k)
                    texts.push_back(mLevelLabel(k));
                if (!mStoreTextColumn(column, texts, mGetRCCharCtByRef(COLUMN_VARIABLE, M.i4FactorColumn)))
                    return;
                continue;
            }
            if (!mStoreColumn(column, cells[static_cast<std::size_t>(c)].data(), levels))
                return;
        }
    }
    if (mGetErrorCount() > 0)
        return;
    if (M.bPairwise != 0)
        mPairwiseMedianComparisons();
    if (M.bGroups != 0 && mGetErrorCount() == 0)
        mMedianGroups();
    if (M.i4ControlRow != 0 && mGetErrorCount() == 0)
        mControlMedianComparisons();
}
