// The requests of the sample dotplots and boxplots: each graph's values and row numbers go into
// two temporary columns, its titles, axis labels and interval marks into its records, and the
// dotplot or boxplot drawer draws it.
#include "base/assert.h"
#include "columns/field_formats.h"
#include "columns/levels.h"
#include "graph/requests/graph_request.h"
#include "graph/types/box_dot_drawers.h"
#include "graph/types/sample_graphs.h"
#include "services/ksx_message.h"
#include "services/number_format.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/row_mask.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTextLength = 80; // request texts, "<" included

std::string sampleRowRequestText(std::string text) {
    if (text.size() > kTextLength - 1)
        text.resize(kTextLength - 1);
    return text + "<";
}

// One graph: its rows' names and values, titles and axis labels.
struct RowsGraph {
    std::vector<std::string> names;
    std::vector<std::vector<double>> rows;
    std::string title, subtitle, xLabel;
};

// The values of the rows of `column` that the row mask admits (and, with levels, whose level
// is `level`), missing ones left out.
std::vector<double> columnValues(INT4 column, const std::vector<INT4>* rowLevel, INT4 level, CellStore& store,
                                 std::vector<INT4>* taken = nullptr) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
    std::vector<double> values;
    // a single group takes its room once (groups of a BY column grow as they are met)
    if (rowLevel == nullptr) {
        values.reserve(static_cast<std::size_t>(std::max<INT4>(rows, 0)));
        if (taken != nullptr)
            taken->reserve(static_cast<std::size_t>(std::max<INT4>(rows, 0)));
    }
    // the rows above the mask's length take part without asking
    const INT4 masked = std::min(rows, mRowMaskLength());
    for (INT4 r = 1; r <= rows; ++r) {
        if (r <= masked && mIsRowInMask(r) == 0)
            continue;
        if (rowLevel != nullptr) {
            const auto at = static_cast<std::size_t>(r);
            if (at >= rowLevel->size() || (*rowLevel)[at] != level)
                continue;
        }
        const double x = store.real(offset + r);
        if (x != kMissingValue) {
            values.push_back(x);
            if (taken != nullptr)
                taken->push_back(r);
        }
    }
    return values;
}

// The BY column's sorted levels as texts and each row's level number (0: none).
bool readLevels(INT4 by, std::vector<std::string>& names, std::vector<INT4>& rowLevel, CellStore& store) {
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, by);
    const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, by);
    INT4 count = 0, table = 0;
    mFindDistinctValuesMasked(offset, rows, by, 0, count, table, store);
    if (table == 0 || mGetSevereErrorCount() > 0)
        return false;
    rowLevel.assign(static_cast<std::size_t>(rows) + 1, 0);
    for (INT4 r = 1; r <= rows; ++r) {
        INT4 level = 0;
        mLevelOfVariableRow(by, r, level, table, store);
        rowLevel[static_cast<std::size_t>(r)] = std::max(0, level);
    }
    CmFieldFormat format;
    mGetVariableFormat(by, format, store);
    // each level named whole (up to 40 characters), blanks kept inside the name
    constexpr INT4 kWidth = 40;
    for (INT4 level = 1; level <= count; ++level) {
        char field[kWidth];
        std::memset(field, ' ', sizeof field);
        mPutFormattedValue(by, level, table - 1, field, kWidth, JUSTIFY_RIGHT, 0, format, store);
        std::string text(field, sizeof field);
        const std::size_t first = text.find_first_not_of(' ');
        text = first == std::string::npos ? std::string()
                                          : text.substr(first, text.find_last_not_of(' ') - first + 1);
        names.push_back(text);
    }
    return true;
}

const char* kindWord(INT4 kind) {
    return kind == SAMPLE_DOTPLOT ? "Dotplot of " : "Boxplot of ";
}

