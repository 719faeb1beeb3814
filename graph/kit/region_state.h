// The state of a graph's regions and the graph modes that every part of the graph engine reads:
// where the figure, the data region, the data area and the legend lie, the per-picture counters,
// the mode words of the graph being drawn, and the steps that other parts carry out inside the
// layout (graph/regions/graph_regions.h lays the graph out). Kept here, under everything that reads
// it, with the resets that put it back.
#pragma once
#include "base/types.h"

#include <functional>
#include <string>

// Per-graph region state (reset before each graph).
extern double g_FigureRegion[6]; // x1, y1, z1, x2, y2, z2 in page units
extern double g_DataRegion[6];   // in figure units
extern double g_DataMargins[4];  // left, bottom, right, top
extern double g_DataArea[4];     // x1, y1, x2, y2
extern double g_LegendRegion[4]; // x1, y1, x2, y2; x1 missing: automatic legend
// The rightmost place of an automatic legend box's right border in figure units: inside the
// figure (whose own box line stands at 1), so that the border is drawn whole.
constexpr double kLegendRightLimit = 0.995;
// The gap between the data region's right edge and an automatic legend.
constexpr double kLegendGap = 0.02;
extern double g_LegendAnchor[2];
extern double g_LegendExtent[5]; // next entry y, top y, lowest y, rightmost x, left x
extern double g_LegendPad;
extern INT4 g_LegendBoxState; // -9 unset, 0 draw the legend box, 1 no legend
extern INT4 g_ViewInFigure;
extern INT4 g_FigureClipRegion;
extern INT4 g_GraphFigureNumber;
extern INT4 g_ClipOn;          // data clipping
extern double g_PageAspect[2]; // width, height; width missing: the window's aspect
// Set by a drawer for its graph: measures, before the region's box is drawn, the left and bottom
// edges of the data region that the graph's labels need (raising the zeros it is given); the
// region's edges move in to them when the request gives no data region of its own, or when
// `overRequestRegion` says the request's region is the builder's default rather than one the
// user gave.
struct DataRegionFit {
    std::function<void(double& left, double& bottom)> edges;
    bool overRequestRegion = false;
    // the legend's width beside the data region, which the region's right edge leaves room for
    // (down to a share of the region's width)
    std::function<double()> legendWidth;
};
extern DataRegionFit g_FitDataRegion;
// Per-picture state.
extern INT4 g_FigureCount;
extern INT4 g_FiguresShown;

// The graph modes these routines read (the layout switch is g_EngineWords.layoutMode).
extern INT4 g_OverlayMode;    // 1 while the graphs of one request are overlaid in one frame
extern INT4 g_GraphNumber;    // 1-based number of the graph being drawn
extern INT4 g_GraphCount;     // graphs in the request
extern INT4 g_GraphDimension; // 2 or 3
extern INT4 g_MixContourMode, g_MixSurfaceMode, g_OverlaidContourMode;
extern INT4 g_MatrixPlotMode, g_MatrixPlotPhase; // phase 0 first panel, 1 later, 2 finishing
// 1 while a contour or surface plot of a fitted design model is drawn.
extern INT4 g_DesignPlotMode;
extern INT4 g_GraphSaveMode;         // 0 no graph file, 1 one graph file, 2 one numbered file per graph
extern INT4 g_LayoutSaveRequested;   // the LAYOUT command had GSAV
extern std::string g_LayoutSaveName; // its file name (up to 260 characters)
extern std::string g_GsaveFileName;  // the current graph's GSAV file name
extern INT4 g_GraphFileWritten;      // 1 when the graph file was written for this graph, 2 over an old one
extern INT4 g_SkipAxisScales;

// Steps that other parts of the graph engine carry out inside the layout; each does nothing
// until its part installs it.
struct GraphLayoutSteps {
    void (*loadLastRecord)(INT4 code) = nullptr; // loads the graph's last record of that code
    INT4 (*countRecords)(INT4 code) = nullptr;   // records of that code in the current graph
    void (*resetFillAndLine)() = nullptr;        // per-graph fill and line state
    void (*selectFillAttributes)(INT4 group) = nullptr;
    void (*axisScales)() = nullptr;        // the axis-scale step
    void (*pageAnnotation)() = nullptr;    // annotation primitives of a LAYOUT page
    void (*graphPause)() = nullptr;        // the pause after a graph
    void (*writeGraphFile)() = nullptr;    // GSAV after a graph
    void (*clearRequestState)() = nullptr; // the graph request's state words
    void (*resetPerGraphState)() = nullptr;
    // LAYOUT's subcommands: in place of the loop below, reads them all; 1 abort.
    INT4 (*readLayoutSubcommands)() = nullptr;
    // The GSAV and ASPECT subcommands of LAYOUT's own loop (the line just read); abort 1 stops.
    void (*readGsave)(INT4& ignored, INT4& abort) = nullptr;
    void (*readAspect)(INT4& ignored, INT4& abort) = nullptr;
    // A matrix panel placed again in its cell once the figure segment is open.
    void (*fitMatrixPanel)() = nullptr;
    // A new figure's legend: it lists no element's groups yet.
    void (*startFigureLegend)() = nullptr;
};
extern GraphLayoutSteps g_GraphLayoutSteps;

// Whether the graph being drawn is a later graph of an overlay (it shares the first one's frame).
bool mLaterOverlaidGraph();
// Abandons the graph being drawn: layout mode off, the window cancelled and closed.
void mCancelCurrentGraph();
// Region defaults before a graph; the per-picture counters and the clip table too when a new
// picture starts (layout mode off, not an overlaid graph after the first).
void mResetGraphRegions();
// Everything back to the start. For tests and the engine reset.
void mResetGraphLayoutState();
