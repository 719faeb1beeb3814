#include "graph/design_plot_types.h"

#include "graph/contour_keywords.h"
#include "graph/graph_commands.h"
#include "graph/graph_regions.h"
#include "graph/graph_request.h"
#include "graph/graph_state.h"
#include "graph/graph_type_drivers.h"
#include "graph/three_d_state.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"

MixturePlotSettings g_MixturePlotSettings;
INT4 g_MixContourAltMode = 0, g_MixSurfaceAltMode = 0;
DesignPlotMesh g_DesignPlotMesh;

namespace {

// The subcommand lines belong to graph 1; the abort word tells the driver that they were
// abandoned.
void readSubcommandLines(const INT4& graph, INT4 keywords) {
    if (graph != 1)
        return;
    if (!mReadGraphCommandSubcommands(keywords))
        g_GraphSubcommandAbort = 1;
}

// Every column of graph 1 must hold data: message 3 for the first that does not.
bool graphColumnsHaveData(CellStore& store) {
    if (g_GraphCount < 1)
        return false;
    GraphDimensionResult dims[3];
    mGetRequestGraph(1, dims, store);
    for (const GraphDimensionResult& d : dims)
        if (d.variable > 0 && d.rows <= 0) {
            mQueueMessage(MSG_NO_DATA, ERROR_MSG);
            return false;
        }
    return true;
}

// A plot that needs the fitted model evaluated on a mesh: the subcommands are read and the
// columns checked, then the plot is refused with the command's name.
void readModelPlot(const INT4& graph, CellStore& store, const char* command, bool listParsed) {
    readSubcommandLines(graph, GRAPH_KEYWORDS_CONTOUR);
    if (g_GraphSubcommandAbort != 0) {
        g_MixturePlotSettings.abortFlag = 1;
        return;
    }
    if (mGetErrorCount() != 0)
        return;
    if (listParsed && !graphColumnsHaveData(store))
        return;
    mQueueMessageArgsUnique(g_MessageCollector, MSG_NOT_AVAILABLE, MSG_TO_SESSION, ERROR_MSG, {command});
}

// The figure of the current graph with its regions, data box and legend position, finished as
// every graph is.
void drawPlainFigure() {
    mSetupGraphLayout();
    mCreateGraphSegments();
}

} // namespace

void mResetDesignPlotTypes() {
    g_MixturePlotSettings = MixturePlotSettings{};
    g_MixContourAltMode = g_MixSurfaceAltMode = 0;
    g_DesignPlotMesh = DesignPlotMesh{};
}

void mReadMixtureContour(const INT4& graph, CellStore& store) {
    mResetDesignPlotTypes();
    g_MixContourMode = 1;
    readModelPlot(graph, store, "MixContour", true);
}

void mReadMixtureSurface(const INT4& graph, CellStore& store) {
    mResetDesignPlotTypes();
    g_MixturePlotSettings.plotKind = 3;
    g_MixSurfaceMode = 1;
    readModelPlot(graph, store, "MixSurface", true);
}

void mReadOverlaidContour(const INT4& graph, CellStore& store) {
    mResetDesignPlotTypes();
    readModelPlot(graph, store, "Overlaid contour plot", false);
}

void mReadTracePlot(const INT4& graph, CellStore& store) {
    mResetDesignPlotTypes();
    readModelPlot(graph, store, "TracePlot", true);
}

void mReadDesignContour(const INT4& graph, CellStore& store) {
    mResetDesignPlotTypes();
    readModelPlot(graph, store, "RSContour", true);
}

void mReadDesignSurface(const INT4& graph, CellStore& store) {
    mResetDesignPlotTypes();
    readModelPlot(graph, store, "RSSurface", true);
}

void mDrawOverlaidContour(CellStore&) {
    drawPlainFigure();
}

void mDrawTracePlot(CellStore&) {
    drawPlainFigure();
}

void mSelectPlottedComponents(const INT4&, INT4& selected, CellStore&) {
    if (g_DesignPlotMesh.countX <= 0 || g_DesignPlotMesh.countY <= 0)
        selected = 0;
}

void mBuildDesignPlotMesh(const INT4&, INT4& skip, CellStore&) {
    skip = g_DesignPlotMesh.countX <= 0 || g_DesignPlotMesh.countY <= 0 ? 1 : 0;
}
