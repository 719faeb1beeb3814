#include "graph/request_drawers.h"

#include "graph/annotation.h"
#include "graph/axis_scales_per_graph.h"
#include "graph/clip_regions.h"
#include "graph/graph_frame.h"
#include "graph/graph_regions.h"
#include "graph/graph_state.h"
#include "graph/kit_tools.h"
#include "graph/tick_marks.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

struct Data {
    std::vector<double> x, y;
};

Data graphData(const GraphDimensionResult dims[3]) {
    Data d;
    const GraphDimensionResult& ys = dims[1];
    const GraphDimensionResult& xs = dims[0];
    for (INT4 r = 1; r <= ys.rows; ++r) {
        const double y = g_CellStore.real(ys.offset + r);
        const double x = xs.indexFlag != 0 || xs.offset <= 0 ? r : g_CellStore.real(xs.offset + r);
        if (y == kMissingValue || x == kMissingValue)
            continue;
        d.x.push_back(x);
        d.y.push_back(y);
    }
    return d;
}

void range(const std::vector<double>& v, double& lo, double& hi) {
    for (const double a : v) {
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
}

// Equal-width intervals of 1, 2 or 5 times a power of ten over the values, and their counts.
void intervals(const std::vector<double>& v, std::vector<double>& cuts, std::vector<double>& counts) {
    double lo = v.front(), hi = v.front();
    range(v, lo, hi);
    const double wanted = std::clamp(std::ceil(std::sqrt(static_cast<double>(v.size()))), 5.0, 20.0);
    const double raw = hi > lo ? (hi - lo) / wanted : std::max(std::fabs(lo), 1.0) * 0.1;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    double w = 10.0 * p;
    for (const double m : {1.0, 2.0, 5.0})
        if (m * p >= raw * (1.0 - 1e-12)) {
            w = m * p;
            break;
        }
    const double first = (std::floor(lo / w + 0.5) - 0.5) * w;
    const INT4 n = std::clamp(static_cast<INT4>(std::floor((hi - first) / w)) + 1, 1, 100);
    cuts.clear();
    for (INT4 i = 0; i <= n; ++i)
        cuts.push_back(first + i * w);
    counts.assign(static_cast<std::size_t>(n), 0.0);
    for (const double a : v) {
        const INT4 k = std::clamp(static_cast<INT4>(std::floor((a - first) / w)), 0, n - 1);
        counts[static_cast<std::size_t>(k)] += 1.0;
    }
}

// The position of value v on axis 1 or 2 in figure units; false for a value a log axis cannot show.
bool position(INT4 axis, double v, double& p) {
    if (mIsLogAxis(axis) != 0) {
        if (!(v > 0))
            return false;
        v = std::log10(v);
    }
    p = mTickPosition(axis, v);
    return true;
}

const char* graphType(INT4 drawer) {
    switch (drawer) {
    case DRAWER_HISTOGRAM:
        return "HIST";
    case DRAWER_BOXPLOT:
        return "BOXP";
    case DRAWER_CHART:
        return "CHAR";
    default:
        return "PLOT";
    }
}

} // namespace

void mDrawRequestGraph(const INT4& drawer, const GraphDimensionResult dimensions[3]) {
    if (mGetErrorCount() > 0)
        return;
    mResetTickResults();
    std::snprintf(g_AxisScaleState.graphType, sizeof g_AxisScaleState.graphType, "%s", graphType(drawer));
    g_FrameGraph.histogram = drawer == DRAWER_HISTOGRAM ? 1 : 0;
    const Data data = graphData(dimensions);
    const bool histogram = drawer == DRAWER_HISTOGRAM && !data.y.empty();
    std::vector<double> cuts, counts;
    if (histogram) {
        // the bar range and the tallest bar scale the axes; the cut points are the value axis's ticks
        intervals(data.y, cuts, counts);
        g_AxisScaleState.histogramLower = cuts.front();
        g_AxisScaleState.histogramUpper = cuts.back();
        g_AxisScaleState.histogramTallest = *std::max_element(counts.begin(), counts.end());
        g_TickResults[0][0].presetValues = g_TickResults[0][1].presetValues = cuts;
    }
    mSetupGraphLayout();
    if (mGetErrorCount() > 0)
        return;
    mDrawGraphFrame();
    if (mGetErrorCount() > 0)
        return;
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
    if (histogram) {
        for (std::size_t k = 0; k < counts.size(); ++k) {
            double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
            if (!position(1, cuts[k], x1) || !position(1, cuts[k + 1], x2) || !position(2, 0.0, y1) ||
                !position(2, counts[k], y2))
                continue;
            const double bx[5] = {x1, x2, x2, x1, x1}, by[5] = {y1, y1, y2, y2, y1};
            mDrawArea(5, bx, by);
        }
    } else if (drawer != DRAWER_HISTOGRAM) {
        std::vector<double> fx, fy;
        for (std::size_t i = 0; i < data.x.size(); ++i) {
            double px = 0, py = 0;
            if (!position(1, data.x[i], px) || !position(2, data.y[i], py))
                continue;
            fx.push_back(px);
            fy.push_back(py);
        }
        if (!fx.empty())
            mDrawMarker(static_cast<INT4>(fx.size()), fx.data(), fy.data());
    }
    mCloseDrawingSegment();
    // the request's marker, line, polygon and text records, in the same scales
    mDrawAnnotations();
    mCreateGraphSegments();
}
