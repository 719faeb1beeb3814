#include "stats/basic/describe.h"

#include "base/missing_value.h"
#include "columns/field_formats.h"
#include "columns/levels.h"
#include "command/output_section.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "graph/types/sample_graphs.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/decimals.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "stats/basic/histogram_requests.h"
#include "stats/basic/order_statistics.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_words.h"
#include "worksheet/row_mask.h"
#include "worksheet/work_values.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

DescribeState g_DescribeState;

void mResetDescribeState() {
    g_DescribeState = DescribeState{};
}

namespace {

constexpr INT4 kDescribeMaxSubcommandLines = 10000;
constexpr INT4 kMaxBatch = 100;
constexpr double kMissingGroup = 32700.0; // code of the rows whose BY value is missing

constexpr char kDescribeWords[] = "BY  DECIMAXIMAX GHISGNHIGDOTGBOX";
constexpr INT4 kDescribeCodes[] = {11128, 1115, 1116, 1116, 0, 0, 0, 0};
constexpr INT4 kDescribeWordCount = 8;
static_assert(sizeof kDescribeWords - 1 == 4 * kDescribeWordCount);
enum : INT4 { KW_BY = 4, KW_DECI, KW_MAXI, KW_MAX, KW_GHIS, KW_GNHI, KW_GDOT, KW_GBOX };

// Field k (from 1) of the header is characters 11(k-1)+1 to 11k.
constexpr std::string_view kHeader =
    "                                N         N*       Mean     Median     TrMean      StDev    SE Mean"
    "    Minimum    Maximum         Q1         Q3";

DescribeState& D = g_DescribeState;

double& at(DescribeRecord& r, INT4 place) {
    return r[static_cast<std::size_t>(place - 1)];
}

INT4 decimalsFor(double v, INT4 digits) {
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(v, digits, integerDigits, decimals);
    return decimals;
}

// The decimals a value has: those of the coarsest power of ten it is a whole multiple of.
INT4 ownDecimals(double v) {
    if (v == 0.0 || v == kMissingValue || !std::isfinite(v))
        return 0;
    INT4 q = 0;
    const INT4 one = 1;
    mDecimalsForValue(&v, one, q, std::fabs(v));
    return std::max(-q, 0);
}

bool isLocation(INT4 k) {
    return k == DESC_MEAN || k == DESC_MEDIAN || k == DESC_TRIMMED_MEAN || k == DESC_MINIMUM ||
           k == DESC_MAXIMUM || k == DESC_Q1 || k == DESC_Q3;
}

// The decimals of a location statistic of a row whose decimals are d, so that it reads as its
// own number: an order statistic keeps the decimals it has as far as the data or the row have
// them (a median of 12.5 is not 13), the means those of the data, each up to 5; and it never prints like
// another location statistic it differs from (1000000.1 beside 1000000.3), up to 9 decimals;
// never so many that it leaves its field of 10.
INT4 tellingDecimals(const DescribeRecord& r, INT4 k, INT4 d) {
    constexpr INT4 kMostOwnDecimals = 5;
    constexpr INT4 kMostDecimals = 9;
    constexpr INT4 kField = 10;
    const double v = r[static_cast<std::size_t>(k - 1)];
    if (v == kMissingValue || !std::isfinite(v))
        return d;
    const bool mean = k == DESC_MEAN || k == DESC_TRIMMED_MEAN;
    const double data = r[DESC_DATA_DECIMALS - 1];
    const INT4 dataDecimals = data >= 0.0 && data <= 9.0 ? static_cast<INT4>(data) : 0;
    const INT4 own = mean ? dataDecimals : std::min(ownDecimals(v), std::max(dataDecimals, d));
    INT4 wanted = std::max(d, std::min(own, kMostOwnDecimals));
    // a value these decimals show with fewer than 2 digits takes digits of its own when printed
    if (std::fabs(v) * std::pow(10.0, wanted) < 10.0)
        return wanted;
    const auto alike = [&](INT4 decimals) {
        const double scale = std::pow(10.0, decimals);
        for (INT4 j = DESC_MEAN; j <= DESC_Q3; ++j) {
            const double w = r[static_cast<std::size_t>(j - 1)];
            if (!isLocation(j) || w == kMissingValue || !std::isfinite(w))
                continue;
            const bool differ = std::fabs(v - w) > 1E-12 * std::max(std::fabs(v), std::fabs(w));
            if (differ && std::round(v * scale) == std::round(w * scale))
                return true;
        }
        return false;
    };
    while (wanted < kMostDecimals && alike(wanted))
        ++wanted;
    const double a = std::fabs(v);
    const INT4 integerDigits = a < 1.0 ? 1 : static_cast<INT4>(std::floor(std::log10(a))) + 1;
    while (wanted > d && integerDigits + wanted + 1 + (v < 0.0 ? 1 : 0) > kField)
        --wanted;
    return wanted;
}

// ---- reader ----

bool readArguments() {
    const INT4 count = mGetArgCount();
    D.columns.clear();
    D.longest = 0;
    D.shortest = 0;
    for (INT4 n = 1; n <= count; ++n) {
        if (mGetArgKind(n) != ARG_COLUMN) {
            mQueueMessage(MSG_COLUMN_EXPECTED, ERROR_MSG);
            return false;
        }
        const INT4 column = mGetArgId(n);
        if (mGetRCCharCtByRef(COLUMN_VARIABLE, column) > 0) {
            mQueueMessage(MSG_NUMERIC_EXPECTED, ERROR_MSG);
            return false;
        }
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        D.longest = n == 1 ? rows : std::max(D.longest, rows);
        D.shortest = n == 1 ? rows : std::min(D.shortest, rows);
        INT4 missing = mGetRCMissingCtByRef(COLUMN_VARIABLE, column);
        if (missing < 0) { // not counted yet
            missing = 0;
            const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
            for (INT4 r = 1; r <= rows && missing == 0; ++r)
                missing = g_CellStore.real(offset + r) == kMissingValue ? 1 : 0;
        }
        if (missing > 0)
            D.anyMissing = true;
        D.columns.push_back(column);
    }
    return mGetErrorCount() == 0;
}

// A refused subcommand: at the keyboard the next one is read; elsewhere the command fails.
bool subcommandError() {
    if (mInputAtInteractiveTerminal()) {
        // the error line has raised the error state; the next line is read afresh
        mSetErrorCount(0);
        mSetSevereErrorCount(0);
        return true;
    }
    mQueueMessage(MSG_COMPUTATION_IMPOSSIBLE, ERROR_MSG);
    return false;
}

// One keyword line of the table.
SubcommandStep takeDescribeKeyword(const SubcommandLine& line) {
    switch (line.keyword) {
    case KW_BY: {
        const INT4 by = mGetArgId(1);
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, by);
        if (rows < 1) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return SubcommandStep::Stop;
        }
        if (D.shortest != D.longest || rows != D.longest) {
            mPutErrorLine(22, "Unequal column lengths");
            D.byColumn = 0;
            return subcommandError() ? SubcommandStep::ReadOn : SubcommandStep::Stop;
        }
        D.byColumn = by;
        break;
    }
    case KW_DECI: {
        const INT4 decimals = mGetArgInteger(1);
        if (decimals > 6) {
            mPutErrorLine(16, "Illegal argument");
            return subcommandError() ? SubcommandStep::ReadOn : SubcommandStep::Stop;
        }
        D.decimals = decimals;
        break;
    }
    case KW_MAXI:
    case KW_MAX:
        D.levelLimit = mGetArgInteger(1);
        break;
    case KW_GHIS:
        D.histogram = true;
        break;
    case KW_GNHI:
        D.normalHistogram = true;
        break;
    case KW_GDOT:
        D.dotplot = true;
        break;
    case KW_GBOX:
        D.boxplot = true;
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

// A line the scanner refused has been reported: at an interactive terminal the user types the
// next subcommand; elsewhere reading stops (the scanner has queued the error).
void describeReadSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kDescribeWords,
        .codes = kDescribeCodes,
        .count = kDescribeWordCount,
        .maxLines = kDescribeMaxSubcommandLines,
        .endBeforeRefused = true,
        .refused = RefusedLineRule::ReadOnAtTerminal,
        .onKeyword = takeDescribeKeyword,
    });
    if (end == SubcommandEnd::Aborted)
        D.aborted = true;
}

