// The Delaunay triangulation of scattered (x, y) points, built incrementally: the first points
// are kept as a line while they are collinear, the first point off the line is joined to all of
// them, and every later point is joined to the triangle it falls in or to the part of the convex
// hull it sees, after which edges are swapped until the max-min angle rule holds around it.
// The result is kept as packed adjacency lists: IADJ holds each node's neighbours counter-
// clockwise, node 1 first; a node on the convex hull starts its list with its next hull
// neighbour counterclockwise, ends it with the previous one, and is followed by a 0 entry;
// IEND(k) is the position (from 1) of the last entry of node k's list.
#pragma once
#include "base/types.h"

#include <array>
#include <vector>

struct Triangulation {
    std::vector<INT4> iadj; // the packed lists (positions from 1 are iadj[position - 1])
    std::vector<INT4> iend; // iend[k - 1] is IEND(k)
    // the triangles (counterclockwise node numbers from 1), for interpolation
    std::vector<std::array<INT4, 3>> triangles;
};

// Builds the triangulation of nodes 1..n with coordinates x[0..n-1], y[0..n-1]. `ier`: 0 built,
// 1 fewer than 3 nodes, 2 all nodes collinear. The points must be distinct.
Triangulation mTriangulatePoints(const INT4& n, const double* x, const double* y, INT4& ier);
// Moves array[first..last] (positions from 1) by k positions, the vacated entries unchanged.
void mShiftIntBlock(const INT4& first, const INT4& last, const INT4& k, INT4* array);
// True when the diagonal io1-io2 of the quadrilateral io1, in1, io2, in2 is to be replaced by
// in1-in2: the two angles at in1 and in2 add up to more than pi (nodes from 1).
bool mSwapTest(const INT4& in1, const INT4& in2, const INT4& io1, const INT4& io2, const double* x,
               const double* y);
// The position (from 1) in IADJ of `neighbour` in the list of `node`, searched from the list's
// end; 0 when it is not there.
INT4 mNeighbourIndex(const INT4& node, const INT4& neighbour, const Triangulation& t);
// The neighbours of a node in list order, and whether it lies on the hull (its list ends in 0).
std::vector<INT4> mNodeNeighbours(const INT4& node, const Triangulation& t, bool& boundary);
