// PBDesign: the session command that generates a Plackett-Burman design of 2 to 47 two-level
// factors in 8 to 48 runs (a multiple of 4), built cyclically from the generator rows of the
// catalogue "KSX13PB.DES", with replicates, centre points and a random run order, printed and
// stored like a two-level design.
#pragma once
#include "base/types.h"
#include "doe/core/design_matrix.h"

#include <vector>

void mParsePBDesign(INT4& result);
void mExecPBDesign(INT4& result);

// The design matrix (runs rows, runs - 1 columns) of a run count from the catalogue; false when
// the catalogue cannot be read (reported).
bool mBuildPlackettBurmanMatrix(INT4 runs, DesignMatrix& out);
