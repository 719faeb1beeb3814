#include "graph/surfaces/graph_type_drivers.h"
#include "graph/elements/annotation.h"

#include "command/command_dictionary.h"
#include "graph/regions/graph_regions.h"
#include "graph/requests/graph_command_steps.h"
#include "graph/requests/graph_keywords.h"
#include "graph/requests/graph_list.h"
#include "graph/requests/graph_request.h"
#include "graph/requests/graph_state.h"
#include "graph/requests/three_d_state.h"
#include "graph/surfaces/contour_plot.h"
#include "graph/surfaces/design_model_plot.h"
#include "graph/surfaces/design_plot_types.h"
#include "graph/surfaces/mixture_contour_plot.h"
#include "graph/surfaces/simplex_design_plot.h"
#include "graph/surfaces/three_d_plots.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "worksheet/engine_words.h"
#include "worksheet/temp_columns.h"
#include "worksheet/variable.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <algorithm>

INT4 g_MixturePlotMode = 0;
INT4 g_GraphSubcommandAbort = 0;

namespace {

void drawContourOfGraph(const INT4& origin, CellStore&) {
    mDrawContour(origin, g_GraphRequest.dimension);
}

// The per-dimension results of graph g from its graph record.
void takeRequestGraph(const INT4& g, CellStore& store) {
    GraphDimensionResult dims[3];
    mGetRequestGraph(g, dims, store);
    std::copy(dims, dims + 3, g_GraphRequest.dimension);
}

constexpr GraphTypeRoutines kOwnRoutines = {
    &mParseGraphList,      &takeRequestGraph,     &mRead3DPlot,         &mDraw3DPlot,
    &mReadSurfacePlot,     &mDrawSurfacePlot,     &mReadMixtureContour, &mReadMixtureSurface,
    &mReadOverlaidContour, &mDrawOverlaidContour, &mReadTracePlot,      &mDrawTracePlot,
    &mReadDesignContour,   &mReadDesignSurface,   &drawContourOfGraph,  &mSelectPlottedComponents,
    &mBuildDesignPlotMesh,
};

DesignTempColumnEraser g_eraser = nullptr;
constexpr INT4 kFirstTempModelColumn = 2000; // the first of the temporary columns

using DriverReader = void (*)(const INT4&, CellStore&);

// Graph by graph: read, stop on ABORT, draw. Errors of a reader or a drawer do not keep the next
// graph from being read and drawn.
template <class Draw> void runCommonLoop(CellStore& store, DriverReader read, Draw draw) {
    const INT4 top = mBeginGraphCommandStep();
    g_GraphSubcommandAbort = 0;
    g_GraphTypeRoutines.parseGraphList();
    if (mGetErrorCount() == 0)
        for (INT4 g = 1; g <= g_GraphCount; ++g) {
            g_GraphNumber = g;
            read(g, store);
            if (g_GraphSubcommandAbort != 0)
                break;
            g_GraphTypeRoutines.requestGraph(g, store);
            draw();
        }
    g_GraphSubcommandAbort = 0;
    mEndGraphCommandStep(top);
}

enum class ModelPlot { MixContour, MixSurface, Overlaid, DesignContour, DesignSurface };

bool isDesignPlot(ModelPlot kind) {
    return kind == ModelPlot::DesignContour || kind == ModelPlot::DesignSurface;
}

// The mesh that the selection prepared becomes the graph's three dimensions.
void takeMesh(ModelPlot kind) {
    GraphDimensionResult* d = g_GraphRequest.dimension;
    if (kind == ModelPlot::Overlaid) {
        d[0].variable = d[1].variable = 0;
        return;
    }
    const DesignPlotMesh& mesh = g_DesignPlotMesh;
    for (INT4 k = 0; k < 3; ++k) {
        d[k].offset = mesh.offsets[k];
        d[k].rows = mesh.countX * mesh.countY;
    }
    d[0].variable = d[1].variable = isDesignPlot(kind) ? 1 : 0;
    for (INT4 k = 0; k < 3; ++k)
        if (mesh.variables[k] > 0)
            d[k].variable = mesh.variables[k];
    if (mesh.levelMarks[0] == 0)
        g_ContourSettings.levelCount = 0;
    if (mesh.levelMarks[1] == 0)
        g_ContourSettings.levelRecord = 0;
}

void drawModelGraph(ModelPlot kind, CellStore& store) {
    takeMesh(kind);
    switch (kind) {
    case ModelPlot::MixContour:
        // a component graph is drawn in its triangle
        if (mIsMixtureComponentPlot())
            mDrawMixtureComponentGraph();
        else
            g_GraphTypeRoutines.drawContour(0, store);
        break;
    case ModelPlot::DesignContour:
        g_GraphTypeRoutines.drawContour(0, store);
        break;
    case ModelPlot::MixSurface:
        // a component surface stands over its triangle
        if (mIsMixtureComponentPlot())
            mDrawMixtureComponentSurface();
        else
            g_GraphTypeRoutines.drawSurfacePlot(0, store);
        break;
    case ModelPlot::DesignSurface:
        g_GraphTypeRoutines.drawSurfacePlot(0, store);
        break;
    case ModelPlot::Overlaid:
        g_GraphTypeRoutines.drawOverlaidContour(store);
        break;
    }
}

// The temporary column a design plot left, erased; `text` is the error line when that fails.
void eraseDesignTempColumn(const char* text) {
    if (g_eraser != nullptr && g_eraser() != 1)
        mPutErrorLine(text);
}

// A design plot's model column from C2000 on (the system's temporary columns) that has no name
// is the plot's scratch column: the refit before the plot stored the model there (the design
// dialogs queue that refit with each plot), so the plot erases it when it has run, whether its
// text came from a dialog or was typed. A model column the user named, or one below C2000,
// stays; so does any inside a macro, whose own columns may stand there and serve more plots.
void eraseScratchModelColumn(INT4 column) {
    CmWorksheet* worksheet = g_pCurrentWorksheet;
    if (column < kFirstTempModelColumn || worksheet == nullptr || mGetMacroLevel() > 0)
        return;
    CmVariable* variable = worksheet->mFindVariable(column, COLUMN_VARIABLE);
    if (variable == nullptr || !variable->mGetName(true).IsEmpty())
        return;
    variable->mSetTemporary(true);
    mFreeTempColumn(column);
}

// Mixture, overlaid contour and design plots: the reader once for graph 1, then each graph
// selected and drawn from the mesh the selection prepared.
void runModelPlot(CellStore& store, ModelPlot kind) {
    const INT4 top = mBeginGraphCommandStep();
    g_GraphSubcommandAbort = 0;
    if (isDesignPlot(kind)) {
        g_DesignPlotMode = 1;
        mSetDesignPlotModelColumn(0);
    } else {
        g_MixturePlotMode = 1;
        if (kind == ModelPlot::Overlaid)
            g_OverlaidContourMode = 1;
    }
    bool read = true;
    if (kind != ModelPlot::Overlaid) {
        g_GraphTypeRoutines.parseGraphList();
        read = mGetErrorCount() == 0 && g_GraphCount > 0;
    }
    if (read) {
        const DriverReader reader = kind == ModelPlot::MixContour   ? g_GraphTypeRoutines.readMixtureContour
                                    : kind == ModelPlot::MixSurface ? g_GraphTypeRoutines.readMixtureSurface
                                    : kind == ModelPlot::Overlaid   ? g_GraphTypeRoutines.readOverlaidContour
                                    : kind == ModelPlot::DesignContour
                                        ? g_GraphTypeRoutines.readDesignContour
                                        : g_GraphTypeRoutines.readDesignSurface;
        reader(1, store);
    }
    if (read && g_GraphSubcommandAbort == 0 && mGetErrorCount() == 0)
        for (INT4 g = 1; g <= g_GraphCount; ++g) {
            g_GraphNumber = g;
            if (isDesignPlot(kind)) {
                // drawn unless the selection skips it; its errors stay counted
                INT4 skip = 0;
                g_GraphTypeRoutines.buildDesignPlotMesh(g, skip, store);
                if (skip != 1)
                    drawModelGraph(kind, store);
                continue;
            }
            INT4 selected = 1;
            g_GraphTypeRoutines.selectPlottedComponents(g, selected, store);
            if (selected == 1 && mGetErrorCount() == 0)
                drawModelGraph(kind, store);
            // one failed graph does not stop the following ones
            if (g < g_GraphCount && mGetErrorCount() != 0)
                mSetErrorCount(0);
        }
    switch (kind) {
    case ModelPlot::MixContour:
        g_MixContourMode = g_MixContourAltMode = 0;
        break;
    case ModelPlot::MixSurface:
        g_MixSurfaceMode = g_MixSurfaceAltMode = 0;
        break;
    case ModelPlot::Overlaid:
        g_OverlaidContourMode = 0;
        break;
    default:
        break;
    }
    g_MixturePlotMode = 0;
    g_DesignPlotMode = 0;
    g_GraphSubcommandAbort = 0;
    if (isDesignPlot(kind)) {
        eraseDesignTempColumn("Error modifying DOE design");
        eraseScratchModelColumn(mDesignPlotModelColumn());
    } else if (mGetMacroLevel() <= 0)
        eraseDesignTempColumn("Error following DOE plot");
    mEndGraphCommandStep(top);
}

} // namespace

