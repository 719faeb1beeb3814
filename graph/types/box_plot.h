// The box plot of the BOXPLOT command: the values of one column, in one box or, with a grouping
// column, in one box per level of it, drawn by the sample boxplot drawer.
#pragma once
#include "base/types.h"
#include "graph/requests/graph_request.h"

class CellStore;

// BOXPLOT's SYMBOL [column]: the values drawn as symbols at their boxes, grouped by at most one
// column, with the symbol attributes, data labels (outside an overlay) and the box parts as its
// sub-subcommands (record 50).
void mReadBoxplotSymbolElement(INT4& ignored, INT4& abort, CellStore& store);

// Draws the current graph: dimension 2 the measured column, dimension 1 the grouping column
// (none for a single box). `origin` is 2 for the box plots of a typed command.
void mDrawBoxplot(const INT4& origin, const GraphDimensionResult dimensions[3]);
