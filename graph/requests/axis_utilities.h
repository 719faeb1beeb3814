// Small routines that graph readers, drawers and frame routines share: an axis argument turned
// into axes, a text aligned in its field and coordinates taken to log units on log axes.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

// The first and second variable of one graph of a request.
struct GraphAxisVariables {
    INT4 first = 0;
    INT4 second = 0;
};

// Axis argument 0: both axes (flag 1, axis 1); n > 0: axis n; -v: the axes on which variable v is
// plotted, over every graph when they are overlaid, else over the current graph (`current`, from
// 0) only. A variable on no axis leaves axis 0.
void mResolveAxisNumber(const INT4& argument, INT4& bothAxes, INT4& axis,
                        const std::vector<GraphAxisVariables>& graphs, bool overlay, std::size_t current);

// Aligns the first `field` characters of `text`, trimmed of blanks, in a field of `field`
// characters: mode 2 centres (the odd blank after), 3 right-aligns, any other left-aligns.
// `length` receives the trimmed length (0 for an all-blank text).
void mAlignText(const INT4& mode, const std::string& text, const INT4& field, INT4& length, std::string& out);

// log10 in place of x on a logarithmic first axis and of y on a logarithmic second axis; values of
// 0 or less stay as they are. `logAxis` holds the log flags of axes 1 and 2.
void mLogCoordPair(double& x, double& y, const INT4 logAxis[2]);

struct GraphDimensionResult;
class CellStore;
// Graph `graph`'s dimension 1 takes the five words of `second` and dimension 2 those of `first`.
void mSwapGraphAxes(const INT4& graph, const GraphDimensionResult& first, const GraphDimensionResult& second,
                    CellStore& store);
// Exchanges dimensions 1 and 2 of every graph of the open request (a pending error stops it), then
// reads the current graph's dimensions again. Meant for graph 1: on another graph it reports an
// internal error and goes on.
void mTransposeRequestGraphs(CellStore& store);
