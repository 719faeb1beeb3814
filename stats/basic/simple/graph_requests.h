// The graphs that the one-sample and paired commands request after their tables: a histogram,
// a dotplot and a boxplot of the columns that produced results, each filed under the command's
// guide topic plus 1, 2 or 3.
#pragma once
#include "base/types.h"

#include <vector>

namespace simple {

struct GraphRequest {
    bool histogram = false, dotplot = false, boxplot = false;
    INT4 guideTopic = 0;
    INT4 histogramKind = 0, dotplotKind = 0, boxplotKind = 0;
    double percent = 95.0; // confidence in percent
    double testValue = 0.0;
    double sigma = 1.0;
    INT4 alternative = 0;

    bool any() const { return histogram || dotplot || boxplot; }
};

// Requests the flagged graphs, in the order histogram, dotplot, boxplot, of the columns
// (variable numbers of the current worksheet); nothing when there are none.
void requestGraphs(const GraphRequest& request, const std::vector<INT4>& columns);

} // namespace simple
