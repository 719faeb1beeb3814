// ANOV in a session: residual graphs on temporary columns that are gone afterwards, stored fits
// and residuals of two responses, and an exact fit that gives the normal-plot note.
#include "anova_session.h"

#include "graph/types/residual_graphs.h"
#include "stats/anova/balanced_output.h"
#include "stats/anova/expected_mean_squares.h"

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

namespace {

// The synthesis of an error mean square whose first component is subtracted starts with its
// sign: "-(2)", not "(2)".
TEST_F(BalancedAnovaCommandTest, SynthesisStartingWithANegativeComponentShowsItsSign) {
    BalancedModelView v;
    v.design = BalancedDesign{{2, 2}, {1, 2}, {1, 2}};
    v.factorColumns = {3, 4};
    v.responseColumns = {1};
    ExpectedMeanSquares e;
    e.order = 3;
    e.errorTerm = {-1, 3};
    // weights (j, k) column after column: term 1 = -MS(2) + 2 MS(Error)
    e.weights = {0, 0, 0, -1, 0, 0, 2, 1, 0};
    e.denominator = {3.5, 2.0};
    e.denominatorDf = {4.25, 8.0};
    const INT4 first = mSessionView().lineCount();
    mPutSynthesizedErrorTerms(v, e, 1, 8, 2);
    mSessionView().mFlushPendingOutput();
    std::vector<std::string> out;
    for (INT4 i = first; i < mSessionView().lineCount(); ++i)
        out.push_back(mSessionView().line(i).text);
    const int row = findLine(out, " 1 C3");
    ASSERT_GE(row, 0) << joined(out);
    EXPECT_EQ(out[static_cast<std::size_t>(row)], " 1 C3            4.25      3.50  -(2) + 2(3)");
}

} // namespace
