#include "graph/types/box_dot_drawers.h"

#include "graph/elements/annotation.h"
#include "graph/elements/axis_frame.h"
#include "graph/elements/tick_labels.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/kit_wrap.h"
#include "graph/kit/region_state.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_state.h"
#include "numeric/order_statistics.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

namespace {

SampleRows g_rows;

constexpr double kDotBins = 60.0;               // bins across the first axis's scale
constexpr double kDotBase = 0.3;                // the first dot of a stack this much of a row below it
constexpr double kRowFill = 0.75;               // part of a row's height the tallest stack may take
constexpr double kBoxHalfHeight = 0.2;          // of a row
constexpr double kMarkerUnit = 0.421875 * 0.03; // marker size 1 as a part of the window height
constexpr INT4 kDotSymbol = 6;                  // filled circle
constexpr INT4 kOutlierSymbol = 3;              // '*'
constexpr INT4 kMeanSymbol = 9;                 // circle with a cross
constexpr double kMarkSize = 1.2;               // outliers and means

struct RowValues {
    std::vector<std::vector<double>> rows; // the values of rows 1..k
};

// The dimension of the values (0 or 1) and of the row numbers (the other one).
std::size_t valueDimension() {
    return g_rows.upright ? 1 : 0;
}

// The row number a value names: y rounded to the nearest integer (halves away from 0), as
// std::lround gives it, taken straight from a whole number.
long rowNumber(double y) {
    if (y >= 0.0 && y < 1e9) {
        const auto whole = static_cast<long>(y);
        if (static_cast<double>(whole) == y)
            return whole;
    }
    return std::lround(y);
}

RowValues rowValues(const GraphDimensionResult dims[3], std::size_t rowCount) {
    RowValues out;
    out.rows.resize(rowCount);
    const GraphDimensionResult& xs = dims[valueDimension()];
    const GraphDimensionResult& ys = dims[1 - valueDimension()];
    const INT4 n = std::min(xs.rows, ys.rows);
    // each row's values counted first, so that the row takes its room once
    std::vector<std::size_t> counts(rowCount, 0);
    auto visit = [&](auto&& take) {
        for (INT4 r = 1; r <= n && xs.offset > 0 && ys.offset > 0; ++r) {
            const double x = g_CellStore.real(xs.offset + r);
            const double y = g_CellStore.real(ys.offset + r);
            if (x == kMissingValue || y == kMissingValue)
                continue;
            const auto row = static_cast<std::size_t>(rowNumber(y));
            if (row >= 1 && row <= rowCount)
                take(row - 1, x);
        }
    };
    visit([&](std::size_t row, double) { ++counts[row]; });
    for (std::size_t k = 0; k < rowCount; ++k)
        out.rows[k].reserve(counts[k]);
    visit([&](std::size_t row, double x) { out.rows[row].push_back(x); });
    return out;
}

std::size_t rowCountOf(const GraphDimensionResult& ys) {
    std::size_t k = g_rows.names.size();
    for (INT4 r = 1; r <= ys.rows && ys.offset > 0; ++r) {
        const double y = g_CellStore.real(ys.offset + r);
        if (y != kMissingValue && y >= 1 && y < 1000)
            k = std::max(k, static_cast<std::size_t>(rowNumber(y)));
    }
    return std::max<std::size_t>(k, 1);
}

double px(double v) {
    return mTickPosition(1, v);
}
double py(double v) {
    return mTickPosition(2, v);
}

// The place in the figure of value v in row r.
struct Place {
    double x, y;
};
Place at(double v, double r) {
    return g_rows.upright ? Place{px(r), py(v)} : Place{px(v), py(r)};
}

// Markers of one kind in a segment of their own under the data segment: a segment holds one
// marker symbol and size.
void markers(std::string_view name, INT4 symbol, double size, const std::vector<double>& x,
             const std::vector<double>& y) {
    if (x.empty())
        return;
    mOpenDrawingSegment(name);
    mSetMarkerColorIndex(1);
    mSetMarkerSymbol(symbol);
    mSetMarkerSize(size);
    mDrawMarker(static_cast<INT4>(x.size()), x.data(), y.data());
    mCloseDrawingSegment();
}

// The outliers and means, drawn after the boxes in a segment of their own beside the data segment:
// the data segment clips at the data area, which would cut away half of a mark standing on its
// edge (an outlier at a given maximum).
struct PendingMarks {
    std::string_view name;
    INT4 symbol;
    std::vector<double> x, y;
};
std::vector<PendingMarks> g_marks;

void laterMarkers(std::string_view name, INT4 symbol, const std::vector<double>& x,
                  const std::vector<double>& y) {
    if (!x.empty())
        g_marks.push_back({name, symbol, x, y});
}

// The marks whose centres lie in the data area (its edges included), each drawn whole: their
// segment's window is the data area widened by half a mark and a little more for its lines.
void drawPendingMarks() {
    std::vector<PendingMarks> marks = std::move(g_marks);
    g_marks.clear();
    constexpr double kEdge = 1e-9; // a mark on an edge, as rounding leaves it
    for (PendingMarks& m : marks) {
        std::vector<double> x, y;
        for (std::size_t i = 0; i < m.x.size(); ++i)
            if (g_ClipOn == 0 || (m.x[i] >= g_DataArea[0] - kEdge && m.x[i] <= g_DataArea[2] + kEdge &&
                                  m.y[i] >= g_DataArea[1] - kEdge && m.y[i] <= g_DataArea[3] + kEdge)) {
                x.push_back(m.x[i]);
                y.push_back(m.y[i]);
            }
        m.x = std::move(x);
        m.y = std::move(y);
    }
    if (std::all_of(marks.begin(), marks.end(), [](const PendingMarks& m) { return m.x.empty(); }))
        return;
    mOpenDrawingSegment("Object/Marks");
    mGrSetWindow(-1.0, 1.0, -1.0, 1.0);
    if (g_ClipOn != 0) {
        // half a mark as a part of the page's height and width
        double w = 1, h = 1;
        mGetAspectScale(w, h);
        const double half = kMarkSize * kMarkerUnit * 0.75;
        const double dx = w > 0 ? half * h / w : half, dy = half;
        const double fx1 = g_FigureRegion[0], fy1 = g_FigureRegion[1], fx2 = g_FigureRegion[3],
                     fy2 = g_FigureRegion[4];
        const double rect[4] = {
            fx1 + g_DataArea[0] * (fx2 - fx1) - dx, fx1 + g_DataArea[2] * (fx2 - fx1) + dx,
            fy1 + g_DataArea[1] * (fy2 - fy1) - dy, fy1 + g_DataArea[3] * (fy2 - fy1) + dy};
        INT4 n = g_FigureClipRegion;
        mRegisterClipRegion(rect, 1, n);
        mApplyClipping(n);
    } else {
        mApplyClipping(g_FigureClipRegion);
    }
    for (const PendingMarks& m : marks)
        markers(m.name, m.symbol, kMarkSize, m.x, m.y);
    mCloseDrawingSegment();
}

void line(double x1, double y1, double x2, double y2) {
    const double x[2] = {x1, x2}, y[2] = {y1, y2};
    mDrawConnectLine(2, x, y);
}

// The window's height over its width: a dot as wide as a bin is this much taller in figure units.
double heightPerWidth() {
    INT4 flag = 0;
    double w = 0, h = 0;
    mGetAspectRatio(flag, w, h);
    return w > 0 && h > 0 ? w / h : 1.0;
}

void drawDots(const std::vector<std::vector<double>>& rows) {
    const double lo = g_AxisScaleMin[0], hi = g_AxisScaleMax[0];
    if (!(hi > lo))
        return;
    const double width = (hi - lo) / kDotBins;
    const double binFigure = std::fabs(px(lo + width) - px(lo));
    std::vector<std::vector<DotBin>> bins;
    INT4 tallest = 1;
    for (const std::vector<double>& r : rows) {
        bins.push_back(mDotBins(r, lo, width));
        for (const DotBin& b : bins.back())
            tallest = std::max(tallest, b.count);
    }
    const double rowHeight = std::fabs(py(1.5) - py(0.5));
    // dots as wide as a bin at most, stacked a little apart unless the row would overflow
    const double room = kRowFill * rowHeight / tallest;
    const double size =
        std::clamp(std::min(binFigure * heightPerWidth(), room) / kMarkerUnit, 0.2, kMarkSize);
    const double step = std::min(1.3 * size * kMarkerUnit, room);
    std::vector<double> x, y;
    for (std::size_t i = 0; i < bins.size(); ++i) {
        const double base = py(static_cast<double>(i + 1) - kDotBase);
        for (const DotBin& b : bins[i])
            for (INT4 j = 0; j < b.count; ++j) {
                x.push_back(px(b.centre));
                y.push_back(base + j * step);
            }
    }
    markers("Dots", kDotSymbol, size, x, y);
}

// One box: the box from the first to the third quartile at row i + 1, its median and whiskers; its
// outliers' places join ox, oy.
void drawBox(const BoxSummary& b, std::size_t i, INT4& changed, std::vector<double>& ox,
             std::vector<double>& oy) {
    const double c = static_cast<double>(i + 1);
    const double lo = c - kBoxHalfHeight, hi = c + kBoxHalfHeight;
    const Place corners[5] = {at(b.q1, lo), at(b.q3, lo), at(b.q3, hi), at(b.q1, hi), at(b.q1, lo)};
    double bx[5], by[5];
    for (std::size_t k = 0; k < 5; ++k) {
        bx[k] = corners[k].x;
        by[k] = corners[k].y;
    }
    mSelectLineAttrs(1, 1, changed, g_CellStore);
    mDrawConnectLine(5, bx, by);
    auto segment = [](Place a, Place b) { line(a.x, a.y, b.x, b.y); };
    segment(at(b.median, lo), at(b.median, hi));
    segment(at(b.lowWhisker, c), at(b.q1, c));
    segment(at(b.q3, c), at(b.highWhisker, c));
    for (const double o : b.outliers) {
        const Place p = at(o, c);
        ox.push_back(p.x);
        oy.push_back(p.y);
    }
}

// The rows' values go to their summaries (and are left empty) unless the means are drawn after.
void drawBoxes(std::vector<std::vector<double>>& rows, bool keepRows) {
    INT4 changed = 0;
    std::vector<double> ox, oy;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const BoxSummary b = keepRows ? mBoxSummary(rows[i]) : mBoxSummary(std::move(rows[i]));
        if (b.n > 0)
            drawBox(b, i, changed, ox, oy);
    }
    laterMarkers("Outliers", kOutlierSymbol, ox, oy);
}

