#include "graph/requests/axis_utilities.h"

#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <cmath>

void mResolveAxisNumber(const INT4& argument, INT4& bothAxes, INT4& axis,
                        const std::vector<GraphAxisVariables>& graphs, bool overlay, std::size_t current) {
    bothAxes = 0;
    axis = 0;
    if (argument == 0) {
        bothAxes = 1;
        axis = 1;
        return;
    }
    if (argument > 0) {
        axis = argument;
        return;
    }
    const INT4 v = -argument;
    if (overlay) {
        for (const GraphAxisVariables& g : graphs) {
            if (g.first == v) {
                if (axis == 2)
                    bothAxes = 1;
                axis = 1;
            }
            if (g.second == v) {
                if (axis == 1)
                    bothAxes = 1;
                else
                    axis = 2;
            }
        }
        return;
    }
    if (current >= graphs.size())
        return;
    const GraphAxisVariables& g = graphs[current];
    if (g.first == v)
        axis = 1;
    if (g.second == v) {
        if (axis == 1)
            bothAxes = 1;
        else
            axis = 2;
    }
}

void mAlignText(const INT4& mode, const std::string& text, const INT4& field, INT4& length,
                std::string& out) {
    const std::size_t n = field > 0 ? static_cast<std::size_t>(field) : 0;
    const std::string head = text.substr(0, std::min(n, text.size()));
    const std::size_t from = head.find_first_not_of(' ');
    const std::string trimmed =
        from == std::string::npos ? std::string() : head.substr(from, head.find_last_not_of(' ') - from + 1);
    length = static_cast<INT4>(trimmed.size());
    if (trimmed.size() > n) {
        mPutInternalError("GUTIL", "361800");
        out = trimmed;
        return;
    }
    const std::size_t spare = n - trimmed.size();
    if (mode == 2)
        out = std::string(spare / 2, ' ') + trimmed + std::string(spare - spare / 2, ' ');
    else if (mode == 3)
        out = std::string(spare, ' ') + trimmed;
    else
        out = trimmed + std::string(spare, ' ');
}

void mLogCoordPair(double& x, double& y, const INT4 logAxis[2]) {
    if (logAxis[0] == 1 && x > 0)
        x = std::log10(x);
    if (logAxis[1] == 1 && y > 0)
        y = std::log10(y);
}

void mSwapGraphAxes(const INT4& graph, const GraphDimensionResult& first, const GraphDimensionResult& second,
                    CellStore& store) {
    const GraphDimensionResult* to[2] = {&second, &first};
    for (INT4 d = 1; d <= 2; ++d) {
        const GraphDimensionResult& v = *to[d - 1];
        mSetGraphDimVariable(graph, d, v.variable, store);
        mSetGraphDimOffset(graph, d, v.offset, store);
        mSetGraphDimRows(graph, d, v.rows, store);
        mSetGraphDimLink(graph, d, v.link, store);
        mSetGraphDimIndexFlag(graph, d, v.indexFlag, store);
    }
}

void mTransposeRequestGraphs(CellStore& store) {
    for (INT4 g = 1; g <= g_GraphCount && mGetErrorCount() == 0; ++g) {
        GraphDimensionResult dims[3];
        mGetRequestGraph(g, dims, store);
        if (mGetErrorCount() > 0)
            break;
        mSwapGraphAxes(g, dims[0], dims[1], store);
    }
    if (g_GraphNumber != 1)
        mPutInternalError("GUTIL", "410800");
    GraphDimensionResult dims[3];
    mGetRequestGraph(std::max<INT4>(g_GraphNumber, 1), dims, store);
    std::copy(dims, dims + 3, g_GraphRequest.dimension);
}
