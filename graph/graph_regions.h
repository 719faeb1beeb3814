// Graph regions and figure segments: where a graph's figure lies on the page, where its data
// region and legend lie in the figure, the tree of kit segments of each figure, the three region
// boxes, finishing (show, pause, save) or cancelling a graph, and the LAYOUT and ENDLAYOUT
// commands between which several graphs go into one picture.
#pragma once
#include "base/types.h"

#include <string>

// Per-graph region state (reset before each graph).
extern double g_FigureRegion[6]; // x1, y1, z1, x2, y2, z2 in page units
extern double g_DataRegion[6];   // in figure units
extern double g_DataMargins[4];  // left, bottom, right, top
extern double g_DataArea[4];     // x1, y1, x2, y2
extern double g_LegendRegion[4]; // x1, y1, x2, y2; x1 missing: automatic legend
extern double g_LegendAnchor[2];
extern double g_LegendExtent[5]; // next entry y, top y, lowest y, rightmost x, left x
extern double g_LegendPad;
extern INT4 g_LegendBoxState; // -9 unset, 0 draw the legend box, 1 no legend
extern INT4 g_ViewInFigure;
extern INT4 g_FigureClipRegion;
extern INT4 g_GraphFigureNumber;
extern INT4 g_ClipOn;          // data clipping
extern double g_PageAspect[2]; // width, height; width missing: the window's aspect
// Per-picture state.
extern INT4 g_FigureCount;
extern INT4 g_FiguresShown;

// The graph modes these routines read.
struct GraphModeWords {
    INT4 overlayMode = 0;
    INT4 graphNumber = 0; // 1-based number of the graph being drawn
    INT4 graphCount = 0;
    INT4 graphDimension = 2;
    INT4 mixContourMode = 0, mixSurfaceMode = 0, overlaidContourMode = 0;
    INT4 matrixPlotMode = 0, matrixPlotPhase = 0;
    INT4 graphSaveMode = 0; // 0 none, 1 one graph file, 2 one numbered file per graph
    INT4 layoutSaveRequested = 0;
    std::string layoutSaveName;
    std::string graphSaveName; // the current graph's GSAV file name
    INT4 skipAxisScales = 0;
    INT4 graphFileWritten = 0;
};
extern GraphModeWords g_GraphModes;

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
};
extern GraphLayoutSteps g_GraphLayoutSteps;

void mSetupGraphLayout();
void mCreateGraphSegments();
void mSetupFigureSegment();
void mDrawDataRegionBox();
void mSetupLegendPosition();
void mDrawLegendBox();
void mReadLayout();
void mExecLayout();
void mExecEndLayout();
void mKeepLayoutSaveName(const INT4& mode);
// Abandons the graph being drawn: layout mode off, the window cancelled and closed.
void mCancelCurrentGraph();
// Region defaults before a graph; the per-picture counters and the clip table too when a new
// picture starts (layout mode off, not an overlaid graph after the first).
void mResetGraphRegions();
// Everything back to the start. For tests and the engine reset.
void mResetGraphLayoutState();
// LAYOUT (number 15) and ENDLAYOUT (number 4) of the professional graph commands.
void mRegisterLayoutCommands();
// The graph windows, the kit and every kit, region and layout state back to the start.
void mResetGraphKit();
