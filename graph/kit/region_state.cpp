#include "graph/kit/region_state.h"

#include "base/missing_value.h"
#include "graph/kit/clip_regions.h"
#include "graph/kit/graph_windows.h"
#include "graph/kit/kit_state.h"
#include "graph/kit/kit_tools.h"
#include "worksheet/engine_words.h"

#include <algorithm>

double g_FigureRegion[6] = {0, 0, 0, 1, 1, 1};
double g_DataRegion[6] = {0.2, 0.2, 0.2, 0.8, 0.8, 0.8};
double g_DataMargins[4] = {0.01, 0.01, 0.01, 0.01};
DataRegionFit g_FitDataRegion;
double g_DataArea[4] = {0.21, 0.21, 0.79, 0.79};
double g_LegendRegion[4] = {kMissingValue, kMissingValue, kMissingValue, kMissingValue};
double g_LegendAnchor[2] = {kMissingValue, kMissingValue};
double g_LegendExtent[5] = {0, 0, 0, 0, 0};
double g_LegendPad = 0.005;
INT4 g_LegendBoxState = -9;
INT4 g_ViewInFigure = 1;
INT4 g_FigureClipRegion = 1;
INT4 g_GraphFigureNumber = 0;
INT4 g_ClipOn = 1;
double g_PageAspect[2] = {kMissingValue, kMissingValue};
INT4 g_FigureCount = 0;
INT4 g_FiguresShown = 0;
INT4 g_OverlayMode = 0;
INT4 g_GraphNumber = 0;
INT4 g_GraphCount = 0;
INT4 g_GraphDimension = 2;
INT4 g_MixContourMode = 0, g_MixSurfaceMode = 0, g_OverlaidContourMode = 0;
INT4 g_MatrixPlotMode = 0, g_MatrixPlotPhase = 0;
INT4 g_GraphSaveMode = 0;
INT4 g_LayoutSaveRequested = 0;
std::string g_LayoutSaveName;
std::string g_GsaveFileName;
INT4 g_GraphFileWritten = 0;
INT4 g_SkipAxisScales = 0;
GraphLayoutSteps g_GraphLayoutSteps;
INT4 g_DesignPlotMode = 0;

bool mLaterOverlaidGraph() {
    return g_OverlayMode == 1 && g_GraphNumber > 1;
}

void mResetGraphRegions() {
    static const double figure[6] = {0, 0, 0, 1, 1, 1};
    static const double data[6] = {0.2, 0.2, 0.2, 0.8, 0.8, 0.8};
    std::copy(figure, figure + 6, g_FigureRegion);
    std::copy(data, data + 6, g_DataRegion);
    double m = g_GraphDimension == 3 ? 0.03 : 0.01;
    std::fill(g_DataMargins, g_DataMargins + 4, m);
    g_DataArea[0] = g_DataRegion[0] + m;
    g_DataArea[1] = g_DataRegion[1] + m;
    g_DataArea[2] = g_DataRegion[3] - m;
    g_DataArea[3] = g_DataRegion[4] - m;
    std::fill(g_LegendRegion, g_LegendRegion + 4, kMissingValue);
    g_LegendAnchor[0] = g_LegendAnchor[1] = kMissingValue;
    std::fill(g_LegendExtent, g_LegendExtent + 5, 0.0);
    g_LegendPad = 0.005;
    g_LegendBoxState = -9;
    g_ViewInFigure = 1;
    g_GraphFigureNumber = 0;
    g_ClipOn = 1;
    g_PageAspect[0] = g_PageAspect[1] = kMissingValue;
    if (g_EngineWords.layoutMode == 0 && !mLaterOverlaidGraph()) {
        g_FigureCount = 0;
        g_FiguresShown = 0;
        mResetClipRegions();
    }
    mResetClipLimitNote();
}

void mResetGraphLayoutState() {
    g_EngineWords.layoutMode = 0;
    g_OverlayMode = g_GraphNumber = g_GraphCount = 0;
    g_GraphDimension = 2;
    g_MixContourMode = g_MixSurfaceMode = g_OverlaidContourMode = 0;
    g_MatrixPlotMode = g_MatrixPlotPhase = 0;
    g_GraphSaveMode = g_LayoutSaveRequested = g_GraphFileWritten = g_SkipAxisScales = 0;
    g_LayoutSaveName.clear();
    g_GsaveFileName.clear();
    g_FigureClipRegion = 1;
    mResetGraphRegions();
    g_FigureCount = g_FiguresShown = 0;
    mResetClipRegions();
}

void mCancelCurrentGraph() {
    g_EngineWords.layoutMode = 0;
    g_LayoutSaveRequested = 0;
    if (g_GraphWindowOpen == 1) {
        hmCancelGraph();
        mCloseAllSegments();
        g_GraphWindowOpen = 0;
    }
}
