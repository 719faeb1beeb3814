// The coefficient columns of the design analyses share one count of decimals, chosen from the
// largest and the smallest value; a small coefficient beside a large one (a tiny effect beside a
// constant of 10^4, a squared term in uncoded units) would print as 0 with it.
#pragma once
#include "base/types.h"

// Puts the coefficient c in a w-wide field with d decimals; one that they would show as 0 takes
// the small-value form, unless it is zero but for rounding (below 1E-9 of its standard error
// se, or of the largest magnitude `scale` of its column when it has no standard error).
void mPutDesignCoefficient(double c, double se, double scale, INT4 w, INT4 d);
