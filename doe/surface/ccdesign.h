// CCDesign: the session command that generates a central composite design for 2 to 6 factors:
// a full or half-fraction cube, two axial points per factor at distance alpha and centre points,
// optionally in orthogonal blocks and in random order; it prints a summary and the data matrix
// and stores the design in natural units.
#pragma once
#include "base/types.h"

#include <vector>

void mParseCCDesign(INT4& result);
void mExecCCDesign(INT4& result);

// The rotatable or orthogonal-blocking default alpha of a design.
double mDefaultCCDAlpha(INT4 factors, INT4 cubeRuns, INT4 blocks);
