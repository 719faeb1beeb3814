#include "stats/basic/simple/graph_requests.h"

#include "command/output_section.h"
#include "graph/types/sample_graph_requests.h"
#include "stats/basic/histogram_requests.h"
#include "worksheet/cell_store.h"

namespace simple {

void requestGraphs(const GraphRequest& request, const std::vector<INT4>& columns) {
    if (columns.empty())
        return;
    const INT4 count = static_cast<INT4>(columns.size());
    if (request.histogram) {
        mSetLucidoraGraphId(request.guideTopic + 1);
        const INT4 noBy = 0, noCurve = 0;
        mRequestHistograms(count, columns.data(), noBy, noCurve, request.histogramKind, request.percent,
                           request.testValue, request.sigma, request.alternative, g_CellStore);
    }
    if (request.dotplot) {
        mSetLucidoraGraphId(request.guideTopic + 2);
        mRequestOneSampleDotBoxplot(request.dotplotKind, request.percent, request.testValue, request.sigma,
                                    count, columns.data(), request.alternative, g_CellStore);
    }
    if (request.boxplot) {
        mSetLucidoraGraphId(request.guideTopic + 3);
        mRequestOneSampleDotBoxplot(request.boxplotKind, request.percent, request.testValue, request.sigma,
                                    count, columns.data(), request.alternative, g_CellStore);
    }
}

} // namespace simple
