// The matrix plot: the panel grid's state, read by the frame routines, the rewriting of the
// command's plain column list into the full matrix of that list, and the placement of each
// panel's data region in its cell of the grid.
#pragma once
#include "base/types.h"
#include "graph/requests/graph_request.h"

#include <string>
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
    // Whether panel (row, column) is present: drawn, within the grid.
    bool panelPresent(INT4 panelRow, INT4 panelColumn) const {
        if (panelRow < 1 || panelColumn < 1 || panelRow > rows || panelColumn > columns)
            return false;
        const std::size_t k = static_cast<std::size_t>((panelRow - 1) * columns + panelColumn - 1);
        return k < present.size() && present[k] != 0;
    }
};
extern MatrixPlotState g_MatrixPlot;

// The command text's graph list made ready for the graph-list parser, `text` the whole command
// from its word on: 138 for a list in parentheses without "*", 144 for no list; a plain list
// (no "(" and no "*") is put in parentheses, before a final ";" or "." when there is one.
// Returns the message number, 0 when the text may be parsed.
INT4 mRewriteMatrixPlotList(std::string& text);
// Where the command text asks for a continuation line: the first "&" or "++" outside single
// quotes; npos when it asks for none.
std::size_t mFindMatrixContinuation(const std::string& text);
// The continuation line `next` spliced into `text` at `mark`: the mark and what follows it give
// way to the line's non-blank part, one blank apart from the text before it.
void mSpliceMatrixContinuation(std::string& text, const std::size_t& mark, const std::string& next);
// The matrix plot's own subcommands: FULL, LL and UR (the half of the matrix), DIAG (variable
// names on the diagonal) and BOUN (boundaries); `position` counts from 1 in that order.
inline constexpr INT4 kMatrixKeywordCount = 5;
extern const char kMatrixKeywordWords[kMatrixKeywordCount][5];
void mApplyMatrixKeyword(const INT4& position);
// Back to no matrix plot: mode, phase and the panel state.
void mResetMatrixPlotState();
// A one-position list model becomes a two-position one whose second list is a copy of the first:
// records that the matrix is of one list.
void mSetupMatrixFromList(const INT4& listCount);
// The current panel's data region in its cell of the grid (run after the figure is set up).
void mPlaceMatrixPanel();
// The number of panels and whether panel 1 is drawn apart from the loop over the rest.
INT4 mMatrixPanelCount();
// Row and column of panel u (counted from 0 after panel 1): row = u div columns + 1 and
// column = u mod columns, a column of 0 meaning the last column of the row before.
void mMatrixPanelPosition(const INT4& u, const INT4& columns, INT4& row, INT4& column);
// Whether the current panel lies on the diagonal of a matrix of one list (a column against itself).
bool mMatrixPanelOnDiagonal();
// Draws the current graph as panel g_GraphNumber of the grid: a small scatter plot in its cell.
void mDrawMatrixPlot(const GraphDimensionResult dimensions[3]);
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
// After the last panel: the outer frame as the data region, the annotation, and the figure finished and
// shown.
void mFinishMatrixPlot();
