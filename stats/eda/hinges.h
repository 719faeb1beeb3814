// Tukey's hinges and the adjacent values of a batch, as the box plot and the stem-and-leaf
// display use them.
#pragma once
#include "base/types.h"

// Of the n values (missing values left out by the caller): the median, the hinges at depth
// (floor((n + 1) / 2) + 1) / 2 from either end, the step 1.5 x (upper hinge - lower hinge), the
// smallest value not below lower hinge - step and the largest not above upper hinge + step, and
// the ranks (from 1, in ascending order) of those two adjacent values.
void mHingesAndAdjacentValues(const double* values, const INT4& n, double& median, double& lowerHinge,
                              double& upperHinge, double& lowerAdjacent, double& upperAdjacent,
                              INT4& lowerRank, INT4& upperRank, double& step);
