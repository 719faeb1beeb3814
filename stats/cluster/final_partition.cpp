#include "stats/cluster/final_partition.h"

#include "base/size_index.h"
#include "services/number_format.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"

#include <algorithm>
#include <cmath>

namespace {

// "Cluster" and the number, always 10 characters.
void putClusterLabel(INT4 c) {
    mLinePutText("Cluster");
    if (c < 10) {
        mLinePutInteger(c, 1);
        mLineSkip(2);
    } else if (c < 100) {
        mLinePutInteger(c, 2);
        mLineSkip(1);
    } else {
        mLinePutInteger(c, 3);
    }
}

void putClusterHeading(INT4 c) {
    mLinePutText("   ");
    putClusterLabel(c);
}

double distanceTo(const ClusterData& data, INT4 i, const PartitionStats& stats, INT4 c) {
    double q = 0.0;
    for (INT4 v = 0; v < data.p; ++v) {
        const double d = data.at(i, v) - stats.centroid(c, v, data.p);
        q += d * d;
    }
    return q;
}

} // namespace

void mComputePartitionStats(const ClusterData& data, INT4 k, const std::vector<INT4>& membership,
                            PartitionStats& s) {
    const INT4 p = data.p;
    s.k = k;
    s.counts.assign(mSizeIndex(k), 0);
    s.centroids.assign(mSizeIndex(k + 1) * mSizeIndex(p), 0.0);
    s.between.assign(mSizeIndex(k) * mSizeIndex(k), 0.0);
    s.withinSS.assign(mSizeIndex(k), 0.0);
    s.average.assign(mSizeIndex(k), 0.0);
    s.maximum.assign(mSizeIndex(k), 0.0);
    for (INT4 i = 0; i < data.n; ++i) {
        mBreakPoint(2 * p);
        const INT4 c = membership[mSizeIndex(i)] - 1;
        ++s.counts[mSizeIndex(c)];
        for (INT4 v = 0; v < p; ++v) {
            s.centroids[mSizeIndex(c) * mSizeIndex(p) + mSizeIndex(v)] += data.at(i, v);
            s.centroids[mSizeIndex(k) * mSizeIndex(p) + mSizeIndex(v)] += data.at(i, v);
        }
    }
    for (INT4 v = 0; v < p; ++v) {
        for (INT4 c = 0; c < k; ++c)
            if (s.counts[mSizeIndex(c)] > 0)
                s.centroids[mSizeIndex(c) * mSizeIndex(p) + mSizeIndex(v)] /= s.counts[mSizeIndex(c)];
        s.centroids[mSizeIndex(k) * mSizeIndex(p) + mSizeIndex(v)] /= data.n;
    }
    for (INT4 c = 0; c < k; ++c)
        for (INT4 r = 0; r < k; ++r) {
            double q = 0.0;
            for (INT4 v = 0; v < p; ++v) {
                const double d = s.centroid(r, v, p) - s.centroid(c, v, p);
                q += d * d;
            }
            s.between[mSizeIndex(c) * mSizeIndex(k) + mSizeIndex(r)] = std::sqrt(q);
        }
    for (INT4 i = 0; i < data.n; ++i) {
        const INT4 c = membership[mSizeIndex(i)] - 1;
        const double q = distanceTo(data, i, s, c), e = std::sqrt(q);
        s.maximum[mSizeIndex(c)] = std::max(s.maximum[mSizeIndex(c)], e);
        s.average[mSizeIndex(c)] += e;
        s.withinSS[mSizeIndex(c)] += q;
    }
    for (INT4 c = 0; c < k; ++c)
        if (s.counts[mSizeIndex(c)] > 0)
            s.average[mSizeIndex(c)] /= s.counts[mSizeIndex(c)];
}

namespace {

// The largest magnitude among the values.
double largestOf(const std::vector<double>& values) {
    double largest = 0.0;
    for (const double v : values)
        largest = std::max(largest, std::fabs(v));
    return largest;
}

// x in fixed form; a value that the decimals would print as 0 keeps 3 significant digits of its
// own (data of tiny values), unless it is rounding noise beside the largest value of its table
// (the grand centroid of standardized data).
void putKeepingDigits(double x, INT4 width, INT4 decimals, double largest) {
    if (std::fabs(x) > 1e-10 * largest)
        mLinePutNonzero(x, width, decimals);
    else
        mLinePutFixed(x, width, decimals);
}

} // namespace

