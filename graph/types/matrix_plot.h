// The matrix plot: the panel grid's state, read by the frame routines, the rewriting of the
// command's plain column list into the full matrix of that list, and the placement of each
// panel's data region in its cell of the grid.
#pragma once
#include "base/types.h"
#include "graph/elements/matrix_panels.h"
#include "graph/requests/graph_request.h"

#include <string>
#include <vector>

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
// The number of panels and whether panel 1 is drawn apart from the loop over the rest.
INT4 mMatrixPanelCount();
// Row and column of panel u (counted from 0 after panel 1): row = u div columns + 1 and
// column = u mod columns, a column of 0 meaning the last column of the row before.
void mMatrixPanelPosition(const INT4& u, const INT4& columns, INT4& row, INT4& column);
// Whether the current panel lies on the diagonal of a matrix of one list (a column against itself).
bool mMatrixPanelOnDiagonal();
// Draws the current graph as panel g_GraphNumber of the grid: a small scatter plot in its cell.
void mDrawMatrixPlot(const GraphDimensionResult dimensions[3]);
// After the last panel: the outer frame as the data region, the annotation, and the figure finished and
// shown.
void mFinishMatrixPlot();
