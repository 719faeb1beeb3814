// Contour lines and filled contour bands of the smooth surface through a mesh. The surface is a
// piecewise bicubic: the partial derivatives at the nodes are estimated from the node values by
// Akima's rule (each slope a weighted mean of the divided differences on its two sides, the
// weights taken from how much the differences change further out), and each mesh cell carries
// the bicubic Hermite polynomial fixed by the values and derivatives at its four corners, so the
// surface and its slopes run on across the cells' edges.
//
// A level crosses a cell's edge where the edge's cubic meets it (a value equal to the level counts
// as above it); the crossings are computed from the edge alone, so that the two cells beside an
// edge find the same points. Inside a cell a predictor-corrector tracer follows the level from
// each crossing where the contour enters (higher values on its left) to the crossing where it
// leaves; a closed contour that touches none of the cell's edges is not drawn. The bands of a cell
// are walked round its boundary and along the traced pieces, so the bands of a mesh cover it once;
// cells that no level crosses are merged along the row into one rectangle.
//
// All work is done on the mesh scaled to the unit square: the tracer's steps and the spacing of
// the points it keeps are fractions of the plotted square.
#pragma once
#include "graph/surfaces/contour_trace.h"

#include <vector>

std::vector<ContourLine> mTraceSmoothContourLines(const ContourGrid& grid, const double& level);
// The lines of every level (strictly increasing), the surface set up once.
std::vector<std::vector<ContourLine>> mTraceSmoothContourLevels(const ContourGrid& grid,
                                                                const std::vector<double>& levels);
std::vector<std::vector<ContourPolygon>> mTraceSmoothContourBands(const ContourGrid& grid,
                                                                  const std::vector<double>& levels);

// The smooth surface at (x, y) inside the mesh; the missing value outside it or in a cell with a
// missing corner.
double mSmoothSurfaceValue(const ContourGrid& grid, const double& x, const double& y);