// ---- groups ----

struct Groups {
    INT4 count = 1;
    INT4 largest = 0;
    INT4 levelTable = 0;          // levels table of the BY column (cell of the first level)
    std::vector<double> codes;    // per group, ascending
    std::vector<INT4> rowOrder;   // admitted rows, grouped by code
    std::vector<INT4> groupStart; // first place of each group in rowOrder; count + 1 entries
};

// The groups of the BY column over the admitted rows; false when they cannot be formed.
bool formGroups(Groups& g, CellStore& store) {
    const INT4 by = D.byColumn;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, by);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, by);
    INT4 k = 0;
    mFindDistinctValuesMasked(offset, rows, by, 0, k, g.levelTable, store);
    if (g.levelTable == 0 || mGetSevereErrorCount() > 0)
        return false;
    // codes 1..k, and k + 1 standing for the missing code
    std::vector<INT4> code(static_cast<std::size_t>(rows) + 1, 0);
    std::vector<INT4> perCode(static_cast<std::size_t>(k) + 2, 0);
    std::vector<INT4> firstRow(static_cast<std::size_t>(k), 0);
    for (INT4 r = 1; r <= rows; ++r) {
        INT4 level = 0;
        mLevelOfVariableRow(by, r, level, g.levelTable, store);
        code[static_cast<std::size_t>(r)] = level >= 1 ? level : k + 1;
        if (level >= 1 && firstRow[static_cast<std::size_t>(level - 1)] == 0)
            firstRow[static_cast<std::size_t>(level - 1)] = r;
        if (mIsRowInMask(r) != 0)
            ++perCode[static_cast<std::size_t>(code[static_cast<std::size_t>(r)])];
    }
    // The groups follow the BY column's value order; the rows with a missing value come last.
    std::vector<INT4> codesInOrder;
    for (const INT4 index : mIndexesInValueOrder(by, firstRow, store))
        codesInOrder.push_back(index + 1);
    codesInOrder.push_back(k + 1);
    g.codes.clear();
    g.groupStart.assign(1, 0);
    std::vector<INT4> place(perCode.size(), 0);
    g.largest = 0;
    for (const INT4 c : codesInOrder) {
        const INT4 n = perCode[static_cast<std::size_t>(c)];
        if (n == 0)
            continue;
        place[static_cast<std::size_t>(c)] = g.groupStart.back();
        g.codes.push_back(c <= k ? c : kMissingGroup);
        g.groupStart.push_back(g.groupStart.back() + n);
        g.largest = std::max(g.largest, n);
    }
    g.count = static_cast<INT4>(g.codes.size());
    if (g.count > D.levelLimit) {
        mPutErrorLine(28, "Too many levels in BY column");
        return false;
    }
    g.rowOrder.assign(static_cast<std::size_t>(g.groupStart.back()), 0);
    for (INT4 r = 1; r <= rows; ++r)
        if (mIsRowInMask(r) != 0)
            g.rowOrder[static_cast<std::size_t>(
                place[static_cast<std::size_t>(code[static_cast<std::size_t>(r)])]++)] = r;
    return true;
}

