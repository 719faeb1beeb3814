#include "graph/types/plot_drawer.h"

#include "base/missing_value.h"
#include "columns/levels.h"
#include "command/token_scanner.h"
#include "graph/elements/data_lines.h"
#include "graph/elements/legends.h"
#include "graph/elements/plot_elements.h"
#include "graph/elements/plot_lowess.h"
#include "graph/elements/symbols.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/kit/region_state.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/requests/attribute_readers.h"
#include "graph/requests/axis_utilities.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/request_records.h"
#include "graph/requests/request_words.h"
#include "graph/requests/subcommand_args.h"
#include "graph/types/request_drawers.h"
#include "services/ksx_message.h"
#include "services/random.h"
#include "services/variable_kind.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"
#include "worksheet/store_bridge.h"
#include "worksheet/variable_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>

namespace {

const INT4 kElementCodes[] = {GREC_SYMBOL_ELEMENT, GREC_CONNECT_ELEMENT, GREC_CONNECT, GREC_PROJECT,
                              GREC_AREA,           kLowessRecord};
constexpr INT4 kElementCodeCount = 6;

// The points of the graph in axis units (base-10 logarithms on log axes), missing where a value
// is missing or a log axis cannot show it.
struct PlotData {
    std::vector<double> x, y;
    std::vector<INT4> rows;
    // a time series: a missing value breaks the lines and areas of its group
    bool breakAtMissing = false;
};

// Put into a group's points where a missing value of the group breaks its line.
constexpr std::size_t kBreak = static_cast<std::size_t>(-1);

// The group's points without its breaks.
std::vector<std::size_t> withoutBreaks(std::vector<std::size_t> which) {
    which.erase(std::remove(which.begin(), which.end(), kBreak), which.end());
    return which;
}

double axisValue(INT4 axis, double v) {
    if (v == kMissingValue)
        return kMissingValue;
    if (mIsLogAxis(axis) != 0)
        return v > 0 ? std::log10(v) : kMissingValue;
    return v;
}

PlotData plotData(const GraphDimensionResult dims[3]) {
    PlotData d;
    const GraphDimensionResult& xs = dims[0];
    const GraphDimensionResult& ys = dims[1];
    const std::size_t rows = static_cast<std::size_t>(std::max<INT4>(ys.rows, 0));
    d.x.reserve(rows);
    d.y.reserve(rows);
    d.rows.reserve(rows);
    for (INT4 r = 1; r <= ys.rows; ++r) {
        const double x = xs.indexFlag != 0 || xs.offset <= 0 ? r : g_CellStore.real(xs.offset + r);
        d.x.push_back(axisValue(1, x));
        d.y.push_back(axisValue(2, g_CellStore.real(ys.offset + r)));
        d.rows.push_back(r);
    }
    return d;
}

// The grouping columns of the element record: count and integer list in body words 0 and 1.
std::vector<GroupingColumn> groupingOf(INT4 record, std::size_t rows) {
    std::vector<GroupingColumn> columns;
    const INT4 count = mRequestWord(record, 4, g_CellStore), list = mRequestWord(record, 5, g_CellStore);
    for (INT4 k = 1; k <= count && list > 0; ++k) {
        const INT4 column = g_CellStore.integer(list + k);
        GroupingColumn c;
        c.text = mScanVariableHoldsText(COLUMN_VARIABLE, column);
        const INT4 n = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
        const INT4 offset = mGetVarOffsetByRef(COLUMN_VARIABLE, column);
        for (std::size_t r = 1; r <= rows; ++r) {
            const INT4 row = static_cast<INT4>(r);
            if (c.text) {
                char field[120];
                INT4 trimmed = 0;
                mGetLabelText(-column, row, 0, field, 120, trimmed, g_CellStore);
                c.texts.emplace_back(field, static_cast<std::size_t>(std::max(trimmed, 0)));
            } else {
                c.numbers.push_back(row <= n ? g_CellStore.real(offset + row) : kMissingValue);
            }
        }
        if (c.text && n > 0 && mGetValueOrderKind(column) != ORDER_ALPHABETICAL) {
            // each row's level in the column's value order (first appearance or the user's
            // order); rows past the column's end are blank and come first, as in sorted order
            std::vector<INT4> codes(static_cast<std::size_t>(n), 1);
            INT4 levels = 0, table = 0;
            const INT4 none = 0, one = 1;
            mGetLevels(offset, n, column, none, nullptr, one, one, codes.data(), levels, table, g_CellStore);
            for (std::size_t r = 1; r <= rows; ++r)
                c.ranks.push_back(r <= static_cast<std::size_t>(n) ? codes[r - 1] : 0.0);
        }
        columns.push_back(std::move(c));
    }
    return columns;
}

// The points of each group (group 1 holds all points when there is no grouping), present ones
// only; `groupValues` the legend's values of the groups.
std::vector<std::vector<std::size_t>> groupPoints(const PlotData& d,
                                                  const std::vector<GroupingColumn>& columns,
                                                  std::vector<LegendColumn>& groupValues) {
    std::vector<INT4> pointGroup(d.x.size(), 1);
    INT4 groupCount = 1;
    if (!columns.empty()) {
        mFormGroups(columns, pointGroup, groupValues);
        groupCount = 0;
        for (const INT4 g : pointGroup)
            groupCount = std::max(groupCount, g);
    }
    std::vector<std::vector<std::size_t>> groups(static_cast<std::size_t>(groupCount));
    for (std::size_t i = 0; i < d.x.size() && i < pointGroup.size(); ++i) {
        if (pointGroup[i] <= 0)
            continue;
        std::vector<std::size_t>& group = groups[static_cast<std::size_t>(pointGroup[i] - 1)];
        if (d.x[i] != kMissingValue && d.y[i] != kMissingValue)
            group.push_back(i);
        else if (d.breakAtMissing && !group.empty() && group.back() != kBreak)
            group.push_back(kBreak);
    }
    return groups;
}

// The points of a group in the element's order: 1 by x, 2 by y, 0 as in the worksheet.
void orderPoints(const PlotData& d, INT4 order, std::vector<std::size_t>& which) {
    if (order == 0)
        return;
    const std::vector<double>& key = order == 2 ? d.y : d.x;
    std::stable_sort(which.begin(), which.end(),
                     [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
}

// The base of group g: its entry of the BASE list (cycled), else the low end of the axis scale.
double baseOf(const PlotElementState& s, INT4 group, INT4 axis) {
    if (s.base.count > 0 && s.base.index > 0) {
        const INT4 k = (group - 1) % s.base.count + 1;
        const double v = axisValue(axis, g_CellStore.real(s.base.index + k));
        if (v != kMissingValue)
            return v;
    }
    return g_AxisScaleMin[axis - 1];
}

LinePoints figurePoints(const PlotData& d, const std::vector<std::size_t>& which) {
    LinePoints p;
    for (const std::size_t i : which) {
        p.x.push_back(mTickPosition(1, d.x[i]));
        p.y.push_back(mTickPosition(2, d.y[i]));
    }
    return p;
}

// The base point of each point: on the base line across axis `direction` (2: y = base).
LinePoints basePoints(const PlotData& d, const std::vector<std::size_t>& which, INT4 direction, double base) {
    LinePoints p;
    for (const std::size_t i : which) {
        p.x.push_back(mTickPosition(1, direction == 1 ? base : d.x[i]));
        p.y.push_back(mTickPosition(2, direction == 1 ? d.y[i] : base));
    }
    return p;
}

enum class Shape { Connect, Project, Area, Lowess };

// A transposed plot shows the response (the command's first column) along axis 1: its lines are
// the lines of the plain plot turned over.
bool transposedPlot() {
    return g_FrameSettings.transposed != 0;
}

// The mean (or median) of the response at each distinct value of the predictor, in ascending
// order of the predictor.
LinePoints statisticRun(const PlotData& d, const std::vector<std::size_t>& which, bool median) {
    const bool turned = transposedPlot();
    const std::vector<double>& key = turned ? d.y : d.x;
    const std::vector<double>& response = turned ? d.x : d.y;
    std::vector<std::size_t> byX = which;
    std::stable_sort(byX.begin(), byX.end(), [&](std::size_t a, std::size_t b) { return key[a] < key[b]; });
    LinePoints run;
    for (std::size_t k = 0; k < byX.size();) {
        std::vector<double> ys;
        const double x = key[byX[k]];
        for (; k < byX.size() && key[byX[k]] == x; ++k)
            ys.push_back(response[byX[k]]);
        double v = 0;
        if (median) {
            std::sort(ys.begin(), ys.end());
            const std::size_t m = ys.size() / 2;
            v = ys.size() % 2 != 0 ? ys[m] : 0.5 * (ys[m - 1] + ys[m]);
        } else {
            v = std::accumulate(ys.begin(), ys.end(), 0.0) / static_cast<double>(ys.size());
        }
        run.x.push_back(mTickPosition(1, turned ? v : x));
        run.y.push_back(mTickPosition(2, turned ? x : v));
    }
    return run;
}

// The smoothed curve of the group's points, drawn in axis units and mapped onto the frame.
void drawLowess(const LowessSettings& settings, const PlotData& d, const std::vector<std::size_t>& which,
                INT4 group) {
    std::vector<double> x, y;
    for (const std::size_t i : which) {
        x.push_back(d.x[i]);
        y.push_back(d.y[i]);
    }
    LinePoints fit;
    if (transposedPlot())
        mLowess(y, x, settings.f, settings.steps, -1.0, fit.y, fit.x);
    else
        mLowess(x, y, settings.f, settings.steps, -1.0, fit.x, fit.y);
    if (fit.x.size() < 2)
        return;
    for (std::size_t k = 0; k < fit.x.size(); ++k) {
        fit.x[k] = mTickPosition(1, fit.x[k]);
        fit.y[k] = mTickPosition(2, fit.y[k]);
    }
    INT4 changed = 0;
    mSetLineColor(1);
    mSelectLineAttrs(group, 1, changed, g_CellStore);
    mDrawRunLine(fit);
}

void drawShape(Shape shape, const PlotElementState& s, const PlotData& d, std::vector<std::size_t> which,
               INT4 group);

// A group's points broken by missing values: a line or area for each run between the breaks
// when they are drawn in the order of the rows, all points at once otherwise.
void drawShapeRuns(Shape shape, const PlotElementState& s, const PlotData& d,
                   const std::vector<std::size_t>& which, INT4 group) {
    const bool runs = (shape == Shape::Connect && s.mean == 0 && s.median == 0) || shape == Shape::Area;
    if (!runs || std::find(which.begin(), which.end(), kBreak) == which.end()) {
        drawShape(shape, s, d, withoutBreaks(which), group);
        return;
    }
    const INT4 direction = s.direction == 1 || s.direction == 2 ? s.direction : transposedPlot() ? 1 : 2;
    const INT4 byTime = transposedPlot() ? 2 : 1;
    const INT4 order = s.order != -9 ? s.order : shape == Shape::Area ? (direction == 1 ? 2 : 1) : byTime;
    if (order != byTime) {
        drawShape(shape, s, d, withoutBreaks(which), group);
        return;
    }
    std::vector<std::size_t> run;
    for (std::size_t k = 0; k <= which.size(); ++k) {
        if (k < which.size() && which[k] != kBreak) {
            run.push_back(which[k]);
            continue;
        }
        if (!run.empty())
            drawShape(shape, s, d, run, group);
        run.clear();
    }
}

void drawShape(Shape shape, const PlotElementState& s, const PlotData& d, std::vector<std::size_t> which,
               INT4 group) {
    INT4 changed = 0;
    // unset: lines and areas drop onto the predictor's axis
    const INT4 direction = s.direction == 1 || s.direction == 2 ? s.direction : transposedPlot() ? 1 : 2;
    if (shape == Shape::Project) {
        mSetLineColor(1);
        mSelectLineAttrs(group, 1, changed, g_CellStore);
        mDrawRunProjections(figurePoints(d, which),
                            basePoints(d, which, direction, baseOf(s, group, direction)));
        return;
    }
    if (shape == Shape::Connect && (s.mean != 0 || s.median != 0)) {
        const LinePoints run =
            mSteppedPoints(statisticRun(d, which, s.median != 0), s.step, !transposedPlot());
        mSetLineColor(1);
        mSelectLineAttrs(group, 1, changed, g_CellStore);
        if (run.x.size() >= 2)
            mDrawRunLine(run);
        return;
    }
    const INT4 byPredictor = transposedPlot() ? 2 : 1;
    const INT4 order = s.order != -9          ? s.order
                       : shape == Shape::Area ? (direction == 1 ? 2 : 1)
                                              : byPredictor;
    orderPoints(d, order, which);
    const LinePoints run = mSteppedPoints(figurePoints(d, which), s.step, order != 2);
    if (shape == Shape::Connect) {
        mSetLineColor(1);
        mSelectLineAttrs(group, 1, changed, g_CellStore);
        if (run.x.size() >= 2)
            mDrawRunLine(run);
        return;
    }
    if (run.x.empty())
        return;
    // the area closes on the base line below the first and the last point of the run; the base is
    // a value of the axis the area drops onto (axis 2 for an area under its line)
    const double base = baseOf(s, group, direction);
    const double b = mTickPosition(direction, base);
    LinePoints ends;
    ends.x = {direction == 1 ? b : run.x.front(), direction == 1 ? b : run.x.back()};
    ends.y = {direction == 1 ? run.y.front() : b, direction == 1 ? run.y.back() : b};
    mSetFaceColor(1);
    mSelectFillAttrs(group, 1, changed, g_CellStore);
    mDrawRunArea(run, ends);
}

// One CONNECT, PROJECT or AREA element: a numbered segment of its kind under "Object/Data" with
// one "Group" segment per group, and the matching legend entries.
void drawLineElement(Shape shape, INT4 record, const PlotData& d) {
    const char* prefix = shape == Shape::Connect   ? "Connect"
                         : shape == Shape::Project ? "Project"
                         : shape == Shape::Lowess  ? "Lowess"
                                                   : "Area";
    const LowessSettings smoothing =
        shape == Shape::Lowess ? mLowessSettingsOf(record, g_CellStore) : LowessSettings{};
    const PlotElementState& s = shape == Shape::Connect   ? g_GraphDraw.connect
                                : shape == Shape::Project ? g_GraphDraw.project
                                                          : g_GraphDraw.area;
    const std::vector<GroupingColumn> columns = groupingOf(record, d.x.size());
    std::vector<LegendColumn> values;
    const std::vector<std::vector<std::size_t>> groups = groupPoints(d, columns, values);
    const INT4 kind = shape == Shape::Area ? LEGEND_BOX : LEGEND_LINE;
    // lines joining the symbols' groups are named by the symbols' entries: no second list of the
    // same levels
    const bool legend = mShouldDrawText() != 0 && !columns.empty() &&
                        !(shape == Shape::Connect && mSymbolLegendListsGroups(columns));
    GrKey legendKey = 0;
    LegendPositions table;
    if (legend) {
        mOpenNumberedSegment("Region/Legend", prefix);
        legendKey = mGrSegmentKey(GrText("."));
        mPlaceTextLines(kind, values, table);
        mCloseDrawingSegment();
    }
    mOpenNumberedSegment("Object/Data", prefix);
    mSetClipRegion();
    const INT4 last = static_cast<INT4>(groups.size());
    for (INT4 g = 1; g <= last && mGetErrorCount() == 0; ++g) {
        if (mCheckGraphInterrupt() != 0)
            break;
        if (!columns.empty())
            mOpenNumberedSegment(".", "Group");
        if (shape == Shape::Lowess)
            drawLowess(smoothing, d, withoutBreaks(groups[static_cast<std::size_t>(g - 1)]), g);
        else
            drawShapeRuns(shape, s, d, groups[static_cast<std::size_t>(g - 1)], g);
        if (legend) {
            mGrOpenSegmentByKey(legendKey);
            mOpenNumberedSegment(".", "Group");
            INT4 changed = 0;
            if (shape == Shape::Area) {
                mSetFaceColor(1);
                mSelectFillAttrs(g, 1, changed, g_CellStore);
            } else {
                mSetLineColor(1);
                mSelectLineAttrs(g, 1, changed, g_CellStore);
            }
            mPlaceTextBlock(kind, g, last, "", values, table);
            mCloseDrawingSegment();
            mCloseDrawingSegment();
        }
        if (!columns.empty())
            mCloseDrawingSegment();
    }
    mCloseDrawingSegment();
}

// True when the element's record holds an item of `code`.
bool hasItem(INT4 record, INT4 code) {
    const INT4 items = mRequestWord(record, 2, g_CellStore);
    INT4 position = 6;
    for (INT4 i = 0; i < items; ++i) {
        if (mRequestWord(record, position, g_CellStore) == code)
            return true;
        position += 1 + mRequestItemValueWords(record, position, g_CellStore);
    }
    return false;
}

// The response value of each point, which its data label shows.
using LabelValues = std::function<std::vector<double>()>;

// The response values of the points of a plot: the command's first column.
std::vector<double> responseValues(const PlotData& d, const GraphDimensionResult* dims) {
    const bool turned = transposedPlot();
    std::vector<double> values;
    for (std::size_t i = 0; i < d.x.size(); ++i) {
        const GraphDimensionResult& r = dims[turned ? 0 : 1];
        const INT4 row = d.rows[i];
        values.push_back(r.indexFlag != 0 || r.offset <= 0 ? row : g_CellStore.real(r.offset + row));
    }
    return values;
}

// The data labels of the points: the label column's text (or the given texts, by row), the row
// number under ROWNUMBER, else the response value with the decimals that the values need.
void drawSymbols(INT4 record, const PlotData& d, const LabelValues& labelValues) {
    SymbolPoints points;
    points.x = d.x;
    points.y = d.y;
    points.rows = d.rows;
    points.groups = groupingOf(record, d.x.size());
    if (hasItem(record, 107))
        points.labels = mPointLabels(labelValues(), d.rows);
    mDrawSymbolsOnTheScales(1, points);
}

void drawElementsOf(const PlotData& d, const LabelValues& labelValues) {
    for (const FoundRecord& f : mFindRecordsByCode(kElementCodes, kElementCodeCount, g_CellStore)) {
        if (mGetErrorCount() > 0)
            return;
        const INT4 code = kElementCodes[f.which - 1];
        mLoadRecordAttributes(code, f.record, g_CellStore);
        switch (code) {
        case GREC_SYMBOL_ELEMENT:
            drawSymbols(f.record, d, labelValues);
            break;
        case GREC_PROJECT:
            drawLineElement(Shape::Project, f.record, d);
            break;
        case GREC_AREA:
            drawLineElement(Shape::Area, f.record, d);
            break;
        case kLowessRecord:
            drawLineElement(Shape::Lowess, f.record, d);
            break;
        default:
            drawLineElement(Shape::Connect, f.record, d);
            break;
        }
    }
}

// A plot without elements shows its points as the default symbols: the same point segments as a
// SYMBOL element's, one per row, so that the plot can be brushed.
void drawDefaultSymbols(const GraphDimensionResult* dims) {
    PlotData d = plotData(dims);
    mResetDataDisplayState();
    SymbolPoints points;
    points.x = std::move(d.x);
    points.y = std::move(d.y);
    points.rows = std::move(d.rows);
    mDrawSymbolsOnTheScales(1, points);
}

// Whether every element of the plot is a LOWESS curve: the curve is then added to the points,
// which keep their default symbols.
bool onlySmoothers() {
    const std::vector<FoundRecord> found = mFindRecordsByCode(kElementCodes, kElementCodeCount, g_CellStore);
    return !found.empty() && std::all_of(found.begin(), found.end(), [](const FoundRecord& f) {
        return kElementCodes[f.which - 1] == kLowessRecord;
    });
}

void drawElements(const GraphDimensionResult* dims) {
    if (onlySmoothers())
        drawDefaultSymbols(dims);
    const PlotData d = plotData(dims);
    drawElementsOf(d, [&] { return responseValues(d, dims); });
}

// The widest legend that the grouped elements of the plot place: each element's groups give its
// entries (the lines that join the symbols' groups add none, but their own groups do).
double groupLegendWidth(INT4 rows) {
    if (mShouldDrawText() == 0)
        return 0.0;
    double widest = 0.0;
    for (const FoundRecord& f : mFindRecordsByCode(kElementCodes, kElementCodeCount, g_CellStore)) {
        const std::vector<GroupingColumn> columns =
            groupingOf(f.record, static_cast<std::size_t>(std::max<INT4>(rows, 0)));
        if (columns.empty())
            continue;
        std::vector<INT4> pointGroup;
        std::vector<LegendColumn> values;
        mFormGroups(columns, pointGroup, values);
        widest = std::max(widest, mLegendWidthNeeded(values));
    }
    return widest;
}

bool jitterWanted() {
    return (g_PlotJitter[0] != kMissingValue && g_PlotJitter[0] > 0) ||
           (g_PlotJitter[1] != kMissingValue && g_PlotJitter[1] > 0);
}

} // namespace

void mApplyPlotJitter(CellStore& store) {
    for (INT4 g = 1; g <= g_GraphCount && mGetErrorCount() == 0; ++g) {
        GraphDimensionResult dims[3];
        mGetRequestGraph(g, dims, store);
        for (INT4 a = 0; a < 3; ++a) {
            const double f = g_PlotJitter[a];
            const GraphDimensionResult& c = dims[a];
            if (f == kMissingValue || !(f > 0) || c.indexFlag != 0 || c.offset <= 0 || c.rows <= 0)
                continue;
            double low = 0, high = 0;
            bool any = false;
            for (INT4 r = 1; r <= c.rows; ++r) {
                const double v = store.real(c.offset + r);
                if (v == kMissingValue)
                    continue;
                low = any ? std::min(low, v) : v;
                high = any ? std::max(high, v) : v;
                any = true;
            }
            INT4 copy = 0;
            mAllocWorkArea(c.rows, WORK_REAL, copy);
            if (copy <= 0 || mGetErrorCount() > 0)
                return;
            const double reach = f * (high - low);
            INT4 unused = 0;
            for (INT4 r = 1; r <= c.rows; ++r) {
                const double v = store.real(c.offset + r);
                store.setReal(copy + r,
                              v == kMissingValue ? v : v + reach * (2.0 * mRandomUniform(unused) - 1.0));
            }
            mSetGraphDimOffset(g, a + 1, copy, store);
        }
    }
}

void mDrawPlot(const INT4& origin, const GraphDimensionResult dimensions[3]) {
    if (mGetErrorCount() > 0)
        return;
    GraphDimensionResult dims[3] = {dimensions[0], dimensions[1], dimensions[2]};
    if (origin == 0 && g_GraphNumber <= 1 && jitterWanted()) {
        mApplyPlotJitter(g_CellStore);
        mGetRequestGraph(std::max<INT4>(g_GraphNumber, 1), dims, g_CellStore);
        std::copy(dims, dims + 3, g_GraphRequest.dimension);
    }
    // TRANSPOSE: the response along axis 1 in every graph of the command
    if (origin == 0 && g_GraphNumber <= 1 && transposedPlot()) {
        mTransposeRequestGraphs(g_CellStore);
        std::copy(g_GraphRequest.dimension, g_GraphRequest.dimension + 3, dims);
    }
    const bool elements = !mFindRecordsByCode(kElementCodes, kElementCodeCount, g_CellStore).empty();
    // the groups' legend takes its room beside the data region before the region is drawn
    const INT4 rows = dims[1].rows;
    const DataRegionFit kept = g_FitDataRegion;
    if (elements)
        g_FitDataRegion.legendWidth = [rows] { return groupLegendWidth(rows); };
    mDrawRequestGraph(DRAWER_PLOT, dims, elements ? drawElements : drawDefaultSymbols);
    g_FitDataRegion = kept;
}

bool mHasPlotElements() {
    return !mFindRecordsByCode(kElementCodes, kElementCodeCount, g_CellStore).empty();
}

void mDrawSeriesElements(const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& values) {
    PlotData d;
    d.breakAtMissing = true;
    d.x.reserve(x.size());
    d.y.reserve(y.size());
    d.rows.reserve(x.size());
    for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) {
        d.x.push_back(axisValue(1, x[i]));
        d.y.push_back(axisValue(2, y[i]));
        d.rows.push_back(static_cast<INT4>(i + 1));
    }
    drawElementsOf(d, [&] { return values; });
}

std::vector<GroupingColumn> mElementGrouping(INT4 record, INT4 rows) {
    return groupingOf(record, static_cast<std::size_t>(std::max<INT4>(rows, 0)));
}

bool mElementHasItem(INT4 record, INT4 code) {
    return hasItem(record, code);
}

std::vector<std::string> mPointLabels(const std::vector<double>& values, const std::vector<INT4>& rows) {
    const SymbolElementState& s = g_GraphDraw.symbol;
    std::vector<std::string> labels(values.size());
    // the fewest decimals (at most 7) that show every value exactly
    INT4 decimals = 0;
    for (const double v : values) {
        if (v == kMissingValue)
            continue;
        for (INT4 k = decimals; k <= 7; ++k) {
            const double scaled = v * std::pow(10.0, k);
            decimals = k;
            if (std::fabs(scaled - std::nearbyint(scaled)) <= 1e-9 * std::max(1.0, std::fabs(scaled)))
                break;
        }
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        const INT4 row = rows[i];
        if (s.labelSource[0] != 0) {
            char field[120];
            INT4 trimmed = 0;
            mGetLabelText(s.labelSource[0], row, 0, field, 120, trimmed, g_CellStore);
            labels[i].assign(field, static_cast<std::size_t>(std::max(trimmed, 0)));
        } else if (g_XYLimits.rowNames != 0) {
            labels[i] = std::to_string(row);
        } else if (values[i] != kMissingValue) {
            char text[64];
            std::snprintf(text, sizeof text, "%.*f", static_cast<int>(decimals), values[i]);
            labels[i] = text;
        }
    }
    return labels;
}
