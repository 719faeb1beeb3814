// The dendrogram's drawing plan: the step matrix aligned to the leaf order, and the graphs, parts
// and lines of a tree for each page mode and cut, including ties in the levels, final clusters of
// one object and a tree that is not cut.
#include "stats/cluster/dendrogram_steps.h"

#include <gtest/gtest.h>

namespace {

using L = DendrogramLine;

Agglomeration steps(std::vector<INT4> J, std::vector<INT4> I, std::vector<double> level,
                    std::vector<INT4> membership) {
    Agglomeration a;
    a.survivor = std::move(J);
    a.absorbed = std::move(I);
    a.level = std::move(level);
    a.membership = std::move(membership);
    a.k = 0;
    for (INT4 g : a.membership)
        a.k = std::max(a.k, g);
    return a;
}

TEST(DendrogramSteps, StepMatrixRowsFollowTheLeafOrder) {
    // 1 and 3 at 1.0, then 2: leaves 1 3 2; the rows hold the entries of objects 1, 3 and 2
    const Agglomeration a = steps({1, 1}, {3, 2}, {1.0, 2.5}, {1, 1, 1});
    DendrogramWork w;
    ASSERT_TRUE(mInitDendrogramWork(3, a, w));
    EXPECT_EQ(w.w, (std::vector<INT4>{1, 3, 2, 1, 1, 0, 2, 0, 1}));
    EXPECT_EQ(mFirstLeafOfCluster(w, 2, 3), 1); // object 3 joined 1 at the first step
    EXPECT_EQ(mFirstLeafOfCluster(w, 3, 3), 3);
    EXPECT_DOUBLE_EQ(mChildLevel(w, 1, 3), 1.0);
    EXPECT_DOUBLE_EQ(mChildLevel(w, 3, 3), 0.0);
}

struct PartWant {
    INT4 first, last, group, top;
    std::vector<L> lines;
};
struct GraphWant {
    double xLow, xHigh;
    std::vector<PartWant> parts;
    std::vector<L> above;
};

TEST(DendrogramSteps, GraphsPartsAndLines) {
    struct Case {
        const char* name;
        INT4 n;
        Agglomeration a;
        INT4 pageMode;
        std::vector<GraphWant> graphs;
    };
    const Agglomeration three = steps({1, 1}, {3, 2}, {1.0, 2.5}, {1, 1, 1});
    const Agglomeration threeCut = steps({1, 1}, {3, 2}, {1.0, 2.5}, {1, 2, 1});
    const Agglomeration threeSingles = steps({1, 1}, {3, 2}, {1.0, 2.5}, {1, 3, 2});
    const Agglomeration ties = steps({1, 3, 1}, {2, 4, 3}, {1.0, 1.0, 1.0}, {1, 1, 1, 1});
    const L wholeThree[] = {{1, 1, 2, 1},       {1, 1, 1, 0},       {2, 1, 2, 0},
                            {1.5, 2.5, 3, 2.5}, {1.5, 2.5, 1.5, 1}, {3, 2.5, 3, 0}};
    const std::vector<L> whole(std::begin(wholeThree), std::end(wholeThree));
    const std::vector<L> firstPart = {
        {1, 1, 2, 1}, {1, 1, 1, 0}, {2, 1, 2, 0}, {1.5, 2.5, 1.5, 2.5}, {1.5, 2.5, 1.5, 1}};
    const std::vector<L> secondPart = {{3, 2.5, 3, 2.5}, {3, 2.5, 3, 0}};
    const Case cases[] = {
        {"not cut", 3, three, 1, {{0.5, 3.5, {{1, 3, 1, 3, whole}}, {}}}},
        {"not cut, one graph per cluster", 3, three, 2, {{0.5, 3.5, {{1, 3, 1, 3, whole}}, {}}}},
        {"two clusters on one page",
         3,
         threeCut,
         1,
         {{0.5,
           3.5,
           {{1, 2, 1, 3, firstPart}, {3, 3, 2, 3, secondPart}},
           {{1.5, 2.5, 3, 2.5}, {1.5, 2.5, 1.5, 1}}}}},
        {"two clusters, one graph each",
         3,
         threeCut,
         2,
         {{0.5, 2.5, {{1, 2, 1, 3, firstPart}}, {}}, {2.5, 3.5, {{3, 3, 2, 3, secondPart}}, {}}}},
        {"every object a cluster: single leaves rise to their merge",
         3,
         threeSingles,
         1,
         {{0.5,
           3.5,
           {{1, 1, 1, 2, {{1, 1, 1, 1}, {1, 1, 1, 0}}},
            {2, 2, 2, 2, {{2, 1, 2, 1}, {2, 1, 2, 0}}},
            {3, 3, 3, 3, {{3, 2.5, 3, 2.5}, {3, 2.5, 3, 0}}}},
           {{1, 1, 2, 1}, {1.5, 2.5, 3, 2.5}, {1.5, 2.5, 1.5, 1}}}}},
        {"ties: the verticals between equal levels have no length",
         4,
         ties,
         1,
         {{0.5,
           4.5,
           {{1,
             4,
             1,
             4,
             {{1, 1, 2, 1},
              {1, 1, 1, 0},
              {2, 1, 2, 0},
              {3, 1, 4, 1},
              {3, 1, 3, 0},
              {4, 1, 4, 0},
              {1.5, 1, 3.5, 1},
              {1.5, 1, 1.5, 1},
              {3.5, 1, 3.5, 1}}}},
           {}}}},
    };
    for (const Case& c : cases) {
        DendrogramWork w;
        ASSERT_TRUE(mInitDendrogramWork(c.n, c.a, w)) << c.name;
        const std::vector<DendrogramGraph> got = mPlanDendrogramGraphs(w, c.a.k, c.pageMode);
        ASSERT_EQ(got.size(), c.graphs.size()) << c.name;
        for (std::size_t g = 0; g < got.size(); ++g) {
            const GraphWant& want = c.graphs[g];
            EXPECT_DOUBLE_EQ(got[g].xLow, want.xLow) << c.name;
            EXPECT_DOUBLE_EQ(got[g].xHigh, want.xHigh) << c.name;
            EXPECT_EQ(got[g].above, want.above) << c.name;
            ASSERT_EQ(got[g].parts.size(), want.parts.size()) << c.name;
            for (std::size_t p = 0; p < want.parts.size(); ++p) {
                const DendrogramPart& part = got[g].parts[p];
                EXPECT_EQ(part.first, want.parts[p].first) << c.name << " part " << p;
                EXPECT_EQ(part.last, want.parts[p].last) << c.name << " part " << p;
                EXPECT_EQ(part.group, want.parts[p].group) << c.name << " part " << p;
                EXPECT_EQ(part.top, want.parts[p].top) << c.name << " part " << p;
                EXPECT_EQ(part.lines, want.parts[p].lines) << c.name << " part " << p;
            }
        }
    }
}

TEST(DendrogramSteps, NoGraphForFewerThanTwoObjects) {
    DendrogramWork w;
    ASSERT_TRUE(mInitDendrogramWork(1, steps({}, {}, {}, {1}), w));
    EXPECT_TRUE(mPlanDendrogramGraphs(w, 1, 1).empty());
}

} // namespace