// Records of all groups of one column, from its admitted rows.
void describeColumn(INT4 column, const Groups& g, double* buffer, DescribeRecord* records, CellStore& store) {
    if (!D.byInUse) {
        records[0] = mDescribeWholeColumn(column, buffer, store);
        return;
    }
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    for (INT4 group = 0; group < g.count; ++group) {
        INT4 total = 0, missing = 0, n = 0;
        for (INT4 i = g.groupStart[static_cast<std::size_t>(group)];
             i < g.groupStart[static_cast<std::size_t>(group) + 1]; ++i) {
            const INT4 r = g.rowOrder[static_cast<std::size_t>(i)];
            if (r > rows)
                continue;
            ++total;
            const double x = store.real(offset + r);
            if (x == kMissingValue)
                ++missing;
            else
                buffer[n++] = x;
        }
        DescribeRecord& record = records[group];
        mDescribeMoments(column, g.codes[static_cast<std::size_t>(group)], total, missing, buffer, D.decimals,
                         record);
        if (n > 1)
            mDescribeOrderStats(total, missing, buffer, D.decimals, record);
    }
}

// ---- table ----

void chooseLayout() {
    const INT4 w = g_OutputState.iOutputWidth;
    const INT4 c = 2 * (D.byInUse ? 1 : 0) + (D.anyMissing ? 1 : 0) + 1;
    auto set = [](std::initializer_list<std::pair<INT4, INT4>> blocks) {
        D.blockCount = 0;
        for (const auto& [first, last] : blocks) {
            D.blockFirst[static_cast<std::size_t>(D.blockCount)] = first;
            D.blockLast[static_cast<std::size_t>(D.blockCount)] = last;
            ++D.blockCount;
        }
    };
    if ((c <= 2 && w < 62) || (c == 3 && w < 71) || (c == 4 && w >= 62 && w <= 70))
        set({{3, 6}, {7, 11}, {12, 13}});
    else if (c == 4 && w < 62)
        set({{3, 6}, {7, 9}, {10, 13}});
    else if (c == 4)
        set({{3, 7}, {8, 12}, {13, 13}});
    else if (c == 1 && w <= 93)
        set({{3, 9}, {10, 13}});
    else if (w <= 104 && c != 1)
        set({{3, 8}, {9, 13}});
    else
        set({{3, 13}});
}

