#include "graph/types/ts_plot.h"

#include "base/missing_value.h"
#include "graph/elements/axis_frame.h"
#include "graph/elements/data_lines.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_tools.h"
#include "graph/kit/region_state.h"
#include "graph/regions/axis_scales_per_graph.h"
#include "graph/regions/time_axis.h"
#include "graph/requests/axis_utilities.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/subcommand_args.h"
#include "graph/requests/time_series_ticks.h"
#include "graph/requests/ts_plot_checks.h"
#include "graph/types/plot_drawer.h"
#include "graph/types/request_drawers.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Figure positions on axis 1 or 2; false for a value a log axis cannot show. Whether the axis
// is a log one is asked once for a whole series.
class AxisPositions {
public:
    explicit AxisPositions(INT4 axis) : m_axis(axis), m_log(mIsLogAxis(axis) != 0) {}
    bool at(double v, double& p) const {
        if (m_log) {
            if (!(v > 0))
                return false;
            v = std::log10(v);
        }
        p = mTickPosition(m_axis, v);
        return true;
    }

private:
    INT4 m_axis;
    bool m_log;
};

// The series' dimension: the second, or the first when the plot is transposed.
const GraphDimensionResult& seriesOf(const GraphDimensionResult* dims) {
    return dims[g_FrameSettings.transposed != 0 ? 0 : 1];
}

// The series' points as markers and one line through them; a missing value breaks the line.
// The points are held once: each run of the line is a stretch of them.
void drawSeries(const GraphDimensionResult* dims) {
    const GraphDimensionResult& ys = seriesOf(dims);
    mOpenDrawingSegment("Object/Data");
    mSetClipRegion();
    LinePoints all;
    all.x.reserve(static_cast<std::size_t>(std::max<INT4>(ys.rows, 0)));
    all.y.reserve(all.x.capacity());
    std::size_t runStart = 0;
    auto flush = [&] {
        const std::size_t length = all.x.size() - runStart;
        if (length > 1)
            mDrawConnectLine(static_cast<INT4>(length), all.x.data() + runStart, all.y.data() + runStart);
        runStart = all.x.size();
    };
    // the time runs up the page when the plot is transposed
    const INT4 timeAxis = g_FrameSettings.transposed != 0 ? 2 : 1;
    const AxisPositions times(timeAxis), values(3 - timeAxis);
    for (INT4 r = 1; r <= ys.rows; ++r) {
        const double y = g_CellStore.real(ys.offset + r);
        double pt = 0, pv = 0;
        if (y == kMissingValue || !times.at(r, pt) || !values.at(y, pv)) {
            flush();
            continue;
        }
        all.x.push_back(timeAxis == 1 ? pt : pv);
        all.y.push_back(timeAxis == 1 ? pv : pt);
    }
    // (a series without a break is one line through every point: the markers lie on its points)
    const bool oneLine = runStart == 0 && all.x.size() > 1;
    flush();
    if (oneLine)
        mDrawMarkersOnLastLine(static_cast<INT4>(all.x.size()), all.x.data(), all.y.data());
    else if (!all.x.empty())
        mDrawMarkers(static_cast<INT4>(all.x.size()), all.x.data(), all.y.data());
    mCloseDrawingSegment();
}

// The series' data elements: SYMBOL, CONNECT, PROJECT and AREA as given, each point at its time
// index; a plot without them draws its symbols and one line.
void drawSeriesOrElements(const GraphDimensionResult* dims) {
    if (!mHasPlotElements()) {
        drawSeries(dims);
        return;
    }
    const GraphDimensionResult& ys = seriesOf(dims);
    const std::size_t n = static_cast<std::size_t>(std::max<INT4>(ys.rows, 0));
    std::vector<double> time(n), values(n);
    for (std::size_t i = 0; i < n; ++i) {
        time[i] = static_cast<double>(i + 1);
        values[i] = g_CellStore.real(ys.offset + static_cast<INT4>(i + 1));
    }
    // the time runs up the page when the plot is transposed
    if (g_FrameSettings.transposed != 0)
        mDrawSeriesElements(values, time, values);
    else
        mDrawSeriesElements(time, values, values);
}

} // namespace

void mResetTsPlotState() {
    g_TimeSeriesPlot = TimeSeriesPlotState{};
    g_TsPlotScale = TsPlotScaleState{};
    mResetTsTimeScale();
    g_TimeSeriesPlotFlag = 0;
    g_FrameGraph.timeSeries = 0;
    g_FrameGraph.timeScaleKind = 0;
    g_FrameGraph.timeLabelOffset = 0.0;
}

void mDrawTSPlot(const GraphDimensionResult dimensions[3]) {
    g_TimeSeriesPlot.mode = 1;
    // the time axis is named by the innermost unit of its scale
    const TsTimeScale& scale = g_TsTimeScale;
    g_TimeSeriesPlot.stampColumn = scale.kind == TS_SCALE_STAMP ? scale.stampColumn : 0;
    if (scale.kind == TS_SCALE_CALENDAR || scale.kind == TS_SCALE_CLOCK)
        g_TimeSeriesPlot.scaleKind = mTimeUnitAxisKind(scale.units[0]);
    else if (scale.kind == TS_SCALE_STAMP && mIsDateTimeColumn(scale.stampColumn))
        g_TimeSeriesPlot.scaleKind = 9;
    else
        g_TimeSeriesPlot.scaleKind = 1; // the index 1..n
    g_FrameGraph.timeSeries = 1;
    g_FrameGraph.timeScaleKind = g_TimeSeriesPlot.scaleKind;
    g_FrameGraph.timeLabelOffset = g_TimeSeriesPlot.labelOffset;
    // the index axis: dimension 1 counts the series' rows, in the graph's record too, where the
    // axis scaling reads it
    GraphDimensionResult dims[3] = {dimensions[0], dimensions[1], dimensions[2]};
    dims[0].indexFlag = 1;
    dims[0].rows = dims[1].rows;
    const INT4 graph = std::max<INT4>(g_GraphNumber, 1);
    mSetGraphDimIndexFlag(graph, 1, 1, g_CellStore);
    mSetGraphDimRows(graph, 1, dims[1].rows, g_CellStore);
    g_GraphRequest.dimension[0] = dims[0];
    // TRANSPOSE: the series along axis 1 and its index along axis 2, in the graph's record too,
    // so that each axis is scaled by what it shows
    if (g_FrameSettings.transposed != 0) {
        mSwapGraphAxes(graph, dims[0], dims[1], g_CellStore);
        std::swap(dims[0], dims[1]);
        g_GraphRequest.dimension[0] = dims[0];
        g_GraphRequest.dimension[1] = dims[1];
    }
    mDrawRequestGraph(DRAWER_PLOT, dims, drawSeriesOrElements);
}
