// The graphs of the multivariate commands: the scree plot of eigenvalues, the score plot of two
// score columns and the loading plot of two loading columns. Each call draws its graph
// (residual_plot_drawers.h) and keeps it, with the values it read and its titles, in run order.
#pragma once
#include "base/types.h"

#include <string>
#include <vector>

enum : INT4 { MULTIVARIATE_SCREE = 1, MULTIVARIATE_SCORES = 2, MULTIVARIATE_LOADINGS = 3 };

struct MultivariateGraph {
    INT4 graph = 0;
    INT4 kind = 0; // 1 components, 2 factors
    std::string title, xLabel, yLabel;
    std::vector<double> x, y;
    std::vector<std::string> labels; // the points' names (the loading plot's variables), or none
    bool operator==(const MultivariateGraph&) const = default;
};

// Eigenvalue against number 1..count; `values` holds the eigenvalues in descending order; the
// title names the first and the last variable column.
void mPlotScree(const INT4& kind, const INT4& count, const double* values, const INT4& firstColumn,
                const INT4& lastColumn);
// The second score column against the first, `rows` rows from the cell-store offsets given.
void mPlotScores(const INT4& kind, const INT4& rows, const INT4& firstOffset, const INT4& secondOffset,
                 const INT4& firstColumn, const INT4& lastColumn);
// The second loadings against the first, one point per variable, each named by its column of
// `variables` when they are given; kind must be 2 (factors).
void mPlotLoadings(const INT4& kind, const INT4& count, const INT4& firstOffset, const INT4& secondOffset,
                   const INT4& firstColumn, const INT4& lastColumn, const std::vector<INT4>& variables = {});

// The graphs asked for since the last clear (program start; tests).
const std::vector<MultivariateGraph>& mMultivariateGraphs();
void mClearMultivariateGraphs();
