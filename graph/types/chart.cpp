#include "graph/types/chart.h"

#include "base/missing_value.h"
#include "command/argument_values.h"
#include "command/subcommand_reader.h"
#include "graph/elements/annotation.h"
#include "graph/elements/axis_frame.h"
#include "graph/elements/data_lines.h"
#include "graph/elements/legends.h"
#include "graph/elements/plot_elements.h"
#include "graph/elements/symbols.h"
#include "graph/elements/tick_labels.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/request_words.h"
#include "graph/requests/subcommand_args.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/engine_names.h"
#include "worksheet/variable_id.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

const char kChartKeywordWords[kChartKeywordCount][5] = {"CLUS", "STAC", "PERC", "CUMU", "INCR", "DECR",
                                                        "BAR ", "SYMB", "CONN", "AREA", "PROJ"};
// CLUSTER: a column (text or numbers) and an optional gap; STACK: one column; the rest none.
const INT4 kChartKeywordCodes[kChartKeywordCount] = {11258, 11158, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace {

ChartBarsResult g_bars;

void ignoreWith(INT4 message, INT4& ignored, INT4& abort) {
    mIgnoreSubcommand(message, ignored, abort);
}

// A column argument of CLUSTER or STACK: a column with rows as long as every graph's data; the
// message that refuses it, 0 when it is good.
INT4 columnArgumentMessage(INT4 n) {
    if (mGetArgKind(n) != ARG_COLUMN)
        return MSG_COLUMN_EXPECTED;
    const INT4 column = mGetArgId(n);
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows <= 0)
        return MSG_NO_DATA;
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        GraphDimensionResult d[3];
        mGetRequestGraph(g, d, g_CellStore);
        for (const GraphDimensionResult& x : d)
            if (x.variable > 0 && x.rows != rows)
                return MSG_UNEQUAL_LENGTHS;
    }
    return 0;
}

// A chart's category column: the first data column of a graph of the request (the single
// column of a chart of counts).
bool isCategoryColumn(INT4 column) {
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        GraphDimensionResult d[3];
        mGetRequestGraph(g, d, g_CellStore);
        const INT4 category = d[0].variable > 0 ? d[0].variable : d[1].variable;
        if (category == column)
            return true;
    }
    return false;
}

bool flag(INT4 word) {
    return g_GraphDraw.chartSettings[word] != 0;
}

CategoryColumn columnOf(INT4 column) {
    CategoryColumn c;
    if (column <= 0)
        return c;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    c.text = mIsRCVarAlpha(COLUMN_VARIABLE, column) != 0;
    for (INT4 r = 1; r <= rows; ++r) {
        if (c.text) {
            char buffer[121];
            const INT4 n = mGetAlphaCell(column, r, 0, buffer, sizeof buffer);
            c.texts.emplace_back(buffer, static_cast<std::size_t>(std::clamp<INT4>(n, 0, 120)));
        } else {
            c.numbers.push_back(mGetNumericCell(column, r));
        }
    }
    return c;
}

// Category and value columns of a graph: a single column (in the second slot) is counted.
void graphColumns(const GraphDimensionResult d[3], INT4& category, INT4& value, INT4& function) {
    if (d[0].variable > 0) {
        category = d[0].variable;
        value = d[1].variable;
        function = d[1].link;
    } else {
        category = d[1].variable;
        value = 0;
        function = CHART_COUNT;
    }
}

ChartGraphData graphData(INT4 g) {
    GraphDimensionResult d[3];
    mGetRequestGraph(g, d, g_CellStore);
    INT4 category = 0, value = 0, function = 0;
    graphColumns(d, category, value, function);
    ChartGraphData data;
    data.category = columnOf(category);
    data.function = function;
    if (value > 0) {
        const CategoryColumn v = columnOf(value);
        data.values = v.numbers;
    }
    data.cluster = columnOf(g_ChartColumns.cluster);
    data.stack = columnOf(g_ChartColumns.stack);
    return data;
}

INT4 categoryAxis() {
    return g_FrameSettings.transposed != 0 ? 2 : 1;
}

