// The readers and drawers of the 3-D scatter, surface, mixture contour and surface, overlaid
// contour, response trace and design contour and surface plots: each reader reads the command's
// subcommand lines through the graph-level readers; the 3-D scatter and surface plots are drawn
// with their box, axes and data by graph/three_d_plots. The design contour and surface plots read
// a fitted model column and evaluate it on a mesh (graph/design_model_plot); the mixture contour
// and surface readers are those of graph/mixture_contour_plot, and the overlaid contour plot reads
// its model columns as the design contour plot does. The selection routines hand the drivers the
// mesh that a reader prepared (g_DesignPlotMesh) and refuse a graph when there is none.
#pragma once
#include "base/types.h"
#include "graph/requests/three_d_state.h"
#include "worksheet/cell_store.h"

// The companions of the mixture contour and surface mode words: set by a mixture reader on the
// paths that draw a contour-like graph, cleared with the mode words by the drivers.
extern INT4 g_MixContourAltMode, g_MixSurfaceAltMode;

// The mesh that a mixture or design selection prepared for the current graph: the cell-store
// offsets of its x, y and fitted-value vectors, its point counts along x and y, and the two
// level marks of the reader (0: the drawer's level setting of that kind is cleared).
struct DesignPlotMesh {
    INT4 offsets[3] = {0, 0, 0};
    INT4 countX = 0, countY = 0;
    INT4 levelMarks[2] = {0, 0};
    INT4 variables[3] = {0, 0, 0}; // the columns whose names label the axes (0: none)
};
extern DesignPlotMesh g_DesignPlotMesh;

// Everything above back to its defaults (every command's readers start from here; tests).
void mResetDesignPlotTypes();

// Readers (those of the 3-D scatter and surface plots are in graph/surfaces/three_d_plots.h): (graph
// number, cell store); each reads the subcommand lines for graph 1 and sets the
// subcommand abort word when ABORT or a refusal stopped them.
void mReadMixtureContour(const INT4& graph, CellStore& store);
void mReadMixtureSurface(const INT4& graph, CellStore& store);
void mReadOverlaidContour(const INT4& graph, CellStore& store);
void mReadTracePlot(const INT4& graph, CellStore& store);
void mReadDesignContour(const INT4& graph, CellStore& store);
void mReadDesignSurface(const INT4& graph, CellStore& store);

// Drawers of the current graph (its per-dimension results in g_GraphRequest.dimension).
void mDrawOverlaidContour(CellStore& store);
void mDrawTracePlot(CellStore& store);

// What graph i of a mixture or overlaid contour plot shows: `selected` stays 1 when it is drawn.
void mSelectPlottedComponents(const INT4& graph, INT4& selected, CellStore& store);
// The pair of factors of graph i of a design plot: `skip` 1 when it cannot be drawn.
void mBuildDesignPlotMesh(const INT4& graph, INT4& skip, CellStore& store);
