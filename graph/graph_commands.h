// The graph commands PLOT, HISTOGRAM, TSPLOT, BOXPLOT and CHART while the readers and drawers of their graph
// types are not there: the graph list is parsed into graph records, the graph-level subcommands are read into
// settings and element records, and each graph is drawn as a request's graph is.
#pragma once
#include "graph/graph_request.h"

#include <vector>

void mRegisterGraphCommands();
// The subcommand records the last graph command read, decoded (tests and diagnostics).
const std::vector<GraphRecord>& mGraphCommandRecords();
