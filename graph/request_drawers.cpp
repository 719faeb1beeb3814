#include "graph/request_drawers.h"

#include "graph/clip_regions.h"
#include "graph/graph_regions.h"
#include "graph/graph_state.h"
#include "graph/histogram.h"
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

} // namespace

void mDrawRequestPointRecords(const double xRange[2], const double yRange[2]) {
    std::vector<std::vector<double>> markX, markY, lineX, lineY;
    recordPoints(GREC_SYMBOLS, markX, markY);
    recordPoints(GREC_LINES, lineX, lineY);
    const double* a = g_DataArea; // x1, y1, x2, y2 in figure units
    auto draw = [&](const std::vector<double>& xs, const std::vector<double>& ys, bool line) {
        std::vector<double> fx, fy;
        for (std::size_t i = 0; i < xs.size(); ++i) {
            fx.push_back(a[0] + (xs[i] - xRange[0]) / (xRange[1] - xRange[0]) * (a[2] - a[0]));
            fy.push_back(a[1] + (ys[i] - yRange[0]) / (yRange[1] - yRange[0]) * (a[3] - a[1]));
        }
        if (fx.empty())
            return;
        if (line)
            mDrawConnectLine(static_cast<INT4>(fx.size()), fx.data(), fy.data());
        else
            mDrawMarker(static_cast<INT4>(fx.size()), fx.data(), fy.data());
    };
    for (std::size_t k = 0; k < markX.size(); ++k)
        draw(markX[k], markY[k], false);
    for (std::size_t k = 0; k < lineX.size(); ++k)
        draw(lineX[k], lineY[k], true);
}

void mDrawRequestGraph(const INT4& drawer, const GraphDimensionResult dimensions[3]) {
    if (mGetErrorCount() > 0)
        return;
    if (drawer == DRAWER_HISTOGRAM) {
        // a statistical command's histogram: its settings are the defaults and its records
        if (g_GraphNumber <= 1)
            mResetHistogramSettings();
        mDrawHistogram(1, dimensions);
        return;
    }
    mSetupGraphLayout();
    if (mGetErrorCount() > 0)
        return;
    const Data data = graphData(dimensions);
    std::vector<std::vector<double>> markX, markY, lineX, lineY;
    recordPoints(GREC_SYMBOLS, markX, markY);
    recordPoints(GREC_LINES, lineX, lineY);
    const double* a = g_DataArea; // x1, y1, x2, y2 in figure units
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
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
    std::vector<double> fx, fy;
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        fx.push_back(sx.map(data.x[i], a[0], a[2]));
        fy.push_back(sy.map(data.y[i], a[1], a[3]));
    }
    if (!fx.empty())
        mDrawMarker(static_cast<INT4>(fx.size()), fx.data(), fy.data());
    const double xr[2] = {sx.lo, sx.hi}, yr[2] = {sy.lo, sy.hi};
    mDrawRequestPointRecords(xr, yr);
    mCloseDrawingSegment();
    mCreateGraphSegments();
}