// Every graph's bars; the graph records then point at each graph's bar positions and tops so
// that the value axis is scaled over the bars (over all graphs under SAME).
void computeAll() {
    std::vector<ChartGraphData> graphs;
    for (INT4 g = 1; g <= g_GraphCount; ++g)
        graphs.push_back(graphData(g));
    ChartOptions options;
    options.percent = flag(CHART_SET_PERCENT);
    options.cumulative = flag(CHART_SET_CUMULATIVE);
    options.order = flag(CHART_SET_INCREASING) ? 1 : flag(CHART_SET_DECREASING) ? -1 : 0;
    if (g_ChartColumns.gap != kMissingValue)
        options.clusterGap = g_ChartColumns.gap;
    const INT4 same = g_GraphKeywordSettings.sharedAxes;
    const bool common = same == 3 || same == categoryAxis();
    g_bars = mComputeChartBars(graphs, options, common);
    if (mGetErrorCount() > 0 || g_bars.graphs.size() != graphs.size())
        return;
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        const ChartGraphBars& b = g_bars.graphs[static_cast<std::size_t>(g - 1)];
        GraphDimensionResult d[3];
        mGetRequestGraph(g, d, g_CellStore);
        INT4 category = 0, value = 0, function = 0;
        graphColumns(d, category, value, function);
        // the bars' tops; stacked bars add their lower ends, so that the axis shows whole stacks
        std::vector<double> centres, ends;
        for (const ChartBar& bar : b.bars) {
            centres.push_back(bar.centre);
            ends.push_back(bar.upper);
            if (bar.stack > 0) {
                centres.push_back(bar.centre);
                ends.push_back(bar.lower);
            }
        }
        const INT4 n = static_cast<INT4>(ends.size());
        INT4 area = 0;
        mAllocWorkArea(std::max<INT4>(2 * n, 1), WORK_REAL, area);
        if (area <= 0)
            return;
        for (INT4 r = 0; r < n; ++r) {
            g_CellStore.setReal(area + r, centres[static_cast<std::size_t>(r)]);
            g_CellStore.setReal(area + n + r, ends[static_cast<std::size_t>(r)]);
        }
        const GraphDimensionResult cat{
            .variable = category, .indexFlag = 0, .rows = n, .link = 0, .offset = area - 1};
        const GraphDimensionResult val{.variable = value > 0 ? value : category,
                                       .indexFlag = 0,
                                       .rows = n,
                                       .link = function,
                                       .offset = area + n - 1};
        const GraphDimensionResult& first = categoryAxis() == 1 ? cat : val;
        const GraphDimensionResult& second = categoryAxis() == 1 ? val : cat;
        const GraphDimensionResult* both[2] = {&first, &second};
        for (INT4 k = 1; k <= 2; ++k) {
            mSetGraphDimVariable(g, k, both[k - 1]->variable, g_CellStore);
            mSetGraphDimIndexFlag(g, k, 0, g_CellStore);
            mSetGraphDimLink(g, k, both[k - 1]->link, g_CellStore);
            mSetGraphDimRows(g, k, both[k - 1]->rows, g_CellStore);
            mSetGraphDimOffset(g, k, both[k - 1]->offset, g_CellStore);
        }
    }
}

// Figure units of a point given along the category axis (u) and the value axis (v).
void point(double u, double v, double& x, double& y) {
    if (categoryAxis() == 1) {
        x = mTickPosition(1, u);
        y = mTickPosition(2, v);
    } else {
        x = mTickPosition(1, v);
        y = mTickPosition(2, u);
    }
}

// The value at which a bar starts: its lower end, kept inside the value axis's scale, whose ends
// lie on the edges of the data area (the data region lies a margin beyond them, outside the data
// area's clipping: a bar started there lost its base).
double clampedToScale(double v) {
    const INT4 a = 3 - categoryAxis() - 1;
    const double lo = std::min(g_AxisScaleMin[a], g_AxisScaleMax[a]);
    const double hi = std::max(g_AxisScaleMin[a], g_AxisScaleMax[a]);
    return std::clamp(v, lo, hi);
}

