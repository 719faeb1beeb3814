#include "stats/basic/chi_square_table.h"

#include "base/resource_text.h"
#include "columns/field_formats.h"
#include "command/argument_values.h"
#include "command/session_loop.h"
#include "command/subcommand_loop.h"
#include "command/subcommand_reader.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/command_args.h"
#include "services/engine_support.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/output_state.h"
#include "session/output_functions.h"
#include "session/output_titles.h"
#include "stats/basic/basic_support.h"
#include "worksheet/engine_names.h"

#include <cmath>
#include <string>

namespace {

constexpr INT4 kChiSquareTableMaxColumns = 100;
constexpr INT4 kChiSquareTableMaxSubcommandLines = 30000;
constexpr INT4 kTitleTemplate = 29008;
constexpr double kChiSquareLargestCount = 2147000000.0;
constexpr double kCountTolerance = 0.01;
constexpr char kChiSquareTableWords[] = "YATE";
constexpr INT4 kChiSquareTableCodes[] = {0};
enum : INT4 { KW_YATES = SUBC_FIRST_KEYWORD };

struct ChiSquareState {
    bool aborted = false;
    std::vector<INT4> columns; // the table's columns (at most as many as the output width allows)
    INT4 rows = 0;
    bool yates = false;
};
ChiSquareState g_chi;

void chiSquareTableReadSubcommands() {
    const SubcommandEnd end = mRunSubcommandLoop({
        .words = kChiSquareTableWords,
        .codes = kChiSquareTableCodes,
        .count = 1,
        .maxLines = kChiSquareTableMaxSubcommandLines,
        .refused = RefusedLineRule::ClearAndReadOnAtTerminal,
        .outOfLinesMessage = MSG_COMPUTATION_IMPOSSIBLE,
        .onKeyword =
            [](SubcommandLine& line) {
                if (line.keyword != KW_YATES)
                    return SubcommandStep::Next;
                if (g_chi.rows == 2 && g_chi.columns.size() == 2) {
                    g_chi.yates = true;
                    return SubcommandStep::Next;
                }
                mPutErrorText(mStringText(MSG_THE_YATES_CORRECTION_IS_FOR_2_BY_2));
                return mRetypeAtKeyboard(line) ? SubcommandStep::ReadOn : SubcommandStep::Stop;
            },
    });
    if (end == SubcommandEnd::Aborted)
        g_chi.aborted = true;
}

void putHeading(const std::vector<INT4>& columns, const std::vector<double>& columnTotals, INT4 width) {
    mLineSkip(5);
    for (std::size_t j = 0; j < columns.size(); ++j) {
        if (columnTotals[j] == 0.0)
            continue;
        mLineSkip(1);
        mLinePutVarName(COLUMN_VARIABLE, columns[j], 0, width, PUTVAR_RIGHT | (width > 8 ? PUTVAR_LONG : 0));
    }
    mLineSkip(4);
    mLinePutText("Total");
    mLineEnd();
}

std::string decimalZero() {
    char point = '.';
    mGetOutputDecimalByRef(point);
    return std::string(1, point) + "0";
}

} // namespace

bool mChiSquareMargins(const std::vector<INT4>& counts, INT4 r, INT4 c, std::vector<double>& rowTotals,
                       std::vector<double>& columnTotals, double& total, bool& skip) {
    rowTotals.assign(static_cast<std::size_t>(r), 0.0);
    columnTotals.assign(static_cast<std::size_t>(c), 0.0);
    skip = false;
    total = 0.0;
    for (INT4 j = 0; j < c; ++j)
        for (INT4 i = 0; i < r; ++i) {
            const double count = counts[static_cast<std::size_t>(j * r + i)];
            rowTotals[static_cast<std::size_t>(i)] += count;
            columnTotals[static_cast<std::size_t>(j)] += count;
            total += count;
        }
    INT4 nonzeroRows = 0, nonzeroColumns = 0;
    for (const double t : rowTotals)
        (t == 0.0 ? skip = true : ++nonzeroRows, void());
    if (nonzeroRows < 2) {
        mPutErrorText(mStringText(MSG_MUST_HAVE_AT_LEAST_TWO_NONZERO_ROWS));
        return false;
    }
    for (const double t : columnTotals)
        (t == 0.0 ? skip = true : ++nonzeroColumns, void());
    if (nonzeroColumns < 2) {
        mPutErrorText(mStringText(MSG_MUST_HAVE_AT_LEAST_TWO_NONZERO_COLUMNS));
        return false;
    }
    return true;
}