bool shown(INT4 place) {
    return place != DESC_N_MISSING || D.anyMissing;
}

// The width of the groups' labels: 8, or as many more as tell the BY column's levels apart.
INT4 groupLabelWidth(const Groups& g, CellStore& store) {
    if (!D.byInUse || g.levelTable == 0)
        return 8;
    CmFieldFormat format;
    mGetVariableFormat(D.byColumn, format, store);
    const INT4 levels = static_cast<INT4>(store.real(g.levelTable - 1));
    return mDistinctFieldWidth(D.byColumn, levels, g.levelTable - 1, 8, format, store);
}

void putGroupValue(const Groups& g, double code, INT4 width, CellStore& store) {
    if (code == kMissingGroup) {
        mLineSkip(width - 1);
        mLinePutChar('*');
        return;
    }
    CmFieldFormat format;
    mGetVariableFormat(D.byColumn, format, store);
    std::string field(static_cast<std::size_t>(width), ' ');
    const INT4 entry = static_cast<INT4>(code);
    mPutFormattedValue(D.byColumn, entry, g.levelTable - 1, field.data(), width, JUSTIFY_RIGHT, 0, format,
                       store);
    mLinePutString(width, field);
}

void printTable(const std::vector<DescribeRecord>& records, INT4 columnsInBatch, const Groups& g,
                CellStore& store) {
    if (D.blockCount == 0)
        chooseLayout();
    const INT4 lines = columnsInBatch * g.count;
    const INT4 labelWidth = groupLabelWidth(g, store);
    // the variables' names: 8 characters, or as many more as tell them apart
    std::vector<std::string> names;
    for (INT4 c = 0; c < columnsInBatch; ++c)
        names.push_back(mFormatVarNameText(
            COLUMN_VARIABLE,
            static_cast<INT4>(records[static_cast<std::size_t>(c * g.count)][DESC_COLUMN - 1]), PUTVAR_LONG));
    const INT4 nameWidth = mDistinctTextWidth(names, 8);
    mLinePageControl((lines + 2) * D.blockCount);
    for (INT4 b = 0; b < D.blockCount; ++b) {
        mLineEnd();
        if (b > 0)
            mLinePageControl(lines + 1);
        mLinePutString(nameWidth + 3, "Variable" + std::string(static_cast<std::size_t>(nameWidth - 5), ' '));
        if (D.byInUse) {
            // the BY column's name as wide as its levels' labels
            mLinePutVarName(COLUMN_VARIABLE, D.byColumn, 0, labelWidth, labelWidth > 8 ? PUTVAR_LONG : 0);
        }
        const INT4 first = D.blockFirst[static_cast<std::size_t>(b)];
        const INT4 last = D.blockLast[static_cast<std::size_t>(b)];
        for (INT4 k = first; k <= last; ++k)
            if (shown(k))
                mLinePutString(11, kHeader.substr(static_cast<std::size_t>(11 * (k - 1)), 11));
        mLineEnd();
        for (INT4 c = 0; c < columnsInBatch; ++c) {
            for (INT4 group = 0; group < g.count; ++group) {
                const DescribeRecord& r = records[static_cast<std::size_t>(c * g.count + group)];
                if (group == 0)
                    mLinePutVarName(COLUMN_VARIABLE, static_cast<INT4>(r[DESC_COLUMN - 1]), 0, nameWidth,
                                    nameWidth > 8 ? PUTVAR_LONG : 0);
                else
                    mLineSkip(nameWidth);
                mLineSkip(3);
                if (D.byInUse)
                    putGroupValue(g, r[DESC_GROUP - 1], labelWidth, store);
                const INT4 decimals = D.decimals >= 0 ? D.decimals : static_cast<INT4>(r[DESC_DECIMALS - 1]);
                for (INT4 k = first; k <= last; ++k) {
                    if (!shown(k))
                        continue;
                    mLineSkip(1);
                    const double v = r[static_cast<std::size_t>(k - 1)];
                    if (k == DESC_N || k == DESC_N_MISSING)
                        mLinePutInteger(static_cast<INT4>(v), 10);
                    else if (D.decimals >= 0)
                        mLinePutFixed(v, 10, decimals);
                    else if (isLocation(k))
                        mLinePutNonzero(v, 10, tellingDecimals(r, k, decimals));
                    else
                        // the decimals chosen for the row: a statistic they would show as 0
                        // (a standard error far below the mean) gets digits of its own
                        mLinePutNonzero(v, 10, decimals);
                }
                mLineEnd();
            }
        }
    }
    mLineEnd();
}

} // namespace

