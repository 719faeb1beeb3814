#include "graph/elements/axis_frame.h"

#include "graph/elements/matrix_panels.h"
#include "graph/elements/tick_marks.h"
#include "graph/kit/frame_geometry.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "graph/regions/frame_inputs.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/axis_utilities.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/record_loader.h"
#include "graph/requests/three_d_state.h"
#include "services/ksx_message.h"
#include "worksheet/cell_store.h"

#include <vector>

double g_AxisLabelScale = 1.25;
FrameGraphKind g_FrameGraph;

// ---- shared helpers

FrameAxes mFrameAxesOf(const INT4& setting) {
    std::vector<GraphAxisVariables> graphs;
    for (INT4 g = 1; g <= g_GraphCount; ++g) {
        GraphDimensionResult d[3];
        mGetRequestGraph(g, d, g_CellStore);
        graphs.push_back({d[0].variable, d[1].variable});
    }
    INT4 both = 0, axis = 0;
    const std::size_t current = g_GraphNumber > 0 ? static_cast<std::size_t>(g_GraphNumber - 1) : 0;
    mResolveAxisNumber(setting, both, axis, graphs, g_OverlayMode == 1, current);
    FrameAxes a;
    a.first = axis == 1 || both != 0;
    a.second = axis == 2 || both != 0;
    return a;
}

FrameEdges mDataRegionEdges() {
    return {g_DataRegion[0], g_DataRegion[1], g_DataRegion[3], g_DataRegion[4]};
}

FrameEdges mDataAreaEdges() {
    return {g_DataArea[0], g_DataArea[1], g_DataArea[2], g_DataArea[3]};
}

double mTickOutward(const INT4& axis, const INT4& side) {
    return g_TickResults[axis - 1][side - 1].outward;
}

double mTickLabelExtent(const INT4& axis, const INT4& side) {
    const TickSideResult& t = g_TickResults[axis - 1][side - 1];
    return t.labelsDrawn != 0 ? t.labelExtent : 0.0;
}

bool mOverlaidAfterFirst() {
    return g_OverlayMode == 1 && g_GraphNumber > 1;
}

void mPlacementOrDefault(const INT4& h, const INT4& v) {
    INT4* pair = g_GraphDraw.attrs.alignment;
    if (pair[0] == -9) {
        pair[0] = h;
        pair[1] = v;
    }
}

bool mTextOffset(double& dx, double& dy) {
    const double* offset = g_GraphDraw.attrs.offset;
    if (offset[0] == kMissingValue || offset[1] == kMissingValue)
        return false;
    dx = offset[0];
    dy = offset[1];
    return true;
}

// ---- the frame

namespace {

void loadRecord(INT4 code, INT4 record) {
    mLoadRecordAttributes(code, record, g_CellStore);
}

void drawAxisFrameTicks() {
    if (g_FrameSteps.drawTicks != nullptr)
        g_FrameSteps.drawTicks();
}

// Default ticks of axis a on `side` (1 low, 2 high), unless a TICK element drew ticks there;
// invisible and unlabelled when a TICK element drew ticks on the other side of that axis.
void defaultTicks(INT4 a, INT4 side) {
    mResetAxisState();
    mResetLineLists();
    mResetTextAttrs();
    TickElementState& t = g_GraphDraw.tick;
    t.axis = a;
    t.side = side;
    if (g_TickResults[a - 1][side - 1].ticksDrawn != 0)
        return;
    if (g_TickResults[a - 1][2 - side].ticksDrawn == 0) {
        drawAxisFrameTicks();
        return;
    }
    // line type none while they are drawn; nothing goes to the figure's own attributes
    t.noLabels = 1;
    const INT4 type = g_KitState.line.type, lines = g_DrawSwitches.lines;
    g_KitState.line.type = 0;
    g_DrawSwitches.lines = 0;
    drawAxisFrameTicks();
    g_KitState.line.type = type;
    g_DrawSwitches.lines = lines;
}

// The GRID and REFERENCE records, in record order, until an error.
void drawLineRecords() {
    const INT4 lineCodes[2] = {30, 32};
    for (const FoundRecord& f : mFindRecordsByCode(lineCodes, 2, g_CellStore)) {
        if (mGetErrorCount() > 0)
            return;
        loadRecord(lineCodes[f.which - 1], f.record);
        f.which == 1 ? mDrawGridLines() : mDrawReferenceLines();
    }
}

// The AXIS records, in record order, until an error.
void drawAxisRecords() {
    const INT4 axisCode = 26;
    for (const FoundRecord& f : mFindRecordsByCode(&axisCode, 1, g_CellStore)) {
        if (mGetErrorCount() > 0)
            return;
        loadRecord(axisCode, f.record);
        mDrawAxis();
    }
}

// The default axis a on `side`, unless an AXIS element drew that axis on either side.
void defaultAxis(INT4 a, INT4 side) {
    mResetScaleLimits();
    mResetLineLists();
    mResetTextAttrs();
    g_GraphDraw.axis.side = side;
    g_GraphDraw.axis.axis = a;
    const INT4* drawn = g_FrameGraph.axisDrawn[a - 1];
    if (drawn[0] == 0 && drawn[1] == 0)
        mDrawAxis();
}

} // namespace

