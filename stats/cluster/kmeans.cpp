#include "stats/cluster/kmeans.h"

#include "base/missing_value.h"
#include "base/resource_text.h"
#include "command/argument_values.h"
#include "command/subcommand_loop.h"
#include "messages/message_ids.h"
#include "services/command_args.h"
#include "services/ksx_message.h"
#include "services/output_line.h"
#include "services/user_break.h"
#include "services/variable_kind.h"
#include "stats/basic/basic_support.h"
#include "stats/cluster/cluster_command_support.h"
#include "stats/cluster/final_partition.h"
#include "worksheet/engine_words.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

namespace {

constexpr INT4 kKmeansMaxSubcommandLines = 5000;
constexpr char kKmeansWords[] = "NUMBSTANINITMEMBDISTBRIE";
constexpr INT4 kKmeansCodes[] = {1115, 0, 1120, 1120, 1920, 1115};
enum : INT4 { KMNS_NUMB = SUBC_FIRST_KEYWORD, KMNS_STAN, KMNS_INIT, KMNS_MEMB, KMNS_DIST, KMNS_BRIE };
// How far an initial partition's value may lie from an integer.
constexpr double kIntegerTolerance = 1E-12 * 9999.02 + 1E-8;

struct KMeansSettings {
    bool failed = false;
    std::vector<INT4> columns;
    INT4 k = 0;
    INT4 init = 0;
    bool standardise = false;
    INT4 membership = 0;
    std::vector<INT4> distanceColumns;
    INT4 brief = 0;
};
KMeansSettings g_kmeans;

SubcommandStep takeKmeansKeyword(SubcommandLine& line) {
    KMeansSettings& S = g_kmeans;
    switch (line.keyword) {
    case KMNS_NUMB:
        S.k = mClusterIntegerArgument();
        S.init = 0;
        break;
    case KMNS_STAN:
        S.standardise = true;
        break;
    case KMNS_INIT:
        S.init = mGetArgId(1);
        S.k = 0;
        break;
    case KMNS_MEMB:
        S.membership = mGetArgId(1);
        break;
    case KMNS_DIST:
        S.distanceColumns.clear();
        for (INT4 a = 1; a <= mGetArgCount(); ++a)
            S.distanceColumns.push_back(mGetArgId(a));
        break;
    case KMNS_BRIE:
        S.brief = mTakeClusterBriefLevel();
        break;
    default:
        break;
    }
    return SubcommandStep::Next;
}

// The initial partition: every value an integer in 0..n (within the tolerance), the nearest
// integer taken. False after the error line or message.
bool readInitialPartition(INT4 n, std::vector<INT4>& initial, INT4& k) {
    const INT4 column = g_kmeans.init;
    const INT4 rows = mGetRCRowCtByRef(COLUMN_VARIABLE, column);
    if (rows < 1) {
        mQueueMessage(MSG_NO_DATA, ERROR_MSG);
        return false;
    }
    if (rows != n) {
        mQueueMessage(MSG_UNEQUAL_LENGTHS, ERROR_MSG);
        return false;
    }
    initial.assign(static_cast<std::size_t>(n), 0);
    INT4 largest = 0;
    for (INT4 r = 1; r <= n; ++r) {
        const double v = mColumnValue(column, r);
        const double nearest = std::floor(v + 0.5);
        if (!(v >= 0.0 && v <= n) || std::fabs(v - nearest) > kIntegerTolerance || nearest > n) {
            mPutErrorText(mStringText(MSG_ILLEGAL_INITIAL_PARTITION));
            return false;
        }
        initial[static_cast<std::size_t>(r - 1)] = static_cast<INT4>(nearest);
        largest = std::max(largest, static_cast<INT4>(nearest));
    }
    if (largest < 1) {
        mPutErrorText(mStringText(MSG_ILLEGAL_INITIAL_PARTITION));
        return false;
    }
    k = largest;
    return true;
}

bool kmeansCheckData(INT4& n, std::vector<INT4>& initial) {
    KMeansSettings& S = g_kmeans;
    if (!mCheckClusterColumns(S.columns, n))
        return false;
    if (n <= static_cast<INT4>(S.columns.size())) {
        mLinePutText("* ERROR * Must have more (nonmissing)");
        mLinePutText(" observations than variables");
        mLineEndAsError();
        mQueueMessage(0, ERROR_MSG);
        return false;
    }
    if (mClusterColumnsHaveMissing(S.columns, n)) {
        mPutErrorText(mStringText(MSG_CANNOT_HAVE_MISSING_VALUES));
        return false;
    }
    if (S.init > 0 && !readInitialPartition(n, initial, S.k))
        return false;
    if (S.k < 1) {
        mPutErrorText(mStringText(MSG_MUST_SPECIFY_NUMBER_OF_CLUSTERS));
        return false;
    }
    if (S.k > n) {
        mPutErrorText(mStringText(MSG_CANNOT_HAVE_MORE_CLUSTERS_THAN));
        return false;
    }
    return true;
}

// The nearest centroid to x (the first in number order among equal distances), for any number
// of columns.
INT4 nearestOf(const double* x, const double* centroids, INT4 k, INT4 p) {
    INT4 best = 0;
    double bestDistance = 0.0;
    for (INT4 c = 0; c < k; ++c) {
        const double* m = centroids + static_cast<std::size_t>(c) * static_cast<std::size_t>(p);
        double q = 0.0;
        for (INT4 v = 0; v < p; ++v) {
            const double d = x[v] - m[v];
            q += d * d;
        }
        if (c == 0 || q < bestDistance) {
            best = c;
            bestDistance = q;
        }
    }
    return best;
}

// The same for the usual small numbers of columns, fixed at compile time: the point's
// coordinates are passed as values (kept in registers for all the centroids), each distance
// summed in column order without a loop.
template <class... Coordinate> INT4 nearestOfPoint(const double* centroids, INT4 k, Coordinate... point) {
    constexpr std::size_t p = sizeof...(Coordinate);
    INT4 best = 0;
    double bestDistance = 0.0;
    const double* m = centroids;
    for (INT4 c = 0; c < k; ++c, m += p) {
        double q = 0.0;
        std::size_t v = 0;
        ((q += (point - m[v]) * (point - m[v]), ++v), ...);
        if (c == 0 || q < bestDistance) {
            best = c;
            bestDistance = q;
        }
    }
    return best;
}

template <std::size_t... V>
INT4 nearestOfFixed(const double* x, const double* centroids, INT4 k, std::index_sequence<V...>) {
    return nearestOfPoint(centroids, k, x[V]...);
}

INT4 nearestCentroid(const double* x, const double* centroids, INT4 k, INT4 p) {
    switch (p) {
    case 2:
        return nearestOfFixed(x, centroids, k, std::make_index_sequence<2>{});
    case 3:
        return nearestOfFixed(x, centroids, k, std::make_index_sequence<3>{});
    case 4:
        return nearestOfFixed(x, centroids, k, std::make_index_sequence<4>{});
    case 5:
        return nearestOfFixed(x, centroids, k, std::make_index_sequence<5>{});
    case 6:
        return nearestOfFixed(x, centroids, k, std::make_index_sequence<6>{});
    default:
        return nearestOf(x, centroids, k, p);
    }
}

// The squared distance from x to the centroid m, summed in column order as nearestCentroid sums
// it (the same number).
double squaredDistance(const double* x, const double* m, INT4 p) {
    double q = 0.0;
    for (INT4 v = 0; v < p; ++v) {
        const double d = x[v] - m[v];
        q += d * d;
    }
    return q;
}

// The same for a number of columns fixed at compile time, summed without a loop.
template <std::size_t... V>
double squaredDistanceFixed(const double* x, const double* m, std::index_sequence<V...>) {
    double q = 0.0;
    ((q += (x[V] - m[V]) * (x[V] - m[V])), ...);
    return q;
}

// squaredDistance for up to 12 columns without a loop.
double ownSquaredDistance(const double* x, const double* m, INT4 p) {
    switch (p) {
    case 2:
        return squaredDistanceFixed(x, m, std::make_index_sequence<2>{});
    case 3:
        return squaredDistanceFixed(x, m, std::make_index_sequence<3>{});
    case 4:
        return squaredDistanceFixed(x, m, std::make_index_sequence<4>{});
    case 5:
        return squaredDistanceFixed(x, m, std::make_index_sequence<5>{});
    case 6:
        return squaredDistanceFixed(x, m, std::make_index_sequence<6>{});
    case 7:
        return squaredDistanceFixed(x, m, std::make_index_sequence<7>{});
    case 8:
        return squaredDistanceFixed(x, m, std::make_index_sequence<8>{});
    case 9:
        return squaredDistanceFixed(x, m, std::make_index_sequence<9>{});
    case 10:
        return squaredDistanceFixed(x, m, std::make_index_sequence<10>{});
    case 11:
        return squaredDistanceFixed(x, m, std::make_index_sequence<11>{});
    case 12:
        return squaredDistanceFixed(x, m, std::make_index_sequence<12>{});
    default:
        return squaredDistance(x, m, p);
    }
}

// The squared distances from x to each of the k centroids into q, each summed in column order as
// squaredDistance sums it (the same numbers), of up to four centroids at once: their sums proceed
// side by side instead of each waiting on its last addition.
void squaredDistances(const double* x, const double* centroids, INT4 k, INT4 p, double* q) {
    const std::size_t P = static_cast<std::size_t>(p);
    INT4 c = 0;
    for (; c + 4 <= k; c += 4) {
        const double* m0 = centroids + static_cast<std::size_t>(c) * P;
        const double *m1 = m0 + P, *m2 = m1 + P, *m3 = m2 + P;
        double q0 = 0.0, q1 = 0.0, q2 = 0.0, q3 = 0.0;
        for (std::size_t v = 0; v < P; ++v) {
            const double d0 = x[v] - m0[v], d1 = x[v] - m1[v], d2 = x[v] - m2[v], d3 = x[v] - m3[v];
            q0 += d0 * d0;
            q1 += d1 * d1;
            q2 += d2 * d2;
            q3 += d3 * d3;
        }
        q[c] = q0;
        q[c + 1] = q1;
        q[c + 2] = q2;
        q[c + 3] = q3;
    }
    for (; c + 2 <= k; c += 2) {
        const double* m0 = centroids + static_cast<std::size_t>(c) * P;
        const double* m1 = m0 + P;
        double q0 = 0.0, q1 = 0.0;
        for (std::size_t v = 0; v < P; ++v) {
            const double d0 = x[v] - m0[v], d1 = x[v] - m1[v];
            q0 += d0 * d0;
            q1 += d1 * d1;
        }
        q[c] = q0;
        q[c + 1] = q1;
    }
    if (c < k)
        q[c] = squaredDistance(x, centroids + static_cast<std::size_t>(c) * P, p);
}

// How many points ahead of the one a pass looks at the next one's coordinates are fetched.
constexpr INT4 kFetchAhead = 32;

// Bounds that let a moving pass skip the distances that cannot change a point's centroid. For each
// point: an upper bound of its distance to its own centroid and a lower bound of its distance to
// every other one, set when the distances were last computed. A centroid that moved by d since a
// bound was set is at most d nearer or farther. The movement is bounded through snapshots of the
// centroids that a pass takes as it enters each block of consecutive rows: each centroid's distance
// from the snapshot of the block the pass is in, its drift, and for each block the sum of the
// distances between its successive snapshots, its travel (both rounded upwards). A point's bounds
// are set and read only while the pass is in the point's block: from a bound set when the centroid
// lay at drift d1 and the block's travel was t1 to now (d2, t2), it moved at most (t2 - t1) + d1 +
// d2. A bound set is kept less t1 - d1 (its set offset), and read plus t2 + d2 (its read offset).
// The travel sums whole passes' displacements, each from one entry into the block to the next, so
// the back-and-forth of the single moves between does not add up, as a sum of each move's distance
// would, and the drifts cover only the few moves within a block. The lower bound stands for all
// the other centroids at once, so its offsets are those of a travel and drift that bound every
// centroid's: the sum of the largest displacement between the block's snapshots, and the largest
// drift since the pass entered the block. When the upper bound is below the lower one by more than
// the rounding, every other centroid's computed distance would be larger than the own one's, so the
// point stays without a distance computed; otherwise its own distance is computed and compared
// again, and only then the others. The rounding is bounded from the data's diameter (every centroid
// lies among the points, so no distance exceeds it): that of the squared distances, of the bounds'
// sums, and of keeping the bounds in single precision (scaled by a power of two near the diameter,
// so exactly), which halves what a pass reads for every point.
class MoveBounds {
public:
    MoveBounds(const ClusterData& data, INT4 k, const double* centroids)
        : n_(data.n), k_(k), p_(data.p), drift_(static_cast<std::size_t>(k), 0.0),
          setOffset_(static_cast<std::size_t>(k), 0.0), readOffset_(static_cast<std::size_t>(k), 0.0),
          ownOffset_(static_cast<std::size_t>(k), 0.0) {
        const INT4 p = data.p;
        relative_ = 4.0 * (p + 10) * std::numeric_limits<double>::epsilon();
        double q = 0.0;
        for (INT4 v = 0; v < p; ++v) {
            double low = kInfinity, high = -kInfinity;
            for (INT4 i = 0; i < data.n; ++i) {
                low = std::min(low, data.at(i, v));
                high = std::max(high, data.at(i, v));
            }
            q += (high - low) * (high - low);
        }
        diameter_ = 1.01 * std::sqrt(q) + kTiny;
        // No bounds on data too large to square.
        enabled_ = diameter_ < 1e150;
        if (!enabled_)
            return;
        scale_ = std::ldexp(1.0, -std::ilogb(diameter_));
        upper_.assign(static_cast<std::size_t>(data.n), std::numeric_limits<float>::infinity());
        lower_.assign(static_cast<std::size_t>(data.n), -std::numeric_limits<float>::infinity());
        // Blocks of at least 8 rows a cluster, so that the snapshots take at most an eighth of the
        // data's room and a block's entry costs less than a distance a row.
        blockRows_ = std::max(kBlockRows, 8 * k);
        const std::size_t blocks = static_cast<std::size_t>((data.n - 1) / blockRows_ + 1);
        const std::size_t KP = static_cast<std::size_t>(k) * static_cast<std::size_t>(p);
        snapshots_.resize(blocks * KP);
        for (std::size_t b = 0; b < blocks; ++b)
            std::copy(centroids, centroids + KP, snapshots_.begin() + static_cast<std::ptrdiff_t>(b * KP));
        travel_.assign(blocks * static_cast<std::size_t>(k), 0.0);
        globalTravel_.assign(blocks, 0.0);
    }

