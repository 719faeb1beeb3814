// The dendrogram that CLUO and CLUV request with DEND: one graph whose line records are the
// branches of every step, its leaves' axis and its height axis titled by the axis mode.
#include "graph/graph_request.h"
#include "stats/cluster/register.h"
#include "support/dist_session.h"

#include <gtest/gtest.h>

namespace ksxtest {
namespace {

class DendrogramRequestTest : public DistSessionTest {
protected:
    void SetUp() override {
        DistSessionTest::SetUp();
        mRegisterClusterCommands();
        mResetGraphRequests();
        setColumn(1, {1, 2, 6, 7, 15});
        setColumn(2, {1, 1, 5, 6, 14});
    }
};

std::string axisTitle(const DrawnGraph& g, INT4 axis) {
    for (const GraphRecord& r : g.records)
        if (r.code == GREC_AXIS && !r.values.empty() && r.values[0] == axis)
            for (const GraphItem& i : r.items)
                if (!i.text.empty())
                    return i.text;
    return {};
}

TEST_F(DendrogramRequestTest, CommandsDrawTheTreeOnlyWithDend) {
    struct Case {
        std::vector<std::string> lines;
        std::size_t graphs;
        const char *leafTitle, *heightTitle;
        INT4 leaves;
    };
    const Case cases[] = {
        {{"CLUO C1 C2"}, 0, "", "", 0},
        {{"CLUO C1 C2;", "DEND."}, 1, "Observations", "Similarity", 5},
        {{"CLUO C1 C2;", "DEND;", "YDIS."}, 1, "Observations", "Distance", 5},
        {{"CLUV C1 C2;", "DEND."}, 1, "Variables", "Similarity", 2},
    };
    for (const Case& c : cases) {
        mResetGraphRequests();
        const std::string out = joined(run(c.lines));
        const std::vector<DrawnGraph>& g = mDrawnGraphs();
        ASSERT_EQ(g.size(), c.graphs) << out;
        if (c.graphs == 0)
            continue;
        EXPECT_EQ(axisTitle(g[0], 1), c.leafTitle);
        EXPECT_EQ(axisTitle(g[0], 2), c.heightTitle);
        INT4 lines = 0;
        for (const GraphRecord& r : g[0].records)
            lines += r.code == GREC_LINES ? 1 : 0;
        EXPECT_EQ(lines, 3 * (c.leaves - 1)) << out; // a bar and two verticals per step
    }
}

} // namespace
} // namespace ksxtest
