#include "stats/basic/simple/graph_requests.h"

#include "command/ksx_message.h"
#include "command/output_section.h"
#include "stats/basic/histogram_requests.h"
#include "worksheet/cell_store.h"

namespace simple {

namespace {
constexpr UINT4 IDS_NOT_AVAILABLE = 48191; // "%1!s! is not available in this version of Kestrix."
} // namespace

void mNoteGraphsNotAvailable(const std::vector<std::pair<INT4, std::string>>& graphs) {
    std::string names;
    for (const auto& [topic, name] : graphs) {
        mSetLucidoraGraphId(topic);
        names += (names.empty() ? "" : ", ") + name;
    }
    if (!names.empty())
        mQueueMessageArgsUnique(g_MessageCollector, IDS_NOT_AVAILABLE, MSG_TO_SESSION, NOTE_MSG,
                                {names.c_str()});
}

// Histograms of the columns are drawn with the interval bar of the command. The dotplot and
// boxplot with the interval marks are not part of this build yet: their requests file the help
// topic and say plainly that the graph was not drawn, rather than passing over it in silence.
void requestGraphs(const GraphRequest& request, const std::vector<INT4>& columns) {
    std::vector<std::pair<INT4, std::string>> graphs;
    if (request.histogram && !columns.empty()) {
        mSetLucidoraGraphId(request.guideTopic + 1);
        const INT4 count = static_cast<INT4>(columns.size());
        const INT4 noBy = 0, noCurve = 0;
        mRequestHistograms(count, columns.data(), noBy, noCurve, request.histogramKind, request.percent,
                           request.testValue, request.sigma, request.alternative, g_CellStore);
    } else if (request.histogram) {
        graphs.emplace_back(request.guideTopic + 1, "GHIST");
    }
    if (request.dotplot)
        graphs.emplace_back(request.guideTopic + 2, "GDOTPLOT");
    if (request.boxplot)
        graphs.emplace_back(request.guideTopic + 3, "GBOXPLOT");
    mNoteGraphsNotAvailable(graphs);
}

} // namespace simple
