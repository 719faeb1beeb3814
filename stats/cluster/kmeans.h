// K-means clustering of observations: initial centroids from the first k rows or from an
// initial partition, then observations move one at a time to their nearest centroid, the two
// centroids concerned updated at once, until a pass moves nothing.
#pragma once
#include "base/types.h"
#include "stats/cluster/cluster_core.h"

#include <vector>

void mReadKMeans();
void mRunKMeans();

// The most moving passes: a pass that moves something is followed by another up to this bound.
// A fixed number, so that the work stays within n k p distances a pass times the bound whatever
// the rows: on data without clusters (normal noise) the passes still moving a few observations
// grow with the rows (10 columns, k = 5: 245 passes for 10^5 rows, 367 for 10^6, 2390 for 10^7,
// whose last 1900 passes move less than 0.1 % of the rows each).
inline constexpr INT4 kMaxKMeansPasses = 500;

// The seeding and the moving passes. `initial` (empty without an initial partition) holds the
// cluster number (0..k) of each row. Returns false after the error lines of a cluster of the
// initial partition without rows. `passes` receives the number of moving passes, at most
// `maxPasses`; `settled`, when given, whether the last pass moved nothing.
bool mKMeansPartition(const ClusterData& data, INT4 k, const std::vector<INT4>& initial,
                      std::vector<INT4>& membership, INT4& passes, INT4 maxPasses = kMaxKMeansPasses,
                      bool* settled = nullptr);