// ---- statistics ----

void mDescribeMoments(INT4 column, double groupCode, INT4 total, INT4 missing, const double* values,
                      INT4 decimals, DescribeRecord& record) {
    const INT4 n = total - missing;
    record.fill(kMissingValue);
    at(record, DESC_COLUMN) = column;
    at(record, DESC_N) = n;
    at(record, DESC_N_MISSING) = missing;
    at(record, DESC_GROUP) = groupCode;
    if (n < 0) {
        mPutInternalError("DESC", "103200");
        return;
    }
    if (n == 0) {
        at(record, DESC_DECIMALS) = 2;
        return;
    }
    if (n == 1) {
        const double x = values[0];
        for (INT4 place : {DESC_MEAN, DESC_MEDIAN, DESC_TRIMMED_MEAN, DESC_MINIMUM, DESC_MAXIMUM})
            at(record, place) = x;
        at(record, DESC_DECIMALS) = decimals < 0 ? decimalsFor(x, 5) : decimals;
        return;
    }
    // the sum in extended precision; the squares about the mean with the rounding of the mean
    // corrected by the sum of the deviations
    long double sum = 0.0L;
    for (INT4 i = 0; i < n; ++i)
        sum += values[i];
    const double mean = static_cast<double>(sum / n);
    long double squares = 0.0L, deviations = 0.0L;
    for (INT4 i = 0; i < n; ++i) {
        const long double d = static_cast<long double>(values[i]) - mean;
        squares += d * d;
        deviations += d;
    }
    const long double ss = std::max(0.0L, squares - deviations * deviations / n);
    const double sd = static_cast<double>(std::sqrt(ss / (n - 1)));
    at(record, DESC_MEAN) = mean;
    at(record, DESC_STDEV) = sd;
    at(record, DESC_SE_MEAN) = sd / std::sqrt(static_cast<double>(n));
}