// The same from the boxes' summaries, with their means when they are marked.
void drawBoxSummaries(const std::vector<BoxSummary>& boxes, bool means) {
    INT4 changed = 0;
    std::vector<double> ox, oy, mx, my;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].n == 0)
            continue;
        drawBox(boxes[i], i, changed, ox, oy);
        const Place p = at(boxes[i].mean, static_cast<double>(i + 1));
        mx.push_back(p.x);
        my.push_back(p.y);
    }
    laterMarkers("Outliers", kOutlierSymbol, ox, oy);
    if (means)
        laterMarkers("Means", kMeanSymbol, mx, my);
}

void drawMeans(const std::vector<std::vector<double>>& rows, bool boxes) {
    std::vector<double> x, y;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].empty())
            continue;
        long double sum = 0.0L;
        for (const double v : rows[i])
            sum += v;
        // on a dotplot the mean sits under its row's dots
        const Place p = at(static_cast<double>(sum / static_cast<long double>(rows[i].size())),
                           static_cast<double>(i + 1) - (boxes ? 0.0 : kDotBase + 0.12));
        x.push_back(p.x);
        y.push_back(p.y);
    }
    laterMarkers("Means", kMeanSymbol, x, y);
}

} // namespace

void mSetSampleRows(SampleRows rows) {
    g_rows = std::move(rows);
}

