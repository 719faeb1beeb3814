#include "graph/types/multivariate_graphs.h"

#include "graph/types/residual_plot_drawers.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"
#include "worksheet/variable_id.h"

namespace {

std::vector<MultivariateGraph> g_multivariateGraphs;

std::string name(INT4 column) {
    std::string text = mFormatVarNameText(COLUMN_VARIABLE, column, 0);
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

std::string names(INT4 first, INT4 last) {
    return first == last ? name(first) : name(first) + ", ..., " + name(last);
}

std::vector<double> read(INT4 offset, INT4 count) {
    std::vector<double> values;
    for (INT4 i = 1; i <= count; ++i)
        values.push_back(g_CellStore.real(offset + i));
    return values;
}

} // namespace

void mPlotScree(const INT4& kind, const INT4& count, const double* values, const INT4& firstColumn,
                const INT4& lastColumn) {
    MultivariateGraph g;
    g.graph = MULTIVARIATE_SCREE;
    g.kind = kind;
    g.title = "Scree Plot of " + names(firstColumn, lastColumn);
    g.xLabel = kind == 1 ? "Component Number" : "Factor Number";
    g.yLabel = "Eigenvalue";
    for (INT4 i = 0; i < count; ++i) {
        g.x.push_back(i + 1);
        g.y.push_back(values[i]);
    }
    g_multivariateGraphs.push_back(std::move(g));
    mDrawMultivariateGraph(g_multivariateGraphs.back());
}

void mPlotScores(const INT4& kind, const INT4& rows, const INT4& firstOffset, const INT4& secondOffset,
                 const INT4& firstColumn, const INT4& lastColumn) {
    MultivariateGraph g;
    g.graph = MULTIVARIATE_SCORES;
    g.kind = kind;
    g.title = "Score Plot of " + names(firstColumn, lastColumn);
    g.xLabel = kind == 1 ? "First Component" : "First Factor";
    g.yLabel = kind == 1 ? "Second Component" : "Second Factor";
    g.x = read(firstOffset, rows);
    g.y = read(secondOffset, rows);
    g_multivariateGraphs.push_back(std::move(g));
    mDrawMultivariateGraph(g_multivariateGraphs.back());
}

void mPlotLoadings(const INT4& kind, const INT4& count, const INT4& firstOffset, const INT4& secondOffset,
                   const INT4& firstColumn, const INT4& lastColumn, const std::vector<INT4>& variables) {
    if (kind != 2) {
        mPutInternalError("KSXPLT", "1");
        return;
    }
    MultivariateGraph g;
    g.graph = MULTIVARIATE_LOADINGS;
    g.kind = kind;
    g.title = "Loading Plot of " + names(firstColumn, lastColumn);
    g.xLabel = "First Factor";
    g.yLabel = "Second Factor";
    g.x = read(firstOffset, count);
    g.y = read(secondOffset, count);
    if (static_cast<INT4>(variables.size()) == count)
        for (INT4 column : variables)
            g.labels.push_back(name(column));
    g_multivariateGraphs.push_back(std::move(g));
    mDrawMultivariateGraph(g_multivariateGraphs.back());
}

const std::vector<MultivariateGraph>& mMultivariateGraphs() {
    return g_multivariateGraphs;
}

void mClearMultivariateGraphs() {
    g_multivariateGraphs.clear();
}
