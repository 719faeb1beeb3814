#include "graph/types/request_drawers.h"
#include "graph/types/plot_drawer.h"

#include "graph/elements/annotation.h"
#include "graph/elements/axis_frame.h"
#include "graph/elements/symbols.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/three_d_state.h"
#include "graph/types/box_dot_drawers.h"
#include "graph/types/chart.h"
#include "graph/types/histogram.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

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
    {
        // the scales and the frame of a plain graph of a statistical command's data (a control
        // chart's) ask for the range of its columns again and again
        std::optional<ColumnRangeMemo> ranges;
        if (drawData == nullptr && g_MixContourMode == 0 && g_OverlaidContourMode == 0 &&
            g_MatrixPlotMode == 0)
            ranges.emplace();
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
    }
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
    // the graph's values read where they lie: a row with a value absent or one that a log axis
    // cannot show has no marker
    const GraphDimensionResult& xs = dimensions[0];
    const GraphDimensionResult& ys = dimensions[1];
    const bool indexed = xs.indexFlag != 0 || xs.offset <= 0;
    // the position of a value on axis 1 or 2 in figure units (the axes' scales read once for all
    // the points); false for a value a log axis cannot show
    const TickMapping xPosition(1), yPosition(2);
    const bool xLog = mIsLogAxis(1) != 0, yLog = mIsLogAxis(2) != 0;
    auto position = [](const TickMapping& mapping, bool log, double v, double& p) {
        if (log) {
            if (!(v > 0))
                return false;
            v = std::log10(v);
        }
        p = mapping(v);
        return true;
    };
    mDrawMarkersOf(static_cast<std::size_t>(std::max<INT4>(ys.rows, 0)),
                   [&](std::size_t i, double& px, double& py) {
                       const INT4 r = static_cast<INT4>(i) + 1;
                       const double y = g_CellStore.real(ys.offset + r);
                       const double x = indexed ? r : g_CellStore.real(xs.offset + r);
                       return y != kMissingValue && x != kMissingValue && position(xPosition, xLog, x, px) &&
                              position(yPosition, yLog, y, py);
                   });
    mCloseDrawingSegment();
    // the request's marker, line, polygon and text records, in the same scales
    mDrawAnnotations();
    mCreateGraphSegments();
}

void mInstallRequestRunSteps() {
    g_RequestRunSteps.drawGraph = [](const INT4& drawer, const GraphDimensionResult dimensions[3]) {
        if (drawer == DRAWER_PLOT_ELEMENTS)
            mDrawPlot(1, dimensions);
        else
            mDrawRequestGraph(drawer, dimensions);
    };
    g_RequestRunSteps.setupLayout = mSetupGraphLayout;
    g_RequestRunSteps.drawAnnotations = mDrawAnnotations;
    g_RequestRunSteps.createSegments = mCreateGraphSegments;
}