// The level that colours a bar: its stack level, else its cluster level (0: one colour).
INT4 levelOf(const ChartBar& bar) {
    return bar.stack > 0 ? bar.stack : bar.cluster;
}

// The fill of the bars of one level: the element's own fill list, else the graph's default fill
// (white) for bars of one colour and one colour per level otherwise (white and black left out);
// edges in the default edge colour.
void selectLevelFill(INT4 level, bool ownFill) {
    if (ownFill) {
        INT4 changed = 0;
        mSelectFillAttrs(std::max<INT4>(level, 1), 1, changed, g_CellStore);
        return;
    }
    const GraphDefaultAttrs& d = g_GraphDraw.defaults;
    mSetFaceColorIndex(level > 0 ? (level - 1) % 14 + 2 : d.fillColor);
    mSetLineColorIndex(d.edgeColor);
}

void drawBars(const std::vector<ChartBar>& bars, INT4 group, bool ownFill) {
    selectLevelFill(group, ownFill);
    for (const ChartBar& bar : bars) {
        const double l = bar.centre - bar.halfWidth, r = bar.centre + bar.halfWidth;
        const double lo = clampedToScale(bar.lower), hi = clampedToScale(bar.upper);
        const double u[5] = {l, r, r, l, l}, v[5] = {lo, lo, hi, hi, lo};
        double x[5], y[5];
        for (INT4 k = 0; k < 5; ++k)
            point(u[k], v[k], x[k], y[k]);
        mDrawArea(5, x, y);
    }
}

// The levels that colour the bars (the stack column's, else the cluster column's) as the legend's
// one column.
LegendColumn levelColumn() {
    const CategoryList& levels = g_bars.stacks.count() > 1 ? g_bars.stacks : g_bars.clusters;
    LegendColumn c;
    c.text = levels.text;
    c.numbers = levels.numbers;
    c.texts = levels.texts;
    return c;
}

// One legend entry per level: a box in the level's fill and the level's value.
void drawLevelLegend(INT4 levels, bool ownFill) {
    if (mShouldDrawText() == 0 || levels <= 0)
        return;
    const std::vector<LegendColumn> values = {levelColumn()};
    // the entries read across, whatever the value axis's label did
    double* direction = g_GraphDraw.attrs.direction;
    const double saved[2] = {direction[0], direction[1]};
    direction[0] = 1.0;
    direction[1] = 0.0;
    mOpenNumberedSegment("Region/Legend", "Bar");
    const GrKey legendKey = mGrSegmentKey(GrText("."));
    LegendPositions table;
    mPlaceTextLines(LEGEND_BOX, values, table);
    mCloseDrawingSegment();
    for (INT4 level = 1; level <= levels && mGetErrorCount() == 0; ++level) {
        mGrOpenSegmentByKey(legendKey);
        mOpenNumberedSegment(".", "Group");
        selectLevelFill(level, ownFill);
        mPlaceTextBlock(LEGEND_BOX, level, levels, "", values, table);
        mCloseDrawingSegment();
        mCloseDrawingSegment();
    }
    direction[0] = saved[0];
    direction[1] = saved[1];
}

// The bars in the data segment; with cluster or stack levels each level's bars in a set of their
// own, which carries the level's fill, and a legend entry per level.
void drawBarSegments(const ChartGraphBars& b, bool ownFill) {
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
    const bool levels = g_bars.stacks.count() > 1 || g_bars.clusters.count() > 1;
    if (!levels) {
        drawBars(b.bars, 0, ownFill);
        mCloseDrawingSegment();
        return;
    }
    mCloseDrawingSegment();
    INT4 most = 0;
    for (const ChartBar& bar : b.bars)
        most = std::max(most, levelOf(bar));
    for (INT4 level = 1; level <= most; ++level) {
        std::vector<ChartBar> bars;
        for (const ChartBar& bar : b.bars)
            if (levelOf(bar) == level)
                bars.push_back(bar);
        if (bars.empty())
            continue;
        mOpenNumberedSegment("Object/Data", "Set");
        drawBars(bars, level, ownFill);
        mCloseDrawingSegment();
    }
    drawLevelLegend(levelColumn().text ? static_cast<INT4>(levelColumn().texts.size())
                                       : static_cast<INT4>(levelColumn().numbers.size()),
                    ownFill);
}

