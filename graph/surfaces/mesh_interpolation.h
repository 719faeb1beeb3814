// Values of scattered (x, y, z) points at the nodes of a rectangular mesh: the distinct points are
// triangulated (Delaunay) and z is interpolated linearly inside the triangle that holds a node.
// Nodes outside the points' convex hull keep the value the caller preset.
#pragma once
#include "base/types.h"

// n points x, y, z; nx mesh abscissae xm and ny ordinates ym, both strictly increasing; the node
// values zm column by column (zm[i + j * ld] belongs to (xm[i], ym[j]), ld at least nx).
// Errors: message 170 for duplicate points, message 169 when all points are collinear, and the
// internal errors of fewer than 3 points, bad sizes and mesh values that do not increase; the
// node values are then left as they were. Returns 0 when the nodes were interpolated.
INT4 mInterpolateMesh(const INT4& n, const double* x, const double* y, const double* z, const INT4& nx,
                      const INT4& ny, const double* xm, const double* ym, double* zm, const INT4& ld);
