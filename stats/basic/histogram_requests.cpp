#include "stats/basic/histogram_requests.h"

#include "columns/field_formats.h"
#include "columns/levels.h"
#include "graph/regions/histogram_bins.h"
#include "graph/requests/graph_request.h"
#include "graph/types/sample_graphs.h"
#include "messages/message_ids.h"
#include "numeric/dist_front_ends.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "stats/basic/basic_support.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/row_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A column (or a BY group) without rows: "No data in column." is shown at once and the error
// counts are cleared, so that the histograms of the other columns are still drawn (their
// temporary columns are refused while an error is pending, which stopped the command with an
// internal error).
void noDataInColumn() {
    mQueueMessage(MSG_NO_DATA, ERROR_MSG);
    mFlushMessages();
    mSetErrorCount(0);
    mSetSevereErrorCount(0);
}

constexpr std::size_t kTextLength = 80; // request texts, "<" included
constexpr INT4 kCurvePoints = 100;

std::string requestText(std::string text) {
    if (text.size() > kTextLength - 1)
        text.resize(kTextLength - 1);
    return text + "<";
}

std::string nameOf(INT4 column) {
    return mVariableName(COLUMN_VARIABLE, column);
}

// The column's name whole (up to 31 characters), as the graph's title and value axis show it.
std::string wholeNameOf(INT4 column) {
    std::string name = mFormatVarNameText(COLUMN_VARIABLE, column, PUTVAR_LONG);
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

std::string trimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos)
        return {};
    const std::size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

// x with the decimals that show it with s significant digits, without blanks.
std::string significant(double x, INT4 s) {
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(x, s, integerDigits, decimals);
    char field[40];
    INT4 status = 0;
    mFixedField(x, 39, decimals, field, status);
    return trimmed(std::string_view(field, 39));
}

// The confidence in a field of 4 with one decimal; a decimal of 0 is dropped with its point.
std::string confidenceText(double confidence) {
    char field[4];
    mLinePutFormatted(confidence, 4, 1, field);
    std::string text(field, 4);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text;
}

// Title line 2 of an interval kind.
std::string intervalLine(INT4 kind, double confidence, double sigma, INT4 alternative) {
    const bool z = kind == HISTOGRAM_Z_TEST || kind == HISTOGRAM_Z_INTERVAL;
    const bool test = kind == HISTOGRAM_Z_TEST || kind == HISTOGRAM_T_TEST;
    std::string line = test ? "(with Ho and " : "(with ";
    line += confidenceText(confidence);
    line += z ? "% Z-confidence " : "% t-confidence ";
    line += alternative == 0 ? "interval for the mean" : "bound for the mean";
    if (z) {
        line += ", and sigma = ";
        line += significant(sigma, 5);
    }
    line += ")";
    return line;
}

// The BY column's sorted levels and each row's level number (0 for a missing value).
struct ByLevels {
    INT4 count = 0;
    INT4 table = 0;
    std::vector<INT4> rowLevel; // per row from 1
    CmFieldFormat format;
};

bool readLevels(INT4 by, ByLevels& levels, CellStore& store) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, by);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, by);
    mFindDistinctValuesMasked(offset, rows, by, 0, levels.count, levels.table, store);
    if (levels.table == 0 || mGetSevereErrorCount() > 0)
        return false;
    levels.rowLevel.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (INT4 r = 1; r <= rows; ++r) {
        INT4 level = 0;
        mLevelOfVariableRow(by, r, level, levels.table, store);
        levels.rowLevel[static_cast<std::size_t>(r)] = std::max(0, level);
    }
    mGetVariableFormat(by, levels.format, store);
    return true;
}

std::string levelText(INT4 by, INT4 level, const ByLevels& levels, CellStore& store) {
    char field[8];
    std::memset(field, ' ', sizeof field);
    mPutFormattedValue(by, level, levels.table - 1, field, 8, JUSTIFY_RIGHT, 0, levels.format, store);
    std::string text;
    for (const char c : field)
        if (c != ' ')
            text += c;
    return text;
}

} // namespace

