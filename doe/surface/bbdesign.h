// BBDesign: the session command that generates a Box-Behnken design for 3 to 7 factors: for
// each pair (or triple) of factors of a fixed list the two-level factorial in those factors with
// the others at their centre, then centre points; optionally in orthogonal blocks and in random
// order; printed and stored in natural units.
#pragma once
#include "base/types.h"

void mParseBBDesign(INT4& result);
void mExecBBDesign(INT4& result);
