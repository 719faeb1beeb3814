// The list of graphs that every graph command begins with: models of one to three positions
// joined by "*" (the last position X, the one before it Y, the first of three Z), each position a
// column, a range C1-C5 or a group in parentheses. Each combination of the positions' columns
// becomes one graph record of the command's graph request, numbered across the list.
#pragma once
#include "base/types.h"

// Parses the rest of the statement (the scan stands after the command word) for the graph type of
// the running command's word. Afterwards g_GraphCount holds the graphs stored (0 after an error
// in the first model) and the records are linked from g_GraphRequest.firstGraph.
void mParseGraphList();
// The form of a model of d positions for a graph type word (0: not allowed).
INT4 mGetGraphForm(const char* word, const INT4& positions);
// The numbers of Y and X columns of a matrix plot's model.
extern INT4 g_MatrixPlotRows;
extern INT4 g_MatrixPlotColumns;
