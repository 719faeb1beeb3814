// The agglomeration keeps each row's smallest distance instead of scanning the whole triangle at
// every step. It must make the same merges in the same order, at the same levels bit for bit, as
// the plain scan (the smallest live distance, among equals the pair scanned last), also on data
// full of equal distances and with linkages whose updates can fall below zero.
#include "stats/cluster/cluster_core.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// The plain scan: every step looks at every live pair, then applies the same update.
void plainAgglomerate(INT4 linkage, INT4 m, std::vector<double> D, std::vector<INT4>& survivor,
                      std::vector<INT4>& absorbed, std::vector<double>& level) {
    std::vector<double> sizes(static_cast<std::size_t>(m), 1.0);
    auto entry = [&](INT4 x, INT4 y) -> double& {
        return D[mLowerPackedIndex(std::max(x, y), std::min(x, y))];
    };
    for (INT4 s = 1; s < m; ++s) {
        double best = -1.0;
        INT4 I = 0, J = 0;
        for (INT4 i = 2; i <= m; ++i)
            for (INT4 j = 1; j < i; ++j) {
                const double d = entry(i, j);
                if (d >= 0.0 && (best < 0.0 || d <= best)) {
                    best = d;
                    I = i;
                    J = j;
                }
            }
        if (I == 0)
            break;
        const double nI = sizes[static_cast<std::size_t>(I - 1)], nJ = sizes[static_cast<std::size_t>(J - 1)];
        for (INT4 c = 1; c <= m; ++c) {
            const double nc = sizes[static_cast<std::size_t>(c - 1)];
            if (c == I || c == J || nc == 0)
                continue;
            const double dIc = entry(I, c), dJc = entry(J, c);
            double d = 0.0;
            switch (linkage) {
            case LINK_AVERAGE:
                d = (nJ * dJc + nI * dIc) / (nI + nJ);
                break;
            case LINK_CENTROID:
                d = (nJ * dJc + nI * dIc) / (nI + nJ) - nI * nJ * best / ((nI + nJ) * (nI + nJ));
                break;
            case LINK_COMPLETE:
                d = std::max(dIc, dJc);
                break;
            case LINK_MCQUITTY:
                d = 0.5 * (dIc + dJc);
                break;
            case LINK_MEDIAN:
                d = 0.5 * (dIc + dJc) - 0.25 * best;
                break;
            case LINK_SINGLE:
                d = std::min(dIc, dJc);
                break;
            default:
                d = ((nc + nJ) * dJc + (nI + nc) * dIc - nc * best) / (nI + nJ + nc);
                break;
            }
            entry(J, c) = d;
        }
        for (INT4 c = 1; c <= m; ++c)
            if (c != I)
                entry(I, c) = -1.0;
        survivor.push_back(J);
        absorbed.push_back(I);
        level.push_back(best);
        sizes[static_cast<std::size_t>(J - 1)] = nI + nJ;
        sizes[static_cast<std::size_t>(I - 1)] = 0;
    }
}

// Manhattan distances between points of a small grid (many equal distances), or squared
// Euclidean distances between scattered points.
std::vector<double> distances(INT4 m, bool grid, double& dmax) {
    std::vector<double> x(static_cast<std::size_t>(2 * m));
    uint32_t state = 12345;
    for (double& v : x) {
        state = state * 1664525u + 1013904223u;
        v = grid ? static_cast<double>(state >> 29) : static_cast<double>(state >> 8) / 16777216.0;
    }
    std::vector<double> D(mPackedSize(m));
    dmax = 0.0;
    for (INT4 i = 2; i <= m; ++i)
        for (INT4 j = 1; j < i; ++j) {
            const double a = x[2 * (i - 1)] - x[2 * (j - 1)], b = x[2 * i - 1] - x[2 * j - 1];
            const double d = grid ? std::fabs(a) + std::fabs(b) : a * a + b * b;
            D[mLowerPackedIndex(i, j)] = d;
            dmax = std::max(dmax, d);
        }
    return D;
}

TEST(AgglomerationOrder, SameMergesAsThePlainScan) {
    // 200 objects: most steps run over more live clusters than the rows fetched ahead
    for (const INT4 m : {90, 200})
        for (const bool grid : {true, false})
            for (INT4 linkage = LINK_AVERAGE; linkage <= LINK_WARD; ++linkage) {
                double dmax = 0.0;
                std::vector<double> D = distances(m, grid, dmax);
                std::vector<INT4> survivor, absorbed;
                std::vector<double> level;
                plainAgglomerate(linkage, m, D, survivor, absorbed, level);
                Agglomeration a;
                mAgglomerate(linkage, m, D, dmax, 1, kNoSimilarityLevel, a);
                ASSERT_EQ(survivor.size(), static_cast<std::size_t>(m - 1)) << linkage;
                for (std::size_t s = 0; s < survivor.size(); ++s) {
                    ASSERT_EQ(a.survivor[s], survivor[s])
                        << "m " << m << " linkage " << linkage << " grid " << grid << " step " << s;
                    ASSERT_EQ(a.absorbed[s], absorbed[s])
                        << "linkage " << linkage << " grid " << grid << " step " << s;
                    ASSERT_EQ(std::signbit(a.level[s]), std::signbit(level[s]));
                    ASSERT_EQ(a.level[s], level[s])
                        << "linkage " << linkage << " grid " << grid << " step " << s;
                }
                // Cut at 7 clusters: each object in the cluster its steps joined it to, numbered
                // in the order of the clusters' smallest objects.
                const INT4 k = 7;
                std::vector<INT4> expected(static_cast<std::size_t>(m));
                for (INT4 i = 0; i < m; ++i)
                    expected[static_cast<std::size_t>(i)] = i + 1;
                for (INT4 s = 0; s < m - k; ++s)
                    for (INT4& member : expected)
                        if (member == absorbed[static_cast<std::size_t>(s)])
                            member = survivor[static_cast<std::size_t>(s)];
                std::vector<INT4> number(static_cast<std::size_t>(m) + 1, 0);
                INT4 next = 0;
                for (INT4& member : expected) {
                    if (number[static_cast<std::size_t>(member)] == 0)
                        number[static_cast<std::size_t>(member)] = ++next;
                    member = number[static_cast<std::size_t>(member)];
                }
                std::vector<double> again = distances(m, grid, dmax);
                Agglomeration cut;
                mAgglomerate(linkage, m, again, dmax, k, kNoSimilarityLevel, cut);
                ASSERT_EQ(cut.k, k);
                ASSERT_EQ(cut.membership, expected)
                    << "m " << m << " linkage " << linkage << " grid " << grid;
            }
}

} // namespace
