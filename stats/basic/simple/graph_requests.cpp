#include "stats/basic/simple/graph_requests.h"

#include "command/output_section.h"

namespace simple {

// The graph types of the one-sample family are drawn by the graph subsystem; until its requests
// exist the command files each graph's help topic, which the graph window picks up.
void requestGraphs(const GraphRequest& request, const std::vector<INT4>&) {
    if (request.histogram)
        mSetLucidoraGraphId(request.guideTopic + 1);
    if (request.dotplot)
        mSetLucidoraGraphId(request.guideTopic + 2);
    if (request.boxplot)
        mSetLucidoraGraphId(request.guideTopic + 3);
}

} // namespace simple
