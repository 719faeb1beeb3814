// The summary of a partition of observations into k clusters: sizes, spread, centroids and the
// distances between them, printed as the "Final Partition" tables and stored on request. All
// measures are Euclidean in the (possibly standardised) values of the data columns.
#pragma once
#include "base/types.h"
#include "stats/cluster/cluster_core.h"

#include <vector>

struct PartitionStats {
    INT4 k = 0;
    std::vector<INT4> counts;      // k
    std::vector<double> centroids; // (k + 1) rows of p, row k the grand centroid
    std::vector<double> between;   // k x k, column by column
    std::vector<double> withinSS;  // k
    std::vector<double> average;   // k
    std::vector<double> maximum;   // k
    double centroid(INT4 c, INT4 v, INT4 p) const { return centroids[static_cast<std::size_t>(c) * p + v]; }
};

void mComputePartitionStats(const ClusterData& data, INT4 k, const std::vector<INT4>& membership,
                            PartitionStats& stats);
void mPrintFinalPartition(const ClusterData& data, const std::vector<INT4>& columns,
                          const PartitionStats& stats);
// Stores the cluster numbers in the column; false when the store refused it.
bool mStoreMembership(INT4 column, const std::vector<INT4>& membership);
// Stores, in the c-th of k columns, the distance of every observation to centroid c.
bool mStoreCentroidDistances(const std::vector<INT4>& columns, const ClusterData& data,
                             const PartitionStats& stats);