void mDescribeOrderStats(INT4 total, INT4 missing, double* values, INT4 decimals, DescribeRecord& record) {
    const INT4 n = total - missing;
    if (n < 2)
        return;
    const INT4 k = n > 9 ? (n - 10) / 20 + 1 : 1;
    INT4 lo = 1, hi = n;
    double f = 0.0;
    if (n != 2) {
        lo = (n + 1) / 4;
        f = (n + 1) * 0.25 - lo;
        hi = (n + 1) % 4 != 0 ? lo + 1 : lo;
    }
    const INT4 m1 = (n + 1) / 2;
    const INT4 m2 = m1 + (n + 1) % 2;
    INT4 positions[10] = {1, k, lo, hi, m1, m2, n + 1 - hi, n + 1 - lo, n - k + 1, n};
    std::sort(positions, positions + 10);
    mSelectOrderStatistics(n, values, 10, positions);
    auto x = [values](INT4 i) { return values[i - 1]; };
    INT4 dataDecimals = 0;
    for (const INT4 position : positions)
        dataDecimals = std::max(dataDecimals, std::min(ownDecimals(x(position)), 5));
    at(record, DESC_DATA_DECIMALS) = dataDecimals;
    const double mean = at(record, DESC_MEAN);
    at(record, DESC_MINIMUM) = x(1);
    at(record, DESC_MAXIMUM) = x(n);
    at(record, DESC_MEDIAN) = (x(m1) + x(m2)) * 0.5;
    if (n < 3) {
        at(record, DESC_TRIMMED_MEAN) = mean;
    } else {
        at(record, DESC_Q1) = hi == lo ? x(lo) : x(lo) + (x(hi) - x(lo)) * f;
        at(record, DESC_Q3) =
            hi == lo ? x(n + 1 - lo) : x(n + 1 - hi) + (x(n + 1 - lo) - x(n + 1 - hi)) * (1.0 - f);
        if (n < 10) {
            at(record, DESC_TRIMMED_MEAN) = mean;
        } else {
            // the k smallest lie in places 1..k and the k largest in n-k+1..n
            long double trimmed = 0.0L;
            for (INT4 i = 1; i <= k; ++i)
                trimmed += static_cast<long double>(x(i)) + x(n + 1 - i);
            at(record, DESC_TRIMMED_MEAN) =
                static_cast<double>((static_cast<long double>(n) * mean - trimmed) / (n - 2 * k));
        }
    }
    if (decimals >= 0) {
        at(record, DESC_DECIMALS) = decimals;
        return;
    }
    const double minimum = x(1), maximum = x(n);
    INT4 d = std::min({decimalsFor(mean, 5), decimalsFor(std::max(-minimum, maximum), 6), 5});
    if (at(record, DESC_STDEV) != 0.0)
        d = std::min(d, decimalsFor(at(record, DESC_SE_MEAN), 3));
    at(record, DESC_DECIMALS) = d;
}

DescribeRecord mDescribeWholeColumn(INT4 column, double* buffer, CellStore& store) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    INT4 total = 0, missing = 0, n = 0;
    if (mCountRowsInMask(rows) == rows) {
        // every row takes part: the values other than missing copied in one pass
        const double* values = rows > 0 ? reinterpret_cast<const double*>(store.at(offset + 1)) : nullptr;
        for (INT4 i = 0; i < rows; ++i) {
            const double x = values[i];
            buffer[n] = x;
            n += x != kMissingValue ? 1 : 0;
        }
        total = rows;
        missing = rows - n;
    } else {
        for (INT4 r = 1; r <= rows; ++r) {
            if (mIsRowInMask(r) == 0)
                continue;
            ++total;
            const double x = store.real(offset + r);
            if (x == kMissingValue)
                ++missing;
            else
                buffer[n++] = x;
        }
    }
    DescribeRecord record{};
    mDescribeMoments(column, 1.0, total, missing, buffer, D.decimals, record);
    if (n > 1)
        mDescribeOrderStats(total, missing, buffer, D.decimals, record);
    return record;
}

DescribeRecord mDescribeWholeColumn(INT4 column, std::vector<double>& buffer, CellStore& store) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (buffer.size() < static_cast<std::size_t>(std::max(rows, 1)))
        buffer.resize(static_cast<std::size_t>(std::max(rows, 1)));
    return mDescribeWholeColumn(column, buffer.data(), store);
}

