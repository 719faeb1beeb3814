// Numbers of the string-table messages of the contour and surface graphs and their meshes.
#pragma once
#include "base/types.h"

inline constexpr INT4 kMsgLevelCount = 160;       // The number of contour levels specified must be...
inline constexpr INT4 kMsgLevelsIncreasing = 161; // The contour level values must be increasing.
inline constexpr INT4 kMsgMeshValueCount = 162;   // The number of mesh values must be between 2 and 101...
inline constexpr INT4 kMsgMeshValuesIncreasing = 163; // The contour mesh values must be increasing.
inline constexpr INT4 kMsgThreeDistinctPoints = 167;  // Must have at least 3 distinct points.
inline constexpr INT4 kMsgPointsCollinear = 169;      // All points are collinear.
inline constexpr INT4 kMsgDuplicatePoints = 170;      // Data contains duplicate (x,y) coordinates.