    bool enabled() const { return enabled_; }

    // A pass comes to point i (every pass takes every point, in row order): the start of a block
    // takes the block's snapshot of the centroids.
    void enter(INT4 i, const double* centroids) {
        if (i != nextEntry_)
            return;
        block_ = static_cast<std::size_t>(i / blockRows_);
        nextEntry_ = i + blockRows_ < n_ ? i + blockRows_ : 0;
        snapshot(centroids);
    }

    // Whether the bounds show that point i stays in its centroid c.
    bool stays(INT4 i, INT4 c) const {
        return static_cast<double>(upper_[static_cast<std::size_t>(i)]) +
                   ownOffset_[static_cast<std::size_t>(c)] <
               static_cast<double>(lower_[static_cast<std::size_t>(i)]);
    }
    // The same from the squared distance q to its centroid c just computed, kept as the upper
    // bound when it shows it.
    bool staysAt(INT4 i, INT4 c, double q) {
        const double d = std::sqrt(q);
        if (!(d * scale_ + otherOffset_ < static_cast<double>(lower_[static_cast<std::size_t>(i)])))
            return false;
        setUpper(i, c, d);
        return true;
    }
    // Point i's distances computed: d to its centroid c, `other` to the nearest of the others.
    void set(INT4 i, INT4 c, double d, double other) {
        setUpper(i, c, d);
        lower_[static_cast<std::size_t>(i)] = static_cast<float>((other + globalSet_) * scale_);
    }

