// What hierarchical clustering of observations and of variables and k-means clustering share:
// the checks of the data columns, the column scales, the packed lower triangle of distances, the
// agglomeration with its cut, and the amalgamation table.
#pragma once
#include "base/types.h"

#include <cstddef>
#include <vector>

// Linkage codes.
enum : INT4 {
    LINK_AVERAGE = 1,
    LINK_CENTROID = 2,
    LINK_COMPLETE = 3,
    LINK_MCQUITTY = 4,
    LINK_MEDIAN = 5,
    LINK_SINGLE = 6,
    LINK_WARD = 7
};
// Distance codes: a given matrix, the two correlation distances between variables and the five
// distances between observations.
enum : INT4 {
    DIST_MATRIX = 0,
    DIST_ABS_CORRELATION = 1,
    DIST_CORRELATION = 2,
    DIST_EUCLIDEAN = 3,
    DIST_MANHATTAN = 4,
    DIST_PEARSON = 5,
    DIST_SQ_EUCLIDEAN = 6,
    DIST_SQ_PEARSON = 7
};

inline constexpr double kNoSimilarityLevel = -1.0E10;

// Position (from 0) of the pair (i, j), j < i (both from 1), in the packed lower triangle.
inline std::size_t mLowerPackedIndex(INT4 i, INT4 j) {
    const std::size_t a = static_cast<std::size_t>(i - 1);
    return a * (a - 1) / 2 + static_cast<std::size_t>(j - 1);
}
inline std::size_t mPackedSize(INT4 m) {
    const std::size_t a = static_cast<std::size_t>(m);
    return a * (a - 1) / 2;
}

// The checks of the data columns in argument order: no rows (message 3), fewer than 2 rows in
// the first (message 18), a row count unlike the first's (message 14), a column named twice
// (message 23). Sets n; false after queuing the message.
bool mCheckClusterColumns(const std::vector<INT4>& columns, INT4& n);
// True when any of rows 1..n of the columns holds the missing value.
bool mClusterColumnsHaveMissing(const std::vector<INT4>& columns, INT4 n);

// The data of the observations: n rows of p columns, standardised on request.
struct ClusterData {
    INT4 n = 0;
    INT4 p = 0;
    std::vector<double> values; // row by row: observation i (from 0), column v at i * p + v
    bool standardise = false;
    std::vector<double> mean, sd;
    double at(INT4 i, INT4 v) const { return values[static_cast<std::size_t>(i) * p + v]; }
};
// Copies rows 1..n of the columns into `data` (raw values).
void mLoadClusterData(const std::vector<INT4>& columns, INT4 n, ClusterData& data);
// Mean and standard deviation of every column; "Constant column" (an error line) and false for
// the first column whose corrected sum of squares is at most 1E-5.
bool mComputeColumnScales(ClusterData& data);
// Replaces the values by their standardised values (x - mean) / sd.
void mStandardiseClusterData(ClusterData& data);

// The distances between observations in packed order; returns dmax (0.0 when none is above 0).
double mComputeObsDistances(const ClusterData& data, INT4 code, std::vector<double>& D);
// The distances from a given n by n matrix: entry (r, c), r < c, is the distance of the pair
// (c, r). Returns dmax.
double mReadDistanceMatrix(INT4 matrix, INT4 n, std::vector<double>& D);
// Checks a given distance matrix: square, and no entry above the diagonal below 0 or missing.
// Writes the error line and returns false otherwise.
bool mCheckDistanceMatrix(INT4 matrix, INT4& n);
// Stores D as a symmetric n by n matrix with a zero diagonal; false when the store refused it.
bool mStoreDistanceMatrix(INT4 matrix, INT4 n, const std::vector<double>& D);

// The steps of the agglomeration and the final partition.
struct Agglomeration {
    std::vector<INT4> survivor;   // J of step s (from 0)
    std::vector<INT4> absorbed;   // I, always above J
    std::vector<double> level;    // the distance at which J and I joined
    std::vector<INT4> size;       // observations in the new cluster
    std::vector<INT4> left;       // clusters left after the step
    std::vector<INT4> membership; // final cluster (1..k) of each object
    INT4 k = 0;
};
// Agglomerates m objects from the distances D (changed in place, left undefined) with the linkage, cutting
// the tree at `finalCount` clusters or at the similarity level.
void mAgglomerate(INT4 linkage, INT4 m, std::vector<double>& D, double dmax, INT4 finalCount, double level,
                  Agglomeration& result);
// The heading lines and the amalgamation table.
void mPrintAmalgamationSteps(bool standardise, INT4 distanceCode, INT4 linkage, INT4 m, double dmax,
                             const Agglomeration& a);