void mDrawGraphFrame() {
    if (g_GraphKeywordSettings.frameOff == 1 || mGetErrorCount() > 0 || mOverlaidAfterFirst())
        return;
    for (auto& axis : g_FrameGraph.axisDrawn)
        axis[0] = axis[1] = 0;
    mClearTickMarks();
    const INT4 tickCode = 28;
    for (const FoundRecord& f : mFindRecordsByCode(&tickCode, 1, g_CellStore)) {
        loadRecord(tickCode, f.record);
        drawAxisFrameTicks();
        if (mGetErrorCount() > 0)
            return;
    }
    const bool defaults = g_GraphKeywordSettings.frameDefaultsOff == 0;
    if (defaults) {
        defaultTicks(1, 1);
        defaultTicks(2, 1);
    }
    drawLineRecords();
    drawAxisRecords();
    for (INT4 a = 1; defaults && a <= 2 && mGetErrorCount() == 0; ++a)
        defaultAxis(a, 1);
}

void mDrawMatrixPanelFrame() {
    if (g_GraphKeywordSettings.frameOff != 0 || mGetErrorCount() > 0)
        return;
    for (auto& axis : g_FrameGraph.axisDrawn)
        axis[0] = axis[1] = 0;
    mClearTickMarks();
    g_TickResults[1][0].labelExtent = g_TickResults[1][1].labelExtent = 0.0;
    const INT4 tickCode = 28;
    for (const FoundRecord& f : mFindRecordsByCode(&tickCode, 1, g_CellStore)) {
        loadRecord(tickCode, f.record);
        drawAxisFrameTicks();
        if (mGetErrorCount() > 0)
            return;
    }
    const MatrixPlotState& m = g_MatrixPlot;
    const bool present = m.panelPresent(m.row, m.column);
    const bool defaults = g_GraphKeywordSettings.frameDefaultsOff == 0;
    // default ticks on the matrix's side of each axis; the edge rule of the ticks leaves them
    // unmarked and unlabelled inside the matrix, and a panel that has ticks on the other side
    // keeps them invisible
    for (INT4 a = 1; defaults && present && a <= 2 && mGetErrorCount() == 0; ++a)
        defaultTicks(a, mMatrixFrameSide(a));
    // GRID and REFERENCE records only in present panels; every AXIS record
    if (present)
        drawLineRecords();
    drawAxisRecords();
    for (INT4 a = 1; defaults && present && a <= 2 && mGetErrorCount() == 0; ++a)
        defaultAxis(a, mMatrixFrameSide(a));
}

void mDrawSimplexFrame() {
    if (g_GraphKeywordSettings.frameOff == 1 || mGetErrorCount() > 0 || mOverlaidAfterFirst())
        return;
    for (auto& axis : g_FrameGraph.axisDrawn)
        axis[0] = axis[1] = 0;
    mClearTickMarks();
    const bool defaults = g_GraphKeywordSettings.frameDefaultsOff == 0;
    if (defaults)
        mDrawVertexValueLabels();
    mDrawComponentNames();
    if (defaults)
        mDrawSimplexGridLines();
}

void mResetGraphFrame() {
    g_GraphKeywordSettings.frameOff = g_GraphKeywordSettings.frameDefaultsOff = 0;
    g_AxisLabelScale = 1.25;
    g_FrameGraph = FrameGraphKind{};
    mResetFrameInputs();
}