// A data element through the bars' tops, in the order of the categories.
void drawElement(INT4 code, const ChartGraphBars& b) {
    std::vector<ChartBar> bars = b.bars;
    std::stable_sort(bars.begin(), bars.end(),
                     [](const ChartBar& p, const ChartBar& q) { return p.centre < q.centre; });
    LinePoints run, base;
    for (const ChartBar& bar : bars) {
        double x = 0, y = 0;
        point(bar.centre, bar.upper, x, y);
        run.x.push_back(x);
        run.y.push_back(y);
        point(bar.centre, clampedToScale(bar.lower), x, y);
        base.x.push_back(x);
        base.y.push_back(y);
    }
    if (code != GREC_SYMBOL_ELEMENT) {
        mDrawRunElement(code, run, base);
        return;
    }
    // the symbols drawer maps data values itself
    SymbolPoints points;
    for (const ChartBar& bar : bars) {
        points.x.push_back(categoryAxis() == 1 ? bar.centre : bar.upper);
        points.y.push_back(categoryAxis() == 1 ? bar.upper : bar.centre);
    }
    mDrawSymbolsOnTheScales(0, points);
}

void elementRecord(INT4 code, CellStore& store) {
    const double body[] = {0, 0};
    mOpenSubcmdRecord(code, body, 2, store);
    mCloseSubcmdRecord(store);
}

} // namespace

void mResetChartState() {
    mResetChartSettings();
    g_ChartColumns = ChartColumns{0, 0, kMissingValue};
    g_bars = ChartBarsResult{};
}

const ChartBarsResult& mLastChartBars() {
    return g_bars;
}

void mReadClusterArg(INT4& ignored, INT4& abort, CellStore&) {
    ignored = abort = 0;
    if (const INT4 m = columnArgumentMessage(1); m != 0) {
        ignoreWith(m, ignored, abort);
        return;
    }
    double gap = kMissingValue;
    if (mGetNumberOfArgs() >= 2) {
        gap = mGetArgReal(2);
        if (mGetArgKind(2) == ARG_COLUMN || !(gap >= 0.0 && gap < 1.0)) {
            ignoreWith(MSG_INVALID_DATA, ignored, abort);
            return;
        }
    }
    const INT4 column = mGetArgId(1);
    if (column == g_ChartColumns.stack || isCategoryColumn(column)) {
        ignoreWith(MSG_CHART_COLUMNS_NOT_UNIQUE, ignored, abort);
        return;
    }
    g_ChartColumns.cluster = column;
    g_ChartColumns.gap = gap;
}

void mReadStackArg(INT4& ignored, INT4& abort, CellStore&) {
    ignored = abort = 0;
    if (const INT4 m = columnArgumentMessage(1); m != 0) {
        ignoreWith(m, ignored, abort);
        return;
    }
    const INT4 column = mGetArgId(1);
    if (column == g_ChartColumns.cluster || isCategoryColumn(column)) {
        ignoreWith(MSG_CHART_COLUMNS_NOT_UNIQUE, ignored, abort);
        return;
    }
    g_ChartColumns.stack = column;
}

void mApplyChartKeyword(const INT4& position, INT4& ignored, INT4& abort, CellStore& store) {
    ignored = abort = 0;
    INT4* s = g_GraphDraw.chartSettings;
    g_GraphDraw.elementSeen = 1;
    switch (position) {
    case CKEY_CLUSTER:
        mReadClusterArg(ignored, abort, store);
        return;
    case CKEY_STACK:
        mReadStackArg(ignored, abort, store);
        return;
    case CKEY_PERCENT:
        s[CHART_SET_PERCENT] = 1;
        return;
    case CKEY_CUMULATIVE:
        s[CHART_SET_CUMULATIVE] = 1;
        return;
    case CKEY_INCREASING: // the last of the two holds
    case CKEY_DECREASING:
        s[CHART_SET_INCREASING] = position == CKEY_INCREASING ? 1 : 0;
        s[CHART_SET_DECREASING] = position == CKEY_DECREASING ? 1 : 0;
        return;
    case CKEY_BAR:
        elementRecord(GREC_FRAME, store);
        return;
    case CKEY_SYMBOL:
        mReadPlotSymbolElement(ignored, abort, store);
        return;
    case CKEY_CONNECT:
        mReadConnectElement(ignored, abort, store);
        return;
    case CKEY_AREA:
        mReadAreaElement(ignored, abort, store);
        return;
    case CKEY_PROJECT:
        mReadProjectElement(ignored, abort, store);
        return;
    default:
        return;
    }
}

