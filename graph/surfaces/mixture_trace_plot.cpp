#include "graph/surfaces/mixture_trace_plot.h"

#include "graph/elements/annotation.h"
#include "graph/elements/plot_elements.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/request_words.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "graph/types/request_drawers.h"
#include "graph/types/sample_graphs.h"
#include "services/ksx_message.h"
#include "worksheet/access.h"
#include "worksheet/cell_store.h"

#include <string>
#include <vector>

namespace {

// The colours and line types of the curves when no CURVE element gives them.
constexpr INT4 kCurveColours[10] = {1, 2, 9, 4, 6, 11, 8, 5, 12, 3};
constexpr INT4 kCurveTypes[7] = {1, 2, 3, 4, 5, 6, 7};

// A work area of the cell store holding `values`: its offset (values at offset + 1 ..), 0 when
// none could be had.
INT4 workArea(const std::vector<double>& values) {
    INT4 area = 0;
    mAllocWorkArea(static_cast<INT4>(values.size()), WORK_REAL, area);
    if (area <= 0 || mGetErrorCount() > 0)
        return 0;
    for (std::size_t r = 0; r < values.size(); ++r)
        g_CellStore.setReal(area + static_cast<INT4>(r), values[r]);
    return area - 1;
}

void mixtureTraceText(double x, double y, const std::string& t) {
    mDrawTextAt(x, y, t, static_cast<INT4>(t.size()));
}

// The curve of entry k (from 0) in its attributes: the CURVE element's, else the defaults.
void selectCurveLook(std::size_t k, bool element) {
    mResetCachedLineAttrs();
    if (element) {
        INT4 changed = 0;
        mSelectLineAttrs(static_cast<INT4>(k + 1), 1, changed, g_CellStore);
        return;
    }
    mSetLineColorIndex(kCurveColours[k % 10]);
    mSetLineStyle(kCurveTypes[k % 7]);
}

void drawTraceData(const GraphDimensionResult*) {
    const MixtureTraceResult& t = mLastMixtureTrace();
    const INT4 code = GREC_CONNECT;
    const std::vector<FoundRecord> elements = mFindRecordsByCode(&code, 1, g_CellStore);
    const bool element = !elements.empty();
    if (element)
        mLoadRecordAttributes(GREC_CONNECT, elements.front().record, g_CellStore);
    // the key of the curves and the held settings, right of the data area
    const double w = (g_DataArea[2] - g_DataArea[0]) / 100, h = (g_DataArea[3] - g_DataArea[1]) / 100;
    const double left = g_DataArea[2] + 4 * w;
    double y = g_DataArea[3];
    mOpenDrawingSegment("Region/Legend Box/Components");
    mSetPendingTextMode(-1, 0);
    mSetTextColorIndex(1);
    mixtureTraceText(left, y, "Component");
    for (std::size_t k = 0; k < t.curves.size(); ++k) {
        y -= 5 * h;
        mOpenDrawingSegment("Component" + std::to_string(k + 1));
        selectCurveLook(k, element);
        const double lx[2] = {left, left + 8 * w}, ly[2] = {y, y};
        mDrawConnectLine(2, lx, ly);
        mCloseDrawingSegment();
        const std::size_t column = static_cast<std::size_t>(t.curves[k].component);
        mixtureTraceText(left + 10 * w, y,
                         column < t.components.size() ? mColumnNameText(t.components[column]) : "");
    }
    if (!t.legend.empty()) {
        y -= 8 * h;
        mixtureTraceText(left, y, "Hold values");
        for (const std::string& line : t.legend) {
            y -= 5 * h;
            mixtureTraceText(left, y, line);
        }
    }
    mSetPendingTextMode(0, 0);
    mCloseDrawingSegment();
    // the curves, clipped to the data area (the clipping stays for what follows)
    mOpenNumberedSegment("Object/Data/Connect", "set");
    mSetClipRegion();
    for (std::size_t k = 0; k < t.curves.size(); ++k) {
        const MixtureTraceResult::Curve& c = t.curves[k];
        mOpenDrawingSegment("Curve" + std::to_string(k + 1));
        selectCurveLook(k, element);
        std::vector<double> fx, fy;
        for (std::size_t n = 0; n < c.delta.size(); ++n) {
            fx.push_back(mTickPosition(1, c.delta[n]));
            fy.push_back(mTickPosition(2, c.fit[n]));
        }
        mDrawConnectLine(static_cast<INT4>(fx.size()), fx.data(), fy.data());
        mCloseDrawingSegment();
    }
    mCloseDrawingSegment();
}

} // namespace

void mDrawMixtureTrace() {
    const MixtureTraceResult& t = mLastMixtureTrace();
    if (mGetErrorCount() != 0 || t.curves.empty())
        return;
    std::vector<double> xs, ys;
    for (const MixtureTraceResult::Curve& c : t.curves) {
        xs.insert(xs.end(), c.delta.begin(), c.delta.end());
        ys.insert(ys.end(), c.fit.begin(), c.fit.end());
    }
    const INT4 offsets[2] = {workArea(xs), workArea(ys)};
    if (offsets[0] <= 0 || offsets[1] <= 0)
        return;
    const INT4 rows = static_cast<INT4>(xs.size());
    GraphDimensionResult d[3];
    d[0] = GraphDimensionResult{
        .variable = t.response, .indexFlag = 0, .rows = rows, .link = 0, .offset = offsets[0]};
    d[1] = GraphDimensionResult{
        .variable = t.response, .indexFlag = 0, .rows = rows, .link = 0, .offset = offsets[1]};
    d[2] = GraphDimensionResult{};
    std::copy(d, d + 3, g_GraphRequest.dimension);
    // the axes are scaled over the curves, not over the command's columns
    const INT4 designMode = g_DesignPlotMode;
    g_DesignPlotMode = 1;
    mDrawRequestGraph(DRAWER_PLOT, d, drawTraceData);
    g_DesignPlotMode = designMode;
}