void mRequestHistograms(const INT4& columnCount, const INT4* columns, const INT4& byColumn,
                        const INT4& normalCurve, const INT4& kind, const double& confidence, const double& ho,
                        const double& sigma, const INT4& alternative, CellStore& store) {
    if (kind < HISTOGRAM_PLAIN || kind > HISTOGRAM_T_INTERVAL) {
        mPutInternalError("DESC", "258200");
        return;
    }
    const INT4 size = -1;
    mOpenGraphRequest(size);
    ByLevels levels;
    if (byColumn > 0 && !readLevels(byColumn, levels, store)) {
        mCloseGraphRequest();
        return;
    }
    const INT4 groupCount = byColumn > 0 ? levels.count : 1;
    const bool curve = normalCurve == 1 && kind == HISTOGRAM_PLAIN;
    for (INT4 i = 0; i < columnCount; ++i) {
        if (mCheckGraphInterrupt() != 0)
            break;
        const INT4 column = columns[i];
        const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        mResetHistogramOptions();
        g_GraphState.column = column;
        g_GraphState.dataOffset = offset;
        if (rows < 1) {
            noDataInColumn();
            continue;
        }
        INT4 intervals = 0;
        std::vector<double> cuts, midpoints;
        double width = 0.0;
        if (kind > HISTOGRAM_PLAIN || byColumn > 0 || curve) {
            g_GraphState.rowCount = rows;
            mGetHistogramIntervals(intervals, cuts);
            width = cuts[1] - cuts[0];
            for (INT4 k = 0; k < intervals; ++k)
                midpoints.push_back(cuts[static_cast<std::size_t>(k)] + width / 2);
        }
        const std::string name = wholeNameOf(column);
        HistogramRecordValues v;
        std::string title = "Histogram of ";
        title += name;
        if (curve)
            title += ", with Normal Curve";
        v.title1 = requestText(title);
        v.title2 = requestText("");
        v.xLabel = name;
        v.yLabel = "Frequency";
        v.normalCurve = curve ? 1 : 0;
        v.byColumn = byColumn;
        v.kind = kind;
        v.intervalCount = intervals;
        v.midpoints = midpoints.data();
        v.width = width;
        v.ho = ho;
        v.alternative = alternative;
        std::string command = kind == HISTOGRAM_PLAIN
                                  ? (curve ? "Histogram (with Normal Curve) of " : "Histogram of ")
                              : kind == HISTOGRAM_Z_TEST || kind == HISTOGRAM_Z_INTERVAL ? "Z Histogram of "
                                                                                         : "t Histogram of ";
        command += name;
        if (byColumn > 0) {
            command += " by ";
            command += nameOf(byColumn).substr(0, 8);
        }
        if (kind > HISTOGRAM_PLAIN) {
            const double c = confidence / 100.0;
            if (!(c > 0.0 && c <= 1.0)) {
                mPutInternalError("DESC", "270800");
                break;
            }
            const double tail = alternative == 0 ? (1.0 - c) / 2 : 1.0 - c;
            const INT4 distribution =
                kind == HISTOGRAM_Z_TEST || kind == HISTOGRAM_Z_INTERVAL ? MEAN_INTERVAL_Z : MEAN_INTERVAL_T;
            mMeanInterval(distribution, column, tail, sigma, v.intervalMean, v.lower, v.upper, store);
            v.title2 = requestText(intervalLine(kind, confidence, sigma, alternative));
        }
        mMarkRequestText(requestText(command));
        bool allMissingNoted = false;
        bool stopAll = false;
        for (INT4 group = 1; group <= groupCount; ++group) {
            // the group's values from the rows that the row mask admits
            std::vector<double> values;
            INT4 groupRows = 0;
            for (INT4 r = 1; r <= rows; ++r) {
                if (byColumn > 0) {
                    const std::size_t at = static_cast<std::size_t>(r);
                    if (at >= levels.rowLevel.size() || levels.rowLevel[at] != group)
                        continue;
                }
                ++groupRows;
                if (mIsRowInMask(r) != 0)
                    values.push_back(store.real(offset + r));
            }
            if (groupRows == 0) {
                noDataInColumn();
                break;
            }
            if (values.empty())
                continue; // every row of the group is outside the row mask
            const INT4 count = static_cast<INT4>(values.size());
            g_GraphState.valueCount = count;
            if (byColumn > 0) {
                std::string line = "(";
                line += nameOf(byColumn).substr(0, 8);
                line += " = ";
                line += levelText(byColumn, group, levels, store);
                line += ")";
                v.title2 = requestText(line);
            }
            if (mCheckWorkSpace(3 * count + 500) < 0) {
                mQueueMessage(MSG_NO_STORAGE_SPACE, ERROR_MSG);
                stopAll = true;
                break;
            }
            INT4 present = 0;
            long double sum = 0.0L;
            std::vector<INT4> bars(static_cast<std::size_t>(intervals), 0);
            for (const double x : values) {
                if (x == kMissingValue)
                    continue;
                ++present;
                sum += x;
                for (INT4 k = 1; k <= intervals; ++k)
                    if (x < cuts[static_cast<std::size_t>(k)]) {
                        ++bars[static_cast<std::size_t>(k - 1)];
                        break;
                    }
            }
            v.highestBar = bars.empty() ? 0 : *std::max_element(bars.begin(), bars.end());
            if (present == 0) {
                if (byColumn == 0 || !allMissingNoted) {
                    mLinePutText(byColumn > 0 ? "* NOTE * All missing values in one or more groups"
                                              : "* NOTE * No data in column");
                    mLineEnd();
                    allMissingNoted = true;
                }
                mSetErrorCount(0);
                mSetSevereErrorCount(0);
                continue;
            }
            if (curve && count < 2) {
                const std::string_view text = "Not enough data for normal curve";
                mPutErrorLine(static_cast<INT4>(text.size()), text);
                continue;
            }
            const INT4 temp = mStoreTempColumn(values.data(), count);
            if (temp == 0) {
                stopAll = true;
                break;
            }
            v.count = present;
            if (curve) {
                v.mean = static_cast<double>(sum / present);
                long double squares = 0.0L;
                for (const double x : values)
                    if (x != kMissingValue)
                        squares += (static_cast<long double>(x) - v.mean) * (x - v.mean);
                v.stdDev = present > 1 ? static_cast<double>(std::sqrt(squares / (present - 1))) : 0.0;
            }
            mResetGraphRequest();
            mAddGraphToRequest(column, temp, count, 0);
            mAddHistogramRecords(v, store);
            mRunHistogramRequest();
        }
        if (stopAll)
            break;
    }
    mCloseGraphRequest();
}

