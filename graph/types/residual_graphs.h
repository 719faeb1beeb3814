// The residual graphs of the regression commands: a histogram or normal probability plot of a
// residual column, and the residuals against the fitted values, the row order (or an order
// column) or other columns. All columns are columns of the current worksheet. Each routine
// takes the help topic set for the command's next graph, draws its graph (residual_plot_drawers.h)
// and keeps what it asked for, with the values it read, in run order.
#pragma once
#include "base/types.h"

#include <vector>

// Which graph a request asks for, its help topic, the residual column of the chosen kind, the
// response, the residual kind and the second column (fits, order column or a variable; 0 for
// none).
enum : INT4 {
    RESIDUAL_HISTOGRAM = 1,
    RESIDUAL_NORMAL = 2,
    RESIDUAL_VS_FITS = 3,
    RESIDUAL_VS_ORDER = 4,
    RESIDUAL_VS_VARIABLE = 5
};

struct ResidualGraphRequest {
    INT4 graph = 0;
    INT4 topic = 0;
    INT4 residuals = 0;
    INT4 response = 0;
    INT4 residualType = 1;
    INT4 other = 0;
    bool operator==(const ResidualGraphRequest&) const = default;
};

struct ResidualGraph {
    ResidualGraphRequest request;
    std::vector<double> residuals; // the residual column's values
    std::vector<double> against;   // the second column's values (empty for none)
    bool operator==(const ResidualGraph&) const = default;
};

// `kind` is the kind of the residual argument; only columns (3) are drawn.
void mPlotResidualHistogram(const INT4& kind, const INT4& residuals, const INT4& response,
                            const INT4& residualType);
void mPlotResidualNormal(const INT4& kind, const INT4& residuals, const INT4& response,
                         const INT4& residualType);
void mPlotResidualsVsFits(const INT4& residuals, const INT4& fits, const INT4& response,
                          const INT4& residualType);
// `order` 0: against the row numbers.
void mPlotResidualsVsOrder(const INT4& order, const INT4& residuals, const INT4& response,
                           const INT4& residualType);
// One graph against each of the `count` columns.
void mPlotResidualsVsVariable(const INT4& residualType, const INT4& residuals, const INT4& response,
                              const INT4& count, const INT4* columns);

// The graphs asked for since the last clear (program start; tests).
const std::vector<ResidualGraph>& mResidualGraphs();
void mClearResidualGraphs();
