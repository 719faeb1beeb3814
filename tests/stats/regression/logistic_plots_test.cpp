// The diagnostic plots of BLOG: one scatter plot per requested subcommand, in the table's order,
// with the titles, axis labels and one point per pattern; none when the model has only factors.
#include "graph/requests/graph_request.h"
#include "stats/regression/regression_session.h"
#include "worksheet/cell_store.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace ksxtest;

namespace {

class LogisticPlotsTest : public RegressionSessionTest {
protected:
    void SetUp() override {
        RegressionSessionTest::SetUp();
        mResetGraphRequests();
        setColumn(1, {0, 0, 1, 1, 0, 1, 0, 1, 1, 1, 0, 0});
        setColumn(2, {21, 21, 22.8, 21.4, 18.7, 18.1, 14.3, 24.4, 22.8, 19.2, 17.8, 16.4});
        setColumn(3, {1, 1, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2});
    }
};

TEST_F(LogisticPlotsTest, OneScatterPlotPerRequestInTableOrder) {
    run({"BLOG C1 = C2;", "GHDB;", "GPDC.", "BLOG C1 = C3;", "FACTORS C3;", "GPDC."});
    const std::vector<DrawnGraph>& graphs = mDrawnGraphs();
    ASSERT_EQ(graphs.size(), 2u);
    EXPECT_EQ(graphs[0].requestText, "Delta Chi-Square versus P");
    EXPECT_EQ(graphs[1].requestText, "Delta Beta versus Hi");
    for (const DrawnGraph& g : graphs) {
        EXPECT_EQ(g.drawer, DRAWER_PLOT);
        // one point per pattern, the statistic against the probability or leverage: 10 patterns
        // (two cars share mpg 21 and two 22.8), no index axis and no second set of points
        EXPECT_EQ(g.dimension[1].rows, 10);
        EXPECT_EQ(g.dimension[0].indexFlag, 0);
        EXPECT_GT(g.dimension[0].offset, 0);
        EXPECT_EQ(std::count_if(g.records.begin(), g.records.end(),
                                [](const GraphRecord& r) { return r.code == GREC_SYMBOLS; }),
                  0);
    }
    EXPECT_EQ(graphs[0].records[1].text, "Delta Chi-Square versus Probability");
}

} // namespace
