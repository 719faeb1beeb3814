#include "graph/types/residual_graphs.h"

#include "base/assert.h"
#include "graph/types/residual_plot_drawers.h"
#include "services/statement_state.h"
#include "worksheet/access.h"
#include "worksheet/variable_id.h"

namespace {

std::vector<ResidualGraph> g_graphs;

std::vector<double> valuesOf(INT4 column) {
    std::vector<double> values;
    if (column <= 0)
        return values;
    const INT4 rows = mGetRCRowCt(COLUMN_VARIABLE, column);
    for (INT4 r = 1; r <= rows; ++r)
        values.push_back(mGetNumericCell(column, r));
    return values;
}

void keep(INT4 graph, INT4 residuals, INT4 response, INT4 residualType, INT4 other) {
    g_graphs.push_back({{graph, g_StatementState.iLucidoraGraphId, residuals, response, residualType, other},
                        valuesOf(residuals),
                        valuesOf(other)});
    mDrawResidualGraph(g_graphs.back());
}

} // namespace

void mPlotResidualHistogram(const INT4& kind, const INT4& residuals, const INT4& response,
                            const INT4& residualType) {
    if (KSX_CHECK(kind == COLUMN_VARIABLE))
        keep(RESIDUAL_HISTOGRAM, residuals, response, residualType, 0);
}

void mPlotResidualNormal(const INT4& kind, const INT4& residuals, const INT4& response,
                         const INT4& residualType) {
    if (KSX_CHECK(kind == COLUMN_VARIABLE))
        keep(RESIDUAL_NORMAL, residuals, response, residualType, 0);
}

void mPlotResidualsVsFits(const INT4& residuals, const INT4& fits, const INT4& response,
                          const INT4& residualType) {
    keep(RESIDUAL_VS_FITS, residuals, response, residualType, fits);
}

void mPlotResidualsVsOrder(const INT4& order, const INT4& residuals, const INT4& response,
                           const INT4& residualType) {
    keep(RESIDUAL_VS_ORDER, residuals, response, residualType, order);
}

void mPlotResidualsVsVariable(const INT4& residualType, const INT4& residuals, const INT4& response,
                              const INT4& count, const INT4* columns) {
    for (INT4 i = 0; i < count; ++i)
        keep(RESIDUAL_VS_VARIABLE, residuals, response, residualType, columns[i]);
}

const std::vector<ResidualGraph>& mResidualGraphs() {
    return g_graphs;
}

void mClearResidualGraphs() {
    g_graphs.clear();
}
