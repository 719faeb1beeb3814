#include "graph/request_drawers.h"

#include "graph/annotation.h"
#include "graph/axis_frame.h"
#include "graph/axis_scales_per_graph.h"
#include "graph/box_dot_drawers.h"
#include "graph/chart.h"
#include "graph/clip_regions.h"
#include "graph/design_plot_types.h"
#include "graph/graph_regions.h"
#include "graph/graph_state.h"
#include "graph/histogram.h"
#include "graph/kit_tools.h"
#include "graph/symbols.h"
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
    case DRAWER_CHART:
        return "CHAR";
    default:
        return "PLOT";
    }
}

} // namespace

void mDrawRequestGraph(const INT4& drawer, const GraphDimensionResult dimensions[3],
                       GraphDataDrawer drawData) {
    if (mGetErrorCount() > 0)
        return;
    if (drawer == DRAWER_HISTOGRAM) {
        // a statistical command's histogram: its settings are the defaults and its records
        if (g_GraphNumber <= 1)
            mResetHistogramSettings();
        mDrawHistogram(1, dimensions);
        return;
    }
    if (drawer == DRAWER_DOTPLOT || drawer == DRAWER_BOXPLOT) {
        mDrawSampleRows(drawer, dimensions);
        return;
    }
    if (drawer == DRAWER_CHART && drawData == nullptr) { // a statistical command's chart
        mDrawChart(dimensions);
        return;
    }
    mResetTickResults();
    std::snprintf(g_AxisScaleState.graphType, sizeof g_AxisScaleState.graphType, "%s", graphType(drawer));
    g_FrameGraph.histogram = 0;
    const Data data = graphData(dimensions);
    mSetupGraphLayout();
    if (mGetErrorCount() > 0)
        return;
    // the triangle of a mixture contour or overlaid contour plot has a frame of its own; a
    // mixture contour over two process variables has the plain frame
    if ((g_MixContourMode != 0 && g_MixturePlotSettings.plotKind != 2) || g_OverlaidContourMode != 0)
        mDrawSimplexFrame();
    else if (g_MatrixPlotMode != 0)
        mDrawMatrixPanelFrame();
    else
        mDrawGraphFrame();
    if (mGetErrorCount() > 0)
        return;
    if (drawData != nullptr) {
        drawData(dimensions);
        mDrawAnnotations();
        mCreateGraphSegments();
        return;
    }
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
    // the points take the graph's default marker set, as the symbols of a SYMBOL element do
    mSelectMarkerSet(mDefaultMarkerSet());
    std::vector<double> fx, fy;
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        double px = 0, py = 0;
        if (!position(1, data.x[i], px) || !position(2, data.y[i], py))
            continue;
        fx.push_back(px);
        fy.push_back(py);
    }
    if (!fx.empty())
        mDrawMarkers(static_cast<INT4>(fx.size()), fx.data(), fy.data());
    mCloseDrawingSegment();
    // the request's marker, line, polygon and text records, in the same scales
    mDrawAnnotations();
    mCreateGraphSegments();
}
