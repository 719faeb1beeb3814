// K-means clustering of observations: initial centroids from the first k rows or from an
// initial partition, then observations move one at a time to their nearest centroid, the two
// centroids concerned updated at once, until a pass moves nothing.
#pragma once
#include "base/types.h"
#include "stats/cluster/cluster_core.h"

#include <vector>

void mReadKMeans();
void mRunKMeans();

// The seeding and the moving passes. `initial` (empty without an initial partition) holds the
// cluster number (0..k) of each row. Returns false after the error lines of a cluster of the
// initial partition without rows. `passes` receives the number of moving passes.
bool mKMeansPartition(const ClusterData& data, INT4 k, const std::vector<INT4>& initial,
                      std::vector<INT4>& membership, INT4& passes);
// The most moving passes: a pass that moves something is followed by another up to this bound.
inline constexpr INT4 kMaxKMeansPasses = 100000;