void mPrintFinalPartition(const ClusterData& data, const std::vector<INT4>& columns,
                          const PartitionStats& s) {
    const INT4 k = s.k, p = data.p;
    const double largestSS = largestOf(s.withinSS), largestAverage = largestOf(s.average),
                 largestMaximum = largestOf(s.maximum);
    mLinePageControl(k + 8);
    mLineEnd();
    mLineEnd();
    mLinePutText("Final Partition");
    mLineEnd();
    mLineEnd();
    mLinePutText("Number of clusters:");
    mLinePutInteger(k, 4);
    mLineEnd();
    mLineEnd();
    mLineSkip(10);
    mLinePutText("  Number of    Within cluster  Average distance Maximum distance");
    mLineEnd();
    mLineSkip(10);
    mLinePutText(" observations  sum of squares   from centroid    from centroid  ");
    mLineEnd();
    for (INT4 c = 0; c < k; ++c) {
        putClusterLabel(c + 1);
        mLinePutInteger(s.counts[mSizeIndex(c)], 8);
        mLineSkip(5);
        putKeepingDigits(s.withinSS[mSizeIndex(c)], 15, 3, largestSS);
        mLineSkip(2);
        putKeepingDigits(s.average[mSizeIndex(c)], 15, 3, largestAverage);
        mLineSkip(2);
        putKeepingDigits(s.maximum[mSizeIndex(c)], 15, 3, largestMaximum);
        mLineSkip(2);
        mLineEnd();
    }
    if (k == 1)
        return;
    double largestCentroid = 0.0;
    for (INT4 c = 0; c <= k; ++c)
        for (INT4 v = 0; v < p; ++v)
            largestCentroid = std::max(largestCentroid, std::fabs(s.centroid(c, v, p)));
    mLinePageControl(p + 4);
    mLineEnd();
    mLinePutText("Cluster Centroids");
    mLineEnd();
    mLineEnd();
    for (INT4 first = 0; first < k + 1; first += 5) {
        const INT4 last = std::min(first + 5, k + 1);
        mLinePageControl(p + 2);
        mLinePutText("Variable    ");
        for (INT4 c = first; c < last; ++c) {
            if (c == k)
                mLinePutText(" Grand centrd");
            else
                putClusterHeading(c + 1);
        }
        mLineEnd();
        for (INT4 v = 0; v < p; ++v) {
            mLinePutVarName(COLUMN_VARIABLE, columns[mSizeIndex(v)], 0, 8, 0);
            mLineSkip(2);
            for (INT4 c = first; c < last; ++c) {
                mLineSkip(1);
                putKeepingDigits(s.centroid(c, v, p), 12, 4, largestCentroid);
            }
            mLineEnd();
        }
        mLineEnd();
    }
    const double largestBetween = largestOf(s.between);
    mLinePageControl(p + 5);
    mLineEnd();
    mLinePutText("Distances Between Cluster Centroids");
    mLineEnd();
    mLineEnd();
    for (INT4 first = 0; first < k; first += 5) {
        const INT4 last = std::min(first + 5, k);
        mLinePageControl(p + 1);
        mLineSkip(12);
        for (INT4 c = first; c < last; ++c)
            putClusterHeading(c + 1);
        mLineEnd();
        for (INT4 r = 0; r < k; ++r) {
            putClusterLabel(r + 1);
            for (INT4 c = first; c < last; ++c) {
                mLineSkip(1);
                putKeepingDigits(s.between[mSizeIndex(c) * mSizeIndex(k) + mSizeIndex(r)], 12, 4,
                                 largestBetween);
            }
            mLineEnd();
        }
        mLineEnd();
    }
}

bool mStoreMembership(INT4 column, const std::vector<INT4>& membership) {
    std::vector<double> values(membership.begin(), membership.end());
    return mStoreColumn(column, values.data(), static_cast<INT4>(values.size()));
}

bool mStoreCentroidDistances(const std::vector<INT4>& columns, const ClusterData& data,
                             const PartitionStats& s) {
    std::vector<double> values(mSizeIndex(data.n));
    for (INT4 c = 0; c < s.k; ++c) {
        for (INT4 i = 0; i < data.n; ++i)
            values[mSizeIndex(i)] = std::sqrt(distanceTo(data, i, s, c));
        if (!mStoreColumn(columns[mSizeIndex(c)], values.data(), data.n))
            return false;
    }
    return true;
}
