// Hierarchical clustering of observations: the rows of two or more columns, or the objects of a
// given distance matrix, are joined step by step; the tree is cut at a number of clusters or a
// similarity level, and the final partition is summarised and stored.
#pragma once
#include "base/types.h"

void mReadClusterObservations();
void mRunClusterObservations();
