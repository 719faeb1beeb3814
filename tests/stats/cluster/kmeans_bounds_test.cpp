// The k-means passes skip the distances that bounds show cannot change a point's cluster. The
// partition and the number of passes must be those of passes that compute every distance: on
// points of a small grid (many equal distances, where the first centroid in number order wins),
// on scattered points, with many clusters, on grid points moved by tiny amounts (distances equal to
// a few digits beyond the bounds' single precision), and on points so tiny that their squared
// distances lose digits below the smallest normal number or so far from 0 that their differences
// keep few digits.
#include "stats/cluster/cluster_core.h"
#include "stats/cluster/kmeans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// MacQueen's passes computing every distance, from the first k rows as centroids, up to
// `maxPasses` of them.
std::vector<INT4> plainKMeans(const ClusterData& data, INT4 k, INT4& passes, INT4 maxPasses = 1 << 30) {
    const INT4 n = data.n, p = data.p;
    std::vector<double> centroid(static_cast<std::size_t>(k * p));
    std::vector<INT4> count(static_cast<std::size_t>(k), 0), member(static_cast<std::size_t>(n));
    for (INT4 c = 0; c < k; ++c)
        for (INT4 v = 0; v < p; ++v)
            centroid[static_cast<std::size_t>(c * p + v)] = data.at(c, v);
    const auto nearest = [&](INT4 i) {
        INT4 best = 0;
        double bestQ = 0.0;
        for (INT4 c = 0; c < k; ++c) {
            double q = 0.0;
            for (INT4 v = 0; v < p; ++v) {
                const double d = data.at(i, v) - centroid[static_cast<std::size_t>(c * p + v)];
                q += d * d;
            }
            if (c == 0 || q < bestQ) {
                best = c;
                bestQ = q;
            }
        }
        return best;
    };
    for (INT4 i = 0; i < n; ++i) {
        member[static_cast<std::size_t>(i)] = nearest(i);
        ++count[static_cast<std::size_t>(member[static_cast<std::size_t>(i)])];
    }
    std::fill(centroid.begin(), centroid.end(), 0.0);
    for (INT4 i = 0; i < n; ++i)
        for (INT4 v = 0; v < p; ++v)
            centroid[static_cast<std::size_t>(member[static_cast<std::size_t>(i)] * p + v)] += data.at(i, v);
    for (INT4 c = 0; c < k; ++c)
        for (INT4 v = 0; v < p; ++v)
            if (count[static_cast<std::size_t>(c)] > 0)
                centroid[static_cast<std::size_t>(c * p + v)] /= count[static_cast<std::size_t>(c)];
    passes = 0;
    for (bool changed = true; changed && passes < maxPasses;) {
        changed = false;
        ++passes;
        for (INT4 i = 0; i < n; ++i) {
            const INT4 to = nearest(i), from = member[static_cast<std::size_t>(i)];
            if (to == from)
                continue;
            const double na = count[static_cast<std::size_t>(from)], nb = count[static_cast<std::size_t>(to)];
            for (INT4 v = 0; v < p; ++v) {
                double& a = centroid[static_cast<std::size_t>(from * p + v)];
                if (na - 1.0 != 0.0)
                    a = (na * a - data.at(i, v)) / (na - 1.0);
                double& b = centroid[static_cast<std::size_t>(to * p + v)];
                b = (nb * b + data.at(i, v)) / (nb + 1.0);
            }
            --count[static_cast<std::size_t>(from)];
            ++count[static_cast<std::size_t>(to)];
            member[static_cast<std::size_t>(i)] = to;
            changed = true;
        }
    }
    for (INT4& m : member)
        ++m;
    return member;
}

ClusterData points(INT4 n, INT4 p, bool grid, double scale, double shift, double jitter) {
    ClusterData data;
    data.n = n;
    data.p = p;
    uint32_t state = 987654321;
    uint32_t offsets = 123456789;
    for (INT4 i = 0; i < n * p; ++i) {
        state = state * 1664525u + 1013904223u;
        offsets = offsets * 22695477u + 1u;
        // points on or near a grid of four values a column, off it by up to `jitter`
        const double offset = jitter * static_cast<double>(offsets >> 8) / 16777216.0;
        data.values.push_back(
            (grid ? static_cast<double>(state >> 30) : static_cast<double>(state >> 8) / 65536.0) * scale +
            shift + offset);
    }
    return data;
}

TEST(KMeansBounds, SamePartitionAndPassesAsComputingEveryDistance) {
    struct Case {
        INT4 n, p, k;
        bool grid;
        double scale = 1.0, shift = 0.0, jitter = 0.0;
    };
    const Case cases[] = {{3000, 2, 3, true},
                          {3000, 3, 5, true},
                          {4000, 2, 4, false},
                          {4000, 7, 5, false},
                          {2000, 4, 17, false},
                          {500, 1, 1, false},
                          {3000, 3, 4, false, 1e-152},
                          {3000, 2, 3, true, 1e-160},
                          {3000, 3, 5, false, 1e-9, 1e6},
                          {3000, 2, 3, true, 1.0, 0.0, 1e-14},
                          {3000, 3, 5, true, 1.0, 0.0, 1e-12}};
    for (const Case& c : cases) {
        const ClusterData data = points(c.n, c.p, c.grid, c.scale, c.shift, c.jitter);
        INT4 plainPasses = 0, passes = 0;
        const std::vector<INT4> expected = plainKMeans(data, c.k, plainPasses);
        std::vector<INT4> membership;
        bool settled = false;
        ASSERT_TRUE(mKMeansPartition(data, c.k, {}, membership, passes, kMaxKMeansPasses, &settled));
        EXPECT_TRUE(settled);
        EXPECT_EQ(membership, expected) << c.n << " x " << c.p << ", k = " << c.k;
        EXPECT_EQ(passes, plainPasses) << c.n << " x " << c.p << ", k = " << c.k;
    }
}

// A pass that still moves something is followed by another only up to the bound: the partition
// is that of as many passes computing every distance, stopped in the middle of the centroids'
// movements (where the bounds are widest).
TEST(KMeansBounds, StopsAfterTheMostPassesWithThePartitionOfThosePasses) {
    const ClusterData grid = points(3000, 2, true, 1.0, 0.0, 0.0);
    const ClusterData scattered = points(4000, 7, false, 1.0, 0.0, 0.0);
    struct Case {
        const ClusterData* data;
        INT4 k, maxPasses;
    };
    const Case cases[] = {
        {&grid, 3, 1}, {&grid, 3, 2}, {&scattered, 5, 1}, {&scattered, 5, 3}, {&scattered, 5, 6}};
    for (const Case& c : cases) {
        INT4 plainPasses = 0, unbounded = 0, passes = 0;
        plainKMeans(*c.data, c.k, unbounded);
        ASSERT_GT(unbounded, c.maxPasses) << "the case must still move after its bound";
        const std::vector<INT4> expected = plainKMeans(*c.data, c.k, plainPasses, c.maxPasses);
        std::vector<INT4> membership;
        bool settled = true;
        ASSERT_TRUE(mKMeansPartition(*c.data, c.k, {}, membership, passes, c.maxPasses, &settled));
        EXPECT_EQ(passes, c.maxPasses);
        EXPECT_FALSE(settled) << "a stopped clustering is not a settled one";
        EXPECT_EQ(membership, expected)
            << c.data->p << " columns, k = " << c.k << ", " << c.maxPasses << " passes";
    }
}

} // namespace
