// The Simplex command: each run of the plotted triple at the barycentric point of its three
// components' proportions, the runs on the slice of a four-component design, all triplets, and
// the refusals.
#include "commands/command_registration.h"
#include "graph/graph_commands.h"
#include "graph/graph_request.h"
#include "graph/graph_type_drivers.h"
#include "graph/simplex_design_plot.h"
#include "support/command_session.h"

#include <cmath>
#include <string>
#include <vector>

namespace ksxtest {
namespace {

class SimplexDesignPlotTest : public CommandSessionTest {
protected:
    void registerCommands() override {
        mRegisterGraphCommands();
        mRegisterGraphTypeCommands();
    }
    void SetUp() override {
        CommandSessionTest::SetUp();
        mResetGraphRequests();
        mResetGraphTypeRoutines();
    }
    // the barycentric point: vertex 1 at the top (1/2, sqrt(3)/2), 2 at (0, 0), 3 at (1, 0)
    static void expected(double a, double b, double c, double& x, double& y) {
        const double s = a + b + c;
        x = (a / s) * 0.5 + (b / s) * 0.0 + (c / s) * 1.0;
        y = (a / s) * std::sqrt(3.0) / 2;
    }
};

TEST_F(SimplexDesignPlotTest, PointsAtTheirBarycentricCoordinates) {
    double x = 0, y = 0;
    mSimplexCoordinates(2, 1, 1, x, y); // amounts are taken as proportions of their sum
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, std::sqrt(3.0) / 4);
    // a simplex centroid design in amounts that sum to 10, and one more run
    const std::vector<double> a{10, 0, 0, 5, 5, 0, 10.0 / 3, 2}, b{0, 10, 0, 5, 0, 5, 10.0 / 3, 3},
        c{0, 0, 10, 0, 5, 5, 10.0 / 3, 5};
    setColumn(1, a);
    setColumn(2, b);
    setColumn(3, c);
    const std::string text = joined(run({"GPRO", "SIMPLEX C1 C2 C3;", "LABEL."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const SimplexPlotPoints& p = mLastSimplexPlotPoints();
    ASSERT_EQ(p.x.size(), a.size());
    for (std::size_t r = 0; r < a.size(); ++r) {
        expected(a[r], b[r], c[r], x, y);
        EXPECT_NEAR(p.x[r], x, 1e-12) << r;
        EXPECT_NEAR(p.y[r], y, 1e-12) << r;
        EXPECT_EQ(p.rows[r], static_cast<INT4>(r + 1));
    }
    // SINGLE puts its first column at the top vertex
    run({"SIMPLEX C1 C2 C3;", "SINGLE C3 C1 C2."});
    const SimplexPlotPoints& s = mLastSimplexPlotPoints();
    ASSERT_EQ(s.x.size(), a.size());
    expected(c[7], a[7], b[7], x, y);
    EXPECT_NEAR(s.x[7], x, 1e-12);
    EXPECT_NEAR(s.y[7], y, 1e-12);
}

TEST_F(SimplexDesignPlotTest, RunsOnTheSliceOfAFourComponentDesign) {
    // the fourth component at its lowest value (0) in rows 1 to 4, at 0.4 in rows 5 and 6
    setColumn(1, {1, 0, 0, 0.2, 0.6, 0});
    setColumn(2, {0, 1, 0, 0.3, 0, 0.3});
    setColumn(3, {0, 0, 1, 0.5, 0, 0.3});
    setColumn(4, {0, 0, 0, 0, 0.4, 0.4});
    std::string text = joined(run({"GPRO", "SIMPLEX C1-C4"}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().rows, (std::vector<INT4>{1, 2, 3, 4}));
    // CHIGH: the slice at the fourth component's highest value (rows 5 and 6; row 6 is the
    // point (0, 0.5, 0.5) of the triple)
    run({"SIMPLEX C1-C4;", "CHIGH."});
    const SimplexPlotPoints& high = mLastSimplexPlotPoints();
    ASSERT_EQ(high.rows, (std::vector<INT4>{5, 6}));
    EXPECT_NEAR(high.x[1], 0.5, 1e-12);
    EXPECT_NEAR(high.y[1], 0.0, 1e-12);
    // ALLTRIPLETS: four graphs, the last of components 2, 3, 4
    text = joined(run({"SIMPLEX C1-C4;", "ALLTRIPLETS."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().graphs, 4);
    EXPECT_EQ(mLastSimplexPlotPoints().triple[0], 1);
    EXPECT_EQ(mLastSimplexPlotPoints().triple[2], 3);
}

TEST_F(SimplexDesignPlotTest, Refusals) {
    setColumn(1, {1, 0, 0});
    setColumn(2, {0, 1, 0});
    setColumn(3, {0, 0, 1});
    setColumn(5, {1, 2});
    struct Case {
        std::vector<std::string> lines;
        const char* error;
    } cases[] = {
        {{"SIMPLEX C1 C2"}, "Must specify between 3 and 20 components."},
        {{"SIMPLEX C1 C2 5"}, "but a column was expected."},
        {{"SIMPLEX C1 C2 C3;", "SINGLE C1 C2 C4."}, "Invalid column specified in SINGLE subcommand."},
        {{"SIMPLEX C1 C2 C3;", "LABEL C5."}, "Invalid LABEL column length."},
        {{"SIMPLEX C1 C2 C9"}, "No data in column."},
        {{"SIMPLEX C1 C2 C3;", "LOWER 0.1 0.1."}, "Invalid number of entries in LOWER bound column."},
        {{"SIMPLEX C1 C2 C3;", "UPPER 1 1."}, "Invalid number of entries in UPPER bound column."},
        {{"SIMPLEX C1 C2 C3;", "GRID 1."}, "Invalid grid spacing."},
        {{"SIMPLEX C1 C2 C3;", "LINEAR 0.5 1 1."}, "The number of arguments to the Linear subcommand"},
        {{"SIMPLEX C1 C2 C3;", "LINEAR 0.5 1 1 0 0.2."},
         "The upper bound specified in the Linear subcommand"},
    };
    for (const Case& c : cases) {
        const std::string text = joined(run(c.lines));
        EXPECT_NE(text.find(c.error), std::string::npos) << c.lines.back() << "\n" << text;
    }
}

TEST_F(SimplexDesignPlotTest, ConstrainedRegionGridAndHoldLegend) {
    // a four-component design; the fourth component held at 0 on the plotted triangle
    setColumn(1, {1, 0, 0, 0, 0.5, 0.25});
    setColumn(2, {0, 1, 0, 0, 0.5, 0.25});
    setColumn(3, {0, 0, 1, 0, 0, 0.25});
    setColumn(4, {0, 0, 0, 1, 0, 0.25});
    std::string text = joined(run({"GPRO", "SIMPLEX C1-C4"}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_TRUE(mLastSimplexPlotPoints().region.empty());
    ASSERT_EQ(mLastSimplexPlotPoints().legend.size(), 1u);
    EXPECT_EQ(mLastSimplexPlotPoints().legend[0], "C4: 0");
    // upper bounds of 0.7 cut each corner: a hexagon; a linear constraint cuts a seventh side
    text = joined(run({"SIMPLEX C1-C4;", "UPPER 0.7 0.7 0.7 1;", "GRID 0.25;", "NOHLEGEND."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().region.size(), 6u);
    EXPECT_TRUE(mLastSimplexPlotPoints().legend.empty());
    text = joined(run({"SIMPLEX C1-C4;", "UPPER 0.7 0.7 0.7 1;", "LINEAR 0.5 1 1 0 0 '*'."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    const SimplexPlotPoints& p = mLastSimplexPlotPoints();
    EXPECT_EQ(p.region.size(), 6u);
    for (const auto& v : p.region) {
        EXPECT_NEAR(v[0] + v[1] + v[2], 1.0, 1e-12);
        EXPECT_GE(v[0] + v[1], 0.5 - 1e-12);
        for (double x : v)
            EXPECT_LE(x, 0.7 + 1e-12);
    }
    // bounds in amounts are divided by the total
    text = joined(run({"SIMPLEX C1-C4;", "TOTAL 10;", "UPPER 7 7 7 10."}));
    ASSERT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_EQ(mLastSimplexPlotPoints().region.size(), 6u);
}

} // namespace
} // namespace ksxtest
