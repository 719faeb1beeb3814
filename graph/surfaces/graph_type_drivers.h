// The command drivers of the 3-D scatter plot (PLTX), the surface and wireframe plot (SURF), the
// mixture contour (MIXC) and mixture surface (MIXS) plots, the overlaid contour plot, the
// response trace plot (TRAC) and the contour (RSCO) and surface (RSSU) plots of a fitted design
// model. Each turns the command's graph list into graph records and lets the graph type's reader
// and drawer handle the graphs in the order that type needs: the 3-D plots read and draw graph by
// graph; the mixture and design plots read once and then select and draw each graph from the mesh
// the reader prepared, with their mode words set while they run and cleared on every way out.
#pragma once
#include "base/types.h"
#include "worksheet/cell_store.h"

// 1 while a mixture contour, mixture surface or overlaid contour command runs.
extern INT4 g_MixturePlotMode;
// Non-zero when the user abandoned the subcommands (ABORT) or they were refused; set by a reader.
extern INT4 g_GraphSubcommandAbort;

// The routines the drivers call: the graph types' own by default. Tests put recorders in place.
struct GraphTypeRoutines {
    void (*parseGraphList)();
    void (*requestGraph)(const INT4& graph, CellStore& store); // its dimensions from its graph record
    void (*read3DPlot)(const INT4& graph, CellStore& store);
    void (*draw3DPlot)(CellStore& store);
    void (*readSurfacePlot)(const INT4& graph, CellStore& store);
    void (*drawSurfacePlot)(const INT4& origin, CellStore& store);
    void (*readMixtureContour)(const INT4& graph, CellStore& store);
    void (*readMixtureSurface)(const INT4& graph, CellStore& store);
    void (*readOverlaidContour)(const INT4& graph, CellStore& store);
    void (*drawOverlaidContour)(CellStore& store);
    void (*readTracePlot)(const INT4& graph, CellStore& store);
    void (*drawTracePlot)(CellStore& store);
    void (*readDesignContour)(const INT4& graph, CellStore& store);
    void (*readDesignSurface)(const INT4& graph, CellStore& store);
    void (*drawContour)(const INT4& origin, CellStore& store); // the current graph's dimensions
    void (*selectPlottedComponents)(const INT4& graph, INT4& selected, CellStore& store);
    void (*buildDesignPlotMesh)(const INT4& graph, INT4& skip, CellStore& store);
};
extern GraphTypeRoutines g_GraphTypeRoutines;
// The graph types' own routines back in place, the mode words cleared (engine reset, tests).
void mResetGraphTypeRoutines();

// Erasing the temporary column that a design plot left belongs to the design layer, which
// installs it (returns 1 on success); without one there is nothing to erase. Returns the eraser
// it replaces.
using DesignTempColumnEraser = INT4 (*)();
DesignTempColumnEraser mSetDesignTempColumnEraser(DesignTempColumnEraser eraser);

void mExec3DPlotCommand(CellStore& store);
void mExec3DSurfaceCommand(CellStore& store);
void mExecMixContourCommand(CellStore& store);
void mExecMixSurfaceCommand(CellStore& store);
void mExecOverlaidContourCommand(CellStore& store);
void mExecTracePlotCommand(CellStore& store);
void mExecRsContourCommand(CellStore& store);
void mExecRsSurfaceCommand(CellStore& store);

// Gives the annotation's default texts (g_AnnotationTextSteps, graph/elements/annotation.h) the
// response trace's direction and the design plot's hold and covariate notes.
void mInstallAnnotationTextSteps();
