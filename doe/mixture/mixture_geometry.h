// The geometry of mixture designs: the relative comparison every mixture routine uses, the check
// of the component bounds (amounts to proportions, impossible bounds refused, unreachable bounds
// tightened, the L-simplex test of the simplex designs), the simplex centroid and simplex lattice
// point sets, the boundary counts of a bounded region by dimension, and the extreme vertices of a
// region cut by linear constraints with the centroids of its faces.
#pragma once
#include "base/types.h"

#include <vector>

// 0 when a and b agree within 1e-12 of the larger magnitude, 1 when a is greater, 2 when smaller.
INT4 mCompareWithTolerance(double a, double b);

// Converts L and U (amounts of `total`) into proportions in place and tightens them. `mode` 1
// (simplex designs) also demands an L-simplex. False after an error (queued or written as an
// error line); `adjusted` becomes 1 when a bound was tightened. With `lSimplexFailed` set when
// the failure was the L-simplex test.
bool mCheckMixtureBounds(INT4 mode, double total, std::vector<double>& L, std::vector<double>& U,
                         INT4& adjusted, bool* lSimplexFailed = nullptr);

// One point of a design with its point type (1 vertex, k a blend of k components or the centroid
// of a (k-1)-dimensional face, 0 the overall centroid, -1 an axial point).
struct MixturePoint {
    std::vector<double> x;
    INT4 type = 0;
};

std::vector<MixturePoint> mBuildSimplexCentroidPoints(INT4 q);
std::vector<MixturePoint> mBuildSimplexLatticePoints(INT4 q, INT4 m);
// N[j] (j from 0): the number of boundaries of dimension j of the region of the bounds (in
// proportions).
std::vector<INT4> mCountMixtureBoundaries(const std::vector<double>& L, const std::vector<double>& U);

// A linear constraint lower <= c.x <= upper in amounts of the first total; a missing bound holds
// the missing value. `flag` after the vertex computation: 0 every given side cut the region,
// 1 the lower side did not, 2 the upper side did not, 3 neither.
struct MixtureConstraint {
    double lower = 0.0;
    std::vector<double> c;
    double upper = 0.0;
    INT4 flag = 0;
};

// The region's vertices and its hyperplanes (a . x + a0 >= 0), bound hyperplanes first.
struct ExtremeVertices {
    std::vector<std::vector<double>> points;
    std::vector<std::vector<double>> planes; // q coefficients then the constant
    bool tooMany = false;                    // more than the point limit
};

// The vertices of {L <= x <= U, sum x = 1} cut by `constraints` (their flags updated). With
// constraints, L and U become the ranges of the vertices (`adjusted` set when they moved).
ExtremeVertices mComputeExtremeVertices(INT4 q, std::vector<MixtureConstraint>& constraints, double total,
                                        std::vector<double>& L, std::vector<double>& U, INT4& adjusted,
                                        INT4 maxPoints);

// The centroids of the faces lying on `s` of the hyperplanes (dimension q - 1 - s), each not
// already in `points` (within 1e-5), appended to `points`. False when the limit is passed.
bool mAddFaceCentroids(INT4 q, const ExtremeVertices& region, INT4 vertexCount, INT4 s,
                       std::vector<std::vector<double>>& points, INT4 maxPoints);

// Drops the sides that did not cut and the constraints with no side left.
void mDropRedundantConstraints(std::vector<MixtureConstraint>& constraints);
