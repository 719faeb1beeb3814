// The contour plot of z over the (x, y) plane: the graph's points (equal (x, y) points averaged)
// put on a rectangular mesh (a complete grid as it is, scattered points interpolated over their
// triangulation), contour levels chosen over the range of z, and each level's line drawn through
// the mesh cells it crosses, in the frame of the x and y axes.
#pragma once
#include "base/types.h"
#include "graph/requests/graph_request.h"

#include <vector>

// One straight piece of a contour line, in data units.
struct ContourPiece {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// The pieces of the level's line across the mesh cells: node values column by column
// (z[i + j * nx] at (mx[i], my[j])); cells with a missing corner are left out. On each cell edge
// whose ends lie on both sides of the level (a value equal to the level counts as above it) the
// line crosses where the edge's linear interpolation meets the level; a cell crossed on all four
// edges joins them as the cell's mean value says. A piece of no length (the level only touching
// a corner) is left out.
std::vector<ContourPiece> mContourPieces(const std::vector<double>& mx, const std::vector<double>& my,
                                         const std::vector<double>& z, const double& level);

// Draws the current graph of a contour command; `unordered` 1 when the rows need not lie in grid
// order. Errors: message 14 for columns of unequal length, 167 for fewer than 3 distinct points,
// and those of the mesh; the graph is not drawn then.
void mDrawContour(const INT4& unordered, const GraphDimensionResult dimensions[3]);

// The mesh and levels of the last contour graph drawn (tests and diagnostics).
struct ContourGraphMesh {
    std::vector<double> x, y, z, levels;
};
const ContourGraphMesh& mLastContourMesh();
