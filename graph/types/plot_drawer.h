// The scatter plot's graph: its data elements (symbols, connect lines, projection lines and
// areas) drawn group by group in the order they were given, each with its legend entries; the
// plain graph of markers when no element was given. Jitter displaces copies of the points before
// the first graph is scaled; the worksheet's columns stay as they are.
#pragma once
#include "base/types.h"
#include "graph/elements/symbols.h"
#include "graph/requests/graph_request.h"

#include <string>
#include <vector>

class CellStore;

// Draws the current graph; `origin` 0 for a typed command.
void mDrawPlot(const INT4& origin, const GraphDimensionResult dimensions[3]);
// For every graph of the request, each data column of an axis (x, y and, in 3-D, z) with a
// jitter fraction f is
// replaced by a copy in a work area whose values move by a uniform amount in (-f r, f r), r the
// column's data range; the numbers come from the system's random generator, so a given random
// base gives the same picture.
void mApplyPlotJitter(CellStore& store);

// True when the current graph has data elements (SYMBOL, CONNECT, PROJECT, AREA, LOWESS).
bool mHasPlotElements();
// Draws the current graph's data elements for a time series: point i (row i + 1) at x[i] along
// axis 1 and y[i] along axis 2 (data units; missing where the series is missing), its data label
// showing values[i]. A missing value breaks the lines and areas of its group.
void mDrawSeriesElements(const std::vector<double>& x, const std::vector<double>& y,
                         const std::vector<double>& values);

// The grouping columns of a data element's record, each with its value in rows 1..`rows`.
std::vector<GroupingColumn> mElementGrouping(INT4 record, INT4 rows);
// True when a data element's record holds an item of `code` (107: data labels).
bool mElementHasItem(INT4 record, INT4 code);
// The data labels of points with these values at these worksheet rows, as the SYMBOL element's
// label settings say: the label source's text of the row, the row number under ROWNUMBER, else the
// value with the fewest decimals (at most 7) that show every value (a missing value gets none).
std::vector<std::string> mPointLabels(const std::vector<double>& values, const std::vector<INT4>& rows);
