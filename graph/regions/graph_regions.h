// Graph regions and figure segments: where a graph's figure lies on the page, where its data
// region and legend lie in the figure, the tree of kit segments of each figure, the three region
// boxes, finishing (show, pause, save) or cancelling a graph, and the LAYOUT and ENDLAYOUT
// commands between which several graphs go into one picture.
#pragma once
#include "base/types.h"
#include "graph/kit/region_state.h"

void mSetupGraphLayout();
// The layout of a response-optimizer plot's window: the figure segment over the page, without the
// data region's box, the legend and the axis scales of a data graph (the plot draws its panels).
void mSetupOptiPlotLayout();
// The window of a response-optimizer plot, opened and finished.
struct OptiPlotCounts;
void mBeginOptiPlot(const OptiPlotCounts& counts, const INT4& sessionLine);
void mEndOptiPlot();
void mCreateGraphSegments();
void mSetupFigureSegment();
void mDrawDataRegionBox();
void mSetupLegendPosition();
void mDrawLegendBox();
void mReadLayout();
void mExecLayout();
void mExecEndLayout();
void mKeepLayoutSaveName(const INT4& mode);