// The graphs of a request: all columns in one, or one per column by the levels of `by`.
std::vector<RowsGraph> plannedGraphs(INT4 count, const INT4* columns, INT4 by, INT4 kind, CellStore& store) {
    std::vector<RowsGraph> graphs;
    if (by <= 0) {
        RowsGraph g;
        g.title = kindWord(kind);
        for (INT4 i = 0; i < count; ++i) {
            g.title += (i > 0 ? ", " : "") + mColumnNameText(columns[i]);
            g.names.push_back(mColumnNameText(columns[i]));
            g.rows.push_back(columnValues(columns[i], nullptr, 0, store));
        }
        g.xLabel = count == 1 ? g.names[0] : "Data";
        graphs.push_back(std::move(g));
        return graphs;
    }
    std::vector<std::string> levels;
    std::vector<INT4> rowLevel;
    if (!readLevels(by, levels, rowLevel, store))
        return graphs;
    const std::string byName = mColumnNameText(by);
    for (INT4 i = 0; i < count; ++i) {
        RowsGraph g;
        g.xLabel = mColumnNameText(columns[i]);
        g.title = kindWord(kind) + g.xLabel + " by " + byName;
        g.names = levels;
        for (INT4 level = 1; level <= static_cast<INT4>(levels.size()); ++level)
            g.rows.push_back(columnValues(columns[i], &rowLevel, level, store));
        graphs.push_back(std::move(g));
    }
    return graphs;
}

// The records every graph of these kinds starts with: regions, titles, the first axis's label
// and the tick label sizes. The second axis has no label: its rows are named by its ticks.
void sampleRowAddFrameRecords(const RowsGraph& g, bool interval) {
    mBeginRequestRecords();
    g_GraphState.regionSwitch1 = 1;
    mAddRegionRecord(GREC_PAGE_REGION, 0.0, 1.0, 0.0, 1.0);
    g_GraphState.regionSwitch2 = 1;
    mAddRegionRecord(GREC_DATA_REGION, 0.16, 0.9, interval ? 0.17 : 0.2, 0.8);
    mAddTextRecord(sampleRowRequestText(g.title));
    mAddValueListItem(1072, {1.3});
    if (!g.subtitle.empty()) {
        mAddTextRecord(sampleRowRequestText(g.subtitle));
        mAddValueListItem(1072, {0.9});
    }
    mAddCode26Record(1, kMissingValue, kMissingValue);
    mAddTextItem(g.xLabel + "<");
    mAddValueListItem(1072, {1.1});
    mAddCode28Record(1);
    mAddValueListItem(1072, {0.85});
    mAddCodedItem(1076, 0.0, -0.027);
    mAddCode28Record(2);
    mAddValueListItem(1072, {0.85});
}

// The height of the interval bar under the single row of a one-sample graph, whose second axis
// runs from 0 to 1.5 (the row at 1).
constexpr double kBarHeight = 0.2;

void addLabel(std::string_view text, double x, double y, double colour, INT4 h, INT4 v) {
    mAddLabelRecord(text, x, y);
    mAddValueListItem(1071, {colour});
    mAddPairItem(h, v);
    mAddValueListItem(1072, {0.9});
}

void addMark(double x, double y, double colour) {
    mAddArrayPairRecord(GREC_SYMBOLS, 1, &x, &y);
    mAddValueListItem(100, {6.0});
    mAddValueListItem(101, {colour});
    mAddValueListItem(102, {0.8});
}