GraphTypeRoutines g_GraphTypeRoutines = kOwnRoutines;

void mResetGraphTypeRoutines() {
    g_GraphTypeRoutines = kOwnRoutines;
    g_MixturePlotMode = g_DesignPlotMode = g_GraphSubcommandAbort = 0;
    g_TracePlotMode = 0;
    mResetDesignPlotTypes();
    mResetDesignModelPlot();
}

DesignTempColumnEraser mSetDesignTempColumnEraser(DesignTempColumnEraser eraser) {
    const DesignTempColumnEraser previous = g_eraser;
    g_eraser = eraser;
    return previous;
}

void mExec3DPlotCommand(CellStore& store) {
    runCommonLoop(store, g_GraphTypeRoutines.read3DPlot, [&store] { g_GraphTypeRoutines.draw3DPlot(store); });
}

void mExec3DSurfaceCommand(CellStore& store) {
    runCommonLoop(store, g_GraphTypeRoutines.readSurfacePlot,
                  [&store] { g_GraphTypeRoutines.drawSurfacePlot(1, store); });
}

void mExecMixContourCommand(CellStore& store) {
    runModelPlot(store, ModelPlot::MixContour);
}

void mExecMixSurfaceCommand(CellStore& store) {
    runModelPlot(store, ModelPlot::MixSurface);
}