DescribeRecord mDescribeValues(double* values, INT4 n, INT4 missing, INT4 decimals) {
    DescribeRecord record{};
    mDescribeMoments(0, 1.0, n + missing, missing, values, decimals, record);
    if (n > 1)
        mDescribeOrderStats(n + missing, missing, values, decimals, record);
    return record;
}

// ---- command ----

INT4 mParseDescribe(CellStore&) {
    mSetSeverityLevel(3);
    D.histogram = D.normalHistogram = D.dotplot = D.boxplot = false;
    if (mGetArgCount() < 1) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        return 0;
    }
    D.aborted = false;
    D.anyMissing = false;
    D.byColumn = 0;
    D.byInUse = false;
    D.decimals = -1;
    D.levelLimit = 100;
    D.blockCount = 0;
    if (!readArguments())
        return 0;
    if (mAreSubcommands() != 0)
        describeReadSubcommands();
    return 0;
}

INT4 mExecDescribe(CellStore& store) {
    if (D.aborted || mGetErrorCount() > 0)
        return 0;
    if (mCountRowsInMask(D.longest) < 1) {
        mQueueMessage(MSG_NOT_ENOUGH_DATA, ERROR_MSG);
        return 0;
    }
    mImportantOutput();
    Groups g;
    if (D.byColumn == 0) {
        g.count = 1;
        g.largest = std::max(1, D.longest);
    } else {
        D.byInUse = true;
        if (!formGroups(g, store))
            return 0;
    }
    const INT4 columnCount = static_cast<INT4>(D.columns.size());
    const INT4 perColumn = g.count * kDescribeRecordSize;
    const INT4 batch = std::min({columnCount, kMaxBatch, std::max(1, mGetFreeCellCount() / perColumn)});
    std::vector<DescribeRecord> records(static_cast<std::size_t>(batch * g.count));
    if (D.byInUse)
        mSetTitleTwoLists(29120, D.columns.data(), columnCount, &D.byColumn, 1);
    else
        mSetTitleOneList(29013, D.columns.data(), columnCount);
    mEchoPendingCommand();
    {
        // The values of one column or group are gathered in a work area on top of the store,
        // whose pages the store keeps, instead of a fresh buffer of the column's size.
        const WorkValues work(std::max(1, std::max(g.largest, D.longest)), store);
        double* buffer = work.data();
        if (buffer == nullptr) {
            mQueueMessage(MSG_NOT_ENOUGH_MEMORY, ERROR_MSG);
            return 0;
        }
        for (INT4 first = 0; first < columnCount; first += batch) {
            const INT4 inBatch = std::min(batch, columnCount - first);
            for (INT4 c = 0; c < inBatch; ++c)
                describeColumn(D.columns[static_cast<std::size_t>(first + c)], g, buffer,
                               records.data() + static_cast<std::size_t>(c * g.count), store);
            printTable(records, inBatch, g, store);
        }
    }
    const INT4 noBy = 0;
    if (D.histogram) {
        mSetLucidoraGraphId(1001);
        mRequestHistograms(columnCount, D.columns.data(), D.byColumn, noBy, HISTOGRAM_PLAIN, 0.0, 0.0, 0.0, 0,
                           store);
    }
    if (D.normalHistogram) {
        mSetLucidoraGraphId(1002);
        mRequestHistograms(columnCount, D.columns.data(), D.byColumn, 1, HISTOGRAM_PLAIN, 0.0, 0.0, 0.0, 0,
                           store);
    }
    if (D.dotplot) {
        mSetLucidoraGraphId(1003);
        mPlotSampleDotBox(columnCount, D.columns.data(), D.byColumn, SAMPLE_DOTPLOT, store);
    }
    if (D.boxplot) {
        mSetLucidoraGraphId(1004);
        mPlotSampleDotBox(columnCount, D.columns.data(), D.byColumn, SAMPLE_BOXPLOT, store);
    }
    return 0;
}