// The interval elements under the row, with the axis ends widened to show the bounds.
void addIntervalRecords(const std::vector<double>& values, const SampleIntervalMarks& m, double mean,
                        double lower, double upper) {
    const auto [lowIt, highIt] = std::minmax_element(values.begin(), values.end());
    const double lo = *lowIt, hi = *highIt;
    GraphState& s = g_GraphState;
    const double r = std::max(hi, upper) - std::min(lo, lower);
    if (m.alternative >= 0 && lower < lo)
        s.xMinimum = lower - 0.05 * r;
    if (m.alternative <= 0 && upper > hi)
        s.xMaximum = upper + 0.05 * r;
    const double y = kBarHeight;
    const double barY[2] = {y, y};
    const double barX[2] = {m.alternative >= 0 ? lower : (s.xMinimum != kMissingValue ? s.xMinimum : lo),
                            m.alternative <= 0 ? upper : (s.xMaximum != kMissingValue ? s.xMaximum : hi)};
    mAddArrayPairRecord(GREC_LINES, 2, barX, barY);
    mAddValueListItem(104, {2.0});
    mAddValueListItem(105, {2.0});
    if (m.alternative >= 0) {
        mAddLabelRecord("[<", lower, y + 0.0125);
        mAddValueListItem(1071, {2.0});
        mAddPairItem(1, 0);
        mAddCodedItem(1076, -0.005, 0.0);
        mAddValueListItem(1072, {0.9});
    }
    if (m.alternative <= 0)
        addLabel("]<", upper, y + 0.0125, 2.0, 0, 0);
    addMark(mean, y, 2.0);
    addLabel("X<", mean, y + 0.0375, 2.0, 0, 1);
    mAddLabelRecord("_<", mean, y + 0.1075);
    mAddCodedItem(1076, 0.002, 0.0);
    mAddValueListItem(1071, {2.0});
    mAddPairItem(0, 1);
    mAddValueListItem(1072, {0.9});
    if (m.test) {
        addMark(m.testValue, y, 4.0);
        // "Ho" stands over its mark, or under it where it would cover the mean's label (the two
        // labels need about a twentieth of the axis between them)
        const bool apart = !(r > 0) || std::fabs(m.testValue - mean) >= 0.06 * r;
        if (apart)
            addLabel("Ho<", m.testValue, y + 0.0375, 4.0, 0, 1);
        else
            addLabel("Ho<", m.testValue, y - 0.0375, 4.0, 0, -1);
    }
}

// Runs one graph: its values and row numbers as temporary columns, then the drawer.
bool runGraph(const RowsGraph& g, INT4 kind, const SampleRows& rows, CellStore& store) {
    std::vector<double> xs, ys;
    for (std::size_t i = 0; i < g.rows.size(); ++i)
        for (const double x : g.rows[i]) {
            xs.push_back(x);
            ys.push_back(static_cast<double>(i + 1));
        }
    const INT4 n = static_cast<INT4>(xs.size());
    const INT4 tx = mStoreTempColumn(xs.data(), n);
    const INT4 ty = tx == 0 ? 0 : mStoreTempColumn(ys.data(), n);
    if (ty == 0)
        return false;
    mResetGraphRequest();
    INT4 previous = 0;
    mAddGraphToRequest(previous, tx, 0, mGetVarOffsetByRef(COLUMN_VARIABLE, tx),
                       mGetVarOffsetByRef(COLUMN_VARIABLE, ty), n, 0, 0, store);
    mSetSampleRows(rows);
    kind == SAMPLE_DOTPLOT ? mRunDotplotRequest() : mRunBoxplotRequest();
    mClearSampleRows();
    return true;
}

bool hasValues(const RowsGraph& g) {
    return std::any_of(g.rows.begin(), g.rows.end(), [](const std::vector<double>& r) { return !r.empty(); });
}

void plot(INT4 count, const INT4* columns, INT4 by, INT4 kind, bool means, CellStore& store) {
    if (count <= 0)
        return;
    const INT4 size = -1;
    mOpenGraphRequest(size);
    std::string text = kindWord(kind);
    for (INT4 i = 0; i < count; ++i)
        text += (i > 0 ? ", " : "") + mColumnNameText(columns[i]);
    if (by > 0)
        text += " by " + mColumnNameText(by);
    mMarkRequestText(sampleRowRequestText(text));
    for (const RowsGraph& g : plannedGraphs(count, columns, by, kind, store)) {
        if (mCheckGraphInterrupt() != 0)
            break;
        if (!hasValues(g))
            continue;
        sampleRowAddFrameRecords(g, false);
        SampleRows rows;
        rows.names = g.names;
        rows.means = means;
        rows.defaultRegion = true;
        if (!runGraph(g, kind, rows, store))
            break;
    }
    mCloseGraphRequest();
}