void mExecOverlaidContourCommand(CellStore& store) {
    runModelPlot(store, ModelPlot::Overlaid);
}

void mExecRsContourCommand(CellStore& store) {
    runModelPlot(store, ModelPlot::DesignContour);
}

void mExecRsSurfaceCommand(CellStore& store) {
    runModelPlot(store, ModelPlot::DesignSurface);
}

void mExecTracePlotCommand(CellStore& store) {
    const INT4 top = mBeginGraphCommandStep();
    g_GraphSubcommandAbort = 0;
    g_TracePlotMode = 1;
    g_GraphTypeRoutines.parseGraphList();
    if (mGetErrorCount() == 0 && g_GraphCount > 0) {
        g_GraphNumber = 1;
        g_GraphTypeRoutines.readTracePlot(1, store);
        if (g_GraphSubcommandAbort == 0 && mGetErrorCount() == 0)
            g_GraphTypeRoutines.drawTracePlot(store);
    }
    g_TracePlotMode = 0;
    g_GraphSubcommandAbort = 0;
    if (mGetMacroLevel() <= 0)
        eraseDesignTempColumn("Error following DOE plot");
    mEndGraphCommandStep(top);
}

void mInstallAnnotationTextSteps() {
    g_AnnotationTextSteps.traceInPiepelDirection = [] { return mLastMixtureTrace().piepel; };
    g_AnnotationTextSteps.designHoldNote = mDesignPlotHoldNote;
    g_AnnotationTextSteps.designCovariatesNote = mDesignPlotCovariatesNote;
}
