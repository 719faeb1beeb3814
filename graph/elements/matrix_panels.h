// The panel grid of a matrix plot as the frame routines see it: the state of the panel being
// drawn, the grid's outer frame and the placement of each panel's data region in its cell, and
// which panel edges carry ticks, labels and names (graph/types/matrix_plot.h draws the panels).
#pragma once
#include "base/types.h"

#include <vector>

// What the frame routines read of the panel being drawn.
struct MatrixPlotState {
    INT4 row = 0;                       // the panel's row, counted from the top
    INT4 column = 0;                    // the panel's column
    INT4 rows = 0;                      // rows of the grid
    INT4 columns = 0;                   // columns of the grid
    INT4 oneList = 0;                   // the matrix is of one variable list
    INT4 half = 1;                      // 1 full, 2 lower left, 3 upper right
    INT4 diagonal = 0;                  // 1 variable names on the diagonal, 2 boundaries
    double panelScale = 1;              // scale of tick lengths in a panel
    double frame[4] = {-1, -1, -1, -1}; // the matrix's own outer frame (x1 x2 y1 y2); -1 unset
    std::vector<INT4> present;          // per panel, row by row: 1 once the panel is drawn
    double edges[4] = {0, 0, 0, 0};     // the current panel's data region edges (x1 x2 y1 y2)
    // How far the bottom row's slanted scale labels can reach below it, and the height of the
    // names under them (figure units), measured once a matrix; -1 not yet.
    double labelReach = -1, nameHeight = 0;
    // The one scale every name of the matrix is written at (below 1 where the longest name is
    // longer than a panel is wide or high), measured over every panel's names before the first
    // name is drawn; -1 not yet.
    double nameScale = -1;
    // Whether panel (row, column) is present: drawn, within the grid.
    bool panelPresent(INT4 panelRow, INT4 panelColumn) const {
        if (panelRow < 1 || panelColumn < 1 || panelRow > rows || panelColumn > columns)
            return false;
        const std::size_t k = static_cast<std::size_t>((panelRow - 1) * columns + panelColumn - 1);
        return k < present.size() && present[k] != 0;
    }
};

extern MatrixPlotState g_MatrixPlot;

// The current panel's data region in its cell of the grid (run after the figure is set up).
void mPlaceMatrixPanel();

// The matrix's outer frame (x1 x2 y1 y2, page units): its own frame when one is set, else the
// region that the grid of panels fills.
// The default leaves room for the tick labels and names left of and below the grid (below it, for
// the widest slanted labels and a line of names under them), and for the title above it.
inline constexpr double kGridLeft = 0.18, kGridRight = 0.97, kGridBottom = 0.17, kGridTop = 0.9;
void mMatrixOuterFrame(double frame[4]);

// How far the bottom row's slanted scale labels can reach below it (figure units): the names under
// them stand on one line that far down, clear of them. Measured at the first call of a matrix, in
// the open figure segment (its text sizes and window).
double mMatrixLabelReach();

// The current panel placed again once the figure segment is open: the labels' reach measured
// there gives the grid its room below.
void mFitMatrixPanel();

// The gap between the bottom row's labels and its names.
inline constexpr double kMatrixNameGap = 0.005;

// Whether the current panel draws no tick marks and labels on that side of that axis: only the
// matrix's edges carry them, and a half matrix with its diagonal named leaves out those that would
// run into the names.
bool mMatrixTicksExcluded(const INT4& axis, const INT4& side);

// Whether the current panel is the one nearest the matrix's edge on that side of that axis: no
// panel of the matrix lies between it and the edge (a half matrix of one list leaves the panels
// across its diagonal out). Reference labels are written only there.
bool mMatrixPanelAtEdge(const INT4& axis, const INT4& side);

// The side on which the current panel's default ticks and axes of `axis` go (the edge rules then
// keep them to the bottom row and the first column).
INT4 mMatrixFrameSide(const INT4& axis);
