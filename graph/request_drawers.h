// The drawing of a request's graph while the drawers of the graph types are not there: the
// figure is laid out from the request's region records, the graph's data go into its data
// segment in the data area (markers for plots; histograms go to their own drawer), the request's
// marker and line records are drawn in the same scale, and the figure is finished.
#pragma once
#include "base/types.h"
#include "graph/graph_request.h"

void mDrawRequestGraph(const INT4& drawer, const GraphDimensionResult dimensions[3]);
// The request's marker (42) and line (43) records in the open segment, their values mapped from
// the x and y ranges (low, high) onto the data area.
void mDrawRequestPointRecords(const double xRange[2], const double yRange[2]);