void mClearSampleRows() {
    g_rows = SampleRows{};
}

BoxSummary mBoxSummary(std::vector<double> values) {
    values.erase(std::remove(values.begin(), values.end(), kMissingValue), values.end());
    return mBoxSummaryOf(values);
}

BoxSummary mBoxSummaryOf(std::span<const double> values) {
    BoxSummary b;
    b.n = static_cast<INT4>(values.size());
    if (b.n == 0)
        return b;
    const double n = b.n;
    // The sum in the values' own order.
    long double sum = 0.0L;
    for (const double v : values)
        sum += v;
    b.mean = static_cast<double>(sum / b.n);
    // The quartiles take the values at a few places of the sorted order, the values the full
    // sort would put there.
    const double places[3] = {(n + 1) / 4, (n + 1) / 2, 3 * (n + 1) / 4};
    std::vector<std::size_t> ranks;
    for (double p : places) {
        p = std::clamp(p, 1.0, n);
        const auto i = static_cast<std::size_t>(std::floor(p));
        ranks.push_back(i - 1);
        if (i < values.size() && p - std::floor(p) > 0)
            ranks.push_back(i);
    }
    std::sort(ranks.begin(), ranks.end());
    ranks.erase(std::unique(ranks.begin(), ranks.end()), ranks.end());
    std::vector<double> ranked(ranks.size());
    mOrderStatistics(values, ranks, ranked.data());
    const auto sorted = [&](std::size_t i) {
        return ranked[static_cast<std::size_t>(std::lower_bound(ranks.begin(), ranks.end(), i) -
                                               ranks.begin())];
    };
    // the value at position p (1-based) of the sorted values, held within the first and last
    auto at = [&](double p) {
        p = std::clamp(p, 1.0, n);
        const auto i = static_cast<std::size_t>(std::floor(p));
        const double f = p - std::floor(p);
        const double lo = sorted(i - 1);
        return i < values.size() && f > 0 ? lo + f * (sorted(i) - lo) : lo;
    };
    b.q1 = at(places[0]);
    b.median = at(places[1]);
    b.q3 = at(places[2]);
    const double reach = 1.5 * (b.q3 - b.q1);
    const double lowFence = b.q1 - reach, highFence = b.q3 + reach;
    b.lowWhisker = b.q1;
    b.highWhisker = b.q3;
    for (const double v : values) {
        if (v < lowFence || v > highFence) {
            b.outliers.push_back(v);
            continue;
        }
        b.lowWhisker = std::min(b.lowWhisker, v);
        b.highWhisker = std::max(b.highWhisker, v);
    }
    // the outliers in ascending order, as the sorted values give them
    std::sort(b.outliers.begin(), b.outliers.end());
    return b;
}

