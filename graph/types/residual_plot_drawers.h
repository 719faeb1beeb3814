// The drawing of the residual graphs of the fitted models and of the scree, score and loading
// plots of the multivariate commands: each graph becomes a graph request of its own (titles, axis
// labels, the data as markers, reference lines and connecting lines) that runs through the
// histogram or plot drawer into a graph window, where it can be saved and exported like any other.
#pragma once
#include "base/types.h"
#include "graph/types/multivariate_graphs.h"
#include "graph/types/residual_graphs.h"

#include <string>
#include <vector>

// The texts of a residual graph: the title, the subtitle naming the response, the axis labels.
struct ResidualGraphTexts {
    std::string title, subtitle, xLabel, yLabel;
};
// `residualType` 1 regular, 2 standardized, 3 deleted; the names are the response's and the second
// column's (the fits, the order column or the variable; empty for none).
ResidualGraphTexts mResidualGraphTexts(INT4 graph, INT4 residualType, const std::string& response,
                                       const std::string& other);

// The normal scores of the values: the quantile of (r - 3/8) / (n + 1/4) of the standard normal
// for the rank r of each value among the n present ones (tied values share their mean rank); a
// missing value keeps its place as missing.
std::vector<double> mResidualNormalScores(const std::vector<double>& values);

// Draws the graph through the engine; a graph without a present point draws nothing.
void mDrawResidualGraph(const ResidualGraph& graph);
void mDrawMultivariateGraph(const MultivariateGraph& graph);
