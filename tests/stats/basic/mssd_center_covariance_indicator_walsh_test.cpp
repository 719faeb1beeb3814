// MSSD, CENT, COVA, INDI, WALS and WDIF through the session, with reference values from R
// (cov with pairwise complete observations, standardized values, the MSSD by formula).
#include "basic_session.h"
#include "support/missing.h"

#include "stats/basic/mssd.h"

#include <cmath>

namespace ksxtest {
namespace {

void expectColumn(const std::vector<double>& got, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (expected[i] == NA)
            EXPECT_EQ(got[i], NA) << what << " row " << i + 1;
        else
            EXPECT_NEAR(got[i], expected[i], 1e-14 * std::max(1.0, std::fabs(expected[i])))
                << what << " row " << i + 1;
    }
}

TEST(MeanSquareSuccessiveDifference, Values) {
    struct Case {
        std::vector<double> data;
        double expected;
    } cases[] = {
        {{1, 2, 3, 4}, 0.5},
        {{1.5, 4, 2.25, 7, 3}, 5.984375}, // R: sum(diff(x)^2) / (2 * 4)
        {{1, NA, 2, NA, 3}, NA},          // no two adjacent values present
        {{1, 2, NA, 4, 6}, 2.5 / 2},      // stretches 1,2 and 4,6: (1 + 4) / (2 x 2)
        {{5}, NA},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mMeanSquareSuccessiveDifference(c.data.data(), static_cast<INT4>(c.data.size())),
                  c.expected)
            << c.data.size();
}

class MoreCommandsTest : public BasicSessionTest {};

TEST_F(MoreCommandsTest, MssdPrintsAndStores) {
    setColumn(1, {1, 2, 3, 4});
    setColumn(2, {1, NA, 2, NA, 3});
    auto out = run({"MSSD C1"});
    EXPECT_TRUE(contains(out, "MSSD for C1 = 0.500")) << joined(out);
    out = run({"MSSD C1 C2 K1 K2"});
    EXPECT_EQ(constant(1), 0.5);
    EXPECT_EQ(constant(2), NA);
    EXPECT_TRUE(contains(out, " Insufficient data in column C2")) << joined(out);
    EXPECT_TRUE(contains(out, " * NOTE *  No results stored")) << joined(out);
    setColumn(3, {2, 4, 8});
    out = run({"MSSD C1 C3"});
    EXPECT_TRUE(contains(out, " Column          MSSD")) << joined(out);
}

TEST_F(MoreCommandsTest, CenterStandardizesAndScales) {
    setColumn(1, {3.1, 4.7, 2.2, 8.9, 5.5});
    run({"CENTER C1 C2"});
    expectColumn(column(2),
                 {-0.68603764692660563, -0.069374593509431925, -1.0329106144737659, 1.549365921710649,
                  0.23895693319915484},
                 "standardized");
    setColumn(3, {1, 2, 3});
    run({"CENTER C1 C3 C4 C5;", "LOCATION 1 2."});
    expectColumn(column(4), {2.1, 3.7, 1.2, 7.9, 4.5}, "location per column");
    expectColumn(column(5), {-1, 0, 1}, "location per column");
    run({"CENTER C3 C4;", "MINMAX 0 10."});
    expectColumn(column(4), {0, 5, 10}, "minmax");
    run({"CENTER C3 C3;", "SCALE 2."});
    expectColumn(column(3), {0.5, 1, 1.5}, "in place");
    EXPECT_TRUE(contains(run({"CENTER C1 C2 C3"}), "is an illegal number of arguments."));
    const auto out = run({"CENTER C1 C3 C4 C5;", "LOCATION 1 2 3."});
    EXPECT_TRUE(contains(out, " * Error in subcommand *  0,1, or  2 arguments required")) << joined(out);
}

TEST_F(MoreCommandsTest, CenterAtTheKeyboardGoesOnPastAnEmptyColumn) {
    setColumn(1, {});
    setColumn(2, {1, 2, 3});
    setColumn(3, {9});
    setColumn(4, {9});
    const auto out = run({"CENTER C1 C2 C3 C4"});
    EXPECT_EQ(column(3), std::vector<double>{});
    EXPECT_EQ(column(4), (std::vector<double>{-1, 0, 1}));
    EXPECT_TRUE(contains(out, " Insufficient data in column C1 empty")) << joined(out);
}

TEST_F(MoreCommandsTest, CovariancePairwise) {
    setColumn(1, {1, 2, NA, 4, 5, 7});
    setColumn(2, {2, 4, 6, 8, 11, 13});
    setColumn(3, {5, 3, 2, NA, 1, 0});
    run({"COVARIANCE C1 C2 C3 M1"});
    // R: cov(cbind(C1, C2, C3), use = "pairwise.complete.obs")
    const std::vector<double> expected = {5.7000000000000002, 10.9,
                                          -5.916666666666667, 10.9,
                                          17.466666666666665, -8.5500000000000007,
                                          -5.916666666666667, -8.5500000000000007,
                                          3.7000000000000002};
    const INT4 offset = mGetVarOffsetByRef(4, 1);
    ASSERT_EQ(mGetRCRowCtByRef(4, 1), 3);
    for (INT4 i = 0; i < 9; ++i)
        EXPECT_NEAR(g_CellStore.real(offset + i + 1), expected[static_cast<std::size_t>(i)], 1e-13) << i;
    const auto out = run({"COVARIANCE C1 C2 C3"});
    EXPECT_TRUE(contains(out, "                C1        C2        C3")) << joined(out);
    EXPECT_TRUE(contains(out, "C2        10.90000  17.46667")) << joined(out);
    EXPECT_TRUE(contains(out, "C3        -5.91667  -8.55000   3.70000")) << joined(out);
}

TEST_F(MoreCommandsTest, IndicatorsAndWalsh) {
    setColumn(1, {2, 3.2, 4, 2});
    run({"INDICATOR C1 C2 C3 C4"});
    EXPECT_EQ(column(2), (std::vector<double>{1, 0, 0, 1}));
    EXPECT_EQ(column(3), (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(column(4), (std::vector<double>{0, 0, 1, 0}));
    EXPECT_TRUE(contains(run({"INDICATOR C1 C2 C3"}), "Incorrect number of storage columns."));
    setColumn(1, {1, 3, 5});
    run({"WALSH C1 C5 C6 C7"});
    EXPECT_EQ(column(5), (std::vector<double>{1, 2, 3, 3, 4, 5}));
    EXPECT_EQ(column(6), (std::vector<double>{1, 1, 1, 2, 2, 3}));
    EXPECT_EQ(column(7), (std::vector<double>{1, 2, 3, 2, 3, 3}));
    setColumn(2, {10, NA});
    run({"WDIFF C1 C2 C8"});
    EXPECT_EQ(column(8), (std::vector<double>{9, NA, 7, NA, 5, NA}));
    // 10^10 differences are refused before any is formed
    setColumn(9, std::vector<double>(100000, 1.0));
    EXPECT_TRUE(contains(run({"WDIFF C9 C9 C10"}), "Insufficient storage space"));
}

} // namespace
} // namespace ksxtest
