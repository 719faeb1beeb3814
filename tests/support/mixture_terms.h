// The terms of the quadratic (Scheffe) model of three mixture components, as the response
// optimizer lists them: x1, x2, x3, x1 x2, x1 x3, x2 x3.
#pragma once
#include "doe/optimizer/mr_optimizer.h"

#include <vector>

inline const std::vector<CmIndices> kQuadraticTerms = {{1, 0, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 0, 0, 0},
                                                       {1, 2, 0, 0, 0}, {1, 3, 0, 0, 0}, {2, 3, 0, 0, 0}};