ChiSquareResult mChiSquareStatistic(const std::vector<INT4>& counts, INT4 r, INT4 c,
                                    const std::vector<double>& rowTotals,
                                    const std::vector<double>& columnTotals, double total, bool yates) {
    ChiSquareResult result;
    INT4 nonzeroRows = 0, nonzeroColumns = 0;
    for (INT4 i = 0; i < r; ++i)
        nonzeroRows += rowTotals[static_cast<std::size_t>(i)] != 0.0 ? 1 : 0;
    for (INT4 j = 0; j < c; ++j)
        nonzeroColumns += columnTotals[static_cast<std::size_t>(j)] != 0.0 ? 1 : 0;
    for (INT4 i = 0; i < r; ++i)
        for (INT4 j = 0; j < c; ++j) {
            const double ri = rowTotals[static_cast<std::size_t>(i)],
                         cj = columnTotals[static_cast<std::size_t>(j)];
            if (ri == 0.0 || cj == 0.0)
                continue;
            const double expected = ri * cj / total;
            if (expected <= 0.99)
                ++result.belowOne;
            if (expected <= 4.99)
                ++result.belowFive;
            const double observed = counts[static_cast<std::size_t>(j * r + i)];
            const double deviation = yates ? std::fabs(observed - expected) - 0.5 : observed - expected;
            result.statistic += deviation * deviation / expected;
        }
    result.df = (nonzeroColumns - 1) * (nonzeroRows - 1);
    return result;
}

INT4 mParseChiSquareTable(CellStore&) {
    g_chi = ChiSquareState{};
    mSetSeverityLevel(3);
    mCheckColumnArgs(2, kChiSquareTableMaxColumns);
    if (mGetErrorCount() > 0)
        return 0;
    const INT4 n = mGetArgCount();
    std::vector<INT4> pairs;
    for (INT4 i = 1; i <= n; ++i) {
        g_chi.columns.push_back(mGetArgId(i));
        pairs.push_back(COLUMN_VARIABLE);
        pairs.push_back(mGetArgId(i));
    }
    INT4 length = 0;
    mCheckEqualLengths(length, n, pairs.data());
    if (mGetErrorCount() > 0)
        return 0;
    g_chi.rows = length;
    const INT4 widest = (mGetOutputWidth() - 14) / 9;
    if (n > widest && widest >= 2) {
        g_chi.columns.resize(static_cast<std::size_t>(widest));
        mLinePutText(" * Number of columns used reduced to");
        mLinePutInteger(widest, 2);
        mLineEnd();
        mLineEnd();
    }
    if (g_chi.rows == 1) {
        mQueueMessage(MSG_ONE_ROW_OR_COLUMN, ERROR_MSG);
        return 0;
    }
    for (INT4 i = 1; i <= n; ++i)
        if (mGetRCMissingCtByRef(COLUMN_VARIABLE, mGetArgId(i)) > 0) {
            mQueueMessage(MSG_MISSING_DATA, ERROR_MSG);
            return 0;
        }
    if (mAreSubcommands() != 0)
        chiSquareTableReadSubcommands();
    return 0;
}

