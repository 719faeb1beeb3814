// The engine's sorting routines: the index sort of doubles behind ranks, order statistics,
// sorted copies and levels; the stable sort of indices by integer keys; two sorts that carry a
// companion array; and the three-way partition step of the selection of order statistics.
// Engine routines: arguments by reference, arrays 1-based (a pointer addresses element 1), each
// returns 0. Values are compared as plain doubles: the missing value and the empty marker sort
// as the large and small numbers they are.
//
// Every routine takes O(n log n) time on any input (sorted, reversed, all equal, adversarial);
// the stable ones give exactly the order of a stable sort.
#pragma once
#include "base/types.h"

// Fills index(1..n) with 1..n and orders it so that values(index(k)) ascend. Not stable: equal
// values end in the order the partitioning leaves them.
INT4 mIndexSort(const double* values, const INT4& n, INT4* index);
// The same routine under the name the graph-scale code calls.
INT4 mIndexSortB(const double* values, const INT4& n, INT4* index);

// Stable sort of the n 1-based indices in index(1..n) by keys(index(k)), ascending.
INT4 mSortIndicesByKey(const UINT4* keys, const INT4& ignored, INT4* index, const INT4& n);

// Sorts keys(1..n) ascending, moving doubles(1..n) along; equal keys keep their order.
INT4 mInsertionSortByIntKey(const INT4& n, INT4* keys, double* doubles);

// values(1..n) ascend; reorders them (and integers along) so that |value - x| ascends, equal
// distances keeping their order. Values not below x, or all below x, need only nothing or a
// reversal.
INT4 mSortByDistance(const double& x, const INT4& n, double* values, INT4* integers);

// Partitions values(lo..hi) around the median of five of them: smaller values first (in scan
// order), then the block of values equal to the pivot at firstEqual..lastEqual, then greater.
INT4 mPartitionThreeWay(double* values, const INT4& lo, const INT4& hi, INT4& firstEqual, INT4& lastEqual);