// The confidence in a field of 4 with one decimal; a decimal of 0 is dropped with its point.
std::string confidenceText(double confidence) {
    char field[4];
    mLinePutFormatted(confidence, 4, 1, field);
    std::string text(field, 4);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? text : text.substr(first);
}

// x with the decimals that show it with 5 significant digits, without blanks.
std::string significant(double x) {
    INT4 integerDigits = 0, decimals = 0;
    mFormatNumberEngine(x, 5, integerDigits, decimals);
    char field[40];
    INT4 status = 0;
    mFixedField(x, 39, decimals, field, status);
    std::string text(field, 39);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

} // namespace

bool mSampleGroups(INT4 column, INT4 byColumn, SampleGroups& groups, CellStore& store, bool withRows) {
    groups = SampleGroups{};
    if (byColumn <= 0) {
        groups.names.push_back(mColumnNameText(column));
        groups.rows.emplace_back();
        groups.values.push_back(
            columnValues(column, nullptr, 0, store, withRows ? &groups.rows.back() : nullptr));
        return true;
    }
    std::vector<INT4> rowLevel;
    if (!readLevels(byColumn, groups.names, rowLevel, store))
        return false;
    for (INT4 level = 1; level <= static_cast<INT4>(groups.names.size()); ++level) {
        groups.rows.emplace_back();
        groups.values.push_back(
            columnValues(column, &rowLevel, level, store, withRows ? &groups.rows.back() : nullptr));
    }
    return true;
}

void mPlotSampleDotBox(const INT4& count, const INT4* columns, const INT4& byColumn, const INT4& kind,
                       CellStore& store) {
    plot(count, columns, byColumn, kind, false, store);
}

void mPlotSampleDotBoxWithMeans(const INT4& count, const INT4* columns, const INT4& byColumn,
                                const INT4& kind, CellStore& store) {
    plot(count, columns, byColumn, kind, true, store);
}

std::string mSampleIntervalTitle(const SampleIntervalMarks& m) {
    std::string line = m.test ? "(with Ho and " : "(with ";
    line += confidenceText(m.percent);
    line += m.z ? "% Z-confidence " : "% t-confidence ";
    line += m.alternative == 0 ? "interval for the mean" : "bound for the mean";
    if (m.z)
        line += ", and sigma = " + significant(m.sigma);
    return line + ")";
}

void mPlotOneSampleDotBox(const INT4& count, const INT4* columns, const INT4& kind,
                          const SampleIntervalMarks& marks, CellStore& store) {
    const double c = marks.percent / 100.0;
    if (!KSX_CHECK(c > 0.0 && c <= 1.0))
        return;
    const double tail = marks.alternative == 0 ? (1.0 - c) / 2 : 1.0 - c;
    const INT4 size = -1;
    mOpenGraphRequest(size);
    for (INT4 i = 0; i < count; ++i) {
        if (mCheckGraphInterrupt() != 0)
            break;
        RowsGraph g;
        g.xLabel = mColumnNameText(columns[i]);
        g.title = kindWord(kind) + g.xLabel;
        g.subtitle = mSampleIntervalTitle(marks);
        g.names = {g.xLabel};
        g.rows = {columnValues(columns[i], nullptr, 0, store)};
        if (g.rows[0].empty())
            continue;
        mMarkRequestText(sampleRowRequestText((marks.z ? "Z " : "t ") + g.title));
        double mean = kMissingValue, lower = kMissingValue, upper = kMissingValue;
        mMeanInterval(marks.z ? MEAN_INTERVAL_Z : MEAN_INTERVAL_T, columns[i], tail, marks.sigma, mean, lower,
                      upper, store);
        sampleRowAddFrameRecords(g, true);
        if (mean != kMissingValue)
            addIntervalRecords(g.rows[0], marks, mean, lower, upper);
        SampleRows rows;
        rows.names = g.names;
        rows.bottom = 0.0;
        rows.defaultRegion = true;
        rows.top = 1.5;
        const bool ran = runGraph(g, kind, rows, store);
        g_GraphState.xMinimum = g_GraphState.xMaximum = kMissingValue;
        if (!ran)
            break;
    }
    mCloseGraphRequest();
}
