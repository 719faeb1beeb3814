// TWOWAY in a session: the table against R's anova(lm()) with and without the interaction, the
// stored fits and residuals, and a row subset that leaves a balanced design.
#include "anova_session.h"
#include "support/warpbreaks.h"

#include "base/missing_value.h"
#include "worksheet/row_set.h"
#include "worksheet/workbook.h"
#include "worksheet/worksheet.h"

#include <cmath>

using namespace ksxtest;

namespace {

std::vector<double> wool() {
    std::vector<double> v(54, 1.0);
    std::fill(v.begin() + 27, v.end(), 2.0);
    return v;
}
std::vector<double> tension() {
    std::vector<double> v;
    for (int w = 0; w < 2; ++w)
        for (int t = 1; t <= 3; ++t)
            v.insert(v.end(), 9, t);
    return v;
}

class TwoWayCommandTest : public AnovaSessionTest {
protected:
    void SetUp() override {
        AnovaSessionTest::SetUp();
        setColumn(1, kAllBreaks);
        setColumn(2, wool());
        setColumn(3, tension());
    }
};

struct TableRow {
    const char* label;
    std::vector<double> values; // DF, SS, MS, F, P as R gives them
};

TEST_F(TwoWayCommandTest, TablesAgreeWithR) {
    // anova(lm(breaks ~ wool * tension)) and anova(lm(breaks ~ wool + tension))
    const std::vector<TableRow> full = {
        {"C2 ", {1, 450.666667, 450.6666667, 3.76529, 0.05821298}},
        {"C3 ", {2, 2034.259259, 1017.1296296, 8.49805, 0.00069262}},
        {"Interaction", {2, 1002.777778, 501.3888889, 4.18907, 0.02104419}},
        {"Error", {48, 5745.111111, 119.6898148}},
    };
    const std::vector<TableRow> additive = {
        {"C2 ", {1, 450.666667, 450.6666667, 3.33932, 0.0736137}},
        {"C3 ", {2, 2034.259259, 1017.1296296, 7.53665, 0.0013778}},
        {"Error", {50, 6747.888889, 134.9577778}},
    };
    for (const bool add : {false, true}) {
        const auto out = add ? run({"TWOWAY C1 C2 C3;", "ADDITIVE."}) : run({"TWOWAY C1 C2 C3"});
        EXPECT_EQ(findLine(out, "Interaction") != -1, !add);
        for (const TableRow& row : add ? additive : full) {
            SCOPED_TRACE(row.label);
            const std::vector<double> printed = valuesAfter(out, "Source", row.label, 11);
            ASSERT_EQ(printed.size(), row.values.size());
            EXPECT_EQ(printed[0], row.values[0]);
            // sums and mean squares printed without decimals, F with 2 and P with 3
            EXPECT_NEAR(printed[1], row.values[1], 0.5);
            EXPECT_NEAR(printed[2], row.values[2], 0.5);
            if (row.values.size() == 5) {
                EXPECT_NEAR(printed[3], row.values[3], 0.005);
                EXPECT_NEAR(printed[4], row.values[4], 0.0005);
            }
        }
    }
}

TEST_F(TwoWayCommandTest, FitsAndResiduals) {
    // cell means of warpbreaks (wool by tension), and the additive fits of R's
    // fitted(lm(breaks ~ wool + tension)) for the first cell of each wool
    const double cellMean[2][3] = {{44.5555556, 24.0, 24.5555556}, {28.2222222, 28.7777778, 18.7777778}};
    run({"TWOWAY C1 C2 C3 C4 C5"});
    const auto resid = column(4), fits = column(5), w = wool(), t = tension();
    ASSERT_EQ(fits.size(), kAllBreaks.size());
    for (std::size_t r = 0; r < kAllBreaks.size(); ++r) {
        const double mean = cellMean[static_cast<int>(w[r]) - 1][static_cast<int>(t[r]) - 1];
        EXPECT_NEAR(fits[r], mean, 1E-6);
        EXPECT_NEAR(resid[r], kAllBreaks[r] - fits[r], 1E-12);
    }
    run({"TWOWAY C1 C2 C3 C4 C5;", "ADDITIVE."});
    EXPECT_NEAR(column(5)[0], 39.2777778, 1E-6);
    EXPECT_NEAR(column(5)[27], 33.5000000, 1E-6);
}

// A row subset that leaves the design balanced (the first 3 rows of every cell left out): the
// fits are the cell means of the rows that remain and the level means are theirs, although the
// rows left out have all their values.
TEST_F(TwoWayCommandTest, RowSubsetFitsAreTheCellMeansOfTheRowsUsed) {
    std::vector<INT4> flags(54, 1);
    for (std::size_t r = 0; r < 54; ++r)
        if (r % 9 < 3)
            flags[r] = 0;
    mGetCurrentWorksheet()->mGetRowSet().mSetFromFlags(flags);
    double cellSum[2][3] = {}, woolSum[2] = {};
    for (std::size_t r = 0; r < 54; ++r)
        if (flags[r] != 0) {
            cellSum[static_cast<int>(wool()[r]) - 1][static_cast<int>(tension()[r]) - 1] += kAllBreaks[r];
            woolSum[static_cast<int>(wool()[r]) - 1] += kAllBreaks[r];
        }
    const auto out = run({"TWOWAY C1 C2 C3 C4 C5;", "MEANS C2."});
    const auto fits = column(5), resid = column(4);
    for (std::size_t r = 0; r < 54; ++r) {
        if (flags[r] == 0) {
            EXPECT_EQ(fits[r], kMissingValue);
            continue;
        }
        const double mean =
            cellSum[static_cast<int>(wool()[r]) - 1][static_cast<int>(tension()[r]) - 1] / 6.0;
        EXPECT_NEAR(fits[r], mean, 1E-9) << r;
        EXPECT_NEAR(resid[r], kAllBreaks[r] - mean, 1E-9) << r;
    }
    const std::vector<double> first = valuesAfter(out, "C2              Mean", "1 ", 8);
    const std::vector<double> second = valuesAfter(out, "C2              Mean", "2 ", 8);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NEAR(first[0], woolSum[0] / 18.0, 0.051);
    EXPECT_NEAR(second[0], woolSum[1] / 18.0, 0.051);
}

} // namespace