void mAddHistogramRecords(const HistogramRecordValues& v, CellStore&) {
    const bool interval = v.kind > HISTOGRAM_PLAIN;
    const double d = v.highestBar;
    mBeginRequestRecords();
    g_GraphState.regionSwitch1 = 1;
    mAddRegionRecord(GREC_PAGE_REGION, 0.0, 1.0, 0.0, 1.0);
    g_GraphState.regionSwitch2 = 1;
    mAddRegionRecord(GREC_DATA_REGION, 0.16, 0.9, interval ? 0.17 : 0.2, 0.8);
    mAddTextRecord(v.title1);
    mAddValueListItem(1072, {1.3});
    if (!v.title2.empty() && v.title2 != "<") {
        mAddTextRecord(v.title2);
        mAddValueListItem(1072, {0.9});
    }
    mAddCode26Record(1, kMissingValue, kMissingValue);
    mAddTextItem(v.xLabel + "<");
    mAddValueListItem(1072, {1.1});
    mAddCode26Record(2, kMissingValue, kMissingValue);
    mAddTextItem(v.yLabel + "<");
    mAddValueListItem(1072, {1.1});
    mAddStatisticalTickRecords();
    mAddTwoWordRecord(GREC_FRAME, 0, 0);
    mAddValueListItem(110, {1.0});
    mAddValueListItem(111, {15.0});
    const double lo = v.intervalCount > 0 ? v.midpoints[0] - v.width / 2 : 0.0;
    const double hi = v.intervalCount > 0 ? v.midpoints[v.intervalCount - 1] + v.width / 2 : 0.0;
    double curvePeak = 0.0;
    if (v.normalCurve == 1) {
        double xs[kCurvePoints], ys[kCurvePoints];
        for (INT4 j = 0; j < kCurvePoints; ++j) {
            xs[j] = lo + j * (hi - lo) / (kCurvePoints - 1);
            ys[j] = v.stdDev > 0.0 ? v.count * v.width * mNormalDensity(xs[j], v.mean, v.stdDev) : 0.0;
            curvePeak = std::max(curvePeak, ys[j]);
        }
        mAddArrayPairRecord(GREC_LINES, kCurvePoints, xs, ys);
        mAddValueListItem(104, {2.0});
        mAddValueListItem(105, {2.0});
    }
    if (v.byColumn > 0)
        mAddPositionListRecord(GREC_INTERVALS, v.intervalCount, v.midpoints);
    if (interval && v.intervalMean != kMissingValue) {
        GraphState& s = g_GraphState;
        s.yMaximum = 1.05 * d;
        s.yMinimum = -0.15 * d;
        const double r = std::max(hi, v.upper) - std::min(lo, v.lower);
        if (v.lower < lo)
            s.xMinimum = v.lower - 0.05 * r;
        if (v.upper > hi)
            s.xMaximum = v.upper + 0.05 * r;
        const double barY[2] = {-0.11 * d, -0.11 * d};
        const double barX[2] = {
            v.alternative >= 0 ? v.lower : (s.xMinimum != kMissingValue ? s.xMinimum : lo),
            v.alternative <= 0 ? v.upper : (s.xMaximum != kMissingValue ? s.xMaximum : hi)};
        mAddArrayPairRecord(GREC_LINES, 2, barX, barY);
        mAddValueListItem(104, {2.0});
        mAddValueListItem(105, {2.0});
        if (v.alternative >= 0) {
            mAddLabelRecord("[<", v.lower, -0.1 * d);
            mAddValueListItem(1071, {2.0});
            mAddPairItem(1, 0);
            mAddCodedItem(1076, -0.005, 0.0);
            mAddValueListItem(1072, {0.9});
        }
        if (v.alternative <= 0) {
            mAddLabelRecord("]<", v.upper, -0.1 * d);
            mAddValueListItem(1071, {2.0});
            mAddPairItem(0, 0);
            mAddValueListItem(1072, {0.9});
        }
        const double meanY = -0.11 * d;
        mAddArrayPairRecord(GREC_SYMBOLS, 1, &v.intervalMean, &meanY);
        mAddValueListItem(100, {6.0});
        mAddValueListItem(101, {2.0});
        mAddValueListItem(102, {0.8});
        mAddLabelRecord("X<", v.intervalMean, -0.08 * d);
        mAddValueListItem(1071, {2.0});
        mAddPairItem(0, 1);
        mAddValueListItem(1072, {0.9});
        mAddLabelRecord("_<", v.intervalMean, -0.0235 * d);
        mAddCodedItem(1076, 0.002, 0.0);
        mAddValueListItem(1071, {2.0});
        mAddPairItem(0, 1);
        mAddValueListItem(1072, {0.9});
        if (v.kind == HISTOGRAM_Z_TEST || v.kind == HISTOGRAM_T_TEST) {
            const double hoY = -0.11 * d;
            mAddArrayPairRecord(GREC_SYMBOLS, 1, &v.ho, &hoY);
            mAddValueListItem(100, {6.0});
            mAddValueListItem(101, {4.0});
            mAddValueListItem(102, {0.8});
            mAddLabelRecord("Ho<", v.ho, -0.08 * d);
            mAddValueListItem(1071, {4.0});
            mAddPairItem(0, 1);
            mAddValueListItem(1072, {0.9});
        }
    }
    if (v.normalCurve == 1 && curvePeak > d) {
        g_GraphState.yMinimum = 0.0;
        g_GraphState.yMaximum = 1.05 * curvePeak;
    }
}
