// ANOV in a session: residual graphs on temporary columns that are gone afterwards, stored fits
// and residuals of two responses, and an exact fit that gives the normal-plot note.
#include "anova_session.h"

#include "graph/residual_graphs.h"

using namespace ksxtest;

namespace {

class BalancedAnovaCommandTest : public AnovaSessionTest {
protected:
    void SetUp() override {
        AnovaSessionTest::SetUp();
        setColumn(1, {3, 5, 4, 8, 9, 7, 2, 2, 5, 6, 6, 9});
        setColumn(2, {1, 4, 2, 5, 3, 8, 1, 1, 2, 2, 9, 9});
        setColumn(3, {1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2});
        setColumn(4, {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2});
    }
};

TEST_F(BalancedAnovaCommandTest, GraphsUseTemporaryColumnsThatGoAway) {
    mClearResidualGraphs();
    run({"ANOVA C1 C2 = C3 C4;", "GHIST;", "GNORMAL;", "GFIT;", "GORDER;", "GVAR C3."});
    for (INT4 c = 2000; c <= 2003; ++c)
        EXPECT_EQ(mGetRCRowCtByRef(3, c), 0) << c;
    const auto& graphs = mResidualGraphs();
    ASSERT_EQ(graphs.size(), 10u); // five per response
    EXPECT_EQ(graphs[0].request.graph, RESIDUAL_HISTOGRAM);
    EXPECT_EQ(graphs[2].request.graph, RESIDUAL_VS_FITS);
    EXPECT_EQ(graphs[9].request.graph, RESIDUAL_VS_VARIABLE);
    // Additive model: fit = grand mean + level effects; C1 row 1: 5.5 + (3.5 - 5.5) + (6.0 - 5.5).
    ASSERT_EQ(graphs[0].residuals.size(), 12u);
    EXPECT_NEAR(graphs[0].residuals[0], 3.0 - 4.0, 1e-12);
    EXPECT_NEAR(graphs[2].against[0], 4.0, 1e-12);
}

TEST_F(BalancedAnovaCommandTest, StoresFitsAndResidualsOfEveryResponse) {
    run({"ANOVA C1 C2 = C3 C4 C3*C4;", "RESIDUALS C11 C12;", "FITS C13 C14."});
    const std::vector<double> r1 = column(11), f2 = column(14);
    ASSERT_EQ(r1.size(), 12u);
    ASSERT_EQ(f2.size(), 12u);
    EXPECT_NEAR(r1[0], 3.0 - 4.0, 1e-12); // the cell mean of (1, 1)
    EXPECT_NEAR(f2[3], 16.0 / 3.0, 1e-12);
    // A response constant within cells is fitted exactly: the normal plot gives way to a note.
    mClearResidualGraphs();
    setColumn(5, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
    const auto out = run({"ANOVA C5 = C3 C4 C3*C4;", "GNORMAL."});
    EXPECT_NE(findLine(out, "* NOTE * Cannot perform the Normal Score plot with MSE=0"), -1);
    EXPECT_TRUE(mResidualGraphs().empty());
}

} // namespace
