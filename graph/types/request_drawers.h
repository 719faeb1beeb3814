// The drawing of a request's graph: the figure is laid out from the request's region records and
// its axes scaled, its frame is drawn (ticks and tick labels, grid and reference lines, axes), the
// graph's data go into its data segment in the data area (markers for plots; histograms, dotplots
// and boxplots go to their own drawers), the request's annotation records are drawn in the same
// scale, and the figure is finished.
#pragma once
#include "base/types.h"
#include "graph/requests/graph_request.h"

// `drawData`, when given, draws the graph's data in place of the markers.
using GraphDataDrawer = void (*)(const GraphDimensionResult* dimensions);
void mDrawRequestGraph(const INT4& drawer, const GraphDimensionResult dimensions[3],
                       GraphDataDrawer drawData = nullptr);

// Gives the runs of graph requests (g_RequestRunSteps, graph/requests/graph_request.h) the
// drawers, the layout of the page and its annotation.
void mInstallRequestRunSteps();