void mDrawChart(const GraphDimensionResult[3]) {
    if (mGetErrorCount() > 0)
        return;
    if (g_GraphNumber <= 1 || g_bars.graphs.size() != static_cast<std::size_t>(g_GraphCount))
        computeAll();
    const std::size_t index = static_cast<std::size_t>(std::max(1, g_GraphNumber) - 1);
    if (mGetErrorCount() > 0 || index >= g_bars.graphs.size())
        return;
    const ChartGraphBars& b = g_bars.graphs[index];
    GraphDimensionResult dims[3];
    mGetRequestGraph(g_GraphNumber, dims, g_CellStore);
    std::copy(dims, dims + 3, g_GraphRequest.dimension);
    mResetTickResults();
    AxisScaleState& s = g_AxisScaleState;
    const AxisScaleState saved = s;
    std::snprintf(s.graphType, sizeof s.graphType, "%s", "CHAR");
    g_FrameGraph.histogram = 0;
    const INT4 a = categoryAxis() - 1;
    s.index[a] = 1;
    s.categoryCount[a] = b.categories.count();
    s.categoryTexts[a] = b.categories.text ? b.categories.texts : std::vector<std::string>{};
    s.categoryValues[a] = b.categories.text ? std::vector<double>{} : b.categories.numbers;
    // long category names get the room they need left of a transposed chart's frame, or under
    // an upright one, where names too wide to stand side by side read upwards (past a share of
    // the figure they are drawn smaller): every bar is named
    if (b.categories.text) {
        const std::vector<std::string> names = b.categories.texts;
        if (categoryAxis() == 2)
            g_FitDataRegion = {
                [names](double& left, double&) { left = mDataRegionLeftForNames(names); }, false, {}};
        else
            g_FitDataRegion = {
                [names](double&, double& bottom) { bottom = mDataRegionBottomForNames(names); }, false, {}};
    }
    auto restore = [&] {
        s = saved;
        g_FitDataRegion = DataRegionFit{};
        g_CategoryNameScale = 1.0;
        g_CategoryNamesTurned = false;
    };
    mSetupGraphLayout();
    if (mGetErrorCount() == 0)
        mDrawGraphFrame();
    if (mGetErrorCount() > 0) {
        restore();
        return;
    }
    const INT4 codes[] = {GREC_FRAME,           GREC_AREA,    GREC_PROJECT,
                          GREC_CONNECT_ELEMENT, GREC_CONNECT, GREC_SYMBOL_ELEMENT};
    const std::vector<FoundRecord> elements = mFindRecordsByCode(codes, 6, g_CellStore);
    // the bars are the chart's default element: shown when no element is given, and with other
    // elements only when BAR is among them
    if (elements.empty())
        drawBarSegments(b, false);
    for (const FoundRecord& f : elements) {
        const INT4 code = codes[f.which - 1];
        mLoadRecordAttributes(code, f.record, g_CellStore);
        if (code == GREC_FRAME) {
            drawBarSegments(b, true);
        } else if (code == GREC_SYMBOL_ELEMENT) {
            drawElement(code, b);
        } else {
            mOpenDrawingSegment("Object/Data");
            mSetClipRegion();
            drawElement(code, b);
            mCloseDrawingSegment();
        }
        if (mGetErrorCount() > 0)
            break;
    }
    mDrawAnnotations();
    mCreateGraphSegments();
    restore();
}
