// The subcommands of the contour command: LEVELS and NLEVELS (the contour levels), MESH and
// NMESH (the mesh of each axis), REGULAR and IRREGULAR (whether the data are taken as a grid,
// and the value of mesh nodes that cannot be interpolated), CONNECT and AREA (the contour lines
// and the filled bands, drawn in the order given).
#pragma once
#include "base/types.h"

#include <vector>

inline constexpr INT4 kContourKeywordCount = 8;
extern const char kContourKeywordWords[kContourKeywordCount][5];
extern const INT4 kContourKeywordCodes[kContourKeywordCount];

// The explicit levels and mesh values of the command (empty when none were given).
struct ContourValues {
    std::vector<double> levels;
    std::vector<double> mesh[2];
};
extern ContourValues g_ContourValues;

// Runs the contour keyword at `position` (1 LEVE, 2 NLEV, 3 MESH, 4 NMES, 5 REGU, 6 IRRE,
// 7 CONN, 8 AREA) on the
// scanned arguments.
void mApplyContourKeyword(const INT4& position, INT4& ignored, INT4& abort);
void mResetContourValues();