std::vector<DotBin> mDotBins(const std::vector<double>& values, double origin, double width) {
    std::map<long long, INT4> counts;
    for (const double v : values)
        if (v != kMissingValue && width > 0)
            ++counts[std::llround((v - origin) / width)];
    std::vector<DotBin> out;
    for (const auto& [k, count] : counts)
        out.push_back({origin + static_cast<double>(k) * width, count});
    return out;
}

void mDrawSampleRows(const INT4& drawer, const GraphDimensionResult dimensions[3]) {
    if (mGetErrorCount() > 0)
        return;
    const bool boxes = drawer == DRAWER_BOXPLOT;
    // dots stack up their rows: only boxes stand upright
    if (!boxes)
        g_rows.upright = false;
    const std::size_t rowAxis = g_rows.upright ? 0 : 1; // the axis that names the rows
    std::size_t k = 0;
    RowValues values;
    std::vector<BoxSummary> summaries;
    if (boxes && !g_rows.boxes.empty()) {
        k = std::max({g_rows.names.size(), g_rows.boxes.size(), std::size_t{1}});
        summaries = std::move(g_rows.boxes);
        g_rows.boxes.clear();
        summaries.resize(k);
    } else if (!g_rows.values.empty()) {
        k = std::max({g_rows.names.size(), g_rows.values.size(), std::size_t{1}});
        values.rows = std::move(g_rows.values);
        g_rows.values.clear();
        values.rows.resize(k);
    } else {
        k = rowCountOf(dimensions[rowAxis]);
        values = rowValues(dimensions, k);
    }
    mResetTickResults();
    AxisScaleState& s = g_AxisScaleState;
    const AxisScaleState saved = s;
    std::snprintf(s.graphType, sizeof s.graphType, "%s", boxes ? "BOXP" : "DOTP");
    g_FrameGraph.histogram = 0;
    // the rows' axis shows their names as category labels, none for a single row
    s.index[rowAxis] = 1;
    s.categoryCount[rowAxis] = k > 1 ? static_cast<INT4>(k) : 0;
    s.categoryTexts[rowAxis] = k > 1 ? g_rows.names : std::vector<std::string>{};
    s.categoryTexts[rowAxis].resize(s.categoryCount[rowAxis] > 0 ? k : 0);
    const GraphState limits = g_GraphState;
    double& low = rowAxis == 0 ? g_GraphState.xMinimum : g_GraphState.yMinimum;
    double& high = rowAxis == 0 ? g_GraphState.xMaximum : g_GraphState.yMaximum;
    if (low == kMissingValue)
        low = g_rows.bottom;
    if (high == kMissingValue)
        high = g_rows.top > 0 ? g_rows.top : static_cast<double>(k) + 0.5;
    // what this graph set goes back, so that later graphs of other kinds do not inherit it
    auto restore = [&] {
        std::memcpy(s.graphType, saved.graphType, sizeof s.graphType);
        s.index[rowAxis] = saved.index[rowAxis];
        s.categoryCount[rowAxis] = saved.categoryCount[rowAxis];
        s.categoryTexts[rowAxis] = saved.categoryTexts[rowAxis];
        g_GraphState = limits;
        g_FitDataRegion = DataRegionFit{};
        g_CategoryNameScale = 1.0;
        g_CategoryNamesTurned = false;
    };
    // long row names get the room they need left of the frame, or under it when upright
    if (k > 1)
        g_FitDataRegion = {[](double& left, double& bottom) {
                               if (g_rows.upright)
                                   bottom = mDataRegionBottomForNames(g_rows.names);
                               else
                                   left = mDataRegionLeftForNames(g_rows.names);
                           },
                           g_rows.defaultRegion,
                           {}};
    mSetupGraphLayout();
    if (mGetErrorCount() == 0)
        mDrawGraphFrame();
    if (mGetErrorCount() > 0) {
        restore();
        return;
    }
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
    if (!summaries.empty())
        drawBoxSummaries(summaries, g_rows.means);
    else
        boxes ? drawBoxes(values.rows, g_rows.means) : drawDots(values.rows);
    if (g_rows.means && summaries.empty())
        drawMeans(values.rows, boxes);
    mCloseDrawingSegment();
    drawPendingMarks();
    if (g_rows.elements && mGetErrorCount() == 0)
        g_rows.elements();
    // the request's marker, line, polygon and text records, in the same scales
    mDrawAnnotations();
    mCreateGraphSegments();
    restore();
}
