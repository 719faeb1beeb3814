// The drawers of dotplots and boxplots of samples: one horizontal row per sample (a column, or a
// level of a grouping column), the values along the first axis; or, for an upright boxplot, one
// box per sample side by side along the first axis, the values up the second. A graph of these
// drawers has the values as its first dimension and each value's row number (1 at the bottom) as
// its second, the other way round when upright; the
// rows' names and whether their means are marked come from the builder of the request
// (mSetSampleRows) before the run (mRunDotplotRequest, mRunBoxplotRequest). A dotplot stacks one dot per
// value over bins of the first axis; a boxplot draws the box from the first to the third quartile with the
// median inside it, whiskers to the furthest values within 1.5 interquartile ranges of the box and '*'
// markers for the values beyond.
#pragma once
#include "base/types.h"
#include "graph/requests/graph_request.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

// The five-number summary of a boxplot. The quartiles are the values at positions (n + 1)/4 and
// 3(n + 1)/4 of the sorted values, interpolated between neighbours and held within the first and
// last value; the median is the middle value or the mean of the two middle ones.
struct BoxSummary {
    INT4 n = 0;
    double q1 = 0, median = 0, q3 = 0, mean = 0;
    double lowWhisker = 0, highWhisker = 0; // the furthest values within 1.5 IQR of the box
    std::vector<double> outliers;           // ascending
};

// What the builder of a request tells the drawers about the rows of its next graphs.
struct SampleRows {
    std::vector<std::string> names; // the rows' names from the bottom; one row: no axis labels
    bool means = false;             // mark the mean of each row
    double bottom = 0.5, top = 0.0; // the second axis's ends (top 0: rows + 0.5)
    // the request's data region is the builder's default, not the user's: its left edge moves
    // right for long row names as it does when the request gives no region
    bool defaultRegion = false;
    // the rows stand side by side along the first axis, named under it, and their values run up
    // the second (a BOXPLOT without TRANSPOSE); the graph's dimensions are exchanged to match
    bool upright = false;
    // the graph's own data elements (a BOXPLOT command's SYMBOL), drawn after the boxes on the
    // same scales; none when empty
    std::function<void()> elements;
    // each row's values in the order of the graph's dimensions, when the caller has them (a
    // BOXPLOT's groups): the drawer takes them instead of reading them back; empty: read back
    std::vector<std::vector<double>> values;
    // each box's summary, when the caller has computed them from its values (a BOXPLOT's groups,
    // whose values then stay only where the scales read them): the boxplot drawer draws these
    std::vector<BoxSummary> boxes;
};
void mSetSampleRows(SampleRows rows);
void mClearSampleRows();

// The summary of the non-missing values (n 0 when there are none).
BoxSummary mBoxSummary(std::vector<double> values);
// The same of values none of which is missing, read where they lie.
BoxSummary mBoxSummaryOf(std::span<const double> values);

// The dots of a dotplot row: each value goes to the bin of width `width` (bins centred on
// origin + k * width) nearest to it; the result holds each occupied bin's centre and count,
// ascending.
struct DotBin {
    double centre = 0;
    INT4 count = 0;
    bool operator==(const DotBin&) const = default;
};
std::vector<DotBin> mDotBins(const std::vector<double>& values, double origin, double width);

// Draws graph g_GraphNumber of the open request as a dotplot (DRAWER_DOTPLOT) or a boxplot
// (DRAWER_BOXPLOT): layout, frame, the rows in the data segment, then the request's annotation.
void mDrawSampleRows(const INT4& drawer, const GraphDimensionResult dimensions[3]);
