// CPLOT: the condensed plot of y against x. Each text line covers one step of y; the digit in a
// point's column tells where within the step it lies. Both scales cover the adjacent values
// unless bounds are given; points beyond show letters at the edges.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

class CellStore;

INT4 mReadCondensedPlot(CellStore& store);
INT4 mExecCondensedPlot(CellStore& store);

struct CondensedPlotSpec {
    INT4 lines = 10, characters = 10;
    double xLow = 0, xHigh = 0, yLow = 0, yHigh = 0; // bounds; high <= low: from the data
    INT4 graphWidth = 57, rightLimit = 65;
};
// The lines of the plot (header included); error 19 when a scale has no range.
std::vector<std::string> mCondensedPlotLines(std::vector<double> y, std::vector<double> x,
                                             const CondensedPlotSpec& spec, INT4& error);
