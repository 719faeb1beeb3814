// The preparation of a contour or surface graph's scattered (x, y, z) data: equal (x, y) points
// averaged into one, the mesh abscissae and ordinates (the distinct values of data that form a
// complete grid, else evenly spaced values over the data range), and the contour levels.
#pragma once
#include "base/types.h"

#include <vector>

// The distinct (x, y) points: the row of the first of each group (from 0, in data order) and z
// replaced there by the mean of the group's z values.
struct DistinctPoints {
    std::vector<INT4> rows;
    std::vector<double> x, y, z;
};
DistinctPoints mAverageDuplicatePoints(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::vector<double>& z);

// Whether every combination of a distinct x and a distinct y occurs among the points.
bool mIsCompleteGrid(const std::vector<double>& x, const std::vector<double>& y);
// The mesh values of one axis of data that form a grid: its distinct values, ascending. Message
// 169 for one distinct value, 162 for more than 101; false then.
bool mGridAxisValues(const std::vector<double>& v, std::vector<double>& mesh);
// `count` evenly spaced values from `low` to `high` (each a multiple of the step from `low`);
// message 169 when the range is below 1e-12 (false, nothing built).
bool mEvenMeshValues(const double& low, const double& high, const INT4& count, std::vector<double>& mesh);

// The mesh of one graph from its contour settings: with the regular switch on, the data are
// first checked for a complete grid ("* NOTE * Grid is irregular. " and the switch off when not);
// a grid gives its distinct values; else explicit values, or `count` (15 when 0) values over the
// data range, whose ends the axis minimum and maximum replace when they are given.
struct MeshRequest {
    INT4 regular = 1;
    INT4 count[2] = {0, 0};
    std::vector<double> values[2]; // explicit MESH values, empty when none
    double minimum[2], maximum[2]; // axis limits, missing when not given
};
bool mBuildContourMesh(const std::vector<double>& x, const std::vector<double>& y, MeshRequest& request,
                       std::vector<double>& meshX, std::vector<double>& meshY);

// The contour levels of z in [zmin, zmax]: explicit levels with one more appended (the larger of
// the last one and zmax, plus 1); else the ticks of an axis scale of 4 to 7 ticks (exactly n + 1
// ticks with NLEV n), level k being first tick + k increments, k = 1..ticks. The caller draws all
// but the last level.
std::vector<double> mChooseContourLevels(const double& zmin, const double& zmax, const INT4& levelCount,
                                         const std::vector<double>& explicitLevels);
