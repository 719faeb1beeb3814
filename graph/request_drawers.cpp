#include "graph/request_drawers.h"

#include "graph/annotation.h"
#include "graph/clip_regions.h"
#include "graph/frame_inputs.h"
#include "graph/graph_frame.h"
#include "graph/graph_regions.h"
#include "graph/graph_state.h"
#include "graph/kit_tools.h"
#include "graph/record_loader.h"
#include "graph/request_words.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Scale {
    double lo = 0.0, hi = 1.0;
    // The limit when it is given, else the data's end.
    void take(double low, double high) {
        if (low != kMissingValue)
            lo = low;
        if (high != kMissingValue)
            hi = high;
        if (!(hi > lo)) {
            const double pad = std::max(std::fabs(lo) * 0.1, 1.0);
            lo -= pad;
            hi += pad;
        }
    }
    double map(double v, double a, double b) const { return a + (v - lo) / (hi - lo) * (b - a); }
};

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

// The points of the request's marker (42) and line (43) records.
void recordPoints(INT4 code, std::vector<std::vector<double>>& xs, std::vector<std::vector<double>>& ys) {
    for (const FoundRecord& f : mFindRecordsByCode(&code, 1, g_CellStore)) {
        const INT4 n = mRequestWord(f.record, 4, g_CellStore);
        const INT4 xl = mRequestWord(f.record, 5, g_CellStore), yl = mRequestWord(f.record, 6, g_CellStore);
        std::vector<double> x, y;
        for (INT4 k = 1; k <= n && xl > 0 && yl > 0; ++k) {
            const double a = g_CellStore.real(xl + k), b = g_CellStore.real(yl + k);
            if (a != kMissingValue && b != kMissingValue) {
                x.push_back(a);
                y.push_back(b);
            }
        }
        xs.push_back(std::move(x));
        ys.push_back(std::move(y));
    }
}

// The scales the frame and the annotation are drawn in: the values at the data area's edges and,
// extended by the margins, at the data region's edges.
void keepScale(INT4 axis, const Scale& s) {
    const double a1 = axis == 1 ? g_DataArea[0] : g_DataArea[1],
                 a2 = axis == 1 ? g_DataArea[2] : g_DataArea[3];
    const double r1 = axis == 1 ? g_DataRegion[0] : g_DataRegion[1];
    const double r2 = axis == 1 ? g_DataRegion[3] : g_DataRegion[4];
    const double per = (s.hi - s.lo) / (a2 - a1);
    FrameAxisScale& f = g_FrameAxisScales[axis - 1];
    f = FrameAxisScale{s.lo - (a1 - r1) * per, s.hi + (r2 - a2) * per, s.lo, s.hi, 0};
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

} // namespace

void mDrawRequestGraph(const INT4& drawer, const GraphDimensionResult dimensions[3]) {
    if (mGetErrorCount() > 0)
        return;
    mSetupGraphLayout();
    if (mGetErrorCount() > 0)
        return;
    const Data data = graphData(dimensions);
    std::vector<std::vector<double>> markX, markY, lineX, lineY;
    recordPoints(GREC_SYMBOLS, markX, markY);
    recordPoints(GREC_LINES, lineX, lineY);
    const double* a = g_DataArea; // x1, y1, x2, y2 in figure units
    g_FrameGraph.histogram = drawer == DRAWER_HISTOGRAM ? 1 : 0;
    // the frame goes in before the data
    auto frame = [](const Scale& sx, const Scale& sy) {
        keepScale(1, sx);
        keepScale(2, sy);
        mDrawGraphFrame();
        mOpenDrawingSegment("Object/Data");
        mSetClipRegion();
    };
    if (drawer == DRAWER_HISTOGRAM && !data.y.empty()) {
        std::vector<double> cuts, counts;
        intervals(data.y, cuts, counts);
        Scale sx, sy;
        sx.lo = cuts.front(), sx.hi = cuts.back();
        sy.lo = 0.0, sy.hi = *std::max_element(counts.begin(), counts.end());
        sx.take(g_GraphState.xMinimum, g_GraphState.xMaximum);
        sy.take(g_GraphState.yMinimum, g_GraphState.yMaximum);
        frame(sx, sy);
        for (std::size_t k = 0; k < counts.size(); ++k) {
            const double x1 = sx.map(cuts[k], a[0], a[2]), x2 = sx.map(cuts[k + 1], a[0], a[2]);
            const double y1 = sy.map(0.0, a[1], a[3]), y2 = sy.map(counts[k], a[1], a[3]);
            const double bx[5] = {x1, x2, x2, x1, x1}, by[5] = {y1, y1, y2, y2, y1};
            mDrawArea(5, bx, by);
        }
    } else {
        double xlo = HUGE_VAL, xhi = -HUGE_VAL, ylo = HUGE_VAL, yhi = -HUGE_VAL;
        range(data.x, xlo, xhi);
        range(data.y, ylo, yhi);
        for (std::size_t k = 0; k < markX.size(); ++k) {
            range(markX[k], xlo, xhi);
            range(markY[k], ylo, yhi);
        }
        for (std::size_t k = 0; k < lineX.size(); ++k) {
            range(lineX[k], xlo, xhi);
            range(lineY[k], ylo, yhi);
        }
        Scale sx, sy;
        if (xlo <= xhi)
            sx.lo = xlo, sx.hi = xhi, sy.lo = ylo, sy.hi = yhi;
        sx.take(g_GraphState.xMinimum, g_GraphState.xMaximum);
        sy.take(g_GraphState.yMinimum, g_GraphState.yMaximum);
        frame(sx, sy);
        std::vector<double> fx, fy;
        for (std::size_t i = 0; i < data.x.size(); ++i) {
            fx.push_back(sx.map(data.x[i], a[0], a[2]));
            fy.push_back(sy.map(data.y[i], a[1], a[3]));
        }
        if (!fx.empty())
            mDrawMarker(static_cast<INT4>(fx.size()), fx.data(), fy.data());
    }
    mCloseDrawingSegment();
    mDrawAnnotations();
    mCreateGraphSegments();
}
