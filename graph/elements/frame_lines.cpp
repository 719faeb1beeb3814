// GRID and REFERENCE elements: lines across the data region at the tick positions of one side,
// and lines at given values with their labels.
#include "graph/elements/axis_frame.h"
#include "graph/elements/matrix_panels.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/frame_geometry.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/subcommand_args.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kInside = 1e-12;

// One line across the data region at position p of the axis (vertical on axis 1).
void lineAcross(INT4 axis, double p, const FrameEdges& r) {
    const double xs[2] = {axis == 1 ? p : r.x1, axis == 1 ? p : r.x2};
    const double ys[2] = {axis == 1 ? r.y1 : p, axis == 1 ? r.y2 : p};
    mDrawConnectLine(2, xs, ys);
}

void gridGroup(INT4 axis, const char* name, INT4 group, const std::vector<double>& positions,
               const FrameEdges& r) {
    if (positions.empty())
        return;
    mOpenDrawingSegment(name);
    INT4 changed = 0;
    mSelectLineAttrs(group, 1, changed, g_CellStore);
    for (const double p : positions)
        lineAcross(axis, p, r);
    mCloseDrawingSegment();
}

void referencesOf(INT4 axis, const FrameEdges& r) {
    const ReferenceElementState& f = g_GraphDraw.reference;
    GraphAttrState& attrs = g_GraphDraw.attrs;
    const FrameAxisScale scale = mFrameAxisScale(axis);
    const FrameEdges area = mDataAreaEdges();
    const double a1 = axis == 1 ? area.x1 : area.y1, a2 = axis == 1 ? area.x2 : area.y2;
    const bool low = f.labelSide == 1;
    mOpenNumberedSegment("Object/Frame/Reference", "Set");
    mApplyClipping(g_FigureClipRegion);
    mSetLineColorIndex(g_GraphDraw.defaults.lineColor);
    mSetTextColorIndex(g_GraphDraw.defaults.textColor);
    INT4 changed = 0;
    mSelectLineAttrs(1, 1, changed, g_CellStore);
    const INT4 saved[2] = {attrs.alignment[0], attrs.alignment[1]};
    if (axis == 1)
        mPlacementOrDefault(0, low ? 2 : -2);
    else
        mPlacementOrDefault(low ? 1 : -1, 0);
    mSelectTextAttrs(1, 1, changed, g_CellStore);
    attrs.alignment[0] = saved[0];
    attrs.alignment[1] = saved[1];
    // In a matrix plot only the panel nearest the matrix's edge on the labels' side labels the
    // lines; its own edge is then the matrix's edge there.
    const bool labelled =
        g_MatrixPlotMode == 0 || g_MatrixPlot.rows <= 0 || mMatrixPanelAtEdge(axis, low ? 1 : 2);
    const double g = g_GraphDraw.tick.labelGap;
    const double o = mTickOutward(axis, low ? 1 : 2);
    double dx = 0, dy = 0;
    const bool offset = mTextOffset(dx, dy);
    for (INT4 i = 1; i <= f.positionCount && mGetErrorCount() == 0; ++i) {
        double v = g_CellStore.real(f.positionList + i);
        if (scale.log != 0) {
            if (!(v > 0.0))
                continue;
            v = std::log10(v);
        }
        const double p = a1 + (v - scale.scaleMin) * (a2 - a1) / (scale.scaleMax - scale.scaleMin);
        if (!(p >= a1 - kInside && p <= a2 + kInside))
            continue;
        if (f.noLine != 1)
            lineAcross(axis, p, r);
        if (!labelled || f.noLabel == 1 || attrs.source[0] == 0 || attrs.source[1] < i)
            continue;
        std::string text(80, ' ');
        INT4 length = 0;
        mGetLabelText(attrs.source[0], i, 0, text.data(), 80, length, g_CellStore);
        if (length == 0)
            continue;
        const double out = g + o;
        if (axis == 1) {
            const double y = low ? r.y1 + (offset ? dy : -out) : r.y2 + (offset ? dy : out);
            mDrawTextAt(p + (offset ? dx : 0.0), y, text, length);
        } else {
            const double x = low ? r.x1 + (offset ? dx : -out) : r.x2 + (offset ? dx : out);
            mDrawTextAt(x, p + (offset ? dy : 0.0), text, length);
        }
    }
    mCloseDrawingSegment();
}

} // namespace

void mDrawGridLines() {
    const FrameAxes axes = mFrameAxesOf(g_GraphDraw.grid.axis);
    if (mGetErrorCount() > 0)
        return;
    const FrameEdges r = mDataRegionEdges();
    const INT4 side = g_GraphDraw.grid.side == 2 ? 2 : 1;
    for (INT4 axis = 1; axis <= 2; ++axis) {
        if ((axis == 1 && !axes.first) || (axis == 2 && !axes.second) || mGetErrorCount() > 0)
            continue;
        mOpenNumberedSegment("Object/Frame/Grid", "Set");
        mApplyClipping(g_FigureClipRegion);
        mSetLineColorIndex(g_GraphDraw.defaults.lineColor + 2);
        if (mGetErrorCount() == 0) {
            const TickSideResult& ticks = g_TickResults[axis - 1][side - 1];
            gridGroup(axis, "Major", 1, ticks.majorPositions, r);
            gridGroup(axis, "Minor", 2, ticks.minorPositions, r);
        }
        mCloseDrawingSegment();
    }
}

void mDrawReferenceLines() {
    const FrameAxes axes = mFrameAxesOf(g_GraphDraw.reference.axis);
    if (mGetErrorCount() > 0)
        return;
    const FrameEdges r = mDataRegionEdges();
    if (axes.first)
        referencesOf(1, r);
    if (axes.second && mGetErrorCount() == 0)
        referencesOf(2, r);
}