    // Centroid c moved to `after`.
    void moved(INT4 c, const double* after) {
        const double d = distanceAbove(after, snapshotOf(c));
        drift_[static_cast<std::size_t>(c)] = d;
        largestDrift_ = std::max(largestDrift_, d);
        update();
    }

private:
    static constexpr double kInfinity = std::numeric_limits<double>::infinity();
    // Distances below this are not bounded relatively: their squares may have lost digits below
    // the smallest normal number.
    static constexpr double kTiny = 1e-140;
    static constexpr INT4 kBlockRows = 1024;

    double* snapshotOf(INT4 c) {
        return &snapshots_[(block_ * static_cast<std::size_t>(k_) + static_cast<std::size_t>(c)) *
                           static_cast<std::size_t>(p_)];
    }
    // At least the distance between the points a and b: 0 only when they are the same.
    double distanceAbove(const double* a, const double* b) const {
        double q = 0.0;
        bool same = true;
        for (INT4 v = 0; v < p_; ++v) {
            q += (a[v] - b[v]) * (a[v] - b[v]);
            same = same && a[v] == b[v];
        }
        return same ? 0.0 : std::nextafter(std::sqrt(q) * (1.0 + relative_) + kTiny, kInfinity);
    }
    // The block's new snapshot, each centroid where it is now: its travels grow by the distances
    // from the last one.
    void snapshot(const double* centroids) {
        double* travel = &travel_[block_ * static_cast<std::size_t>(k_)];
        double largest = 0.0;
        for (INT4 c = 0; c < k_; ++c) {
            const std::size_t C = static_cast<std::size_t>(c);
            const double* now = centroids + C * static_cast<std::size_t>(p_);
            double* s = snapshotOf(c);
            const double d = distanceAbove(now, s);
            if (d > 0.0)
                travel[C] = std::nextafter(travel[C] + d, kInfinity);
            largest = std::max(largest, d);
            std::copy(now, now + p_, s);
            drift_[C] = 0.0;
        }
        double& global = globalTravel_[block_];
        if (largest > 0.0)
            global = std::nextafter(global + largest, kInfinity);
        largestDrift_ = 0.0;
        update();
    }
    void setUpper(INT4 i, INT4 c, double d) {
        upper_[static_cast<std::size_t>(i)] =
            static_cast<float>((d - setOffset_[static_cast<std::size_t>(c)]) * scale_);
    }
    // The offsets from the block's travels and the drifts, each rounded so that a read offset less
    // an earlier set offset covers the movement between; the margin; and the sums the tests add,
    // scaled.
    void update() {
        const double down = -kInfinity, up = kInfinity;
        const double* travel = &travel_[block_ * static_cast<std::size_t>(k_)];
        const double global = globalTravel_[block_];
        globalSet_ = std::nextafter(global - largestDrift_, down);
        const double globalRead = std::nextafter(global + largestDrift_, up);
        largestOffset_ = std::max(largestOffset_, globalRead);
        for (INT4 c = 0; c < k_; ++c) {
            const std::size_t C = static_cast<std::size_t>(c);
            setOffset_[C] = std::nextafter(travel[C] - drift_[C], down);
            readOffset_[C] = std::nextafter(travel[C] + drift_[C], up);
            largestOffset_ = std::max(largestOffset_, readOffset_[C]);
        }
        // Twice the error of a computed distance against the true one (at the bound's start and
        // now), on both sides; the rounding of the bounds' sums, whose terms are below the diameter
        // plus the largest offset so far (every offset kept lies within it); and that of the two
        // bounds to single precision, relative and below the smallest normal number.
        const double margin = 4.0 * (relative_ * diameter_ + kTiny) +
                              32.0 * std::numeric_limits<double>::epsilon() * (diameter_ + largestOffset_) +
                              0x1p-22 * (diameter_ + largestOffset_) + 0x1p-147 / scale_;
        otherOffset_ = (globalRead + margin) * scale_;
        for (INT4 c = 0; c < k_; ++c)
            ownOffset_[static_cast<std::size_t>(c)] =
                (readOffset_[static_cast<std::size_t>(c)] + globalRead + margin) * scale_;
    }