INT4 mExecChiSquareTable(CellStore&) {
    const ChiSquareState& s = g_chi;
    if (s.aborted || mGetErrorCount() > 0)
        return 0;
    const INT4 r = s.rows, c = static_cast<INT4>(s.columns.size());
    std::vector<INT4> counts(static_cast<std::size_t>(r * c), 0);
    for (INT4 j = 0; j < c; ++j)
        for (INT4 i = 1; i <= r; ++i) {
            const double v = mColumnValue(s.columns[static_cast<std::size_t>(j)], i);
            if (std::fabs(v) > kChiSquareLargestCount) {
                mQueueMessage(MSG_VALUE_TOO_LARGE, ERROR_MSG);
                return 0;
            }
            const double a = std::round(v);
            if (a < -kCountTolerance || std::fabs(a - v) > kCountTolerance) {
                mQueueMessage(MSG_INVALID_DATA, ERROR_MSG);
                return 0;
            }
            counts[static_cast<std::size_t>(j * r + i - 1)] = static_cast<INT4>(a);
        }
    std::vector<double> rowTotals, columnTotals;
    double total = 0.0;
    bool skip = false;
    if (!mChiSquareMargins(counts, r, c, rowTotals, columnTotals, total, skip))
        return 0;
    mSetTitleOneList(kTitleTemplate, s.columns.data(), c);
    mImportantOutput();
    mEchoPendingCommand();
    mLineEnd();
    if (skip) {
        mLinePutText("Skipping rows and/or columns filled with zeros.");
        mLineEnd();
        mLineEnd();
    }
    mLinePageControl(r * 4 + 7);
    mLinePutText("Expected counts are printed below observed counts");
    mLineEnd();
    mLineEnd();
    // the columns' names alike in 8 characters print whole enough to tell apart, the cells as
    // wide as they
    const INT4 w = mDistinctColumnNameWidth(s.columns, 8);
    putHeading(s.columns, columnTotals, w);

    auto count = [&](INT4 i, INT4 j) {
        return static_cast<double>(counts[static_cast<std::size_t>(j * r + i)]);
    };
    auto rowTotal = [&](INT4 i) { return rowTotals[static_cast<std::size_t>(i)]; };
    auto columnTotal = [&](INT4 j) { return columnTotals[static_cast<std::size_t>(j)]; };
    for (INT4 i = 0; i < r; ++i) {
        if (rowTotal(i) == 0.0)
            continue;
        mLinePutInteger(i + 1, 5);
        for (INT4 j = 0; j < c; ++j)
            if (columnTotal(j) != 0.0) {
                mLineSkip(1);
                mLinePutFixed(count(i, j), w, 0);
            }
        mLineSkip(1);
        mLinePutFixed(rowTotal(i), 8, 0);
        mLineEnd();
        mLineSkip(5);
        for (INT4 j = 0; j < c; ++j)
            if (columnTotal(j) != 0.0) {
                mLineSkip(1);
                mLinePutFixed(rowTotal(i) * columnTotal(j) / total, w, 2);
            }
        mLineEnd();
        mLineEnd();
    }
    mLinePutText("Total");
    for (INT4 j = 0; j < c; ++j)
        if (columnTotal(j) != 0.0) {
            mLineSkip(1);
            mLinePutFixed(columnTotal(j), w, 0);
        }
    mLineSkip(1);
    mLinePutFixed(total, 8, 0);
    mLineEnd();
    mLineEnd();
    if (s.yates) {
        mLinePutText("Using the Yates continuity correction,");
        mLineEnd();
    }

    INT4 lastRow = r - 1, lastColumn = c - 1;
    while (rowTotal(lastRow) == 0.0)
        --lastRow;
    while (columnTotal(lastColumn) == 0.0)
        --lastColumn;
    mLinePageControl(r + 2);
    bool first = true;
    double statistic = 0.0;
    for (INT4 i = 0; i < r; ++i) {
        if (rowTotal(i) == 0.0)
            continue;
        mLinePutText(first ? "Chi-Sq =" : "        ");
        first = false;
        for (INT4 j = 0; j < c; ++j) {
            if (columnTotal(j) == 0.0)
                continue;
            const double expected = rowTotal(i) * columnTotal(j) / total;
            const double deviation =
                s.yates ? std::fabs(count(i, j) - expected) - 0.5 : count(i, j) - expected;
            const double contribution = deviation * deviation / expected;
            statistic += contribution;
            mLinePutFixed(contribution, w - 1, 3);
            if (i == lastRow && j == lastColumn) {
                mLinePutText(" = ");
                mLinePutFixed(statistic, 0, 3);
            } else {
                mLinePutText(" +");
            }
        }
        mLineEnd();
    }
    const ChiSquareResult result = mChiSquareStatistic(counts, r, c, rowTotals, columnTotals, total, s.yates);
    mLinePutText("DF = ");
    mLinePutInteger(result.df, 0);
    if (result.belowOne == 0) {
        mLinePutText(", P-Value = ");
        mLinePutFixed(mChiSqUpperTail(result.df, statistic), 0, 3);
    }
    mLineEnd();
    if (result.belowOne > 0) {
        mLinePutText("* WARNING * ");
        mLinePutInteger(result.belowOne, 0);
        mLinePutText(" cells with expected counts less than 1" + decimalZero());
        mLineEnd();
        mLinePutText("          * Chi-Square approximation probably invalid");
        mLineEnd();
    }
    if (result.belowFive > 0) {
        mLinePutInteger(result.belowFive, 0);
        mLinePutText(" cells with expected counts less than 5" + decimalZero());
        mLineEnd();
    }
    mLineEnd();
    return 0;
}
