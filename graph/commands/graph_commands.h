// The graph commands PLOT, HISTOGRAM, TSPLOT, BOXPLOT and CHART: the graph list is parsed into
// graph records, the graph-level subcommands are read into settings and element records, and each
// graph is drawn as a request's graph is (graph/types/request_drawers).
#pragma once
#include "graph/requests/graph_command_steps.h"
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

// The steps every graph command runs around its graphs. Begin: the per-command state reset (the
// cell-store top it returns is given to the end step). Read: the command's subcommand lines, when
// the command line ended with ";", into the subcommand records; false when ABORT or a refusal
// stopped the command. End: the command's graph and subcommand records released.
INT4 mBeginGraphCommand();
bool mReadGraphCommandSubcommands(const INT4& keywords);
void mEndGraphCommand(const INT4& top);
// Gives the graph types the steps above (g_GraphCommandSteps, graph/requests/graph_command_steps.h).
void mInstallGraphCommandSteps();
