// The dendrogram's leaf order and lines: every cluster's leaves side by side in the order, the
// smaller block moving next to the larger, bars between the clusters' midpoints and verticals
// down to each child's previous merge; the tree's height by linkage.
#include "stats/cluster/dendrogram_layout.h"

#include <gtest/gtest.h>

namespace {

Agglomeration layoutSteps(std::vector<INT4> J, std::vector<INT4> I, std::vector<double> level) {
    Agglomeration a;
    a.survivor = std::move(J);
    a.absorbed = std::move(I);
    a.level = std::move(level);
    return a;
}

TEST(DendrogramLayout, LeafOrderKeepsClustersTogether) {
    struct Case {
        INT4 n;
        std::vector<INT4> J, I;
        std::vector<INT4> order;
    };
    const Case cases[] = {
        {3, {1, 1}, {3, 2}, {1, 3, 2}},          // 3 moves next to 1, then 2 stays at the right
        {4, {1, 2, 1}, {3, 4, 2}, {1, 3, 2, 4}}, // two pairs, then joined
        {4, {2, 1, 1}, {3, 4, 2}, {1, 4, 2, 3}}, // the pair 2 3 is the larger: 1 4 goes before it
        {4, {3, 1, 1}, {4, 3, 2}, {2, 1, 3, 4}}, // a single leaf moves before the larger block
        {5, {1, 2, 2, 1}, {5, 3, 4, 2}, {1, 5, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        const Agglomeration a = layoutSteps(c.J, c.I, std::vector<double>(c.J.size(), 1.0));
        EXPECT_EQ(mOrderDendrogramLeaves(c.n, a), c.order) << "n " << c.n;
    }
}

TEST(DendrogramLayout, LinesRiseFromEachChildsPreviousMerge) {
    // 1 and 3 at 1.0, then 2 at 2.5: leaves 1 3 2 at x = 1 2 3
    const Agglomeration a = layoutSteps({1, 1}, {3, 2}, {1.0, 2.5});
    const std::vector<INT4> order = mOrderDendrogramLeaves(3, a);
    const std::vector<DendrogramLine> want = {
        {1, 1.0, 2, 1.0},   {1, 1.0, 1, 0.0},     {2, 1.0, 2, 0.0},
        {1.5, 2.5, 3, 2.5}, {1.5, 2.5, 1.5, 1.0}, {3, 2.5, 3, 0.0},
    };
    EXPECT_EQ(mDendrogramLines(3, a, order), want);
}

TEST(DendrogramLayout, HeightIsTheLastOrTheLargestLevel) {
    const Agglomeration a = layoutSteps({1, 1}, {3, 2}, {2.0, 1.5}); // a reversal, as centroid can give
    EXPECT_DOUBLE_EQ(mDendrogramHeight(LINK_SINGLE, a), 1.5);
    EXPECT_DOUBLE_EQ(mDendrogramHeight(LINK_CENTROID, a), 2.0);
    EXPECT_DOUBLE_EQ(mDendrogramHeight(LINK_WARD, a), 2.0);
}

} // namespace