    INT4 n_, k_, p_;
    bool enabled_ = false;
    double relative_ = 0.0;
    double diameter_ = 0.0;
    double scale_ = 1.0;
    INT4 blockRows_ = kBlockRows;
    INT4 nextEntry_ = 0;
    std::size_t block_ = 0;
    double largestDrift_ = 0.0, globalSet_ = 0.0, otherOffset_ = 0.0, largestOffset_ = 0.0;
    std::vector<float> upper_, lower_;
    // For every block: the snapshot, the travels and the travel that bounds them all.
    std::vector<double> snapshots_, travel_, globalTravel_;
    // For the block the pass is in.
    std::vector<double> drift_, setOffset_, readOffset_, ownOffset_;
};

} // namespace

bool mKMeansPartition(const ClusterData& data, INT4 k, const std::vector<INT4>& initial,
                      std::vector<INT4>& membership, INT4& passes, INT4 maxPasses, bool* settled) {
    const INT4 n = data.n, p = data.p;
    const std::size_t P = static_cast<std::size_t>(p);
    std::vector<double> centroid(static_cast<std::size_t>(k) * P, 0.0);
    std::vector<INT4> count(static_cast<std::size_t>(k), 0);
    membership.assign(static_cast<std::size_t>(n), 0);
    passes = 0;
    if (initial.empty()) {
        for (INT4 c = 0; c < k; ++c)
            for (INT4 v = 0; v < p; ++v)
                centroid[static_cast<std::size_t>(c) * P + v] = data.at(c, v);
    } else {
        for (INT4 i = 0; i < n; ++i) {
            const INT4 c = initial[static_cast<std::size_t>(i)];
            if (c == 0)
                continue;
            ++count[static_cast<std::size_t>(c - 1)];
            for (INT4 v = 0; v < p; ++v)
                centroid[static_cast<std::size_t>(c - 1) * P + v] += data.at(i, v);
        }
        for (INT4 c = 0; c < k; ++c) {
            if (count[static_cast<std::size_t>(c)] == 0) {
                mPutErrorText(mStringText(MSG_THE_INITIALIZATION_COLUMN_MUST_CONTAIN));
                mLineSkip(10);
                mLinePutText("consecutive integers beginning at 1 and may");
                mLineEnd();
                mLineSkip(10);
                mLinePutText("include 0, though not necessarily ordered.");
                mLineEndAsError();
                return false;
            }
            for (INT4 v = 0; v < p; ++v)
                centroid[static_cast<std::size_t>(c) * P + v] /= count[static_cast<std::size_t>(c)];
        }
    }
    auto nearest = [&](INT4 i) {
        return nearestCentroid(&data.values[static_cast<std::size_t>(i) * P], centroid.data(), k, p);
    };
    // First assignment, then the centroids as the means of their clusters.
    std::fill(count.begin(), count.end(), 0);
    for (INT4 i = 0; i < n; ++i) {
        mBreakPoint(int64_t{k} * p);
        const INT4 c = nearest(i);
        membership[static_cast<std::size_t>(i)] = c + 1;
        ++count[static_cast<std::size_t>(c)];
    }
    std::fill(centroid.begin(), centroid.end(), 0.0);
    for (INT4 i = 0; i < n; ++i) {
        const std::size_t c = static_cast<std::size_t>(membership[static_cast<std::size_t>(i)] - 1);
        for (INT4 v = 0; v < p; ++v)
            centroid[c * P + v] += data.at(i, v);
    }
    for (INT4 c = 0; c < k; ++c)
        if (count[static_cast<std::size_t>(c)] > 0)
            for (INT4 v = 0; v < p; ++v)
                centroid[static_cast<std::size_t>(c) * P + v] /= count[static_cast<std::size_t>(c)];
    // Moving passes, each move updating the two centroids concerned.
    MoveBounds bounds(data, k, centroid.data());
    std::vector<double> q(static_cast<std::size_t>(k));
    // The nearest centroid to point i, which is in `from`: the first in number order among equal
    // distances, as nearestCentroid finds it, computing only the distances the bounds leave.
    const auto nearestBounded = [&](INT4 i, INT4 from, const double* x) {
        if (bounds.stays(i, from)) {
            mBreakPoint(1);
            return from;
        }
        const double qOwn = ownSquaredDistance(x, &centroid[static_cast<std::size_t>(from) * P], p);
        if (bounds.staysAt(i, from, qOwn)) {
            mBreakPoint(p);
            return from;
        }
        mBreakPoint(int64_t{k} * p);
        squaredDistances(x, centroid.data(), k, p, q.data());
        INT4 best = 0;
        for (INT4 c = 1; c < k; ++c)
            if (q[static_cast<std::size_t>(c)] < q[static_cast<std::size_t>(best)])
                best = c;
        double other = std::numeric_limits<double>::infinity();
        for (INT4 c = 0; c < k; ++c)
            if (c != best)
                other = std::min(other, q[static_cast<std::size_t>(c)]);
        bounds.set(i, best, std::sqrt(q[static_cast<std::size_t>(best)]), std::sqrt(other));
        return best;
    };
    bool changed = true;
    while (changed && passes < maxPasses) {
        changed = false;
        ++passes;
        for (INT4 i = 0; i < n; ++i) {
            if (bounds.enabled())
                bounds.enter(i, centroid.data());
            // The point a few rows on is fetched now: with the bounds, the points whose distances
            // are computed are scattered, which the processor does not foresee.
            if (i + kFetchAhead < n) {
                const char* ahead = reinterpret_cast<const char*>(
                    &data.values[static_cast<std::size_t>(i + kFetchAhead) * P]);
                for (std::size_t byte = 0; byte < P * sizeof(double); byte += 64)
                    __builtin_prefetch(ahead + byte);
            }
            const INT4 from = membership[static_cast<std::size_t>(i)] - 1;
            const double* x = &data.values[static_cast<std::size_t>(i) * P];
            INT4 to = from;
            if (bounds.enabled()) {
                to = nearestBounded(i, from, x);
            } else {
                mBreakPoint(int64_t{k} * p);
                to = nearest(i);
            }
            if (to == from)
                continue;
            const double na = count[static_cast<std::size_t>(from)];
            const double m = na - 1.0;
            double* a = &centroid[static_cast<std::size_t>(from) * P];
            if (m != 0.0)
                for (INT4 v = 0; v < p; ++v)
                    a[v] = (na * a[v] - x[v]) / m;
            if (bounds.enabled())
                bounds.moved(from, a);
            count[static_cast<std::size_t>(from)] -= 1;
            const double nb = count[static_cast<std::size_t>(to)];
            double* b = &centroid[static_cast<std::size_t>(to) * P];
            for (INT4 v = 0; v < p; ++v)
                b[v] = (nb * b[v] + x[v]) / (nb + 1.0);
            if (bounds.enabled())
                bounds.moved(to, b);
            count[static_cast<std::size_t>(to)] += 1;
            membership[static_cast<std::size_t>(i)] = to + 1;
            changed = true;
        }
    }
    if (settled != nullptr)
        *settled = !changed;
    return true;
}

