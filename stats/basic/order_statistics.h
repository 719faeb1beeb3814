// Selection of order statistics: the values at a few ranks of an unsorted array without
// sorting it whole.
#pragma once
#include "base/types.h"

// The third largest of five values (their median).
double mMedianOfFive(double a, double b, double c, double d, double e);

// Rearranges values(1..n) so that each of positions(1..count) (ascending, repeats allowed) holds
// the value of that rank, with no larger value before it and no smaller one after it. The values
// between requested positions stay unsorted. Positions outside 1..n are ignored.
void mSelectOrderStatistics(const INT4& n, double* values, const INT4& count, const INT4* positions);
