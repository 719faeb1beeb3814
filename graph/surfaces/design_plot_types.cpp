#include "graph/surfaces/design_plot_types.h"

#include "graph/regions/graph_regions.h"
#include "graph/requests/frame_subcommands.h"
#include "graph/requests/graph_command_steps.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/three_d_state.h"
#include "graph/surfaces/contour_keywords.h"
#include "graph/surfaces/design_model_plot.h"
#include "graph/surfaces/graph_type_drivers.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "graph/surfaces/mixture_trace_plot.h"
#include "messages/message_ids.h"
#include "services/ksx_message.h"
#include "services/statement_state.h"

INT4 g_MixContourAltMode = 0, g_MixSurfaceAltMode = 0;
DesignPlotMesh g_DesignPlotMesh;

namespace {

// The subcommand lines belong to graph 1; the abort word tells the driver that they were
// abandoned.
void readSubcommandLines(const INT4& graph, INT4 keywords) {
    if (graph != 1)
        return;
    if (!mReadGraphSubcommandsStep(keywords))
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
    mReadMixtureContourPlot(graph, store);
}

void mReadMixtureSurface(const INT4& graph, CellStore& store) {
    mReadMixtureSurfacePlot(graph, store);
}

void mReadOverlaidContour(const INT4& graph, CellStore& store) {
    mResetDesignPlotTypes();
    readModelPlot(graph, store, "Overlaid contour plot", false);
}

void mReadTracePlot(const INT4& graph, CellStore& store) {
    mReadMixtureTracePlot(graph, store);
}

namespace {

INT4 g_responseColumn = 0;

// The design contour and surface plots: graph 1 names the response and the model column; the
// subcommands are read, then the model and its factors checked and the graphs counted.
void readDesignModelPlot(const INT4& graph, CellStore& store, bool surface) {
    mResetDesignPlotTypes();
    mResetDesignModelPlot();
    if (graph != 1 || mGetErrorCount() != 0)
        return;
    // the list's two items, the response and the model column, are graphs 1 and 2
    if (g_GraphCount != 2) {
        // the message names the number of items given
        g_StatementState.iArgCount = g_GraphCount;
        mQueueMessage(g_GraphCount < 2 ? MSG_TOO_FEW_ARGUMENTS : MSG_TOO_MANY_ARGUMENTS, ERROR_MSG);
        return;
    }
    GraphDimensionResult response[3], model[3];
    mGetRequestGraph(1, response, store);
    mGetRequestGraph(2, model, store);
    if (response[1].rows <= 0 || model[1].rows <= 0) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return;
    }
    g_responseColumn = response[1].variable;
    mSetDesignPlotModelColumn(model[1].variable);
    g_ContourSettings = ContourSettings{};
    mResetContourValues();
    if (surface) {
        mResetThreeDViewState();
        g_GraphDimension = 3;
    }
    readSubcommandLines(graph, surface ? GRAPH_KEYWORDS_DESIGN_SURFACE : GRAPH_KEYWORDS_DESIGN_CONTOUR);
    if (g_GraphSubcommandAbort != 0 || mGetErrorCount() != 0)
        return;
    // the evaluated grid is drawn as it is, over the axis limits of MINIMUM and MAXIMUM
    g_ContourSettings.regular = 1;
    g_GraphState.xMinimum = g_FrameSettings.axisMinimum[0];
    g_GraphState.xMaximum = g_FrameSettings.axisMaximum[0];
    g_GraphState.yMinimum = g_FrameSettings.axisMinimum[1];
    g_GraphState.yMaximum = g_FrameSettings.axisMaximum[1];
    g_GraphCount = mPrepareDesignPlot(model[1].variable, g_responseColumn, surface);
    g_DesignPlotMesh.levelMarks[0] = g_DesignPlotMesh.levelMarks[1] = 1;
}

} // namespace

void mReadDesignContour(const INT4& graph, CellStore& store) {
    readDesignModelPlot(graph, store, false);
}

void mReadDesignSurface(const INT4& graph, CellStore& store) {
    readDesignModelPlot(graph, store, true);
}

void mDrawOverlaidContour(CellStore&) {
    drawPlainFigure();
}

void mDrawTracePlot(CellStore&) {
    mDrawMixtureTrace();
}

void mSelectPlottedComponents(const INT4& graph, INT4& selected, CellStore&) {
    if (g_MixContourMode != 0 || g_MixSurfaceMode != 0) {
        mSelectMixtureGraph(graph, selected);
        return;
    }
    if (g_DesignPlotMesh.countX <= 0 || g_DesignPlotMesh.countY <= 0)
        selected = 0;
}

void mBuildDesignPlotMesh(const INT4& graph, INT4& skip, CellStore&) {
    DesignPlotMesh& mesh = g_DesignPlotMesh;
    INT4 columns[2] = {0, 0};
    if (mGetErrorCount() != 0 ||
        !mFillDesignPlotMesh(graph, mesh.offsets, mesh.countX, mesh.countY, columns)) {
        skip = 1;
        return;
    }
    skip = 0;
    mesh.variables[0] = columns[0];
    mesh.variables[1] = columns[1];
    mesh.variables[2] = g_responseColumn;
}