void mReadKMeans() {
    g_kmeans = KMeansSettings{};
    KMeansSettings& S = g_kmeans;
    mSetSeverityLevel(3);
    S.brief = mGetBriefLevel();
    const INT4 count = mGetArgCount();
    if (count < 2) {
        mQueueMessage(MSG_TOO_FEW_ARGUMENTS, ERROR_MSG);
        S.failed = true;
        return;
    }
    INT4 matrix = 0;
    if (!mReadClusterCommand(S.columns, matrix, kKmeansWords, kKmeansCodes, 6, kKmeansMaxSubcommandLines,
                             takeKmeansKeyword))
        S.failed = true;
}

void mRunKMeans() {
    KMeansSettings& S = g_kmeans;
    mImportantOutput();
    if (S.failed || mGetErrorCount() > 0)
        return;
    // The user's break may stop the clustering until its results are printed and stored.
    CmBreakableWork breakable;
    INT4 n = 0;
    std::vector<INT4> initial;
    if (!kmeansCheckData(n, initial))
        return;
    const double p = static_cast<double>(S.columns.size());
    if (!mClusterWorkFits(static_cast<double>(n) * (p + 2) + (S.k + 1.0) * (p + S.k + 4)))
        return;
    ClusterData data;
    mLoadClusterData(S.columns, n, data);
    data.standardise = S.standardise;
    if (S.standardise) {
        if (!mComputeColumnScales(data))
            return;
        mStandardiseClusterData(data);
    }
    std::vector<INT4> membership;
    INT4 passes = 0;
    bool settled = true;
    if (!mKMeansPartition(data, S.k, initial, membership, passes, kMaxKMeansPasses, &settled))
        return;
    PartitionStats stats;
    mComputePartitionStats(data, S.k, membership, stats);
    mSetClusterTitle(STR_TITLE_KMEANS, S.columns, 0);
    // The partition of the last pass allowed is no settled one: the user is told.
    static_assert(kMaxKMeansPasses == 500, "the note names the last pass");
    if (!settled)
        mPutClusterNote("* NOTE * Observations still moved in the 500th pass",
                        "         The partition is that of the 500th pass");
    if (S.brief > 0) {
        if (S.standardise) {
            mLineEnd();
            mLinePutText("Standardized Variables");
        }
        mPrintFinalPartition(data, S.columns, stats);
    }
    breakable.mEnd();
    if (S.membership > 0 && !mStoreMembership(S.membership, membership))
        return;
    if (!S.distanceColumns.empty()) {
        if (static_cast<INT4>(S.distanceColumns.size()) == S.k) {
            if (!mStoreCentroidDistances(S.distanceColumns, data, stats))
                return;
        } else {
            mPutClusterNote("* NOTE * Wrong number of distance columns",
                            "         Distances cannot be saved");
        }
    }
}
