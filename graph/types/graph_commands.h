// The graph commands PLOT, HISTOGRAM, TSPLOT, BOXPLOT and CHART: the graph list is parsed into
// graph records, the graph-level subcommands are read into settings and element records, and each
// graph is drawn as a request's graph is (graph/request_drawers).
#pragma once
#include "graph/requests/graph_request.h"

#include <vector>

// The commands themselves: PLOT, HISTOGRAM, BOXPLOT, CHART, CONTOUR, TSPLOT and MATRIXPLOT.
void mExecPlotCommand();
void mExecHistogramCommand();
void mExecBoxplotCommand();
void mExecChartCommand();
void mExecContourCommand();
void mExecTsPlotCommand();
void mExecMatrixPlotCommand();
// The subcommand records the last graph command read, decoded (tests and diagnostics).
const std::vector<GraphRecord>& mGraphCommandRecords();

// The keyword sets that a graph command's subcommand lines are read with: the graph-level
// keywords alone, or with the level and mesh keywords of contour and surface plots.
enum : INT4 {
    GRAPH_KEYWORDS_PLAIN = 0,
    GRAPH_KEYWORDS_CONTOUR = 105,
    GRAPH_KEYWORDS_3DPLOT = 106,
    GRAPH_KEYWORDS_SURFACE = 107,
    GRAPH_KEYWORDS_DESIGN_CONTOUR = 108,  // the contour keywords, then the design plot's
    GRAPH_KEYWORDS_DESIGN_SURFACE = 109,  // the surface keywords, then the design plot's
    GRAPH_KEYWORDS_SIMPLEX = 110,         // the simplex design plot's keywords
    GRAPH_KEYWORDS_MIXTURE_CONTOUR = 111, // the contour keywords, then the mixture contour plot's
    GRAPH_KEYWORDS_MIXTURE_SURFACE = 112, // the surface keywords, then the mixture surface plot's
    GRAPH_KEYWORDS_MIXTURE_TRACE = 113    // the graph keywords, then the response trace plot's
};

// The steps every graph command runs around its graphs. Begin: the per-command state reset (the
// cell-store top it returns is given to the end step). Read: the command's subcommand lines, when
// the command line ended with ";", into the subcommand records; false when ABORT or a refusal
// stopped the command. End: the command's graph and subcommand records released.
INT4 mBeginGraphCommand();
bool mReadGraphCommandSubcommands(const INT4& keywords);
void mEndGraphCommand(const INT4& top);
