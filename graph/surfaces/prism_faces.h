// The faces of the prism that stands over the simplex of a mixture surface plot: the three upright
// faces over the triangle's sides and its floor and roof. In data coordinates of the 3-D box: the
// plane's y along box axis 1 and its x along box axis 2 (the triangle (0, 0), (1, 0),
// (0.5, sin 60) with the first component's vertex on top), the height along axis 3.
#pragma once
#include "base/types.h"

#include <array>
#include <string>
#include <vector>

struct PrismFace {
    std::string name;                           // the face's segment under "Object/Frame/Box"
    std::vector<std::array<double, 3>> corners; // in order round the face
    INT4 flag = 0; // which box face flag (XMin, YMin, ZMin, XMax, YMax, ZMax: 0..5) outlines it
};

// In the order BCFace (over the side opposite the first component's vertex), ACFace, ABFace,
// ZMin (the floor), ZMax (the roof), outlined by the box flags XMin, XMax, YMin, ZMin and ZMax.
std::vector<PrismFace> mPrismFaces(const double& zLow, const double& zHigh);
