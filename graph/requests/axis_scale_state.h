// What the scales of a graph's axes are and what they are set up from: the scale values at the
// data area's and the data region's edges, the user's MIN and MAX, the graph type and the index,
// logarithmic and histogram settings the graph's reader or drawer sets before the scales are set
// up (graph/regions/axis_scales_per_graph.h computes them). Kept here, under the per-graph state
// that resets it.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// Axes 1 (horizontal), 2 (vertical) and 3 (3-D only) at index 0, 1, 2.
// The scale values at the data area's edges (log10 units on a logarithmic axis).
extern double g_AxisScaleMin[3], g_AxisScaleMax[3];
// The scale values at the data region's edges.
extern double g_AxisRegionMin[3], g_AxisRegionMax[3];
// MIN and MAX of each axis, the missing value when not given. Taken from the command's limits
// when the graph's scales are set up; XYSAME replaces those of axes 1 and 2.
extern double g_AxisUserMin[3], g_AxisUserMax[3];

struct AxisScaleState {
    // Set by the graph's reader or drawer before the scales are set up.
    char graphType[5] = "";    // "PLOT", "HIST", "CHAR", "BOXP", "CONT", "RSCO" ...
    INT4 log[3] = {0, 0, 0};   // 1 = logarithmic axis
    INT4 index[3] = {0, 0, 0}; // 1 = the axis shows category positions 1..categoryCount
    INT4 categoryCount[3] = {0, 0, 0};
    std::vector<double> categoryValues[3];     // numeric categories of an index axis
    std::vector<std::string> categoryTexts[3]; // text categories of an index axis
    INT4 xySame = 0;                           // both axes get one scale (ends in g_XYLimits)
    double histogramLower = 0.0;               // the histogram's bar range and tallest bar
    double histogramUpper = 0.0;
    double histogramTallest = 0.0;
    // Results.
    double dataFraction[3][2] = {};   // data area's edges in figure units (lower, upper)
    double scalePerMargin[3][2] = {}; // scale units covered by the lower and upper inner margin
    INT4 markFlag = 0;                // the request holds MARK records
    INT4 tickPositionsFlag = 0;       // the request holds TICK records with explicit positions
    INT4 noIndexColumn = 0;           // 1 while a data range is taken
};
extern AxisScaleState g_AxisScaleState;

// Everything above back to its start (before each command's graphs; tests).
void mResetAxisScaleState();
// Whether the current graph's type code is `code` (four letters); without a type code set, the
// command's word decides.
bool mGraphTypeIs(const char* code);
